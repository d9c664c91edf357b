#pragma once
// The room-number dialog: one edit box, OK and Cancel. `roomNumber` holds the number confirmed with OK, or
// kNoRoomNumber after Cancel, Esc, the close button or text that is not an integer. Go to Room and Copy
// Room each show it with a line saying what it does around the box; the bare dialog is the form's.
#include <QDialog>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvu {

inline constexpr int32_t kNoRoomNumber = 255; // what the dialog answers when no number was confirmed

// A room number as every number is read (ParseNumber: "97", "$61", "0x61"); nothing for other text.
std::optional<int32_t> ParseRoomNumber(const QString& text);

class RoomNumberDialog : public QDialog {
    Q_OBJECT

public:
    enum class Purpose { GoToRoom, CopyRoom };

    explicit RoomNumberDialog(QWidget* parent = nullptr);
    // Go to Room: the box holds the room on show, selected. Copy Room: the box starts empty and the line
    // reads "Copy the layout of room [box] into room N".
    RoomNumberDialog(Purpose purpose, int32_t roomOnShow, QWidget* parent = nullptr);

    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QLineEdit* numberBox = nullptr;
    QLabel* before = nullptr; // the words before the box and after it; null in the bare dialog
    QLabel* after = nullptr;
    // Copy Room: the source room as a small picture, drawn when the box names a room; null otherwise.
    QLabel* preview = nullptr;
    // How the picture of a room is made (Copy Room only): the window draws the room as it shows now.
    void setPreviewSource(std::function<QImage(int32_t room)> source);

    int32_t roomNumber = 0;

public slots:
    void confirm();
    void cancel();
    // Esc and the close button end the dialog here too: they count as Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPreview();
    std::function<QImage(int32_t room)> previewSource;
};

} // namespace korvu
