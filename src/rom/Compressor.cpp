#include "rom/Compressor.h"

#include "rom/CommandHeader.h"
#include "rom/Decompress.h"

#include <algorithm>
#include <limits>

namespace korvu {

namespace {

constexpr uint8_t kExtendedHeaderBits = 0xE0; // bits 7-5 set: the two-byte header form
constexpr uint8_t kByteMask = 0xFF;
constexpr int32_t kHighByteShift = 8; // back-copy positions are stored low byte first
constexpr int32_t kUnreached = std::numeric_limits<int32_t>::max();

int32_t HeaderBytes(int32_t count) {
    return count <= CommandHeader::kMaxPlainCount ? 1 : 2;
}

// Bytes after the header, not counting Copy's data.
int32_t ArgumentBytes(CompressCommand command) {
    switch (command) {
    case CompressCommand::Repeat:
    case CompressCommand::Increment:
        return 1;
    case CompressCommand::Alternate:
    case CompressCommand::Backref:
        return 2;
    default:
        return 0;
    }
}

struct Step {
    CompressCommand command = CompressCommand::Copy;
    int32_t count = 0;
    int32_t source = 0; // Backref only: where the copied run starts in the output
};

// For every input position, how far each kind of run reaches from there.
struct Runs {
    std::vector<int32_t> repeat;    // bytes equal to the first
    std::vector<int32_t> alternate; // bytes following the a, b, a, b pattern of the first two
    std::vector<int32_t> increment; // bytes rising by one each, modulo 256
    std::vector<int32_t> match;     // longest run equal to one starting earlier (Backref)
    std::vector<int32_t> matchSource;

    explicit Runs(std::span<const uint8_t> in) {
        const size_t n = in.size();
        repeat.assign(n + 1, 0);
        increment.assign(n + 1, 0);
        alternate.assign(n + 1, 0);
        match.assign(n + 1, 0);
        matchSource.assign(n + 1, 0);
        // sameAsTwoBack[k]: how many bytes from k on each equal the byte two places before them.
        std::vector<int32_t> sameAsTwoBack(n + 2, 0);
        for (size_t k = n; k-- > 2;)
            sameAsTwoBack[k] = in[k] == in[k - 2] ? sameAsTwoBack[k + 1] + 1 : 0;
        // commonPrefix[p] holds, while i runs down, the length of the common prefix of the input
        // suffixes starting at i and at p (p < i). The copied run may overlap what it writes: the
        // decoder reads each byte after producing it, so plain suffix comparison is exact.
        std::vector<int32_t> commonPrefix(n + 1, 0);
        for (size_t i = n; i-- > 0;) {
            const bool last = i + 1 == n;
            repeat[i] = !last && in[i + 1] == in[i] ? repeat[i + 1] + 1 : 1;
            increment[i] = !last && in[i + 1] == uint8_t(in[i] + 1) ? increment[i + 1] + 1 : 1;
            alternate[i] = int32_t(std::min<size_t>(n - i, 2 + (i + 2 < n ? sameAsTwoBack[i + 2] : 0)));
            for (size_t p = 0; p < i; ++p) {
                commonPrefix[p] = in[p] == in[i] ? commonPrefix[p + 1] + 1 : 0;
                if (commonPrefix[p] > match[i]) {
                    match[i] = commonPrefix[p];
                    matchSource[i] = int32_t(p);
                }
            }
        }
    }
};

} // namespace

std::vector<uint8_t> EncodeCommand(CompressCommand command, int32_t count,
                                   std::span<const uint8_t> arguments) {
    const auto code = uint32_t(command);
    if (count < 1 || count > CommandHeader::kMaxExtendedCount || code > uint32_t(CompressCommand::Backref))
        return {};
    const auto length = uint32_t(count - 1);
    std::vector<uint8_t> bytes;
    if (count <= CommandHeader::kMaxPlainCount) {
        bytes.push_back(uint8_t(code << CommandHeader::kCommandShift | length));
    } else {
        bytes.push_back(uint8_t(kExtendedHeaderBits | code << CommandHeader::kExtendedCommandShift |
                                length >> CommandHeader::kExtendedLengthShift));
        bytes.push_back(uint8_t(length & kByteMask));
    }
    bytes.insert(bytes.end(), arguments.begin(), arguments.end());
    return bytes;
}

std::vector<uint8_t> Compress(std::span<const uint8_t> input) {
    if (input.size() > size_t(kDecompressCapacity))
        return {};
    const int32_t n = int32_t(input.size());
    const Runs runs(input);

    // Shortest encoding of each input suffix, found from the end: cost[i] bytes encode input[i..n).
    std::vector<int32_t> cost(size_t(n) + 1, kUnreached);
    std::vector<Step> choice(static_cast<size_t>(n));
    cost[size_t(n)] = 0;
    for (int32_t i = n - 1; i >= 0; --i) {
        int32_t& best = cost[size_t(i)];
        auto consider = [&](CompressCommand command, int32_t reach, int32_t source) {
            const int32_t longest = std::min({reach, n - i, CommandHeader::kMaxExtendedCount});
            for (int32_t count = 1; count <= longest; ++count) {
                const int32_t data = command == CompressCommand::Copy ? count : ArgumentBytes(command);
                const int32_t total = HeaderBytes(count) + data + cost[size_t(i + count)];
                if (total < best) {
                    best = total;
                    choice[size_t(i)] = {command, count, source};
                }
            }
        };
        const auto at = size_t(i);
        consider(CompressCommand::Repeat, runs.repeat[at], 0);
        consider(CompressCommand::Increment, runs.increment[at], 0);
        consider(CompressCommand::Alternate, runs.alternate[at], 0);
        consider(CompressCommand::Backref, runs.match[at], runs.matchSource[at]);
        consider(CompressCommand::Copy, n - i, 0);
    }

    std::vector<uint8_t> block;
    for (int32_t i = 0; i < n;) {
        const Step& step = choice[size_t(i)];
        std::vector<uint8_t> arguments;
        switch (step.command) {
        case CompressCommand::Copy:
            arguments.assign(input.begin() + i, input.begin() + i + step.count);
            break;
        case CompressCommand::Repeat:
        case CompressCommand::Increment:
            arguments = {input[size_t(i)]};
            break;
        case CompressCommand::Alternate:
            // A run of one still carries both bytes; the second is never used then.
            arguments = {input[size_t(i)], step.count > 1 ? input[size_t(i) + 1] : uint8_t(0)};
            break;
        case CompressCommand::Backref:
            arguments = {uint8_t(step.source & kByteMask), uint8_t(step.source >> kHighByteShift)};
            break;
        }
        const std::vector<uint8_t> command = EncodeCommand(step.command, step.count, arguments);
        block.insert(block.end(), command.begin(), command.end());
        i += step.count;
    }
    block.push_back(CommandHeader::kEndOfBlock);
    return block;
}

} // namespace korvu
