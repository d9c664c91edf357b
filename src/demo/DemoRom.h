#pragma once
// The built-in demo image: a complete image of our own making, so the editor and korvu-cli show rooms
// without any game image at hand. Its graphics are drawn by code; it loads without a warning and its
// bytes are the same on every run.
#include "gamedata/RomWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvu {

// Everything the demo image holds.
RomContent MakeDemoContent();
// The demo image as written by the image writer (kDemoImageSize bytes, plus 512 with a copier header).
// Empty, with the writer's reason in `error`, should the content ever not fit the image.
std::vector<uint8_t> MakeDemoImage(bool copierHeader, std::string* error = nullptr);

} // namespace korvu
