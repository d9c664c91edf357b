#pragma once
// The "Find Tile" dock (Edit > Find Tile, Ctrl+F): a 16x16 tile number, where to look (the room on show
// or every room, one layer or both) and the places found, one line each with room, layer, cell, quadrant
// and pixel. A click on a line asks the window to show that place. The panel only shows what the window
// hands it; the search is the model's (session/TileSearch.h).
#include "session/TileSearch.h"

#include <QDockWidget>

#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace korvu {

class FindTilePanel : public QDockWidget {
    Q_OBJECT

public:
    explicit FindTilePanel(QWidget* parent = nullptr);

    // The tile to look for, and the highest one the image has (its table's size less one).
    void setTile(int tile);
    void setLastTile(int last);
    int tile() const;
    // Every room or the room on show; 0 both layers, else kLayerBG1 or kLayerBG2.
    bool allRooms() const;
    int layer() const;
    // The places found for `tile` and the count line over them ("12 places in 3 rooms").
    void showPlaces(int tile, const std::vector<TilePlace>& places, const QString& count);
    // Empties the list (another image).
    void clear();
    // Puts the keyboard in the tile box, its number selected, ready to type another.
    void focusTile();

signals:
    // Find (or Enter in the tile box).
    void searchRequested();
    // A line was clicked.
    void placeChosen(const korvu::TilePlace& place);

private:
    QSpinBox* tileBox = nullptr;
    QComboBox* scopeBox = nullptr;
    QComboBox* layerBox = nullptr;
    QPushButton* findButton = nullptr;
    QLabel* countLabel = nullptr;
    QListWidget* results = nullptr;
    std::vector<TilePlace> shownPlaces; // in the list's order
};

// One line of the list: "Room 12   BG1   cell 40, quadrant 2   pixel 128, 16".
QString PlaceText(const TilePlace& place);

} // namespace korvu
