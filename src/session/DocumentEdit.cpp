#include "session/DocumentEdit.h"

#include <algorithm>

namespace korvu {

const RoomChange* ChangeSet::Room(int32_t room) const {
    const auto found = std::find_if(rooms.begin(), rooms.end(),
                                    [room](const RoomChange& change) { return change.room == room; });
    return found == rooms.end() ? nullptr : &*found;
}

void ChangeSet::Add(int32_t room, uint32_t parts, const std::vector<QuadrantRef>& quadrants) {
    auto found = std::find_if(rooms.begin(), rooms.end(),
                              [room](const RoomChange& change) { return change.room == room; });
    if (found == rooms.end()) {
        rooms.push_back(RoomChange{room, 0, {}});
        found = rooms.end() - 1;
    }
    found->parts |= parts;
    found->quadrants.insert(found->quadrants.end(), quadrants.begin(), quadrants.end());
}

void ChangeSet::Merge(const ChangeSet& later) {
    for (const RoomChange& change : later.rooms) {
        Add(change.room, change.parts, change.quadrants);
    }
    imageReplaced = imageReplaced || later.imageReplaced;
    saved = saved || later.saved;
}

int32_t RoomOf(const DocumentEdit& edit) {
    if (const auto* layout = std::get_if<LayoutEdit>(&edit)) {
        return layout->room;
    }
    if (const auto* content = std::get_if<RoomContentEdit>(&edit)) {
        return content->room;
    }
    if (const auto* own = std::get_if<OwnTableEdit>(&edit)) {
        return own->room;
    }
    if (const auto* pits = std::get_if<PitsHurtEdit>(&edit)) {
        return pits->room;
    }
    return -1;
}

size_t BytesOf(const DocumentEdit& edit) {
    if (const auto* layout = std::get_if<LayoutEdit>(&edit)) {
        return sizeof(LayoutEdit) + layout->quadrants.size() * sizeof(QuadrantEdit);
    }
    if (const auto* image = std::get_if<ImageBytesEdit>(&edit)) {
        return sizeof(ImageBytesEdit) + (image->bytes ? image->bytes->size() : 0);
    }
    if (std::holds_alternative<OwnTableEdit>(edit) || std::holds_alternative<PitsHurtEdit>(edit)) {
        return sizeof(PitsHurtEdit);
    }
    return sizeof(RoomContentEdit);
}

} // namespace korvu
