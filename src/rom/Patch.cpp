#include "rom/Patch.h"

#include "rom/SNESROM.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>

namespace korvu {

namespace {

// --- IPS ---------------------------------------------------------------------------------------------
constexpr std::string_view kIpsMagic = "PATCH"; // an IPS patch starts with these five bytes
constexpr std::string_view kIpsEnd = "EOF";     // and its records end with these three
constexpr size_t kIpsEofOffset = 0x454F46;      // "EOF" read as a 3-byte offset: no record may start here
constexpr size_t kIpsOffsetLimit = 0x1000000;   // a record's offset has 3 bytes: 16 MiB
constexpr size_t kIpsMaxRecord = 0xFFFF;        // a record's size (or run count) has 2 bytes
constexpr size_t kIpsRecordHeader = 5;          // offset (3) + size (2)
constexpr size_t kIpsRunRecord = 8;             // offset (3) + 0 (2) + count (2) + value (1)
constexpr size_t kIpsTruncation = 3;            // the length after "EOF" when the image got shorter

// --- BPS ---------------------------------------------------------------------------------------------
constexpr std::string_view kBpsMagic = "BPS1"; // a BPS patch starts with these four bytes
constexpr size_t kBpsFooter = 12;              // CRC32 of source, of target, of the patch before it
constexpr size_t kBpsCrcSize = 4;              // each CRC32 little-endian
enum BpsAction : uint64_t { kSourceRead = 0, kTargetRead = 1, kSourceCopy = 2, kTargetCopy = 3 };
constexpr uint64_t kBpsActionBits = 2; // an action's number: (length - 1) << 2 | action
constexpr int kBpsNumberMaxBytes = 10;
constexpr size_t kBpsGapTaken = 2; // 7 bits a byte: more than 64 bits is no number

// No patch of an image of at most 8 MiB comes near this; reading stops past it.
constexpr int64_t kMaxPatchFile = 64 * 1024 * 1024;

std::string Hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

bool StartsWith(std::span<const uint8_t> bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

void Append(std::vector<uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void AppendCrc(std::vector<uint8_t>& out, uint32_t crc) {
    for (size_t i = 0; i < kBpsCrcSize; ++i)
        out.push_back(uint8_t(crc >> (8 * i)));
}

uint32_t ReadCrc(std::span<const uint8_t> bytes, size_t at) {
    uint32_t crc = 0;
    for (size_t i = 0; i < kBpsCrcSize; ++i)
        crc |= uint32_t(bytes[at + i]) << (8 * i);
    return crc;
}

// --- IPS writing -------------------------------------------------------------------------------------

// Writes the records of an IPS patch for `modified`, keeping each at most 65,535 bytes and never starting
// one at 0x454F46.
class IpsWriter {
public:
    explicit IpsWriter(std::span<const uint8_t> modified) : modified(modified) { Append(out, kIpsMagic); }

    // Bytes [start, end) of `modified` as data records.
    void Data(size_t start, size_t end) {
        while (start < end) {
            if (start == kIpsEofOffset)
                --start; // the byte before is `modified`'s too, so writing it again changes nothing
            const size_t size = std::min<size_t>(end - start, kIpsMaxRecord);
            Header(start, size);
            out.insert(out.end(), modified.begin() + ptrdiff_t(start),
                       modified.begin() + ptrdiff_t(start + size));
            start += size;
        }
    }
    // `count` bytes of `value` from `start` on, as run-length records.
    void Run(size_t start, size_t count) {
        const uint8_t value = modified[start];
        while (count > 0) {
            if (start == kIpsEofOffset) { // two bytes of data from the byte before instead
                Data(start - 1, start + 1);
                ++start;
                --count;
                continue;
            }
            const size_t size = std::min<size_t>(count, kIpsMaxRecord);
            Header(start, 0);
            AppendBigEndian(out, uint32_t(size), 2);
            out.push_back(value);
            start += size;
            count -= size;
        }
    }
    std::vector<uint8_t> Finish(std::optional<size_t> truncateTo) {
        Append(out, kIpsEnd);
        if (truncateTo)
            AppendBigEndian(out, uint32_t(*truncateTo), int(kIpsTruncation));
        return std::move(out);
    }

private:
    void Header(size_t offset, size_t size) {
        AppendBigEndian(out, uint32_t(offset), 3);
        AppendBigEndian(out, uint32_t(size), 2);
    }

    std::span<const uint8_t> modified;
    std::vector<uint8_t> out;
};

// Length of the run of equal bytes of `bytes` from `start`, not past `end`.
size_t RunLength(std::span<const uint8_t> bytes, size_t start, size_t end) {
    size_t at = start + 1;
    while (at < end && bytes[at] == bytes[start])
        ++at;
    return at - start;
}

// The changed stretch [start, end) of `modified`: runs long enough to pay as run-length records, the
// rest as data. Inside data a run-length record costs its 8 bytes and, when data follows it, the 5-byte
// header of the record after it; it pays when the run is longer than that.
void WriteStretch(IpsWriter& writer, std::span<const uint8_t> modified, size_t start, size_t end) {
    size_t dataStart = start;
    size_t at = start;
    while (at < end) {
        const size_t run = RunLength(modified, at, end);
        const bool dataBefore = at > dataStart;
        const bool dataAfter = at + run < end;
        // Alone, the run would otherwise be one data record of 5 + run bytes.
        size_t cost = kIpsRunRecord + (dataBefore && dataAfter ? kIpsRecordHeader : 0);
        if (!dataBefore && !dataAfter)
            cost -= kIpsRecordHeader;
        if (run > cost) {
            writer.Data(dataStart, at);
            writer.Run(at, run);
            dataStart = at + run;
        }
        at += run;
    }
    writer.Data(dataStart, end);
}

// --- BPS numbers -------------------------------------------------------------------------------------

// BPS's variable-length number: 7 bits a byte, least significant first, the last byte marked by bit 7;
// one is taken off after each byte that is not the last, so every number has exactly one encoding.
void AppendNumber(std::vector<uint8_t>& out, uint64_t value) {
    while (true) {
        const uint8_t low = uint8_t(value & 0x7F);
        value >>= 7;
        if (value == 0) {
            out.push_back(uint8_t(0x80 | low));
            return;
        }
        out.push_back(low);
        --value;
    }
}

size_t NumberSize(uint64_t value) {
    std::vector<uint8_t> bytes;
    AppendNumber(bytes, value);
    return bytes.size();
}

// Reads a number at `at` (which moves past it), not past `end`. False when the number runs past `end`
// or does not fit 64 bits.
bool ReadNumber(std::span<const uint8_t> bytes, size_t& at, size_t end, uint64_t& value) {
    value = 0;
    uint64_t shift = 1;
    for (int i = 0; i < kBpsNumberMaxBytes; ++i) {
        if (at >= end)
            return false;
        const uint8_t byte = bytes[at++];
        const uint64_t part = uint64_t(byte & 0x7F);
        if (part != 0 && shift > UINT64_MAX / part)
            return false;
        if (value > UINT64_MAX - part * shift)
            return false;
        value += part * shift;
        if ((byte & 0x80) != 0)
            return true;
        if (shift > (UINT64_MAX >> 7))
            return false;
        shift <<= 7;
        if (value > UINT64_MAX - shift)
            return false;
        value += shift;
    }
    return false;
}

// --- BPS writing -------------------------------------------------------------------------------------

class BpsWriter {
public:
    BpsWriter(std::span<const uint8_t> target) : target(target) {}

    void Action(BpsAction action, uint64_t length) {
        AppendNumber(out, ((length - 1) << kBpsActionBits) | action);
    }
    // TargetRead of target bytes [start, end).
    void TargetRead(size_t start, size_t end) {
        if (start == end)
            return;
        Action(kTargetRead, end - start);
        out.insert(out.end(), target.begin() + ptrdiff_t(start), target.begin() + ptrdiff_t(end));
    }
    // The number a TargetCopy reading from target offset `from` needs.
    uint64_t CopyOffset(size_t from) const {
        const int64_t delta = int64_t(from) - int64_t(targetCopyAt);
        return (uint64_t(delta < 0 ? -delta : delta) << 1) | (delta < 0 ? 1 : 0);
    }
    void TargetCopy(size_t from, uint64_t length) {
        Action(kTargetCopy, length);
        AppendNumber(out, CopyOffset(from));
        targetCopyAt = from + length;
    }

    std::span<const uint8_t> target;
    std::vector<uint8_t> out;
    size_t targetCopyAt = 0; // where the next TargetCopy reads from before its offset
};

// The changed stretch [start, end) of the target: TargetRead, but a run of one value as its first byte
// read and a TargetCopy of the rest from the byte before, where the copy's two numbers and the number of
// the TargetRead after it take fewer bytes than the run.
void WriteChangedStretch(BpsWriter& writer, size_t start, size_t end) {
    size_t readStart = start;
    size_t at = start;
    while (at < end) {
        const size_t run = RunLength(writer.target, at, end);
        if (run > 1) {
            const uint64_t copied = run - 1;
            const size_t after = end - (at + run);
            const size_t cost = NumberSize(((copied - 1) << kBpsActionBits) | kTargetCopy) +
                                NumberSize(writer.CopyOffset(at)) +
                                (after > 0 ? NumberSize(((after - 1) << kBpsActionBits) | kTargetRead) : 0);
            if (copied > cost) {
                writer.TargetRead(readStart, at + 1);
                writer.TargetCopy(at, copied);
                readStart = at + run;
            }
        }
        at += run;
    }
    writer.TargetRead(readStart, end);
}

PatchApplied Failure(std::string error) {
    PatchApplied result;
    result.error = std::move(error);
    return result;
}

PatchApplied Success(std::vector<uint8_t> image) {
    PatchApplied result;
    result.ok = true;
    result.image = std::move(image);
    return result;
}

PatchApplied Cancelled() {
    PatchApplied result;
    result.cancelled = true;
    result.error = "cancelled";
    return result;
}

// How often (in records or actions) a long apply tells its watcher how far it got and looks for a cancel.
constexpr size_t kWatchEvery = 4096;

// Reports progress to `watch` (when there is one); false when it asks to stop.
bool GoOn(PatchWatch* watch, size_t count, size_t patchAt) {
    if (watch == nullptr || count % kWatchEvery != 0)
        return true;
    watch->patchRead.store(patchAt, std::memory_order_relaxed);
    return !watch->cancel.load(std::memory_order_relaxed);
}

// --- IPS applying ------------------------------------------------------------------------------------

// Writes each record into the image as it comes: a run filled, data copied. The plain form: a patch of
// many long runs over the same bytes fills every one of them (8 bytes of patch can fill 65,535).
class IpsRecordsPlain {
public:
    explicit IpsRecordsPlain(std::vector<uint8_t>& image) : image(image) {}
    void Fill(size_t offset, size_t size, uint8_t value) {
        std::fill_n(image.begin() + ptrdiff_t(offset), size, value);
    }
    void Copy(size_t offset, const uint8_t* bytes, size_t size) {
        std::copy_n(bytes, size, image.begin() + ptrdiff_t(offset));
    }
    void Finish() {}

private:
    std::vector<uint8_t>& image;
};

// A run at least this long is kept pending rather than filled at once: at most 64 Ki of them fit a
// 16 MiB image without overlapping, so the pending list stays small.
constexpr size_t kDeferredRun = 256;

// Writes the records as IpsRecordsPlain does, but keeps long runs pending until the end and fills each
// byte once: a later record takes its bytes out of the pending runs it covers (later records win), and
// the same span run again only changes the value. A patch of millions of runs over the same bytes then
// costs a map look-up per record, not a fill of 64 KiB. ApplyIpsPlain, with IpsRecordsPlain, is its twin.
class IpsRunsDeferred {
public:
    explicit IpsRunsDeferred(std::vector<uint8_t>& image) : image(image) {}
    void Fill(size_t offset, size_t size, uint8_t value) {
        const size_t end = offset + size;
        if (size >= kDeferredRun) {
            const auto same = pending.find(offset);
            if (same != pending.end() && same->second.end == end) {
                same->second.value = value;
                return;
            }
        }
        TakeOut(offset, end);
        Keep(offset, end, value);
    }
    void Copy(size_t offset, const uint8_t* bytes, size_t size) {
        TakeOut(offset, offset + size);
        std::copy_n(bytes, size, image.begin() + ptrdiff_t(offset));
    }
    // Fills what is still pending; the runs no longer overlap, so their order does not matter.
    void Finish() {
        for (const auto& [start, run] : pending)
            std::fill(image.begin() + ptrdiff_t(start), image.begin() + ptrdiff_t(run.end), run.value);
        pending.clear();
    }

private:
    struct Run {
        size_t end;
        uint8_t value;
    };
    // A run pending when long, else filled now (the bytes under it were written before it).
    void Keep(size_t start, size_t end, uint8_t value) {
        if (end - start >= kDeferredRun)
            pending.emplace(start, Run{end, value});
        else
            std::fill(image.begin() + ptrdiff_t(start), image.begin() + ptrdiff_t(end), value);
    }
    // Takes [start, end) out of the pending runs, which a record writing there overrides; what is left of
    // a run on either side stays as Keep decides.
    void TakeOut(size_t start, size_t end) {
        if (pending.empty())
            return;
        auto it = pending.upper_bound(start);
        if (it != pending.begin() && std::prev(it)->second.end > start)
            --it;
        while (it != pending.end() && it->first < end) {
            const size_t runStart = it->first;
            const Run run = it->second;
            it = pending.erase(it);
            if (runStart < start)
                Keep(runStart, start, run.value);
            if (run.end > end)
                Keep(end, run.end, run.value); // no later run starts before its end: the loop stops
        }
    }

    std::vector<uint8_t>& image;
    std::map<size_t, Run> pending; // start -> end and value; none overlap
};

// Reads the records of an IPS patch and hands each to `records` (which writes it into `result`), growing
// the result for records past its end; then the truncation length.
template <typename Records>
PatchApplied ApplyIpsRecords(std::vector<uint8_t>& result, Records& records, std::span<const uint8_t> patch,
                             const std::string& patchName, int64_t maxSize, PatchWatch* watch) {
    if (!StartsWith(patch, kIpsMagic))
        return Failure(patchName + ": not an IPS patch (it does not start with \"PATCH\")");
    size_t at = kIpsMagic.size();
    const auto cutShort = [&](size_t recordAt, uint32_t offset) {
        return Failure(patchName + ": the record at patch offset " + std::to_string(recordAt) +
                       " (image offset " + Hex(offset) + ") runs past the end of the patch");
    };
    for (size_t count = 1;; ++count) {
        if (!GoOn(watch, count, at))
            return Cancelled();
        if (patch.size() - at < kIpsEnd.size())
            return Failure(patchName + ": the patch ends without \"EOF\" (it may have been cut short)");
        if (StartsWith(patch.subspan(at), kIpsEnd)) {
            at += kIpsEnd.size();
            break;
        }
        const size_t recordAt = at;
        const uint32_t offset = uint32_t(patch[at] << 16 | patch[at + 1] << 8 | patch[at + 2]);
        at += 3;
        if (patch.size() - at < 2)
            return cutShort(recordAt, offset);
        size_t size = size_t(patch[at] << 8 | patch[at + 1]);
        at += 2;
        const bool run = size == 0;
        if (run) {
            if (patch.size() - at < 3)
                return cutShort(recordAt, offset);
            size = size_t(patch[at] << 8 | patch[at + 1]);
        } else if (patch.size() - at < size) {
            return cutShort(recordAt, offset);
        }
        const size_t end = size_t(offset) + size;
        if (int64_t(end) > maxSize)
            return Failure(patchName + ": the record at image offset " + Hex(offset) +
                           " would make the image larger than " + std::to_string(maxSize / (1024 * 1024)) +
                           " MiB");
        if (end > result.size())
            result.resize(end, 0); // grows the image; a gap before the record stays 0
        if (run) {
            records.Fill(offset, size, patch[at + 2]);
            at += 3;
        } else {
            records.Copy(offset, patch.data() + at, size);
            at += size;
        }
    }
    records.Finish();
    const size_t rest = patch.size() - at;
    if (rest == kIpsTruncation) {
        const size_t length = size_t(patch[at] << 16 | patch[at + 1] << 8 | patch[at + 2]);
        if (length < result.size())
            result.resize(length);
    } else if (rest != 0) {
        return Failure(patchName + ": " + std::to_string(rest) +
                       " bytes follow \"EOF\" (only a 3-byte truncation length may)");
    }
    return Success(std::move(result));
}

} // namespace

uint32_t Crc32(std::span<const uint8_t> bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t crc = i;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            entries[i] = crc;
        }
        return entries;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (const uint8_t byte : bytes)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string Crc32Text(uint32_t crc) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", crc);
    return text;
}

PatchBuild CreateIps(std::span<const uint8_t> original, std::span<const uint8_t> modified) {
    const auto differs = [&](size_t at) { return at >= original.size() || original[at] != modified[at]; };
    IpsWriter writer(modified);
    size_t at = 0;
    while (at < modified.size()) {
        if (!differs(at)) {
            ++at;
            continue;
        }
        // A changed stretch, taking in unchanged gaps shorter than a record header: writing them again
        // costs less than starting a new record.
        const size_t start = at;
        size_t end = at + 1;
        for (size_t probe = end; probe < modified.size() && probe - end < kIpsRecordHeader; ++probe) {
            if (differs(probe))
                end = probe + 1;
        }
        if (start >= kIpsOffsetLimit || end - 1 >= kIpsOffsetLimit) {
            PatchBuild refused;
            refused.error = "a change at offset " + Hex(std::max(start, kIpsOffsetLimit)) +
                            " lies past 16 MiB, which an IPS patch cannot reach (use BPS)";
            return refused;
        }
        WriteStretch(writer, modified, start, end);
        at = end;
    }
    std::optional<size_t> truncateTo;
    if (modified.size() < original.size()) {
        if (modified.size() >= kIpsOffsetLimit)
            return PatchBuild{{},
                              "the modified image's length lies past 16 MiB, which an IPS patch cannot "
                              "state (use BPS)"};
        truncateTo = modified.size();
    }
    return PatchBuild{writer.Finish(truncateTo), {}};
}

std::vector<uint8_t> CreateBps(std::span<const uint8_t> source, std::span<const uint8_t> target) {
    BpsWriter writer(target);
    Append(writer.out, kBpsMagic);
    AppendNumber(writer.out, source.size());
    AppendNumber(writer.out, target.size());
    AppendNumber(writer.out, 0); // no metadata
    const auto same = [&](size_t at) { return at < source.size() && source[at] == target[at]; };
    size_t at = 0;
    while (at < target.size()) {
        const size_t start = at;
        if (same(at)) {
            while (at < target.size() && same(at))
                ++at;
            writer.Action(kSourceRead, at - start);
            continue;
        }
        // A changed stretch, taking in unchanged gaps of at most two bytes: reading them from the patch
        // costs no more than a SourceRead and the TargetRead after it, and keeps a run of one value whole.
        size_t end = at + 1;
        for (size_t probe = end; probe < target.size() && probe - end < kBpsGapTaken; ++probe) {
            if (!same(probe))
                end = probe + 1;
        }
        WriteChangedStretch(writer, start, end);
        at = end;
    }
    AppendCrc(writer.out, Crc32(source));
    AppendCrc(writer.out, Crc32(target));
    AppendCrc(writer.out, Crc32(writer.out));
    return std::move(writer.out);
}

PatchApplied ApplyIps(std::span<const uint8_t> image, std::span<const uint8_t> patch,
                      const std::string& patchName, int64_t maxSize, PatchWatch* watch) {
    std::vector<uint8_t> result(image.begin(), image.end());
    IpsRunsDeferred records(result);
    return ApplyIpsRecords(result, records, patch, patchName, maxSize, watch);
}

PatchApplied ApplyIpsPlain(std::span<const uint8_t> image, std::span<const uint8_t> patch,
                           const std::string& patchName, int64_t maxSize) {
    std::vector<uint8_t> result(image.begin(), image.end());
    IpsRecordsPlain records(result);
    return ApplyIpsRecords(result, records, patch, patchName, maxSize, nullptr);
}

PatchApplied ApplyBps(std::span<const uint8_t> image, std::span<const uint8_t> patch,
                      const std::string& patchName, const std::string& imageName, int64_t maxSize,
                      PatchWatch* watch) {
    if (!StartsWith(patch, kBpsMagic))
        return Failure(patchName + ": not a BPS patch (it does not start with \"BPS1\")");
    if (patch.size() < kBpsMagic.size() + 3 + kBpsFooter)
        return Failure(patchName + " is damaged (too short for a BPS patch)");
    const size_t footer = patch.size() - kBpsFooter;
    const uint32_t patchCrc = Crc32(patch.first(patch.size() - kBpsCrcSize));
    const uint32_t statedPatchCrc = ReadCrc(patch, footer + 2 * kBpsCrcSize);
    if (patchCrc != statedPatchCrc)
        return Failure(patchName + " is damaged (its CRC32 is " + Crc32Text(patchCrc) + ", it states " +
                       Crc32Text(statedPatchCrc) + ")");
    const auto invalid = [&](const std::string& why) {
        return Failure(patchName + " is not a valid BPS patch: " + why);
    };
    size_t at = kBpsMagic.size();
    uint64_t sourceSize = 0, targetSize = 0, metadataSize = 0;
    if (!ReadNumber(patch, at, footer, sourceSize) || !ReadNumber(patch, at, footer, targetSize) ||
        !ReadNumber(patch, at, footer, metadataSize))
        return invalid("its sizes run into the CRC32s at its end");
    if (metadataSize > footer - at)
        return invalid("its metadata runs into the CRC32s at its end");
    at += size_t(metadataSize);

    const uint32_t sourceCrc = ReadCrc(patch, footer);
    const uint32_t imageCrc = Crc32(image);
    if (sourceSize != image.size() || sourceCrc != imageCrc)
        return Failure(patchName + " was made for another image (CRC32 " + Crc32Text(sourceCrc) + ", " +
                       std::to_string(sourceSize) + " bytes); " + imageName + " has CRC32 " +
                       Crc32Text(imageCrc) + ", " + std::to_string(image.size()) + " bytes");
    if (targetSize > uint64_t(maxSize))
        return Failure(patchName + " makes an image of " + std::to_string(targetSize) +
                       " bytes, larger than " + std::to_string(maxSize / (1024 * 1024)) + " MiB");

    std::vector<uint8_t> target(size_t(targetSize), 0);
    size_t out = 0;
    uint64_t sourceCopyAt = 0, targetCopyAt = 0;
    // A relative copy offset: bit 0 the sign, the rest the distance; the copy position must stay inside.
    const auto moveBy = [](uint64_t number, uint64_t& position, uint64_t limit) {
        const uint64_t distance = number >> 1;
        if ((number & 1) != 0) {
            if (distance > position)
                return false;
            position -= distance;
        } else {
            if (distance > limit - std::min(position, limit))
                return false;
            position += distance;
        }
        return true;
    };
    for (size_t count = 1; at < footer; ++count) {
        if (!GoOn(watch, count, at))
            return Cancelled();
        const size_t actionAt = at;
        uint64_t number = 0;
        if (!ReadNumber(patch, at, footer, number))
            return invalid("the action at patch offset " + std::to_string(actionAt) + " is cut short");
        const uint64_t action = number & 3;
        const uint64_t length = (number >> kBpsActionBits) + 1;
        const auto where = " at patch offset " + std::to_string(actionAt);
        if (length > targetSize - out)
            return invalid("the action" + where + " writes past the end of the target");
        switch (action) {
        case kSourceRead:
            if (out + length > image.size())
                return invalid("the SourceRead" + where + " reads past the end of the source");
            std::copy_n(image.begin() + ptrdiff_t(out), length, target.begin() + ptrdiff_t(out));
            break;
        case kTargetRead:
            if (length > footer - at)
                return invalid("the TargetRead" + where + " runs into the CRC32s at its end");
            std::copy_n(patch.begin() + ptrdiff_t(at), length, target.begin() + ptrdiff_t(out));
            at += size_t(length);
            break;
        case kSourceCopy: {
            if (!ReadNumber(patch, at, footer, number) || !moveBy(number, sourceCopyAt, image.size()) ||
                length > image.size() - sourceCopyAt)
                return invalid("the SourceCopy" + where + " reads outside the source");
            std::copy_n(image.begin() + ptrdiff_t(sourceCopyAt), length, target.begin() + ptrdiff_t(out));
            sourceCopyAt += length;
            break;
        }
        case kTargetCopy: {
            // Reads only bytes already written; byte by byte, since the copy may overlap what it writes
            // (a run of one value copies itself forward).
            if (!ReadNumber(patch, at, footer, number) || !moveBy(number, targetCopyAt, out) ||
                targetCopyAt >= out)
                return invalid("the TargetCopy" + where + " reads target bytes not yet written");
            for (uint64_t i = 0; i < length; ++i)
                target[size_t(out + i)] = target[size_t(targetCopyAt++)];
            break;
        }
        }
        out += size_t(length);
    }
    if (out != targetSize)
        return invalid("its actions write " + std::to_string(out) + " of the target's " +
                       std::to_string(targetSize) + " bytes");
    const uint32_t targetCrc = Crc32(target);
    const uint32_t statedTargetCrc = ReadCrc(patch, footer + kBpsCrcSize);
    if (targetCrc != statedTargetCrc)
        return Failure(patchName + ": the patched image's CRC32 is " + Crc32Text(targetCrc) + ", not the " +
                       Crc32Text(statedTargetCrc) + " the patch expects");
    return Success(std::move(target));
}

std::optional<PatchFormat> PatchFormatOf(std::span<const uint8_t> patch) {
    if (StartsWith(patch, kIpsMagic))
        return PatchFormat::Ips;
    if (StartsWith(patch, kBpsMagic))
        return PatchFormat::Bps;
    return std::nullopt;
}

std::optional<PatchFormat> PatchFormatOfName(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || fileName.find('/', dot) != std::string::npos)
        return std::nullopt;
    std::string extension = fileName.substr(dot + 1);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "ips")
        return PatchFormat::Ips;
    if (extension == "bps")
        return PatchFormat::Bps;
    return std::nullopt;
}

PatchBuild CreatePatch(PatchFormat format, std::span<const uint8_t> originalFile,
                       std::span<const uint8_t> modifiedFile) {
    const auto original = originalFile.subspan(size_t(CopierHeaderSize(originalFile)));
    const auto modified = modifiedFile.subspan(size_t(CopierHeaderSize(modifiedFile)));
    if (format == PatchFormat::Ips)
        return CreateIps(original, modified);
    return PatchBuild{CreateBps(original, modified), {}};
}

PatchApplied ApplyPatch(std::span<const uint8_t> romFile, std::span<const uint8_t> patch,
                        const std::string& romName, const std::string& patchName, PatchWatch* watch) {
    const size_t header = size_t(CopierHeaderSize(romFile));
    const auto image = romFile.subspan(header);
    PatchApplied applied;
    switch (PatchFormatOf(patch).value_or(PatchFormat::Ips)) {
    case PatchFormat::Ips:
        if (!PatchFormatOf(patch))
            return Failure(patchName + ": not a patch (it starts with neither \"PATCH\" of IPS nor \"BPS1\" "
                                       "of BPS)");
        applied = ApplyIps(image, patch, patchName, kMaxImageSize, watch);
        break;
    case PatchFormat::Bps:
        applied = ApplyBps(image, patch, patchName, romName, kMaxImageSize, watch);
        break;
    }
    if (!applied.ok)
        return applied;
    // An IPS may cut the image short, to nothing at all: that, not a first byte, is what is wrong then.
    if (applied.image.empty())
        return Failure(patchName + " truncates the image of " + romName +
                       " to 0 bytes: nothing of it would be "
                       "left");
    // The file decides by its first byte whether it has a copier header: a headerless image must keep
    // starting with 0x78, or it would be read back as 512 bytes of header and a shifted image.
    if (header == 0 && applied.image.front() != kHeaderlessFirstByte)
        return Failure(patchName + " changes the first byte of " + romName +
                       ", which has no copier header, from 0x78: the result would be read as having one");
    applied.image.insert(applied.image.begin(), romFile.begin(), romFile.begin() + ptrdiff_t(header));
    // A patch that makes an image of the right size one that no longer is: the patch is at fault, and the
    // message says what the result would be.
    const std::string resultShortcoming = ImageSizeShortcoming(applied.image);
    if (!resultShortcoming.empty() && ImageSizeShortcoming(romFile).empty())
        return Failure(patchName + " would make " + romName + " " + resultShortcoming);
    return applied;
}

bool ReadPatchFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    int64_t fileSize = 0;
    std::string reason;
    if (!ReadWholeFile(path, kMaxPatchFile, bytes, fileSize, reason)) {
        error = path + ": " + reason;
        return false;
    }
    if (fileSize != int64_t(bytes.size())) {
        error = path + ": file is too large for a patch (" + std::to_string(fileSize) + " bytes; at most " +
                std::to_string(kMaxPatchFile) + " allowed)";
        return false;
    }
    return true;
}

} // namespace korvu
