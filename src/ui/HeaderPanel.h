#pragma once
// The room's header above the room view: the layout, blockset and palette numbers, and in the "Room
// Header Details" frame the two tags, header bytes 9-13, the telepathic message and Pits Hurt. The panel
// shows the texts it is given and says what the user chose or typed; whether that becomes an edit is the
// window's business, and the window shows the header again afterwards. Every box starts disabled;
// enableEditing() opens the ones a user may change (the layout number and ST4 DR only show).
#include "gamedata/RoomContentEdits.h"
#include "view/DocumentView.h"

#include <QWidget>

#include <array>
#include <map>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace korvu {

class HeaderPanel : public QWidget {
    Q_OBJECT

public:
    explicit HeaderPanel(QWidget* parent = nullptr);
    ~HeaderPanel() override;

    void enableEditing();
    // The room's header as the texts give it, with `tag1` and `tag2` chosen in the tag lists (no signal).
    void showHeader(const HeaderTexts& header, int tag1, int tag2);
    // The numbers in hexadecimal ("$61") or decimal; the boxes read both.
    void setHexadecimal(bool on);
    // The user's names of tags over the built-in ones, in both tag lists.
    void setTagNames(const std::map<int32_t, QString>& names);

signals:
    // A tag chosen from its list by the user (also the one already chosen).
    void tagChosen(korvu::HeaderField field, int tag);
    // A header byte typed into its box and committed (Enter or leaving the box).
    void numberTyped(korvu::HeaderField field, int value);
    // The telepathic message typed and committed.
    void messageTyped(int message);
    // Pits Hurt ticked or cleared by the user.
    void pitsHurtChosen(bool on);
    // Enter or Esc in a box: the keyboard may go back to the room view.
    void typingDone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createRoomNumbers();
    QWidget* createDetails();
    void setToolTips();
    // A box's number committed: reported when it is a number, else the box shows its value again.
    void boxCommitted(QLineEdit* box);

    QLineEdit* layoutBox = nullptr;
    QLineEdit* blocksetBox = nullptr;
    QLineEdit* paletteBox = nullptr;
    QComboBox* tag1Box = nullptr; // the 256 tag values, each with its name
    QComboBox* tag2Box = nullptr;
    std::array<QLineEdit*, 5> tailBoxes{}; // header bytes 9-13
    QLineEdit* telepathicMessageBox = nullptr;
    QCheckBox* pitsHurtBox = nullptr;
    HeaderTexts shownHeader; // what the boxes show when nobody types
    bool hex = false;
};

} // namespace korvu
