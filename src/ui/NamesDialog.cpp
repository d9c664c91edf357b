/*
 * Loads a names file into a text box and lets it out again only through a check. The constructor
 * fills the box from the file or the template, and the Save button leads to save(), which parses
 * the text, writes it and keeps the parsed names. Each step there can stop the save with a message
 * in the problem label, leaving the dialog open and the typed text untouched.
 */
#include "ui/NamesDialog.h"

#include "rom/AtomicFile.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvu {

namespace {

// What a new names file starts as: every part, empty, so the user sees the format.
const char* const kEmptyNames = R"({
    "objectTypes": {},
    "doorTypes": {},
    "tags": {},
    "sprites": {}
}
)";

} // namespace

NamesDialog::NamesDialog(const QString& path, QWidget* parent) : QDialog(parent), path(path) {
    setObjectName(QStringLiteral("namesDialog"));
    setWindowTitle(QStringLiteral("Names"));
    auto* layout = new QVBoxLayout(this);
    auto* where = new QLabel(
        QStringLiteral("Your names for object types, door types, tags and sprites, in %1. A key is a number "
                       "(97, $61 or 0x61), a value its name, for example \"objectTypes\": {\"6\": \"Pot\"}.")
            .arg(QDir::toNativeSeparators(path)));
    where->setObjectName(QStringLiteral("namesPathLabel"));
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);
    textBox = new QPlainTextEdit;
    textBox->setObjectName(QStringLiteral("namesText"));
    textBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Only reading happens here: the template goes into the box, not onto the disk, so opening the
    // dialog and cancelling creates no file.
    QFile file(path);
    textBox->setPlainText(file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                         : QString::fromLatin1(kEmptyNames));
    layout->addWidget(textBox, 1);
    problemLabel = new QLabel;
    problemLabel->setObjectName(QStringLiteral("namesProblemLabel"));
    problemLabel->setWordWrap(true);
    problemLabel->setStyleSheet(QStringLiteral("color: #c00000"));
    layout->addWidget(problemLabel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    saveButton = buttons->button(QDialogButtonBox::Save);
    saveButton->setObjectName(QStringLiteral("namesSaveButton"));
    layout->addWidget(buttons);
    // The button goes to save() and not straight to accept(), so that a failed save can keep the
    // dialog open; save() calls accept() itself.
    connect(buttons, &QDialogButtonBox::accepted, this, &NamesDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(560, 480);
}

void NamesDialog::save() {
    // The bytes that are parsed are the same ones written below, so the file holds exactly the
    // text that passed the check.
    const QByteArray text = textBox->toPlainText().toUtf8();
    const NamesRead read = ReadNames(text, QFileInfo(path).fileName());
    if (!read.warning.isEmpty()) {
        problemLabel->setText(read.warning + QStringLiteral(". Nothing was saved."));
        return;
    }
    // The write needs its folder to exist, which it may not before the first save. A folder that
    // could not be made shows up as the write's own failure.
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::string error;
    if (!AtomicWriteFile(QFile::encodeName(path).toStdString(),
                         std::vector<uint8_t>(text.begin(), text.end()), &error)) {
        problemLabel->setText(
            QStringLiteral("Could not write %1: %2").arg(path, QString::fromStdString(error)));
        return;
    }
    // Set only once the write has succeeded, and before accept(), so the code that opened the
    // dialog finds the new names when it closes. After Cancel they are still the
    // default-constructed ones.
    saved = read.names;
    accept();
}

} // namespace korvu
