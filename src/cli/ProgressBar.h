#pragma once
// A one-line progress bar on stderr, redrawn in place; silent when stderr is not a terminal.
#include <cstdint>

namespace korvu::cli {

class ProgressBar {
public:
    explicit ProgressBar(bool shown) : shown(shown) {}
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Show(int32_t done, int32_t total);

private:
    bool shown;
    bool drawn = false;
};

} // namespace korvu::cli
