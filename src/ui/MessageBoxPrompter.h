/*
 * Declares a concrete Prompter, so code that asks the user something can hold the base type and
 * need not know which widgets appear. Notices return nothing, while questions hand the choice back
 * as the return value. The class adds no fields, so nothing is carried here from one prompt to the
 * next, and the calls need no order among themselves.
 */
#pragma once
// The Prompter the editor uses: QMessageBox, QFileDialog and QProgressDialog, each shown modally over the
// window.
#include "ui/Prompter.h"

namespace korvu {

class MessageBoxPrompter final : public Prompter {
public:
    void information(QWidget* parent, const QString& title, const QString& text) override;
    void about(QWidget* parent, const QString& title, const QString& text, const QIcon& icon) override;
    void warning(QWidget* parent, const QString& title, const QString& text, const QString& details) override;
    Answer askSaveChanges(QWidget* parent, const QString& text) override;
    DiskAnswer askChangedOnDisk(QWidget* parent, const QString& text) override;
    SharedAnswer askChangeShared(QWidget* parent, const QString& text) override;
    bool askSaveAnyway(QWidget* parent, const QString& text) override;
    QString getOpenFileName(QWidget* parent) override;
    QString getSaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                            const QString& filter) override;
    QString getOpenFileNameFiltered(QWidget* parent, const QString& title, const QString& start,
                                    const QString& filter) override;
    // The answer comes back in two parts: the path as the return value and the filter through
    // `chosenFilter`.
    QString getSaveFileNameWithFilter(QWidget* parent, const QString& title, const QString& suggested,
                                      const QString& filters, QString& chosenFilter) override;
    QString getExistingDirectory(QWidget* parent, const QString& title, const QString& start) override;
    // The caller owns the returned Progress, so its lifetime is the caller's to decide.
    std::unique_ptr<Progress> startProgress(QWidget* parent, const QString& text) override;
};

} // namespace korvu
