#include "ui/DialogProgress.h"

#include <QCoreApplication>

namespace korvu {

DialogProgress::DialogProgress(QWidget* parent, const QString& text)
    : box(text, QStringLiteral("Cancel"), 0, 0, parent) {
    box.setWindowTitle(QStringLiteral("KORVU"));
    box.setWindowModality(Qt::WindowModal);
    box.setMinimumDuration(0); // the task is short; showing at once beats a flash after a delay
    box.setAutoClose(false);   // closed with this object, so the last report is still readable
    box.setAutoReset(false);
}

bool DialogProgress::report(int done, int total) {
    if (box.maximum() != total)
        box.setMaximum(total);
    box.setValue(done); // a modal dialog processes its events here, Cancel among them...
    // ... but only when the value changed: a task that reports the same value again (a long step) still
    // wants the dialog drawn and its Cancel seen.
    QCoreApplication::processEvents();
    return !box.wasCanceled();
}

} // namespace korvu
