#pragma once
// The room-number dialog of Copy Room: one edit box, OK and Cancel. `roomNumber` holds the number
// confirmed with OK, or kNoRoomNumber after Cancel, Esc, the close button or text that is not an integer.
#include <QDialog>

#include <cstdint>

class QLineEdit;
class QPushButton;

namespace korvu {

inline constexpr int32_t kNoRoomNumber = 255; // what the dialog answers when no number was confirmed

class TPromptNumDlg : public QDialog {
    Q_OBJECT

public:
    explicit TPromptNumDlg(QWidget* parent = nullptr);

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLineEdit* Edit1 = nullptr;

    int32_t roomNumber = 0;

public slots:
    void OKBtnClick();
    void CancelBtnClick();
    // Esc and the close button end the dialog here too: they count as Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace korvu
