#pragma once
// Edit > Preferences: the editor's few choices, read from and written to EditorSettings. OK stores them,
// Cancel (or Esc, or the close button) leaves them as they were.
#include <QDialog>

class QCheckBox;
class QDialogButtonBox;

namespace korvu {

class PreferencesDialog : public QDialog {
    Q_OBJECT

public:
    explicit PreferencesDialog(QWidget* parent = nullptr);

    QCheckBox* keepBackupCheck = nullptr;
    QDialogButtonBox* buttons = nullptr;

public slots:
    void accept() override;
};

} // namespace korvu
