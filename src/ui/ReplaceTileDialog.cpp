/*
 * Builds the replace form and reports the user's choices, leaving the counting and replacing to
 * its owner. A change in the tile, scope, room or layer boxes emits `countWanted`; the owner reads
 * `from`, `to`, `rooms` and `layer` and answers with `showCount`, which also decides whether
 * Replace can be pressed. `prepare` has to run before each showing, because it sets the tile range
 * and asks for the first count.
 */
#include "ui/ReplaceTileDialog.h"

#include "gamedata/RoomData.h"
#include "rom/NumberText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korvu {

namespace {

// The entries of the scope list.
constexpr int kThisRoom = 1;
constexpr int kTheseRooms = 2;

} // namespace

ReplaceTileDialog::ReplaceTileDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("replaceTileDialog"));
    setWindowTitle(QStringLiteral("Replace Tile"));
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto tileBox = [this](const char* name) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        connect(box, &QSpinBox::valueChanged, this, &ReplaceTileDialog::countWanted);
        return box;
    };
    fromBox = tileBox("replaceFromBox");
    toBox = tileBox("replaceToBox");
    scopeBox = new QComboBox(this);
    scopeBox->setObjectName(QStringLiteral("replaceScopeBox"));
    // The order fixes the indexes: 0 is all rooms, 1 is `kThisRoom` and 2 is `kTheseRooms`.
    // Changing it means changing the constants and `rooms`.
    scopeBox->addItems(
        {QStringLiteral("All rooms"), QStringLiteral("This room"), QStringLiteral("These rooms")});
    roomsBox = new QLineEdit(this);
    roomsBox->setObjectName(QStringLiteral("replaceRoomsBox"));
    roomsBox->setPlaceholderText(QStringLiteral("3, 5, 10-20"));
    roomsBox->setToolTip(QStringLiteral("Room numbers and ranges, separated by commas"));
    roomsBox->setEnabled(false);
    connect(roomsBox, &QLineEdit::textChanged, this, &ReplaceTileDialog::countWanted);
    // Enabling comes before focusing, as a disabled widget cannot take the keyboard.
    connect(scopeBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        roomsBox->setEnabled(index == kTheseRooms);
        if (index == kTheseRooms)
            roomsBox->setFocus();
    });
    layerBox = new QComboBox(this);
    layerBox->setObjectName(QStringLiteral("replaceLayerBox"));
    // `layer` reads the attached number and not the index, so these entries can be reordered
    // freely.
    layerBox->addItem(QStringLiteral("Both layers"), 0);
    layerBox->addItem(QStringLiteral("BG1"), kLayerBG1);
    layerBox->addItem(QStringLiteral("BG2"), kLayerBG2);
    for (QComboBox* box : {scopeBox, layerBox})
        connect(box, &QComboBox::currentIndexChanged, this, &ReplaceTileDialog::countWanted);
    form->addRow(QStringLiteral("Replace tile"), fromBox);
    form->addRow(QStringLiteral("By tile"), toBox);
    form->addRow(QStringLiteral("In"), scopeBox);
    form->addRow(QStringLiteral("Rooms"), roomsBox);
    form->addRow(QStringLiteral("Layer"), layerBox);
    column->addLayout(form);
    countLabel = new QLabel(this);
    countLabel->setObjectName(QStringLiteral("replaceCountLabel"));
    column->addWidget(countLabel);
    // Only `rejected` is connected to the dialog. Replace has the accept role, but its click just
    // emits `replaceRequested`, so the dialog stays open for another replace.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    replaceButton = buttons->addButton(QStringLiteral("Replace"), QDialogButtonBox::AcceptRole);
    replaceButton->setObjectName(QStringLiteral("replaceButton"));
    column->addWidget(buttons);
    connect(replaceButton, &QPushButton::clicked, this, &ReplaceTileDialog::replaceRequested);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The range is set before the value, since a spin box cuts a value to its current range. A
// `lastTile` of -1 gives the range 0 to 0. `toBox` keeps its earlier number if that still fits.
// The closing signal is needed because unchanged boxes emit nothing, although the room or image
// may differ.
void ReplaceTileDialog::prepare(int from, int lastTile) {
    for (QSpinBox* box : {fromBox, toBox})
        box->setRange(0, std::max(lastTile, 0));
    fromBox->setValue(from);
    emit countWanted();
}

int ReplaceTileDialog::from() const {
    return fromBox->value();
}

int ReplaceTileDialog::to() const {
    return toBox->value();
}

// The caller must tell an empty optional (unusable text) from an empty list (all rooms), or a
// typing error would widen the replace to every room.
std::optional<std::vector<int32_t>> ReplaceTileDialog::rooms(int32_t shown) const {
    switch (scopeBox->currentIndex()) {
    case kThisRoom:
        return std::vector<int32_t>{shown};
    case kTheseRooms:
        return ParseRoomListText(roomsBox->text().toStdString());
    default:
        return std::vector<int32_t>{};
    }
}

int ReplaceTileDialog::layer() const {
    return layerBox->currentData().toInt();
}

void ReplaceTileDialog::showCount(const QString& text, bool anything) {
    countLabel->setText(text);
    replaceButton->setEnabled(anything);
}

} // namespace korvu
