/*
 * Lists the stamps as editable rows and turns clicks, renames and the Remove button into signals
 * that carry a row number. That number is the stamp's index in the vector last given to
 * showStamps, so the list must keep that order. Nothing is changed on the receiver's behalf: a new
 * state appears when showStamps is called again.
 */
#include "ui/StampsPanel.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvu {

namespace {

constexpr int kIconPixels = 48;

} // namespace

StampsPanel::StampsPanel(QWidget* parent) : QDockWidget(QStringLiteral("Stamps"), parent) {
    setObjectName(QStringLiteral("stampsPanel"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    list = new QListWidget(body);
    list->setObjectName(QStringLiteral("stampsList"));
    list->setIconSize({kIconPixels, kIconPixels});
    list->setToolTip(QStringLiteral("Click a stamp to paint with it; double-click its name to rename it"));
    list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    column->addWidget(list, 1);
    auto* row = new QHBoxLayout;
    removeButton = new QPushButton(QStringLiteral("Remove"), body);
    removeButton->setObjectName(QStringLiteral("removeStampButton"));
    row->addStretch(1);
    row->addWidget(removeButton);
    column->addLayout(row);
    setWidget(body);

    connect(list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit stampChosen(list->row(item)); });
    // itemChanged fires for changes made by code too, hence the `filling` test. The size is cut
    // off at the first " (", so "Pot (3 x 2)" asks for the name "Pot".
    connect(list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!filling)
            emit renameRequested(list->row(item), item->text().section(QStringLiteral(" ("), 0, 0));
    });
    // The current row is -1 when no stamp is chosen, and then nothing is asked.
    connect(removeButton, &QPushButton::clicked, this, [this] {
        if (list->currentRow() >= 0)
            emit removeRequested(list->currentRow());
    });
}

void StampsPanel::showStamps(const std::vector<Line>& lines) {
    filling = true;
    list->clear();
    for (const Line& line : lines) {
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 (%2 x %3)").arg(line.name).arg(line.columns).arg(line.rows));
        // Scaling keeps the proportions: a 24 x 16 picture becomes 48 x 32. A stamp without a
        // picture gets a row with text alone.
        if (!line.picture.isNull())
            item->setIcon(
                QPixmap::fromImage(line.picture.scaled(kIconPixels, kIconPixels, Qt::KeepAspectRatio)));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        list->addItem(item);
    }
    filling = false;
}

} // namespace korvu
