#pragma once
// Progress shown in a modal QProgressDialog with a Cancel button. The task runs elsewhere and reports
// from the GUI thread; each report lets the dialog handle its events, so Cancel is seen at the next one.
#include "ui/Prompter.h"

#include <QProgressDialog>

namespace korvu {

class DialogProgress final : public Progress {
public:
    DialogProgress(QWidget* parent, const QString& text);

    bool report(int done, int total) override;
    QProgressDialog& dialog() { return box; }

private:
    QProgressDialog box;
};

} // namespace korvu
