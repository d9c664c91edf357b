#pragma once
// IPS and BPS patches: the two formats ROM hackers share their work in, since an image of the game cannot
// be shared. Pure functions over byte vectors, used by korvu-cli's `patch` and the editor's File menu.
//
// A patch describes the game data only, never the 512-byte copier header: CreatePatch compares the two
// images behind their headers, ApplyPatch patches the image behind the ROM's header and puts that header
// (or its absence) back in front. The functions on "images" below take and give headerless bytes.
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvu {

enum class PatchFormat { Ips, Bps };

// The CRC-32 of zip and PNG (reflected polynomial 0xEDB88320), which BPS stores.
uint32_t Crc32(std::span<const uint8_t> bytes);
// "1A2B3C4D": how messages show a CRC32.
std::string Crc32Text(uint32_t crc);

// A patch made, or why none could be (`error` non-empty, `patch` empty).
struct PatchBuild {
    std::vector<uint8_t> patch;
    std::string error;
};

// "PATCH", records of changed bytes (runs of one value long enough to pay as run-length records), "EOF",
// then the 3-byte length of `modified` when it is shorter than `original`. Refused when a change lies at
// or past 16 MiB, which a 3-byte offset cannot reach.
PatchBuild CreateIps(std::span<const uint8_t> original, std::span<const uint8_t> modified);
// "BPS1", the sizes, SourceRead for unchanged stretches, TargetRead for changed bytes and TargetCopy for
// runs of one value where that is shorter, then the CRC32s of source, target and patch.
std::vector<uint8_t> CreateBps(std::span<const uint8_t> source, std::span<const uint8_t> target);

// A patched image, or why the patch could not be applied (`ok` false, `error` one line naming the patch).
struct PatchApplied {
    bool ok = false;
    bool cancelled = false; // the watcher asked to stop (`error` "cancelled")
    std::vector<uint8_t> image;
    std::string error;
};

// A long apply run on a worker thread: how far into the patch it has read, updated every few thousand
// records, and the caller's request to stop, looked at as often (the apply then returns `cancelled`).
struct PatchWatch {
    std::atomic<size_t> patchRead{0};
    std::atomic<bool> cancel{false};
};

// The patch applied to a headerless image. Records past the image's end grow it, up to `maxSize` bytes.
// Long runs are filled once each byte at the end, however many records wrote them (IpsRunsDeferred in
// Patch.cpp).
PatchApplied ApplyIps(std::span<const uint8_t> image, std::span<const uint8_t> patch,
                      const std::string& patchName, int64_t maxSize, PatchWatch* watch = nullptr);
// The plain twin of ApplyIps, each record written as it comes; the tests and the bench compare the two.
PatchApplied ApplyIpsPlain(std::span<const uint8_t> image, std::span<const uint8_t> patch,
                           const std::string& patchName, int64_t maxSize);
// Checks the patch's own CRC32, then that it was made for this image (size and CRC32), then the
// result's CRC32. `imageName` names the image in the message of a patch made for another one.
PatchApplied ApplyBps(std::span<const uint8_t> image, std::span<const uint8_t> patch,
                      const std::string& patchName, const std::string& imageName, int64_t maxSize,
                      PatchWatch* watch = nullptr);

// The format a patch's first bytes announce, or nullopt when they announce neither.
std::optional<PatchFormat> PatchFormatOf(std::span<const uint8_t> patch);
// The format a file name's extension names (.ips or .bps, in any case), or nullopt.
std::optional<PatchFormat> PatchFormatOfName(const std::string& fileName);

// Whole files, copier headers handled as above. `error` of CreatePatch does not name a file.
PatchBuild CreatePatch(PatchFormat format, std::span<const uint8_t> originalFile,
                       std::span<const uint8_t> modifiedFile);
// The format is the one the patch announces. The result keeps the ROM's copier header (or its absence)
// and is refused when the patch truncates the image to nothing, when a headerless image would come out
// looking like one with a header, and when an image of a size an image can have would come out of a
// size it cannot ("p.ips would make rom.sfc too short for a ROM image (...)").
PatchApplied ApplyPatch(std::span<const uint8_t> romFile, std::span<const uint8_t> patch,
                        const std::string& romName, const std::string& patchName,
                        PatchWatch* watch = nullptr);

// Reads a patch file whole. On failure `error` names the file and the reason.
bool ReadPatchFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

} // namespace korvu
