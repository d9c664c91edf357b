#include "render/PngEncoder.h"

#include "rom/Patch.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace korvu {

namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kBitDepth = 8;        // IHDR: bits per channel
constexpr uint8_t kColourTypeRgb = 2;   // IHDR: red, green, blue, no alpha
constexpr size_t kBytesPerPixel = 3;    // of an 8-bit RGB row; also how far Sub, Average and Paeth look left
constexpr uint8_t kPhysUnitMetre = 1;   // pHYs: the densities are dots per metre
constexpr size_t kIdatBytes = 8192;     // libpng's compression buffer: an IDAT chunk each time it fills
constexpr qsizetype kSmallData = 16384; // image data up to this size gets a smaller zlib window from libpng
constexpr int kZlibWindowBits = 15;     // a 32 KiB window, libpng's for larger image data
constexpr int kZlibMemoryLevel = 8;     // libpng's (and zlib's) default

// The five row filters, as numbered in the byte that starts each filtered row.
enum RowFilter : uint8_t { kFilterNone, kFilterSub, kFilterUp, kFilterAverage, kFilterPaeth, kFilterCount };

void AppendBigEndian(QByteArray& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char(uint8_t(value >> shift)));
}

// A chunk: its length, type and data, and the CRC-32 of type and data.
void AppendChunk(QByteArray& out, const char (&type)[5], const uint8_t* data, size_t size) {
    AppendBigEndian(out, uint32_t(size));
    const qsizetype typeAt = out.size();
    out.append(type, 4);
    out.append(reinterpret_cast<const char*>(data), qsizetype(size));
    AppendBigEndian(out,
                    Crc32(std::span(reinterpret_cast<const uint8_t*>(out.constData() + typeAt), 4 + size)));
}

// A filtered byte read as signed, without its sign: what libpng sums to rate a filter.
inline uint32_t Magnitude(uint8_t value) {
    return uint32_t(std::abs(int(int8_t(value))));
}

// Paeth's predictor: of left, up and up-left, the one nearest left + up - upLeft (left, then up first).
inline uint8_t PaethPredictor(int left, int up, int upLeft) {
    const int toLeft = std::abs(up - upLeft);              // distance of the estimate from left
    const int toUp = std::abs(left - upLeft);              // ... from up
    const int toUpLeft = std::abs(left + up - 2 * upLeft); // ... from up-left
    return uint8_t(toLeft <= toUp && toLeft <= toUpLeft ? left : toUp <= toUpLeft ? up : upLeft);
}

// The rows under construction: each of the five candidates for the current row, and the current and
// previous rows of pixel bytes, each led by kBytesPerPixel zeros so that "the byte to the left" needs no
// test at the row's start.
class RowFilters {
public:
    explicit RowFilters(size_t rowBytes)
        : rowBytes(rowBytes), current(kBytesPerPixel + rowBytes, 0), previous(kBytesPerPixel + rowBytes, 0),
          candidates(kFilterCount * rowBytes) {}

    uint8_t* CurrentRow() { return current.data() + kBytesPerPixel; }

    // Filters the current row five ways and writes the filter byte and bytes of the cheapest to `out`
    // (1 + rowBytes bytes); the current row then becomes the previous one.
    void WriteBest(uint8_t* out) {
        const uint8_t* cur = current.data() + kBytesPerPixel;
        const uint8_t* above = previous.data() + kBytesPerPixel;
        // The bytes one pixel to the left, as rows of their own: left[i] is cur[i - kBytesPerPixel] (zero
        // for the first pixel), without an index that runs below zero.
        const uint8_t* left = current.data();
        const uint8_t* aboveLeft = previous.data();
        std::array<uint32_t, kFilterCount> cost{};
        uint8_t* none = Candidate(kFilterNone);
        uint8_t* sub = Candidate(kFilterSub);
        uint8_t* up = Candidate(kFilterUp);
        uint8_t* average = Candidate(kFilterAverage);
        uint8_t* paeth = Candidate(kFilterPaeth);
        for (size_t i = 0; i < rowBytes; ++i) {
            none[i] = cur[i];
            sub[i] = uint8_t(cur[i] - left[i]);
            up[i] = uint8_t(cur[i] - above[i]);
            average[i] = uint8_t(cur[i] - ((left[i] + above[i]) >> 1));
            paeth[i] = uint8_t(cur[i] - PaethPredictor(left[i], above[i], aboveLeft[i]));
        }
        for (uint8_t filter = kFilterNone; filter < kFilterCount; ++filter) {
            const uint8_t* bytes = Candidate(filter);
            uint32_t sum = 0;
            for (size_t i = 0; i < rowBytes; ++i)
                sum += Magnitude(bytes[i]);
            cost[filter] = sum;
        }
        uint8_t best = kFilterNone;
        for (uint8_t filter = kFilterNone + 1; filter < kFilterCount; ++filter)
            if (cost[filter] < cost[best]) // a tie keeps the earlier filter
                best = filter;
        out[0] = best;
        std::memcpy(out + 1, Candidate(best), rowBytes);
        current.swap(previous);
    }

private:
    uint8_t* Candidate(uint8_t filter) { return candidates.data() + filter * rowBytes; }

    size_t rowBytes;
    std::vector<uint8_t> current;
    std::vector<uint8_t> previous;
    std::vector<uint8_t> candidates;
};

// A zlib stream with libpng's settings, fed a row at a time as libpng feeds it, whose output goes into
// IDAT chunks of `png` each time its 8 KiB buffer fills, as libpng's does: only the file is held, never
// the whole filtered picture (a dungeon map at scale 2 has 29 MB of it).
class RowCompressor {
public:
    explicit RowCompressor(QByteArray& png) : png(png) {
        started = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kZlibWindowBits, kZlibMemoryLevel,
                               Z_FILTERED) == Z_OK;
        ok = started;
        stream.next_out = buffer.data();
        stream.avail_out = uInt(buffer.size());
    }
    ~RowCompressor() {
        if (started)
            deflateEnd(&stream);
    }
    RowCompressor(const RowCompressor&) = delete;
    RowCompressor& operator=(const RowCompressor&) = delete;

    // Compresses `size` bytes; `last` ends the stream and writes its last IDAT. False once zlib failed.
    bool Add(const uint8_t* data, size_t size, bool last) {
        if (!ok)
            return false;
        stream.next_in = const_cast<Bytef*>(data);
        stream.avail_in = uInt(size);
        for (;;) {
            const int status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (stream.avail_out == 0) {
                AppendChunk(png, "IDAT", buffer.data(), buffer.size());
                stream.next_out = buffer.data();
                stream.avail_out = uInt(buffer.size());
            }
            if (status == Z_STREAM_END) {
                const size_t pending = buffer.size() - stream.avail_out;
                if (pending > 0)
                    AppendChunk(png, "IDAT", buffer.data(), pending);
                return true;
            }
            if (status != Z_OK && status != Z_BUF_ERROR) {
                ok = false;
                return false;
            }
            if (!last && stream.avail_in == 0)
                return true;
        }
    }

private:
    QByteArray& png;
    std::array<uint8_t, kIdatBytes> buffer;
    z_stream stream{};
    bool started = false; // deflateInit2 succeeded: deflateEnd is owed
    bool ok = false;      // and no call failed since
};

// Every row of `shown` (Format_RGB32), filtered (a filter byte, then the row's red, green and blue bytes)
// and compressed into `compressor`; false when zlib fails.
bool CompressRows(const QImage& shown, RowCompressor& compressor) {
    const size_t width = size_t(shown.width());
    const size_t rowBytes = width * kBytesPerPixel;
    std::vector<uint8_t> filtered(rowBytes + 1);
    RowFilters rows(rowBytes);
    for (int y = 0; y < shown.height(); ++y) {
        const auto* pixels = reinterpret_cast<const uint32_t*>(shown.constScanLine(y));
        uint8_t* rgb = rows.CurrentRow();
        for (size_t x = 0; x < width; ++x) {
            rgb[3 * x] = uint8_t(pixels[x] >> 16);
            rgb[3 * x + 1] = uint8_t(pixels[x] >> 8);
            rgb[3 * x + 2] = uint8_t(pixels[x]);
        }
        rows.WriteBest(filtered.data());
        if (!compressor.Add(filtered.data(), filtered.size(), y + 1 == shown.height()))
            return false;
    }
    return true;
}

} // namespace

bool EncodesLikeQt(const QImage& shown) {
    const qsizetype imageData = qsizetype(shown.width()) * qsizetype(kBytesPerPixel) + 1;
    return shown.format() == QImage::Format_RGB32 && shown.width() >= 2 && shown.height() >= 2 &&
           imageData * shown.height() > kSmallData && shown.dotsPerMeterX() > 0 &&
           shown.dotsPerMeterY() > 0 && shown.textKeys().isEmpty() && shown.offset().isNull() &&
           !shown.colorSpace().isValid();
}

std::optional<QByteArray> EncodeOpaquePng(const QImage& shown) {
    if (!EncodesLikeQt(shown))
        return std::nullopt;
    QByteArray png(reinterpret_cast<const char*>(kPngSignature.data()), qsizetype(kPngSignature.size()));
    QByteArray header;
    AppendBigEndian(header, uint32_t(shown.width()));
    AppendBigEndian(header, uint32_t(shown.height()));
    // bit depth, colour type, compression method 0 (deflate), filter method 0, no interlace
    for (const uint8_t byte : {kBitDepth, kColourTypeRgb, uint8_t(0), uint8_t(0), uint8_t(0)})
        header.append(char(byte));
    AppendChunk(png, "IHDR", reinterpret_cast<const uint8_t*>(header.constData()), size_t(header.size()));
    QByteArray density;
    AppendBigEndian(density, uint32_t(shown.dotsPerMeterX()));
    AppendBigEndian(density, uint32_t(shown.dotsPerMeterY()));
    density.append(char(kPhysUnitMetre));
    AppendChunk(png, "pHYs", reinterpret_cast<const uint8_t*>(density.constData()), size_t(density.size()));
    {
        RowCompressor compressor(png);
        if (!CompressRows(shown, compressor))
            return std::nullopt;
    }
    AppendChunk(png, "IEND", nullptr, 0);
    return png;
}

} // namespace korvu
