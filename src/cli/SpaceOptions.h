#pragma once
// What korvu-cli counts as free space besides the image itself: the declarations in ROM.korvu.json beside
// the image and the regions given with --free-space (for this run only).
#include "cli/CommandLine.h"
#include "gamedata/ImageSpace.h"
#include "view/DocumentView.h"

#include <optional>

namespace korvu::cli {

// --free-space START-END, repeatable.
void AddFreeSpaceOption(CommandLine& line);
// The file's declarations with the --free-space regions added. A file that cannot be read or parsed is a
// failure (reported, `status` 1); a region that is malformed or lies outside the image a usage error
// (reported, `status` 2). nullopt then.
std::optional<SpaceDeclarations> ReadDeclarations(const CommandLine& line, const DocumentView& view,
                                                  int& status);

} // namespace korvu::cli
