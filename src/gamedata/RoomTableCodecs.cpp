/*
 * Converts room headers to and from their stored bytes, and lays out object and sprite data as a
 * leading byte, entries in order and end markers. ObjectListStart and ObjectDataBytes work out the
 * offsets and size of the layout EncodeObjectData writes without building it, so the three must
 * change together. The encoders check no entry; callers keep out those that read as an end marker.
 */
#include "gamedata/RoomTableCodecs.h"

#include <algorithm>

namespace korvu {

namespace {

template <size_t N> void Append(std::vector<uint8_t>& out, const std::array<uint8_t, N>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

HeldHeader DecodeHeader(std::span<const uint8_t> stored) {
    HeldHeader held;
    // Filling first leaves the unstored value in byte 13 and in whatever a short read lacks.
    held.fill(kHeaderUnstored);
    std::copy_n(stored.begin(), std::min(stored.size(), size_t(kHeaderStoredBytes)), held.begin());
    return held;
}

StoredHeader EncodeHeader(const HeldHeader& held) {
    StoredHeader stored;
    std::copy_n(held.begin(), stored.size(), stored.begin());
    return stored;
}

std::vector<uint8_t> EncodeObjectData(const ObjectData& data) {
    std::vector<uint8_t> out{data.layoutByte};
    for (int32_t list = 1; list <= kObjectLists; ++list) {
        for (const ObjectEntryBytes& entry : data.lists[size_t(list - 1)]) {
            Append(out, entry.Encode());
        }
        Append(out, std::array<uint8_t, kListEndBytes>{ObjectListEndLow(list), kListEndHigh});
    }
    for (const DoorWord door : data.doors) {
        Append(out, EncodeDoorWord(door));
    }
    Append(out, std::array<uint8_t, kListEndBytes>{kDoorListEndLow, kListEndHigh});
    return out;
}

int32_t ObjectListStart(const std::array<size_t, kObjectLists>& entries, int32_t list) {
    int32_t at = kLayoutByteCount;
    // With 2, 0 and 5 entries, list 2 starts at 1 + 8 + 2 = 11, list 3 at 13 and the doors at 35.
    for (int32_t before = 1; before < list; ++before) {
        at += ObjectEntryBytes::kBytes * int32_t(entries[size_t(before - 1)]) + kListEndBytes;
    }
    return at;
}

int32_t ObjectDataBytes(const std::array<size_t, kObjectLists>& entries, size_t doors) {
    return ObjectListStart(entries, kObjectLists + 1) + kDoorWordBytes * int32_t(doors) + kListEndBytes;
}

std::vector<uint8_t> EncodeSpriteData(const SpriteData& data) {
    std::vector<uint8_t> out{data.keptByte};
    for (const SpriteEntry& sprite : data.sprites) {
        Append(out, sprite.Encode());
    }
    out.push_back(kSpriteListEnd);
    return out;
}

} // namespace korvu
