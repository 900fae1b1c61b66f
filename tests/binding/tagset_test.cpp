// The tag sets the record functions ask on every call: a member is found,
// and nothing else is, not even a tag that lands in a member's slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hostbinding/tagset.h"

namespace {

// A tag other than `tag` that hashes to the same slot.
uint32_t slotMateOf(uint32_t tag) {
    for (uint32_t other = tag + 1;; ++other)
        if (TagSet::slotOf(other) == TagSet::slotOf(tag)) return other;
}

constexpr uint32_t kMembers[] = {0x534F4D53, 0x534F5353, 0x4F044958, 0x6F74444F};

TEST(TagSet, FindsItsMembersAndNothingElse) {
    constexpr TagSet set = tagSet(kMembers);
    static_assert(!set.clash, "the members have slots of their own");
    for (uint32_t member : kMembers) {
        EXPECT_TRUE(set.contains(member)) << std::hex << member;
        EXPECT_FALSE(set.contains(slotMateOf(member))) << std::hex << member;
    }
    // Empty slots hold 0 or 1; neither is a member for that.
    for (uint32_t stranger : {0u, 1u, 0x534F4D54u, 0x70664D4Du, 0xFFFFFFFFu})
        EXPECT_FALSE(set.contains(stranger)) << std::hex << stranger;
}

TEST(TagSet, TwoTagsInOneSlotAreAClashButARepeatIsNot) {
    const uint32_t tag = 0x534F4D53;
    const std::vector<uint32_t> mates = {tag, slotMateOf(tag)};
    EXPECT_TRUE(tagSet(mates).clash);
    const std::vector<uint32_t> repeated = {tag, 0x534F5353, tag};
    const TagSet set = tagSet(repeated);
    EXPECT_FALSE(set.clash);
    EXPECT_TRUE(set.contains(tag));
}

TEST(TagSet, ZeroCanBeAMember) {
    const std::vector<uint32_t> zero = {0};
    const TagSet set = tagSet(zero);
    EXPECT_TRUE(set.contains(0));
    EXPECT_FALSE(set.contains(1));
}

} // namespace
