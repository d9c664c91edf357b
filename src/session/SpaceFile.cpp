/*
 * Turns the space record of an image into text and back. Reading goes from ReadSpaceFile through
 * ParseSpaceFile, where JsonReader builds a tree of Json values and ReadRegions and OffsetOf take
 * the known members out of it; writing goes from WriteSpaceFile through SpaceFileText, which
 * formats the text directly without that tree. Members with other names are skipped on reading and
 * so are lost when the record is written again. Failures travel up as nullopt or false with a
 * reason in `error`, and ReadSpaceFile puts the path in front of it. ParseByteSpan reads a typed
 * region with the same offset rules as strings in the file.
 */
#include "session/SpaceFile.h"

#include "rom/AtomicFile.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <variant>

namespace korvu {

namespace {

constexpr const char* kSpaceFileSuffix = ".korvu.json"; // NAME.korvu.json beside the image NAME
constexpr int32_t kLargestOffset = 0x7FFFFFFF;          // offsets are 32-bit signed ROM offsets
constexpr size_t kLargestFile = 1 << 20;                // a declaration file is a few lines; 1 MiB is plenty

// An offset: decimal, 0x-hex or $-hex, within kLargestOffset.
std::optional<int32_t> ParseOffset(std::string text) {
    int base = 10;
    // The size tests keep a bare "0x" or "$" from losing its prefix; it then fails below because
    // 'x' and '$' are not decimal digits.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.erase(0, 2);
        base = 16;
    } else if (text.size() > 1 && text[0] == '$') {
        text.erase(0, 1);
        base = 16;
    }
    // Ten digits are enough for 2147483647, and even ten hex digits stay below 2^40, so the sum
    // below cannot overflow int64_t before the range check. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (const char c : text) {
        // The casts to uint8_t matter because the <cctype> functions are undefined for negative
        // char values. In base 16, 'F' becomes 'f' - 'a' + 10 = 15; a sign or a space gives -1 and
        // refuses the whole text.
        const int digit = std::isdigit(uint8_t(c))                  ? c - '0'
                          : base == 16 && std::isxdigit(uint8_t(c)) ? std::tolower(uint8_t(c)) - 'a' + 10
                                                                    : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * base + digit;
    }
    if (value > kLargestOffset) {
        return std::nullopt;
    }
    return int32_t(value);
}

// The prefix is a literal, so std::uppercase changes only the digits: 2097152 gives "0x200000" and
// 319504 gives "0x4E010", both of which ParseOffset reads back.
std::string Hex(int32_t value) {
    std::ostringstream text;
    text << "0x" << std::uppercase << std::hex << value;
    return text.str();
}

// The few JSON values the file holds: objects, arrays, strings and numbers (true, false and null are read
// and then refused where a value is looked for).
struct Json;
using JsonObject = std::vector<std::pair<std::string, Json>>;
using JsonArray = std::vector<Json>;
// std::monostate stands for true, false and null alike. An object is a vector of pairs, so members
// keep their order in the file and a repeated name stays in it twice.
struct Json {
    std::variant<std::monostate, std::string, double, JsonArray, JsonObject> value;
};

// Recursive descent over one text, with `at` as the only cursor. The reader keeps a reference to
// the text, which must outlive it, and serves for one Document call, since the cursor and the
// first problem are not reset.
class JsonReader {
public:
    explicit JsonReader(const std::string& text) : text(text) {}

    std::optional<Json> Document(std::string& error) {
        std::optional<Json> value = Value();
        Space();
        if (value && at != text.size()) {
            Fail("text after the end");
        }
        // Tests `problem` and not `value`, so that text left after a complete value fails too. The
        // position counts from 1 and is where the reader stopped.
        if (!problem.empty()) {
            error = problem + " at byte " + std::to_string(at + 1);
            return std::nullopt;
        }
        return value;
    }

private:
    void Space() {
        while (at < text.size() && std::isspace(uint8_t(text[at]))) {
            ++at;
        }
    }
    bool Take(char c) {
        Space();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    std::nullopt_t Fail(const std::string& what) {
        // Only the first problem is kept: it is the innermost cause, and callers that fail in turn
        // while unwinding would replace it with a vaguer one. For a member name without quotes, "a
        // string expected" stays and Object's own message is dropped.
        if (problem.empty()) {
            problem = what;
        }
        return std::nullopt;
    }
    std::optional<std::string> String() {
        if (!Take('"')) {
            return Fail("a string expected");
        }
        std::string out;
        while (at < text.size() && text[at] != '"') {
            if (text[at] == '\\') {
                // Steps over the backslash so that the shared append below adds the escaped
                // character itself. A text ending in a backslash leaves the loop and is reported
                // as a string without its end.
                if (++at >= text.size()) {
                    break;
                }
                const char escaped = text[at];
                const char* plain = std::strchr("\"\\/", escaped);
                if (plain == nullptr || escaped == '\0') {
                    return Fail("an escape the file does not use");
                }
            }
            out += text[at++];
        }
        if (at >= text.size()) {
            return Fail("a string without its end");
        }
        ++at;
        return out;
    }
    std::optional<Json> Value() {
        // Bounds the recursion through Object and Array, so a text of many opening brackets cannot
        // exhaust the stack. A region's offset sits at depth 4: root, list, region, value. The
        // early return leaves `depth` raised, which does no harm because a failure ends the whole
        // parse.
        if (++depth > kDeepest) {
            return Fail("values nested too deep");
        }
        Space();
        std::optional<Json> value;
        if (at >= text.size()) {
            value = Fail("a value expected");
        } else if (text[at] == '{') {
            value = Object();
        } else if (text[at] == '[') {
            value = Array();
        } else if (text[at] == '"') {
            if (std::optional<std::string> s = String()) {
                value = Json{*s};
            }
        } else if (text.compare(at, 4, "true") == 0 || text.compare(at, 4, "null") == 0) {
            at += 4;
            value = Json{};
        } else if (text.compare(at, 5, "false") == 0) {
            at += 5;
            value = Json{};
        } else {
            size_t used = 0;
            // A copy of at most 32 characters, so that each number does not copy the rest of the
            // text. stod reports in `used` how many it consumed, and the cursor moves by that; it
            // throws when no number starts here or the number is out of range for a double.
            const std::string rest = text.substr(at, 32);
            try {
                const double number = std::stod(rest, &used);
                at += used;
                value = Json{number};
            } catch (const std::exception&) {
                value = Fail("a value expected");
            }
        }
        --depth;
        return value;
    }
    std::optional<Json> Object() {
        Take('{');
        JsonObject members;
        if (Take('}')) {
            return Json{members};
        }
        // After a comma another member must follow, so a trailing comma, as in {"a": 1,}, fails in
        // String. Array behaves the same way through Value.
        do {
            std::optional<std::string> key = String();
            if (!key || !Take(':')) {
                return Fail("a member \"name\": value expected");
            }
            std::optional<Json> value = Value();
            if (!value) {
                return std::nullopt;
            }
            members.emplace_back(std::move(*key), std::move(*value));
        } while (Take(','));
        if (!Take('}')) {
            return Fail("',' or '}' expected");
        }
        return Json{members};
    }
    std::optional<Json> Array() {
        Take('[');
        JsonArray items;
        if (Take(']')) {
            return Json{items};
        }
        do {
            std::optional<Json> value = Value();
            if (!value) {
                return std::nullopt;
            }
            items.push_back(std::move(*value));
        } while (Take(','));
        if (!Take(']')) {
            return Fail("',' or ']' expected");
        }
        return Json{items};
    }

    static constexpr int kDeepest = 16;
    const std::string& text;
    size_t at = 0;
    int depth = 0;
    std::string problem;
};

// An offset as the file gives it: a "0x..." (or decimal) string, or a whole number.
std::optional<int32_t> OffsetOf(const Json& json) {
    if (const auto* text = std::get_if<std::string>(&json.value)) {
        return ParseOffset(*text);
    }
    if (const auto* number = std::get_if<double>(&json.value)) {
        // The range is tested before the cast because converting a double outside int64_t is
        // undefined. The last comparison refuses fractions: 16.5 becomes 16 and no longer matches.
        if (*number >= 0 && *number <= kLargestOffset && *number == double(int64_t(*number))) {
            return int32_t(*number);
        }
    }
    return std::nullopt;
}

// With a repeated name the first member wins. The pointer refers into `object` and is valid only
// while that lives.
const Json* Member(const JsonObject& object, const std::string& name) {
    for (const auto& [key, value] : object) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

// The regions of member `name`: an array of {"start", "end"} objects.
bool ReadRegions(const JsonObject& root, const std::string& name, std::vector<ByteSpan>& into,
                 std::string& error) {
    const Json* member = Member(root, name);
    // An absent member is no error and leaves `into` as it was, whereas one present as null is
    // refused as not being a list.
    if (member == nullptr) {
        return true;
    }
    const auto* items = std::get_if<JsonArray>(&member->value);
    if (items == nullptr) {
        error = "\"" + name + "\" is not a list of regions";
        return false;
    }
    for (size_t i = 0; i < items->size(); ++i) {
        const auto* region = std::get_if<JsonObject>(&(*items)[i].value);
        const Json* start = region ? Member(*region, "start") : nullptr;
        const Json* end = region ? Member(*region, "end") : nullptr;
        const std::optional<int32_t> from = start ? OffsetOf(*start) : std::nullopt;
        const std::optional<int32_t> to = end ? OffsetOf(*end) : std::nullopt;
        // A missing or unreadable offset and an empty or reversed region give the same message,
        // with the region counted from 1. Regions are neither sorted nor merged, and overlaps are
        // not looked for. Those read before a bad one remain in `into`, so the caller must drop it
        // on failure, as ParseSpaceFile does.
        if (!from || !to || *to <= *from) {
            error = "\"" + name + "\" region " + std::to_string(i + 1) +
                    " needs a \"start\" and a later \"end\" offset";
            return false;
        }
        into.push_back({*from, *to});
    }
    return true;
}

// An empty list becomes "[]" on one line; otherwise each region gets its own line and the closing
// bracket is indented to match its member.
std::string RegionsText(const std::vector<ByteSpan>& regions) {
    std::string text = "[";
    for (size_t i = 0; i < regions.size(); ++i) {
        text += std::string(i == 0 ? "\n" : ",\n") + "    {\"start\": \"" + Hex(regions[i].start) +
                "\", \"end\": \"" + Hex(regions[i].end) + "\"}";
    }
    return text + (regions.empty() ? "]" : "\n  ]");
}

} // namespace

SpaceDeclarations SpaceFile::Declarations() const {
    // Filled by position, with `freed` ahead of `declared`, the reverse of their order in
    // SpaceFile.
    return SpaceDeclarations{freed, declared, expandedFrom};
}

std::string SpaceFilePath(const std::string& imagePath) {
    return imagePath + kSpaceFileSuffix;
}

std::optional<SpaceFile> ParseSpaceFile(const std::string& text, std::string& error) {
    JsonReader reader(text);
    const std::optional<Json> document = reader.Document(error);
    if (!document) {
        return std::nullopt;
    }
    const auto* root = std::get_if<JsonObject>(&document->value);
    if (root == nullptr) {
        error = "not a JSON object";
        return std::nullopt;
    }
    SpaceFile file;
    if (!ReadRegions(*root, "freeSpace", file.declared, error) ||
        !ReadRegions(*root, "freed", file.freed, error)) {
        return std::nullopt;
    }
    if (const Json* expanded = Member(*root, "expandedFrom")) {
        const std::optional<int32_t> from = OffsetOf(*expanded);
        // Zero is refused because in SpaceFile it means that the image was not expanded;
        // SpaceFileText leaves the member out in that case, so written records read back.
        if (!from || *from <= 0) {
            error = "\"expandedFrom\" is not an offset";
            return std::nullopt;
        }
        file.expandedFrom = *from;
    }
    return file;
}

std::string SpaceFileText(const SpaceFile& file) {
    std::string text = "{\n";
    if (file.expandedFrom > 0) {
        text += "  \"expandedFrom\": \"" + Hex(file.expandedFrom) + "\",\n";
    }
    text += "  \"freeSpace\": " + RegionsText(file.declared) + ",\n";
    text += "  \"freed\": " + RegionsText(file.freed) + "\n}\n";
    return text;
}

std::optional<SpaceFile> ReadSpaceFile(const std::string& imagePath, std::string& error) {
    const std::string path = SpaceFilePath(imagePath);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // None there, or none can be: an image whose name leaves no room for the suffix has no record.
        if (errno == ENOENT || errno == ENAMETOOLONG) {
            return SpaceFile{};
        }
        error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    // Asks for one byte more than allowed: a file of exactly 1 MiB passes, and a larger one shows
    // itself by filling the extra byte without being read to its end.
    text.resize(kLargestFile + 1);
    in.read(text.data(), std::streamsize(text.size()));
    // Reaching the end early sets eofbit and failbit, which is the normal case here, so only
    // badbit counts as a read error. gcount then gives the real length.
    if (in.bad()) {
        error = path + ": could not be read";
        return std::nullopt;
    }
    text.resize(size_t(in.gcount()));
    if (text.size() > kLargestFile) {
        error = path + ": larger than a declaration file can be (1 MiB)";
        return std::nullopt;
    }
    std::string why;
    std::optional<SpaceFile> file = ParseSpaceFile(text, why);
    if (!file) {
        error = path + ": " + why;
    }
    return file;
}

bool WriteSpaceFile(const std::string& imagePath, const SpaceFile& file, std::string& error) {
    const std::string text = SpaceFileText(file);
    return AtomicWriteFile(SpaceFilePath(imagePath),
                           std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), &error);
}

std::optional<ByteSpan> ParseByteSpan(const std::string& text, std::string& error) {
    // Splits at the first '-', so "0x1F8000-0x200000" gives 0x1F8000 and 0x200000. A second dash
    // lands in the END part and is refused there, a leading one leaves START empty, and spaces
    // around the dash are not accepted.
    const size_t dash = text.find('-');
    const std::optional<int32_t> start =
        dash == std::string::npos ? std::nullopt : ParseOffset(text.substr(0, dash));
    const std::optional<int32_t> end =
        dash == std::string::npos ? std::nullopt : ParseOffset(text.substr(dash + 1));
    if (!start || !end) {
        error = "'" + text + "' is not START-END (ROM offsets, decimal or 0x-hex)";
        return std::nullopt;
    }
    if (*end <= *start) {
        error = "'" + text + "': END must lie after START (END is the first byte after the region)";
        return std::nullopt;
    }
    return ByteSpan{*start, *end};
}

} // namespace korvu
