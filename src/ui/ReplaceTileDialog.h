#pragma once
// Edit > Replace Tile (Ctrl+H): tile A by tile B in every room, the room on show or the rooms typed
// ("3, 5, 10-20"), in one layer or both. While the user chooses, the dialog shows how many places the replace
// would change ("412 places in 37 rooms"), as the window counts them on countWanted; Replace asks the window
// to make it (replaceRequested), one undo step. The dialog stays open (window-modal, not blocking) so the
// window's views follow what it does.
#include <QDialog>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace korvu {

class ReplaceTileDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReplaceTileDialog(QWidget* parent = nullptr);

    // Fills the boxes for another showing: A the selected tile, the highest tile the image has.
    void prepare(int from, int lastTile);
    int from() const;
    int to() const;
    // The rooms chosen, as a tile scope lists them: none for every room, the room on show (`shown`), or
    // the rooms typed; nothing while the typed text names no rooms.
    std::optional<std::vector<int32_t>> rooms(int32_t shown) const;
    int layer() const; // 0 both layers, else kLayerBG1 or kLayerBG2
    // The count line, and whether Replace can do anything.
    void showCount(const QString& text, bool anything);

signals:
    // Something the count depends on changed.
    void countWanted();
    void replaceRequested();

private:
    QSpinBox* fromBox = nullptr;
    QSpinBox* toBox = nullptr;
    QComboBox* scopeBox = nullptr;
    QLineEdit* roomsBox = nullptr; // the rooms of "These rooms"
    QComboBox* layerBox = nullptr;
    QLabel* countLabel = nullptr;
    QPushButton* replaceButton = nullptr;
};

} // namespace korvu
