// A small fixed set of record tags that tells a member from any other tag
// with one load and one comparison.
//
// The record functions ask it on every call ("does this tag need more than
// forwarding?"), and nearly every answer is no; a scan, a probe sequence or
// a filter with false alarms would cost the calls that are only forwarded.
#pragma once

#include <cstddef>
#include <cstdint>

struct TagSet {
    static constexpr size_t kSlots = 64;

    static constexpr size_t slotOf(uint32_t tag) {
        return static_cast<uint32_t>(tag * 0x9E3779B1u) >> 26;
    }

    // Each member alone in the slot its tag hashes to; every other slot holds
    // a tag that hashes elsewhere, so a tag is a member exactly when its own
    // slot holds it.
    uint32_t bySlot[kSlots];
    // Two members hash to one slot: such a set would lose one of them, and
    // tagSet's callers refuse it at compile time.
    bool clash;

    constexpr bool contains(uint32_t tag) const { return bySlot[slotOf(tag)] == tag; }
};

// The set of the tags in `tags` (any range of tags; repeats are fine).
template <typename Tags>
constexpr TagSet tagSet(const Tags& tags) {
    TagSet set{};
    // 0 hashes to slot 0 and 1 to another, so neither sits where it is put.
    for (size_t slot = 0; slot < TagSet::kSlots; ++slot) set.bySlot[slot] = slot == 0 ? 1 : 0;
    for (uint32_t tag : tags) {
        const size_t slot = TagSet::slotOf(tag);
        const uint32_t held = set.bySlot[slot];
        if (TagSet::slotOf(held) == slot && held != tag) set.clash = true;
        set.bySlot[slot] = tag;
    }
    return set;
}
