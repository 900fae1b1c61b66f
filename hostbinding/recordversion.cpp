#include "hostbinding/recordversion.h"

#include <cstddef>

#include "hostbinding/hostfunctions.h"
#include "hostbinding/hostversion.h"
#include "hostbinding/recordtags.h"

namespace {

enum class Move { Raise, Lower, Set, WarnBelowThenSet };

struct VersionRule {
    uint32_t tag;
    uint32_t size;
    Move move;
    uint32_t version;
    const char* warning;
};

// No two rules share a tag and a size, so at most one applies; no rule has
// size 0, so a call that passes no size keeps its version.
constexpr VersionRule rules[] = {
    {kMeasureTag, 26, Move::Raise, 0x0A000000, nullptr},
    {kMeasureTag, 24, Move::Set, 0x09000000, nullptr},
    {kStaffSystemTag, 28, Move::Raise, 0x0A000000, nullptr},
    {kStaffSystemTwinTag, 28, Move::Raise, 0x0A000000, nullptr},
    {kStaffSystemTag, 24, Move::Raise, 0x06000000, nullptr},
    {kStaffSystemTwinTag, 24, Move::Raise, 0x06000000, nullptr},
    {kStaffSystemTag, 22, Move::Set, 0x05000000, nullptr},
    {kStaffSystemTwinTag, 22, Move::Set, 0x05000000, nullptr},
    {kStaffTag, 66, Move::Set, 0x05000000, nullptr},
    {kStaffTag, 102, Move::Set, 0x08000000, nullptr},
    {kTextBlockTag, 48, Move::Lower, 0x08000000, nullptr},
    {kTextBlockTag,
     26,
     Move::WarnBelowThenSet,
     0x09000000,
     "Warning to plug-in developer: EDTTextBlock2004 used with wrong version parameter"},
    {kShapeExpressionTag, 12, Move::Lower, 0x08000000, nullptr},
    {kShapeExpressionTag,
     34,
     Move::WarnBelowThenSet,
     0x09000000,
     "Warning to plug-in developer: EDTShapeExpression2004 used with wrong version parameter"},
    {kGfholdTag, 12, Move::Lower, 0x08000000, nullptr},
    {kGfholdTag,
     10,
     Move::WarnBelowThenSet,
     0x09000000,
     "Warning to plug-in developer: EDTGfhold2004 used with wrong version parameter"},
};

constexpr size_t kRuleCount = sizeof rules / sizeof rules[0];

constexpr bool eachTagAndSizeOnce() {
    for (size_t i = 0; i < kRuleCount; ++i)
        for (size_t j = i + 1; j < kRuleCount; ++j)
            if (rules[i].tag == rules[j].tag && rules[i].size == rules[j].size) return false;
    return true;
}
static_assert(eachTagAndSizeOnce(), "two rules for one tag and size");

// The rules by tag and size in an open-addressed table, so a record call
// finds its rule, or that it has none, in a probe or two instead of a scan
// of every rule: most calls have a tag that has no rule at all.
constexpr size_t kSlots = 64;
static_assert(kRuleCount < kSlots / 2, "the table stays sparse");

constexpr size_t slotOf(uint32_t tag, uint32_t size) {
    return static_cast<uint32_t>((tag ^ (size * 0x01000193u)) * 0x9E3779B1u) >> 26;
}

struct RuleSlots {
    int8_t rule[kSlots];
};

constexpr RuleSlots ruleSlots() {
    RuleSlots slots{};
    for (int8_t& r : slots.rule) r = -1;
    for (size_t i = 0; i < kRuleCount; ++i) {
        size_t at = slotOf(rules[i].tag, rules[i].size);
        while (slots.rule[at] >= 0) at = (at + 1) % kSlots;
        slots.rule[at] = static_cast<int8_t>(i);
    }
    return slots;
}

constexpr RuleSlots bySizeAndTag = ruleSlots();

const VersionRule* ruleFor(uint32_t tag, uint32_t size) {
    for (size_t at = slotOf(tag, size);; at = (at + 1) % kSlots) {
        const int8_t r = bySizeAndTag.rule[at];
        if (r < 0) return nullptr;
        if (rules[r].tag == tag && rules[r].size == size) return &rules[r];
    }
}

constexpr uint64_t ruledTagBits() {
    uint64_t bits = 0;
    for (const VersionRule& rule : rules) bits |= versionTagBit(rule.tag);
    return bits;
}

} // namespace

constexpr uint64_t VERSION_RULED_TAG_BITS = ruledTagBits();

void HandleEnigmaVersion(uint32_t tag, uint32_t size, uint32_t* version) {
    const VersionRule* rule = ruleFor(tag, size);
    if (rule == nullptr) return;
    switch (rule->move) {
    case Move::Raise:
        if (*version < rule->version) *version = rule->version;
        break;
    case Move::Lower:
        if (*version > rule->version) *version = rule->version;
        break;
    case Move::Set: *version = rule->version; break;
    case Move::WarnBelowThenSet:
        if (*version < rule->version) {
            FX_AlertMessage(0, 0, 0, rule->warning, FRAMEWORK_VERSION);
            *version = rule->version;
        }
        break;
    }
}
