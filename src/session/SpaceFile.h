#pragma once
// What an image's space map cannot read from the image, kept in a small file beside it, NAME.korvu.json:
// the regions the user declared free, the bytes of room tables that a Save moved or shrank (named by no
// pointer since), and the size the image had before Expand Image grew it. For example:
//
//   {
//     "expandedFrom": "0x200000",
//     "freeSpace": [{"start": "0x1F8000", "end": "0x200000"}],
//     "freed": [{"start": "0x4E010", "end": "0x4E01A"}]
//   }
//
// Offsets are ROM offsets (after any copier header), as "0x..." strings or plain numbers; "end" is the first
// byte after the region.
#include "gamedata/ImageSpace.h"

#include <optional>
#include <string>
#include <vector>

namespace korvu {

struct SpaceFile {
    std::vector<ByteSpan> declared; // "freeSpace"
    std::vector<ByteSpan> freed;    // "freed"
    int32_t expandedFrom = 0;       // "expandedFrom"; 0 when the image was not expanded
    bool operator==(const SpaceFile&) const = default;

    // The declarations of the space map: the freed spans as room table bytes no pointer names, the rest
    // as they stand.
    SpaceDeclarations Declarations() const;
};

// NAME.korvu.json beside the image file NAME.
std::string SpaceFilePath(const std::string& imagePath);

// The file's content, from its text. On a malformed text, nullopt and `error` says what is wrong (without
// the file's name, which the caller adds).
std::optional<SpaceFile> ParseSpaceFile(const std::string& text, std::string& error);
// The text of the file.
std::string SpaceFileText(const SpaceFile& file);

// Reads the file beside `imagePath`: an empty SpaceFile when there is none (or the image's name is too long
// for one beside it); nullopt and `error` ("PATH: what is wrong") when it cannot be read or parsed.
std::optional<SpaceFile> ReadSpaceFile(const std::string& imagePath, std::string& error);
// Writes it whole (a temporary file renamed over it). False and `error` ("PATH: why") when that fails.
bool WriteSpaceFile(const std::string& imagePath, const SpaceFile& file, std::string& error);

// "START-END": two offsets, each decimal, 0x-hex or $-hex, END after START. nullopt with `error` otherwise.
std::optional<ByteSpan> ParseByteSpan(const std::string& text, std::string& error);

} // namespace korvu
