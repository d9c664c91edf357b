#pragma once
// A one-line progress bar on stderr, redrawn in place; silent when stderr is not a terminal.
#include <cstdint>
#include <functional>

namespace korvu::cli {

class ProgressBar {
public:
    explicit ProgressBar(bool shown) : shown(shown) {}
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Show(int32_t done, int32_t total);
    // Progress reports that show on this bar and never ask the work to stop (the bar outlives the work).
    std::function<bool(int32_t done, int32_t total)> Reports() {
        return [this](int32_t done, int32_t total) {
            Show(done, total);
            return true;
        };
    }

private:
    bool shown;
    bool drawn = false;
};

} // namespace korvu::cli
