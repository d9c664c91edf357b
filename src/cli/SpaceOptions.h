#pragma once
// What korvu-cli counts as free space besides the image itself: the declarations in ROM.korvu.json beside
// the image and the regions given with --free-space (for this run only).
#include "cli/CommandLine.h"
#include "gamedata/ImageSpace.h"
#include "session/SpaceFile.h"
#include "view/DocumentView.h"

#include <optional>

namespace korvu::cli {

// --free-space START-END, repeatable.
void AddFreeSpaceOption(CommandLine& line);
// ROM.korvu.json beside `rom`; one that cannot be read or parsed is reported (`status` 1) and nullopt.
std::optional<SpaceFile> ReadSpaceFileOf(const QString& rom, int& status);
// The --free-space regions; a malformed one, or one past the image's `imageSize` bytes, is a usage error
// (reported, `status` 2) and nullopt.
std::optional<std::vector<ByteSpan>> ReadFreeSpaceOptions(const CommandLine& line, int32_t imageSize,
                                                          int& status);
// The file's declarations with the --free-space regions added. A file that cannot be read or parsed is a
// failure (reported, `status` 1); a region that is malformed or lies outside the image a usage error
// (reported, `status` 2). nullopt then.
std::optional<SpaceDeclarations> ReadDeclarations(const CommandLine& line, const DocumentView& view,
                                                  int& status);

} // namespace korvu::cli
