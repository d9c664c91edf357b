/*
 * Puts questions and notes to the user through Qt's modal dialogs and turns the button or path
 * chosen into a plain value, so callers need not deal with QMessageBox themselves. A message or
 * file call waits until the user closes its dialog, and no choice is kept for the next call.
 * Leaving a question without choosing counts as refusal, and leaving a file dialog that way gives
 * an empty string, which callers must test before using the path.
 */
#include "ui/MessageBoxPrompter.h"

#include "ui/DialogProgress.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace korvu {

namespace {

// The icon beside the About box's text, in pixels: the size QMessageBox::about gives the program's icon.
constexpr int kAboutIconSize = 64;

} // namespace

void MessageBoxPrompter::information(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text);
}

void MessageBoxPrompter::about(QWidget* parent, const QString& title, const QString& text,
                               const QIcon& icon) {
    // Built by hand because QMessageBox::about takes its icon from the parent window or the
    // application, not from an argument.
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    // QIcon does not enlarge a small image to the size asked for, and an empty icon gives a null
    // pixmap, so the box then shows no picture.
    box.setIconPixmap(icon.pixmap(kAboutIconSize));
    box.exec();
}

void MessageBoxPrompter::warning(QWidget* parent, const QString& title, const QString& text,
                                 const QString& details) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    // Detailed text adds a button that unfolds it; without details the box has OK alone.
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

Prompter::Answer MessageBoxPrompter::askSaveChanges(QWidget* parent, const QString& text) {
    // Save is the default, so Enter keeps the user's work.
    const auto button = QMessageBox::question(parent, QStringLiteral("KORVU"), text,
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                              QMessageBox::Save);
    switch (button) {
    case QMessageBox::Save:
        return Answer::Save;
    case QMessageBox::Discard:
        return Answer::Discard;
    default:
        return Answer::Cancel; // also Esc and the close button
    }
}

Prompter::SharedAnswer MessageBoxPrompter::askChangeShared(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("KORVU"), text, QMessageBox::NoButton, parent);
    // Buttons with their own text have no StandardButton value to compare, so the pointers are
    // kept and matched with clickedButton() while the box, which owns them, still exists.
    QAbstractButton* change = box.addButton(QStringLiteral("Change"), QMessageBox::AcceptRole);
    QAbstractButton* own = box.addButton(QStringLiteral("Only this room"), QMessageBox::ActionRole);
    // Enter changes nothing here. Cancel is also what Esc falls back on: with several buttons and
    // none to reject, Qt would ignore the key.
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    if (box.clickedButton() == change)
        return SharedAnswer::Change;
    if (box.clickedButton() == own)
        return SharedAnswer::OnlyThisRoom;
    return SharedAnswer::Cancel; // also Esc and the close button
}

Prompter::DiskAnswer MessageBoxPrompter::askChangedOnDisk(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KORVU"), text, QMessageBox::NoButton, parent);
    // The roles affect where the platform places the buttons; the answer comes from the pointers
    // alone.
    QAbstractButton* overwrite = box.addButton(QStringLiteral("Overwrite it"), QMessageBox::DestructiveRole);
    QAbstractButton* reload = box.addButton(QStringLiteral("Reload it"), QMessageBox::ResetRole);
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    if (box.clickedButton() == overwrite)
        return DiskAnswer::Overwrite;
    if (box.clickedButton() == reload)
        return DiskAnswer::Reload;
    return DiskAnswer::Cancel; // also Esc and the close button
}

bool MessageBoxPrompter::askSaveAnyway(QWidget* parent, const QString& text) {
    // True for an explicit Save only: Enter and Esc both land on Cancel, unlike in askSaveChanges.
    return QMessageBox::warning(parent, QStringLiteral("KORVU"), text,
                                QMessageBox::Save | QMessageBox::Cancel,
                                QMessageBox::Cancel) == QMessageBox::Save;
}

QString MessageBoxPrompter::getOpenFileName(QWidget* parent) {
    // ROM images by their usual extensions first; all files too, since images come with other names and
    // the loader checks the content.
    static const QString filter = QStringLiteral("ROM images (*.sfc *.smc *.bin);;All files (*)");
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), QString(), filter);
}

QString MessageBoxPrompter::getSaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                            const QString& filter) {
    // Qt itself asks before an existing file is accepted, as DontConfirmOverwrite is not set.
    // Nothing is written here.
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

QString MessageBoxPrompter::getOpenFileNameFiltered(QWidget* parent, const QString& title,
                                                    const QString& start, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, start, filter);
}

QString MessageBoxPrompter::getSaveFileNameWithFilter(QWidget* parent, const QString& title,
                                                      const QString& suggested, const QString& filters,
                                                      QString& chosenFilter) {
    // The last argument works both ways: a filter named in it is preselected, and the user's
    // choice comes back in it.
    return QFileDialog::getSaveFileName(parent, title, suggested, filters, &chosenFilter);
}

QString MessageBoxPrompter::getExistingDirectory(QWidget* parent, const QString& title,
                                                 const QString& start) {
    return QFileDialog::getExistingDirectory(parent, title, start);
}

// The caller owns the result; letting go of it destroys the DialogProgress, so it must be held
// while the work runs.
std::unique_ptr<Progress> MessageBoxPrompter::startProgress(QWidget* parent, const QString& text) {
    return std::make_unique<DialogProgress>(parent, text);
}

} // namespace korvu
