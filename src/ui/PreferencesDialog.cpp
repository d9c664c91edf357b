/*
 * Shows the backup setting as a check box and stores it when the user agrees. The stored value is
 * read once, in the constructor, and written once, in accept(); in between, the choice lives only
 * in the check box. Cancelling therefore needs no undo.
 */
#include "ui/PreferencesDialog.h"

#include "ui/EditorSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace korvu {

PreferencesDialog::PreferencesDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PreferencesDialog"));
    setWindowTitle(QStringLiteral("Preferences"));
    keepBackupCheck = new QCheckBox(QStringLiteral("Keep backups at the first save"), this);
    keepBackupCheck->setObjectName(QStringLiteral("keepBackupCheck"));
    // Read at construction only, so a dialog kept and shown again would not pick up a setting
    // changed elsewhere in the meantime.
    keepBackupCheck->setChecked(EditorSettings().keepBackup());
    auto* explanation =
        new QLabel(QStringLiteral("Before a file is first saved after it was opened, two copies are kept "
                                  "beside it: NAME.bak, the file as it was before KORVU first wrote it, "
                                  "made once and never overwritten; and NAME.prev.bak, the file as it was "
                                  "opened this time, replaced at each opening's first save."),
                   this);
    explanation->setWordWrap(true);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &PreferencesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PreferencesDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(keepBackupCheck, 0, Qt::AlignLeft); // as wide as its text: a click beside it misses
    layout->addWidget(explanation);
    layout->addWidget(buttons);
}

// Overrides QDialog's slot so that any way of accepting the dialog stores the choice. The setting
// is written before the base call closes the dialog, so code waiting for it to close already reads
// the new value.
void PreferencesDialog::accept() {
    EditorSettings().setKeepBackup(keepBackupCheck->isChecked());
    QDialog::accept();
}

} // namespace korvu
