/*
 * Builds the search form and its result list, and turns the user's actions into two signals. The
 * Find button or Enter in the tile box emits searchRequested; the receiver can then read tile(),
 * allRooms() and layer() and hand the matches to showPlaces. That fills the list and keeps a copy
 * of the places in the same order, so a chosen row leads straight to its place, which placeChosen
 * reports. List and copy must change together, as they do in showPlaces and clear.
 */
#include "ui/FindTilePanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvu {

namespace {

constexpr int kLargestTile = 0xFFFF; // a layout stores 16-bit tile numbers

} // namespace

QString PlaceText(const TilePlace& place) {
    // The position is turned into the pixel rectangle of the tile, whose left top corner is shown.
    // A layer other than kLayerBG1 is written as BG2.
    const PixelRect pixels = PixelsOf(PosOf(place.where));
    return QStringLiteral("Room %1   %2   cell %3, quadrant %4   pixel %5, %6")
        .arg(place.room)
        .arg(place.where.layer == kLayerBG1 ? QStringLiteral("BG1") : QStringLiteral("BG2"))
        .arg(place.where.cell)
        .arg(place.where.quadrant)
        .arg(pixels.left)
        .arg(pixels.top);
}

FindTilePanel::FindTilePanel(QWidget* parent) : QDockWidget(QStringLiteral("Find Tile"), parent) {
    setObjectName(QStringLiteral("findTilePanel"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    auto* form = new QFormLayout;
    tileBox = new QSpinBox(body);
    tileBox->setObjectName(QStringLiteral("findTileBox"));
    // The widest range a layout allows; setLastTile narrows it to the tiles of the image.
    tileBox->setRange(0, kLargestTile);
    tileBox->setToolTip(QStringLiteral("The 16x16 tile to look for (the picker's number)"));
    scopeBox = new QComboBox(body);
    scopeBox->setObjectName(QStringLiteral("findScopeBox"));
    scopeBox->addItems({QStringLiteral("All rooms"), QStringLiteral("This room")});
    layerBox = new QComboBox(body);
    layerBox->setObjectName(QStringLiteral("findLayerBox"));
    // The layer value travels as item data, so layer() does not depend on the order of the
    // entries. The scope box has no such data: allRooms() needs "All rooms" to stay at index 0.
    layerBox->addItem(QStringLiteral("Both layers"), 0);
    layerBox->addItem(QStringLiteral("BG1"), kLayerBG1);
    layerBox->addItem(QStringLiteral("BG2"), kLayerBG2);
    form->addRow(QStringLiteral("Tile"), tileBox);
    form->addRow(QStringLiteral("In"), scopeBox);
    form->addRow(QStringLiteral("Layer"), layerBox);
    findButton = new QPushButton(QStringLiteral("Find"), body);
    findButton->setObjectName(QStringLiteral("findButton"));
    form->addRow(QString(), findButton);
    // The count on a line of its own, wrapping rather than widening the dock past a small screen.
    countLabel = new QLabel(body);
    countLabel->setObjectName(QStringLiteral("findCountLabel"));
    countLabel->setWordWrap(true);
    column->addLayout(form);
    column->addWidget(countLabel);
    results = new QListWidget(body);
    results->setObjectName(QStringLiteral("findResults"));
    results->setToolTip(QStringLiteral("Click a place to show it"));
    column->addWidget(results, 1);
    setWidget(body);

    connect(findButton, &QPushButton::clicked, this, &FindTilePanel::searchRequested);
    // QSpinBox keeps its line edit protected, so it is looked up as a child to get at its Enter
    // key.
    connect(tileBox->findChild<QLineEdit*>(), &QLineEdit::returnPressed, this,
            &FindTilePanel::searchRequested);
    const auto choose = [this](QListWidgetItem* item) {
        const int row = results->row(item);
        // The row is used as an index into shownPlaces, so it is checked against both ends first;
        // row() gives -1 for an item that is not in the list.
        if (row >= 0 && size_t(row) < shownPlaces.size())
            emit placeChosen(shownPlaces[size_t(row)]);
    };
    connect(results, &QListWidget::itemClicked, this, choose);
    connect(results, &QListWidget::itemActivated, this, choose); // Enter on a line
}

void FindTilePanel::setTile(int tile) {
    tileBox->setValue(tile);
}

void FindTilePanel::setLastTile(int last) {
    // An empty table gives -1, which becomes 0 so that the range stays valid. A number above the
    // new maximum is lowered to it by the spin box: 500 becomes 399 when the last tile is 399.
    tileBox->setMaximum(std::max(last, 0));
}

int FindTilePanel::tile() const {
    return tileBox->value();
}

bool FindTilePanel::allRooms() const {
    return scopeBox->currentIndex() == 0;
}

int FindTilePanel::layer() const {
    return layerBox->currentData().toInt();
}

void FindTilePanel::showPlaces(int tile, const std::vector<TilePlace>& places, const QString& count) {
    const QSignalBlocker quiet(results); // filling the list chooses nothing
    results->clear();
    // Row n of the list must be shownPlaces[n], so the lines are added below in this same order.
    shownPlaces = places;
    for (const TilePlace& place : places)
        results->addItem(PlaceText(place));
    countLabel->setText(QStringLiteral("Tile %1: %2").arg(tile).arg(count));
}

void FindTilePanel::clear() {
    const QSignalBlocker quiet(results);
    results->clear();
    shownPlaces.clear();
    countLabel->clear();
}

void FindTilePanel::focusTile() {
    tileBox->setFocus(Qt::ShortcutFocusReason);
    // With the old number selected, the first digit typed replaces it.
    tileBox->selectAll();
}

} // namespace korvu
