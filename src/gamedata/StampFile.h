#pragma once
// The stamps a user keeps between sessions (the editor's Stamps dock), as a small text file: a first line
// naming the form, then per stamp a line with its size and name and a line of its 16x16 tile numbers, row
// by row from the top-left.
//   KORVU stamps 1
//   3 2 Door frame
//   12 13 14 28 29 30
#include "gamedata/Brush.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvu {

struct NamedStamp {
    std::string name; // one line; may be empty
    Stamp stamp;
    bool operator==(const NamedStamp&) const = default;
};

std::string EncodeStamps(const std::vector<NamedStamp>& stamps);
// The stamps of a file's text; nothing (and `error` saying which stamp and what is wrong) when the text is
// not in this form. An empty text holds no stamps.
std::optional<std::vector<NamedStamp>> DecodeStamps(std::string_view text, std::string* error = nullptr);

} // namespace korvu
