#pragma once
// The window's left column: what room is on show and how the room view shows it. The step buttons U, L,
// R, D around the room number box, the entrance whose graphics are shown, the Show check boxes, the edit
// layer and the grid. Every control starts disabled but the entrance box's caption; enableEditing()
// opens them once there is an image. The panel shows what it is told and says what the user did; it
// never reaches the document itself.
#include "gamedata/RoomData.h"
#include "render/RoomOnShow.h"

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace korvu {
class RoomNumberBox;
}

namespace korvu {

class RoomPanel : public QWidget {
    Q_OBJECT

public:
    explicit RoomPanel(QWidget* parent = nullptr);
    ~RoomPanel() override;

    // After the first Open: the controls take input (the entrance box stays display-only).
    void enableEditing();
    // The room on show in the number box (without roomTyped), and the step buttons' tooltips name the
    // rooms they go to; before any image they name the direction only.
    void showRoom(int32_t room, bool open);
    // Added below the room box's own tooltip: which rooms have pending edits.
    void setPendingNote(const QString& note);
    // As Open leaves them: everything shown, BG1 edited, no grid. No signal is sent.
    void resetChoices();
    // The edit layer's button (as the menu's Edit Layer actions choose it). No signal is sent.
    void showEditLayer(int32_t layer);
    // The room box and the entrance blockset in hexadecimal ("$61") or decimal; both read either.
    void setHexadecimal(bool on);
    // The grid's button. No signal is sent.
    void showGrid(GridMode mode);
    // The next grid in the buttons' order (None, 16x16, 32x32, None): gridChosen follows.
    void cycleGrid();

signals:
    // A step button: the room `delta` rooms on (-16 up, 16 down, -1 left, 1 right).
    void stepClicked(int32_t delta);
    // A room typed into the number box or stepped to with its arrows.
    void roomTyped(int32_t room);
    // Text typed into the number box that is no room; the box shows the room on show again.
    void notARoom(const QString& typed);
    // Enter or Esc in a box: the keyboard may go back to the room view.
    void typingDone();
    // The entrance blockset box holds a blockset (0-31); text that is none is put right first.
    void entranceBlocksetChanged(int32_t blockset);
    // A Show check box changed: `bit` is the kShow flag.
    void shownChanged(uint32_t bit, bool on);
    void editLayerChosen(int32_t layer);
    void gridChosen(korvu::GridMode mode);

private:
    QWidget* createStepButtons();
    QWidget* createRoomBox();
    QWidget* createEntrancePanel();
    QWidget* createShowPanel();
    QWidget* createEditLayerPanel();
    QWidget* createGridPanel();
    void setToolTips();
    void entranceBlocksetTyped();

    QPushButton* stepUpButton = nullptr;
    QPushButton* stepLeftButton = nullptr;
    QPushButton* stepRightButton = nullptr;
    QPushButton* stepDownButton = nullptr;
    RoomNumberBox* roomNumberBox = nullptr;
    QLineEdit* entranceBlocksetBox = nullptr;
    QWidget* entranceBox = nullptr;
    QCheckBox* showBG1Box = nullptr;
    QCheckBox* showBG2Box = nullptr;
    QCheckBox* showObjectsBox = nullptr;
    QCheckBox* showDoorsBox = nullptr;
    QCheckBox* showSpritesBox = nullptr;
    QRadioButton* editBG1Button = nullptr;
    QRadioButton* editBG2Button = nullptr;
    QRadioButton* noGridButton = nullptr;
    QRadioButton* grid16Button = nullptr;
    QRadioButton* grid32Button = nullptr;
    bool editing = false; // an image is open
};

} // namespace korvu
