#pragma once
// The PNG encoder of every picture the tool writes: an opaque RGB PNG, byte for byte the file Qt's own
// PNG writer (libpng underneath) makes of the same bitmap, only quicker. Qt's writer spends most of a
// one-room render's encoding outside zlib: it hands libpng rows of 32-bit pixels, which libpng converts
// byte by byte and then filters five ways, each in a plain loop. Here the rows are converted and filtered
// in loops the compiler runs on vectors, and zlib compresses them with libpng's settings, so the files
// stay exactly as they were.
//
// The libpng choices reproduced: chunks IHDR (8-bit RGB, no interlace), pHYs (the bitmap's dots per
// metre), the IDATs, IEND; each row filtered with the one of None, Sub, Up, Average, Paeth whose bytes,
// read as signed, have the smallest sum of magnitudes (the first in that order on a tie; the row above the
// first is zeros); zlib at its default level with the Z_FILTERED strategy, a 32 KiB window and memory
// level 8; the stream cut into IDAT chunks of 8 KiB. For a bitmap this encoder does not reproduce Qt's
// file for (see EncodesLikeQt), SavePng keeps using Qt's writer.
#include <QByteArray>
#include <QColorSpace>
#include <QImage>

#include <optional>

namespace korvu {

// Whether EncodeOpaquePng writes exactly Qt's file for `shown`: a Format_RGB32 bitmap (as Opaque makes)
// of at least 2x2 pixels with more image data than libpng compresses with a smaller window (16 KiB), both
// densities positive, and no text, offset or colour space for Qt to record.
bool EncodesLikeQt(const QImage& shown);

// `shown` as the RGB PNG Qt's writer makes of it, or nothing when !EncodesLikeQt(shown) or zlib fails.
std::optional<QByteArray> EncodeOpaquePng(const QImage& shown);

} // namespace korvu
