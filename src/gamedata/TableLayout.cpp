#include "gamedata/TableLayout.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace korvu {

namespace {

constexpr int32_t kBankBytes = 0x8000; // a LoROM bank shows 32 KiB of ROM: a table stays inside one

// `from` without the bytes of `cut` (both sorted and disjoint).
std::vector<ByteSpan> Without(const std::vector<ByteSpan>& from, const std::vector<ByteSpan>& cut) {
    std::vector<ByteSpan> left;
    for (const ByteSpan& span : from) {
        const std::vector<ByteSpan> pieces = SpanWithout(span, cut);
        left.insert(left.end(), pieces.begin(), pieces.end());
    }
    return left;
}

// Where a table of `kind` may lie.
ByteSpan RegionOf(MovableTable kind, int32_t imageSize) {
    const auto banks = FixedBanks();
    if (kind == MovableTable::Sprites) {
        return {banks[0].start, banks[0].end};
    }
    if (kind == MovableTable::Header) {
        return {banks[1].start, banks[1].end};
    }
    return {0, imageSize};
}

// The pieces of `pool` inside `region`, each cut at the banks' ends.
std::vector<ByteSpan> Pieces(const std::vector<ByteSpan>& pool, ByteSpan region) {
    std::vector<ByteSpan> pieces;
    for (const ByteSpan& span : pool) {
        int32_t start = std::max(span.start, region.start);
        const int32_t end = std::min(span.end, region.end);
        while (start < end) {
            const int32_t bankEnd = (start / kBankBytes + 1) * kBankBytes;
            pieces.push_back({start, std::min(end, bankEnd)});
            start = std::min(end, bankEnd);
        }
    }
    return pieces;
}

// What a shortage calls each kind of table, and how to free space for it, by MovableTable.
struct KindTexts {
    const char* name;
    const char* freeingHint;
};
constexpr std::array<KindTexts, 4> kKindTexts{{
    {"header data", "declare free space"},
    {"object data", "remove objects or doors, declare free space, or expand the image"},
    {"sprite data", "remove sprites, or declare free space"},
    {"the pits-hurt list", "declare free space, or expand the image"},
}};

const char* KindText(MovableTable kind) {
    return size_t(kind) < kKindTexts.size() ? kKindTexts[size_t(kind)].name : "";
}

const char* FreeingHint(MovableTable kind) {
    return size_t(kind) < kKindTexts.size() ? kKindTexts[size_t(kind)].freeingHint : "";
}

} // namespace

std::string ShortageMessage(MovableTable kind, int32_t bytes, const std::vector<int32_t>& rooms) {
    std::string text = std::string("Not saved: ") + KindText(kind) + " needs " + std::to_string(bytes) +
                       " more byte" + (bytes == 1 ? "" : "s");
    if (kind == MovableTable::Sprites || kind == MovableTable::Header) {
        const int32_t bank = FixedBanks()[kind == MovableTable::Sprites ? 0 : 1].bank;
        char name[8];
        std::snprintf(name, sizeof name, "$%02X", unsigned(bank));
        text += std::string(" in bank ") + name;
    }
    if (!rooms.empty()) {
        text += rooms.size() == 1 ? " (room " : " (rooms ";
        for (size_t i = 0; i < rooms.size(); ++i) {
            text += (i > 0 ? ", " : "") + std::to_string(rooms[i]);
        }
        text += ")";
    }
    return text + ". Free some (" + FreeingHint(kind) + ") and save again.";
}

TableLayoutPlan PlanTableLayout(const ImageSpace& space, const std::vector<TableToPlace>& tables) {
    TableLayoutPlan plan;
    plan.placed.resize(tables.size());
    std::vector<ByteSpan> pool;
    for (const FreeSpan& span : space.free) {
        pool.push_back({span.start, span.end});
    }
    pool = MergedSpans(std::move(pool));

    // A table's old bytes that no other table holds: what it may write over, and what it leaves free.
    const auto exclusive = [&space](ByteSpan old) {
        std::vector<ByteSpan> others;
        for (const SpaceSpan& span : space.spans) {
            // Only the spans reaching into `old` take bytes from it (a Save that moves every list asks
            // this for hundreds of tables, each against every span).
            const bool other = span.start != old.start || span.end != old.end;
            if (other && span.start < old.end && old.start < span.end) {
                others.push_back({span.start, span.end});
            }
        }
        return Without({old}, MergedSpans(std::move(others)));
    };
    std::vector<std::vector<ByteSpan>> owned(tables.size()); // each table's exclusive old bytes
    for (size_t i = 0; i < tables.size(); ++i) {
        if (tables[i].old.Size() > 0) {
            owned[i] = exclusive(tables[i].old);
        }
    }
    std::vector<ByteSpan> oldBytes;
    std::vector<bool> inPlace(tables.size(), false);

    // First every table that fits where it is: its old bytes, then free bytes right after them.
    for (size_t i = 0; i < tables.size(); ++i) {
        const TableToPlace& table = tables[i];
        if (table.old.Size() <= 0) {
            continue;
        }
        const std::vector<ByteSpan>& own = owned[i];
        std::vector<ByteSpan> usable = own;
        usable.insert(usable.end(), pool.begin(), pool.end());
        usable = MergedSpans(std::move(usable));
        const int32_t need = int32_t(table.bytes.size());
        const int32_t bankEnd = (table.old.start / kBankBytes + 1) * kBankBytes;
        const auto run = std::ranges::find_if(usable, [&](const ByteSpan& span) {
            return span.start <= table.old.start && table.old.start < span.end;
        });
        if (run == usable.end() || std::min(run->end, bankEnd) - table.old.start < need) {
            continue;
        }
        inPlace[i] = true;
        plan.placed[i] = {table.old.start, false};
        const ByteSpan used{table.old.start, table.old.start + need};
        pool = MergedSpans(Without(MergedSpans([&] {
                                       std::vector<ByteSpan> all = pool;
                                       all.insert(all.end(), own.begin(), own.end());
                                       return all;
                                   }()),
                                   {used}));
        oldBytes.insert(oldBytes.end(), own.begin(), own.end());
    }
    // The tables that move leave their old bytes to the others first.
    for (size_t i = 0; i < tables.size(); ++i) {
        if (!inPlace[i] && tables[i].old.Size() > 0) {
            const std::vector<ByteSpan>& own = owned[i];
            oldBytes.insert(oldBytes.end(), own.begin(), own.end());
            pool.insert(pool.end(), own.begin(), own.end());
        }
    }
    pool = MergedSpans(std::move(pool));

    // Then each moves to the first free bytes of its region that hold it within one bank. Object data and
    // the pits-hurt list may lie anywhere: they take the banks sprite data and headers must stay in last.
    struct Short {
        int32_t bytes = 0;          // of every table of the kind that found no place
        int32_t firstNeed = 0;      // of the first of them
        std::vector<int32_t> rooms; // of every table of the kind that had to move
        bool any = false;
    };
    std::array<Short, 4> shortOf{};
    const auto inFixedBank = [](const ByteSpan& piece) {
        return std::ranges::any_of(FixedBanks(), [&](const FixedBank& bank) {
            return piece.start < bank.end && bank.start < piece.end;
        });
    };
    for (size_t i = 0; i < tables.size(); ++i) {
        if (inPlace[i]) {
            continue;
        }
        const TableToPlace& table = tables[i];
        Short& kind = shortOf[size_t(table.kind)];
        kind.rooms.insert(kind.rooms.end(), table.rooms.begin(), table.rooms.end());
        const int32_t need = int32_t(table.bytes.size());
        const ByteSpan region = RegionOf(table.kind, space.imageSize);
        const std::vector<ByteSpan> pieces = Pieces(pool, region);
        const bool anywhere = table.kind == MovableTable::Objects || table.kind == MovableTable::PitsHurt;
        auto fit = std::ranges::find_if(pieces, [&](const ByteSpan& piece) {
            return piece.Size() >= need && !(anywhere && inFixedBank(piece));
        });
        if (fit == pieces.end()) {
            fit =
                std::ranges::find_if(pieces, [need](const ByteSpan& piece) { return piece.Size() >= need; });
        }
        if (fit == pieces.end()) {
            kind.firstNeed = kind.any ? kind.firstNeed : need;
            kind.any = true;
            kind.bytes += need;
            continue;
        }
        plan.placed[i] = {fit->start, true};
        pool = Without(pool, {{fit->start, fit->start + need}});
    }

    for (size_t kind = 0; kind < shortOf.size(); ++kind) {
        Short& missing = shortOf[kind];
        if (!missing.any) {
            continue;
        }
        // What the unplaced tables need beyond the free bytes left; where those lie in pieces too small,
        // at least what the first of them lacks beyond the largest piece.
        const ByteSpan region = RegionOf(MovableTable(kind), space.imageSize);
        int32_t left = 0;
        int32_t largest = 0;
        for (const ByteSpan& piece : Pieces(pool, region)) {
            left += piece.Size();
            largest = std::max(largest, piece.Size());
        }
        const int32_t bytes =
            missing.bytes > left ? missing.bytes - left : std::max(1, missing.firstNeed - largest);
        std::ranges::sort(missing.rooms);
        missing.rooms.erase(std::unique(missing.rooms.begin(), missing.rooms.end()), missing.rooms.end());
        plan.shortage = ShortageMessage(MovableTable(kind), bytes, missing.rooms);
        return plan;
    }

    std::vector<ByteSpan> used;
    for (size_t i = 0; i < tables.size(); ++i) {
        used.push_back({plan.placed[i].start, plan.placed[i].start + int32_t(tables[i].bytes.size())});
    }
    plan.freed = Without(MergedSpans(std::move(oldBytes)), MergedSpans(std::move(used)));
    return plan;
}

} // namespace korvu
