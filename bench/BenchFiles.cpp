/*
 * Creates the benchmarks' input files and reads files back whole. Function-local statics hold the
 * folder, the image bytes and the shared image's path, so each is made at its first use and
 * callers need no set-up step. Failing to make or write them ends the process with status 1, while
 * a failed read comes back as an empty or short buffer.
 */
#include "BenchFiles.h"

#include "demo/DemoRom.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvu::bench {

namespace {

void WriteOrDie(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // fclose is checked too: fwrite may leave bytes in the buffer, so a full disk can first show
    // when they are flushed.
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

} // namespace

const std::string& ScratchFolder() {
    static QTemporaryDir folder;
    static const std::string path = [] {
        if (!folder.isValid()) {
            std::fprintf(stderr, "cannot create a temporary folder\n");
            std::exit(1);
        }
        return folder.path().toStdString();
    }();
    return path;
}

const std::vector<uint8_t>& DemoImageBytes() {
    static const std::vector<uint8_t> bytes = [] {
        std::string error;
        std::vector<uint8_t> image = MakeDemoImage(false, &error);
        if (image.empty()) {
            std::fprintf(stderr, "demo image: %s\n", error.c_str());
            std::exit(1);
        }
        return image;
    }();
    return bytes;
}

const std::string& DemoImagePath() {
    static const std::string path = CopyOfDemoImage("demo.sfc");
    return path;
}

std::string CopyOfDemoImage(const std::string& name) {
    const std::string path = ScratchFolder() + "/" + name;
    // A name used again overwrites the earlier copy, so "demo.sfc" would replace the file behind
    // DemoImagePath().
    WriteOrDie(path, DemoImageBytes());
    return path;
}

FileBytes ReadWholeFile(const std::string& path) {
    FileBytes file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        const size_t size = size_t(info.st_size);
        file.bytes.reset(new uint8_t[size]);
        // read() may deliver less than asked, so the loop goes on from file.size. On an error or
        // early end, size counts just the bytes received.
        while (file.size < size) {
            const ssize_t got = ::read(fd, file.bytes.get() + file.size, size - file.size);
            if (got <= 0) {
                break;
            }
            file.size += size_t(got);
        }
    }
    ::close(fd);
    return file;
}

} // namespace korvu::bench
