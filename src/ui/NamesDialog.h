#pragma once
// Edit > Names...: the user's names file (render/Names) as text to edit, with where it lives. Save checks
// the text first: a file with a problem is not written, and the dialog says what is wrong and stays open.
// Saved, it is written whole (through rom/AtomicFile) and its names are what names() gives.
#include "render/Names.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace korvu {

class NamesDialog : public QDialog {
    Q_OBJECT

public:
    // Edits the file at `path`, which holds `names` now (its text as it stands, or an example when it is
    // not there).
    NamesDialog(const QString& path, QWidget* parent = nullptr);

    // The names saved (after Save).
    const Names& names() const { return saved; }

    QPlainTextEdit* textBox = nullptr;
    QLabel* problemLabel = nullptr;
    QPushButton* saveButton = nullptr;

private:
    void save();

    QString path;
    Names saved;
};

} // namespace korvu
