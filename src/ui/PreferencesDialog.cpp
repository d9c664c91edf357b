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
    keepBackupCheck = new QCheckBox(QStringLiteral("Keep a backup at the first save"), this);
    keepBackupCheck->setObjectName(QStringLiteral("keepBackupCheck"));
    keepBackupCheck->setChecked(EditorSettings().keepBackup());
    auto* explanation =
        new QLabel(QStringLiteral("Before a file is first saved after it was opened, the file "
                                  "as it was opened is copied beside it as NAME.bak."),
                   this);
    explanation->setWordWrap(true);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &PreferencesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PreferencesDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(keepBackupCheck);
    layout->addWidget(explanation);
    layout->addWidget(buttons);
}

void PreferencesDialog::accept() {
    EditorSettings().setKeepBackup(keepBackupCheck->isChecked());
    QDialog::accept();
}

} // namespace korvu
