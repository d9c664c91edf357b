// Inputs kept from fuzzing, run again through the body of the fuzz target they were found with: each one
// once crashed, hung or drew a sanitizer report, or is a hostile input kept on purpose. Running it to the
// end without a sanitizer report is the test. The inputs live in
// tests/data/fuzz-regressions/<decompress|load_file|patched_demo>/.
#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace korvu {
namespace {

namespace fs = std::filesystem;

using TargetBody = void (*)(const uint8_t*, size_t);

std::vector<uint8_t> ReadInput(const fs::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(size_t(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes;
}

// Runs every file in the target's folder, in name order; returns how many there were.
int ReplayFolder(const std::string& target, TargetBody body) {
    const fs::path folder = fs::path(KORVU_FUZZ_REGRESSIONS) / target;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.') {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::vector<uint8_t> input = ReadInput(file);
        body(input.data(), input.size());
    }
    return int(files.size());
}

TEST(FuzzRegressions, Decompress) {
    EXPECT_GT(ReplayFolder("decompress", fuzz::RunDecompress), 0);
}

TEST(FuzzRegressions, LoadFile) {
    EXPECT_GT(ReplayFolder("load_file", fuzz::RunLoadFile), 0);
}

TEST(FuzzRegressions, PatchedDemo) {
    EXPECT_GT(ReplayFolder("patched_demo", fuzz::RunPatchedDemo), 0);
}

} // namespace
} // namespace korvu
