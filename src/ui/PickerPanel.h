#pragma once
// The tile picker at the window's right: the paging row (the previous and next page buttons, "Page 2"
// and "tiles 532-1063", the tiles on the page on show) over the picker's view in its scroll area. The
// window draws the picker into view() and takes its mouse; the panel shows the page it is told and says
// when a page button was clicked.
#include <QWidget>

#include <cstdint>

class QLabel;
class QPushButton;
class QScrollArea;

namespace korvu {

class ImageView;
class ViewScroll;

class PickerPanel : public QWidget {
    Q_OBJECT

public:
    explicit PickerPanel(QWidget* parent = nullptr);

    ImageView* view() const { return picker; }
    // The view scrolls in this when zoomed or when the window is smaller than the page.
    QScrollArea* scrollArea() const;
    // The view's zoom changed: the panel asks for the picker's whole width again.
    void zoomChanged();
    // The page on show (0-based), shown counted from 1.
    void showPage(int32_t page);
    // The range of 16x16 tiles on the page on show ("tiles 0-531"), or nothing.
    void showPageTiles(const QString& text);

signals:
    void previousPageClicked();
    void nextPageClicked();

private:
    ImageView* picker = nullptr;
    ViewScroll* scroll = nullptr;
    QLabel* pageNumberLabel = nullptr;
    QLabel* pageTilesLabel = nullptr;
};

} // namespace korvu
