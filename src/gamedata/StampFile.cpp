/*
 * Writes named stamps as lines of text and reads them back strictly. EncodeStamps puts out a
 * heading, then two lines per stamp; DecodeStamps takes the lines in that order and gives up at
 * the first one that does not fit, returning none of the stamps already read. The encoder does not
 * compare a stamp's tile count with its size, but the decoder refuses a mismatch.
 */
#include "gamedata/StampFile.h"

#include "gamedata/RoomGeometry.h"

#include <sstream>

namespace korvu {

namespace {

constexpr std::string_view kHeading = "KORVU stamps 1";
constexpr int32_t kLargestTile = 0xFFFF; // a layout stores 16-bit tile numbers

// A name kept on one line.
std::string OneLine(const std::string& name) {
    // A line break inside a name would make its remainder read as the tile line.
    std::string line = name;
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return line;
}

} // namespace

std::string EncodeStamps(const std::vector<NamedStamp>& stamps) {
    std::string text(kHeading);
    text += '\n';
    for (const NamedStamp& named : stamps) {
        // Appended piece by piece: GCC's -Wrestrict takes a string built as `char + std::string` for an
        // overlapping copy.
        text += std::to_string(named.stamp.columns);
        text += ' ';
        text += std::to_string(named.stamp.rows);
        text += ' ';
        text += OneLine(named.name);
        text += '\n';
        for (size_t i = 0; i < named.stamp.tiles.size(); ++i) {
            if (i > 0) {
                text += ' ';
            }
            text += std::to_string(named.stamp.tiles[i]);
        }
        text += '\n';
    }
    return text;
}

std::optional<std::vector<NamedStamp>> DecodeStamps(std::string_view text, std::string* error) {
    std::vector<NamedStamp> stamps;
    if (text.empty()) {
        return stamps;
    }
    const auto fail = [error](const std::string& why) -> std::optional<std::vector<NamedStamp>> {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    std::istringstream in{std::string(text)};
    std::string line;
    if (!std::getline(in, line) || line != kHeading) {
        return fail("the first line is not \"" + std::string(kHeading) + "\"");
    }
    while (std::getline(in, line)) {
        // Blank lines are skipped only between stamps; one right after a size line is taken as
        // that stamp's tiles and fails the count.
        if (line.empty()) {
            continue;
        }
        const std::string which = "stamp " + std::to_string(stamps.size() + 1);
        std::istringstream head(line);
        NamedStamp named;
        // Bounding both sides here also keeps the products below from overflowing.
        if (!(head >> named.stamp.columns >> named.stamp.rows) || named.stamp.columns <= 0 ||
            named.stamp.rows <= 0 || named.stamp.columns > kQuadrantColumns ||
            named.stamp.rows > kQuadrantColumns) {
            return fail(which + ": the size is not two numbers 1-32");
        }
        // The name is the rest of the line, inner spaces included; leading blanks are dropped.
        // With no name getline fails and the name stays empty, so the result is not checked.
        std::getline(head >> std::ws, named.name);
        std::string tilesLine;
        if (!std::getline(in, tilesLine)) {
            return fail(which + ": its tiles are missing");
        }
        std::istringstream tiles(tilesLine);
        int32_t tile = 0;
        while (tiles >> tile) {
            if (tile < 0 || tile > kLargestTile) {
                return fail(which + ": tile " + std::to_string(tile) + " is not 0-65535");
            }
            named.stamp.tiles.push_back(tile);
        }
        // The loop also stops at text that is not a number, which leaves the stream short of its
        // end: "12 x" is refused even for a 1 by 1 stamp.
        if (!tiles.eof() ||
            named.stamp.tiles.size() != size_t(named.stamp.columns) * size_t(named.stamp.rows)) {
            return fail(which + ": " + std::to_string(named.stamp.columns * named.stamp.rows) +
                        " tile numbers expected");
        }
        stamps.push_back(std::move(named));
    }
    return stamps;
}

} // namespace korvu
