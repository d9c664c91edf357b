#pragma once
// The editor's main window: the room stepping buttons and header panel, the room view and the tile
// picker, the edit-layer, grid and show choices, and the File, Extra Functions and Help menus. The window
// does widget work only; opening, showing a room, painting, picking, copying and saving go through the
// RoomSession it owns, which holds `globals`, `romData` and the five fields of editing state.
#include "session/RoomSession.h"
#include "ui/Prompter.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace korvu {

class ImageView;

class Tfrm_main : public QMainWindow {
    Q_OBJECT

public:
    // `answers` answers for the user (message boxes, file dialog); null uses real message boxes.
    explicit Tfrm_main(std::unique_ptr<Prompter> answers = nullptr, QWidget* parent = nullptr);
    ~Tfrm_main() override;

    // File > Open after the file dialog: loads `path` and shows the room, or tells why it could not.
    // Returns whether the image was loaded.
    bool OpenFile(const QString& path);

    RoomSession& Session() { return session; }
    const RoomSession& Session() const { return session; }

    // Brings the whole window in line with globals.currentRoom (wrapped into 0-142): header panel, sheet
    // slots and palette, work layout from the stored layout, picker and room view.
    void ShowRoom();
    void PaintCell(int x, int y);
    void SelectPickerTile(int x, int y);
    // Each redraw builds a fresh bitmap through the drawing library and hands it to its view.
    void RedrawRoomView();
    void RedrawTilePicker();

    // Controls, named as in the form layout.
    QPushButton* Up_Button = nullptr;
    QPushButton* Left_Button = nullptr;
    QPushButton* Right_Button = nullptr;
    QPushButton* down_button = nullptr;
    QLineEdit* RoomNumBox = nullptr;
    QLineEdit* layoutBox = nullptr;
    QLineEdit* blocksetBox = nullptr;
    QLineEdit* PaletteBox = nullptr;
    QFrame* Panel3 = nullptr;
    QCheckBox* ShowBG1Check = nullptr;
    QCheckBox* showBG2check = nullptr;
    QCheckBox* ShowObjectsCheck = nullptr;
    QCheckBox* ShowDoorsCheck = nullptr;
    QCheckBox* ShowSpritesCheck = nullptr;
    QFrame* Panel4 = nullptr;
    QRadioButton* EditBG1 = nullptr;
    QRadioButton* EditBG2 = nullptr;
    QFrame* Panel5 = nullptr;
    QRadioButton* NoLineCheck = nullptr;
    QRadioButton* Line1Check = nullptr;
    QRadioButton* Line2Check = nullptr;
    QFrame* Panel1 = nullptr;
    QComboBox* EntranceComboBox = nullptr;
    QLineEdit* EntranceBlocksetBox = nullptr;
    QFrame* Panel2 = nullptr;
    QLineEdit* RoomHeaderTag1 = nullptr;
    QLineEdit* RoomHeaderTag2 = nullptr;
    QLineEdit* S0 = nullptr;
    QLineEdit* S1 = nullptr;
    QLineEdit* S2 = nullptr;
    QLineEdit* S3 = nullptr;
    QLineEdit* S4 = nullptr;
    QLineEdit* TelepathicMsgBox = nullptr;
    QCheckBox* PitsHurtCheck = nullptr;
    ImageView* RoomLayout = nullptr;
    ImageView* tileSelect = nullptr;
    QPushButton* PreviousPageButton = nullptr;
    QLineEdit* PageNumberBox = nullptr;
    QPushButton* NextPageButton = nullptr;

    // Menu MainMenu1.
    QMenu* F1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Saveall1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* E1 = nullptr;
    QAction* CopyRoom1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* About1 = nullptr;

public slots:
    void Open1Click();
    void Saveall1Click();
    void Exit1Click();
    void About1Click();
    void CopyRoom1Click();

    void Up_ButtonClick();
    void down_buttonClick();
    void Left_ButtonClick();
    void Right_ButtonClick();
    void EntranceBlocksetBoxChange();

    void PreviousPageButtonClick();
    void NextPageButtonClick();
    void EditBG1Click();
    void EditBG2Click();
    void NoLineCheckClick();
    void Line1CheckClick();
    void Line2CheckClick();
    void ShowSpritesCheckClick();
    void showBG2checkClick();
    void ShowBG1CheckClick();
    void ShowObjectsCheckClick();
    void ShowDoorsCheckClick();

    void RoomLayoutMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void RoomLayoutMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void tileSelectMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The form, part by part (definitions in mainLayout.cpp).
    void createMenus();
    void createNavigationButtons(QWidget* client);
    void createRoomNumberBoxes(QWidget* client);
    void createShowPanel(QWidget* client);
    void createEditPanel(QWidget* client);
    void createGridPanel(QWidget* client);
    void createEntrancePanel(QWidget* client);
    void createHeaderPanel(QWidget* client);
    void createViews(QWidget* client);
    void createPickerPaging(QWidget* client);
    void connectHandlers();

    // After a successful Open: the controls that work only with an image, and the mouse on the views.
    void enableAfterOpen();
    void attachMouseHandlers();
    // The check boxes and radio buttons as the reset editing state has them.
    void resetChoiceControls();
    void showLoadWarnings(const QString& path, const std::vector<std::string>& warnings);

    void fillHeaderPanel();
    void showPageNumber();
    void stepRoom(int32_t delta);
    void setShowFlag(uint32_t bit, bool shown);
    void setGridMode(int32_t mode);

    // File > Save with its messages. True when every edit reached the file.
    bool saveRoom();
    // Asks before unsaved edits would be dropped. True when the caller may go on.
    enum class Discarding { WorkLayout, Image };
    bool mayDiscardEdits(Discarding what);

    RoomSession session;
    std::unique_ptr<Prompter> prompter;
    bool mouseHandlersAttached = false;
};

} // namespace korvu
