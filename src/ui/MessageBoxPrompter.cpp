#include "ui/MessageBoxPrompter.h"

#include "ui/DialogProgress.h"

#include <QFileDialog>
#include <QMessageBox>

namespace korvu {

void MessageBoxPrompter::information(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text);
}

void MessageBoxPrompter::warning(QWidget* parent, const QString& title, const QString& text,
                                 const QString& details) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

Prompter::Answer MessageBoxPrompter::askSaveChanges(QWidget* parent, const QString& text) {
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

QString MessageBoxPrompter::getOpenFileName(QWidget* parent) {
    // ROM images by their usual extensions first; all files too, since images come with other names and
    // the loader checks the content.
    static const QString filter = QStringLiteral("ROM images (*.sfc *.smc *.bin);;All files (*)");
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), QString(), filter);
}

QString MessageBoxPrompter::getSaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                            const QString& filter) {
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

QString MessageBoxPrompter::getExistingDirectory(QWidget* parent, const QString& title,
                                                 const QString& start) {
    return QFileDialog::getExistingDirectory(parent, title, start);
}

std::unique_ptr<Progress> MessageBoxPrompter::startProgress(QWidget* parent, const QString& text) {
    return std::make_unique<DialogProgress>(parent, text);
}

} // namespace korvu
