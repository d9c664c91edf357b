/*
 * Turns rows of text into pixel values and hands them to PaintTiles as a pattern function.
 */
#include "demo/DemoRomArt.h"

#include <algorithm>
#include <vector>

namespace korvu::demo {

void Stamp(Sheet& sheet, std::initializer_list<std::string_view> rows, std::initializer_list<int> tiles) {
    const std::vector<std::string_view> art(rows);
    const int height = int(art.size());
    int width = 0;
    for (std::string_view row : art)
        width = std::max(width, int(row.size()));
    // Rounded up to whole tiles: a width of 9 gives two columns.
    const int columns = (width + kTilePixels - 1) / kTilePixels;
    const int tileRows = (height + kTilePixels - 1) / kTilePixels;
    PaintTiles(sheet, columns, tileRows, tiles, [&](int x, int y) -> int {
        // Rows may differ in length; what lies past a row's end is transparent.
        if (y >= height || x >= int(art[size_t(y)].size()))
            return 0;
        const char c = art[size_t(y)][size_t(x)];
        return c >= '1' && c <= '7' ? c - '0' : 0;
    });
}

} // namespace korvu::demo
