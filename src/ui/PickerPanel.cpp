/*
 * Lays out the tile picker's paging row above its scrolled view and passes clicks on. The panel
 * keeps no page number: a button click only goes out as a signal, and the labels change when the
 * owner calls showPage() and showPageTiles() in return. Those two are independent, so a page turn
 * needs both calls for the row to agree with itself.
 */
#include "ui/PickerPanel.h"

#include "gamedata/RoomGeometry.h"
#include "ui/FormControls.h"
#include "ui/ImageView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvu {

PickerPanel::PickerPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pickerPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto* paging = new QHBoxLayout;
    QPushButton* previous = MakeButton(this, "previousPageButton", QStringLiteral("<-"), true);
    QLabel* caption = MakeLabel(this, "pageCaption", QStringLiteral("Page"));
    // Plain text, not a box: the page is changed with the buttons, never typed.
    pageNumberLabel = MakeLabel(this, "pageNumberLabel", QStringLiteral("1"));
    QFont bold = pageNumberLabel->font();
    bold.setBold(true);
    pageNumberLabel->setFont(bold);
    // Measured after the bold font is set, since bold digits can be wider. Space for two digits
    // keeps the row steady.
    pageNumberLabel->setMinimumWidth(pageNumberLabel->fontMetrics().horizontalAdvance(QStringLiteral("00")));
    pageTilesLabel = MakeLabel(this, "pageTilesLabel", QString());
    // Room for the longest range, so the row does not move as the pages turn.
    pageTilesLabel->setMinimumWidth(
        pageTilesLabel->fontMetrics().horizontalAdvance(QStringLiteral("tiles 1064-1595")));
    QPushButton* next = MakeButton(this, "nextPageButton", QStringLiteral("->"), true);
    paging->addWidget(previous);
    paging->addWidget(caption);
    paging->addWidget(pageNumberLabel);
    // The stretch gives this label the row's spare width, which holds the next button at the right
    // edge.
    paging->addWidget(pageTilesLabel, 1);
    paging->addWidget(next);
    column->addLayout(paging);

    picker = new ImageView;
    picker->setObjectName(QStringLiteral("tilePicker"));
    picker->setBitmapSize({kPickerWidth, kPickerHeight});
    scroll = new ViewScroll(this, "tilePickerScroll", picker, {kPickerWidth, kPickerHeight}, true);
    column->addWidget(scroll, 1);

    // Signal to signal: nothing in the panel changes on a click, so an owner that ignores it at
    // the last page leaves the row correct.
    connect(previous, &QPushButton::clicked, this, &PickerPanel::previousPageClicked);
    connect(next, &QPushButton::clicked, this, &PickerPanel::nextPageClicked);

    picker->setToolTip(QStringLiteral("The 16x16 tiles: click one to paint with it"));
    previous->setToolTip(QStringLiteral("The tile picker's previous page"));
    next->setToolTip(QStringLiteral("The tile picker's next page"));
    for (QLabel* page : {caption, pageNumberLabel})
        page->setToolTip(QStringLiteral("The tile picker's page on show (of 3)"));
    pageTilesLabel->setToolTip(QStringLiteral("The 16x16 tiles on the page on show"));
}

// Defined here because the header only forward-declares ViewScroll, and the conversion to
// QScrollArea needs the full type.
QScrollArea* PickerPanel::scrollArea() const {
    return scroll;
}

void PickerPanel::zoomChanged() {
    // Tells the surrounding layout that the size hint is out of date; otherwise it could go on
    // using the width from before the zoom.
    scroll->updateGeometry();
}

void PickerPanel::showPage(int32_t page) {
    // Page 0 reads "1" and page 2 reads "3".
    pageNumberLabel->setText(QString::number(page + 1));
}

void PickerPanel::showPageTiles(const QString& text) {
    pageTilesLabel->setText(text);
}

} // namespace korvu
