#pragma once
// Files the benchmarks read and write: a scratch folder of this run (on the same file system as the
// system's temporary folder, removed at exit) and the demo image written into it once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvu::bench {

// The run's scratch folder; created on first use.
const std::string& ScratchFolder();
// The demo image without a copier header, as korvu-cli make-demo writes it.
const std::vector<uint8_t>& DemoImageBytes();
// A file holding DemoImageBytes(), written on first use. Benchmarks that change it work on a copy.
const std::string& DemoImagePath();
// A fresh copy of the demo image at ScratchFolder()/name; returns its path.
std::string CopyOfDemoImage(const std::string& name);

// A file's bytes in a buffer of their own.
struct FileBytes {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
};

// Reads the whole file into memory the plain way: its size from fstat, a new buffer (not cleared first),
// read() until the end. The baseline of Open.
FileBytes ReadWholeFile(const std::string& path);

} // namespace korvu::bench
