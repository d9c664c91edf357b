#pragma once
// What the editor window asks of the user outside its own controls: message boxes, the save-changes
// question, the file and folder dialogs and the progress of a long task. The window talks to this seam
// only, so the window tests can answer for the user and see what would have been shown, without a modal
// loop.
#include <QIcon>
#include <QString>

#include <memory>

class QWidget;

namespace korvu {

// A long task's progress, shown with a Cancel button while the object lives.
class Progress {
public:
    virtual ~Progress() = default;
    // Shows that `done` of `total` steps are done; false once the user has asked to cancel.
    virtual bool report(int done, int total) = 0;
};

class Prompter {
public:
    enum class Answer { Save, Discard, Cancel };
    enum class DiskAnswer { Overwrite, Reload, Cancel };
    // The shared-table question: change the table for every room, give this room its own copy, or cancel.
    enum class SharedAnswer { Change, OnlyThisRoom, Cancel };

    virtual ~Prompter() = default;

    // A message with an OK button; `details` (may be empty) is extra text the user can unfold.
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    // The About box: `text` beside the program's `icon`.
    virtual void about(QWidget* parent, const QString& title, const QString& text, const QIcon& icon) = 0;
    virtual void warning(QWidget* parent, const QString& title, const QString& text,
                         const QString& details = {}) = 0;
    // The unsaved-edits question with Save, Discard and Cancel.
    virtual Answer askSaveChanges(QWidget* parent, const QString& text) = 0;
    // Another program changed the file: "Overwrite it", "Reload it" or Cancel.
    virtual DiskAnswer askChangedOnDisk(QWidget* parent, const QString& text) = 0;
    // A question with Save and Cancel: true for Save.
    virtual bool askSaveAnyway(QWidget* parent, const QString& text) = 0;
    // An edit of a table other rooms share: Change, "Only this room" or Cancel.
    virtual SharedAnswer askChangeShared(QWidget* parent, const QString& text) = 0;
    // A path chosen to open, or an empty string when the user cancelled.
    virtual QString getOpenFileName(QWidget* parent) = 0;
    // A path chosen to write, starting at `suggested`; empty when cancelled. `filter` as QFileDialog's.
    virtual QString getSaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                    const QString& filter) = 0;
    // A file chosen to open, with a dialog title and a filter as QFileDialog's, starting at `start` (a file
    // or a folder; empty: the dialog's own choice); empty when cancelled.
    virtual QString getOpenFileNameFiltered(QWidget* parent, const QString& title, const QString& start,
                                            const QString& filter) = 0;
    // As getSaveFileName, where `filters` offers several kinds (separated by ";;") and `chosenFilter` is
    // set to the one the user left selected.
    virtual QString getSaveFileNameWithFilter(QWidget* parent, const QString& title, const QString& suggested,
                                              const QString& filters, QString& chosenFilter) = 0;
    // An existing folder chosen, starting at `start`; empty when cancelled.
    virtual QString getExistingDirectory(QWidget* parent, const QString& title, const QString& start) = 0;
    // Progress of a task the window runs on its own thread: `text` says what is being done.
    virtual std::unique_ptr<Progress> startProgress(QWidget* parent, const QString& text) = 0;
};

} // namespace korvu
