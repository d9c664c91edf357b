/*
 * Redraws one line on stderr for each report and ends it on destruction.
 */
#include "cli/ProgressBar.h"

#include "cli/Console.h"

namespace korvu::cli {

namespace {

constexpr int32_t kBarWidth = 40; // characters between the brackets

} // namespace

void ProgressBar::Show(int32_t done, int32_t total) {
    if (!shown || total <= 0)
        return;
    // Integer division rounds down: 10 of 143 gives 400 / 143 = 2 marks and 38 dots. `done` must
    // not exceed `total`, or the count of dots turns negative.
    const int32_t filled = done * kBarWidth / total;
    WriteErr(QStringLiteral("\r[%1%2] %3/%4")
                 .arg(QString(filled, u'#'), QString(kBarWidth - filled, u'.'))
                 .arg(done)
                 .arg(total));
    drawn = true;
}

ProgressBar::~ProgressBar() {
    // Without a drawn bar there is no line to end, so nothing is printed.
    if (drawn)
        WriteErr(QStringLiteral("\n"));
}

} // namespace korvu::cli
