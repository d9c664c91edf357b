#pragma once
// What the editor window asks of the user outside its own controls: message boxes, the save-changes
// question and the file-open dialog. The window talks to this seam only, so the window tests can answer
// for the user and see what would have been shown, without a modal loop.
#include <QString>

class QWidget;

namespace korvu {

class Prompter {
public:
    enum class Answer { Save, Discard, Cancel };

    virtual ~Prompter() = default;

    // A message with an OK button; `details` (may be empty) is extra text the user can unfold.
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& title, const QString& text,
                         const QString& details = {}) = 0;
    // The unsaved-edits question with Save, Discard and Cancel.
    virtual Answer askSaveChanges(QWidget* parent, const QString& text) = 0;
    // A path chosen to open, or an empty string when the user cancelled.
    virtual QString getOpenFileName(QWidget* parent) = 0;
};

} // namespace korvu
