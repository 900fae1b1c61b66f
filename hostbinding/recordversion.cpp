#include "hostbinding/recordversion.h"

#include <array>
#include <cstddef>

#include "hostbinding/hostfunctions.h"
#include "hostbinding/hostversion.h"
#include "hostbinding/prefmaps.h"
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

constexpr bool eachSizeInSixteenBits() {
    for (const VersionRule& rule : rules)
        if (rule.size == 0 || rule.size > UINT16_MAX) return false;
    return true;
}
static_assert(eachSizeInSixteenBits(), "a rule's size is 0 or needs more than 16 bits");

// The record functions' fast paths take a ruled tag's fitted version for
// all the extra work its load or save needs.
constexpr bool rulesNameOnlyPlainTags() {
    for (const VersionRule& rule : rules) {
        if (isPrefTag(rule.tag)) return false;
        for (uint32_t quirky : kQuirkyLoadTags)
            if (rule.tag == quirky) return false;
    }
    return true;
}
static_assert(rulesNameOnlyPlainTags(), "a ruled tag is also a preference or a quirky tag");

constexpr VersionFit fitOf(size_t index) {
    const VersionRule& rule = rules[index];
    const auto size = static_cast<uint16_t>(rule.size);
    switch (rule.move) {
    case Move::Raise: return {rule.tag, size, 0, rule.version, UINT32_MAX};
    case Move::Lower: return {rule.tag, size, 0, 0, rule.version};
    case Move::Set: return {rule.tag, size, 0, rule.version, rule.version};
    case Move::WarnBelowThenSet:
        return {rule.tag, size, static_cast<uint16_t>(index + 1), rule.version, UINT32_MAX};
    }
    return {};
}

// Each rule in its own slot; two rules that hash to one slot are refused
// below, since the lookup looks at one slot only.
constexpr VersionFits fitsBySizeAndTag() {
    VersionFits fits{};
    for (size_t i = 0; i < kRuleCount; ++i)
        fits.slot[VersionFits::slotOf(rules[i].tag, rules[i].size)] = fitOf(i);
    return fits;
}

constexpr bool eachRuleInItsOwnSlot() {
    for (size_t i = 0; i < kRuleCount; ++i)
        for (size_t j = i + 1; j < kRuleCount; ++j)
            if (VersionFits::slotOf(rules[i].tag, rules[i].size) ==
                VersionFits::slotOf(rules[j].tag, rules[j].size))
                return false;
    return true;
}
static_assert(eachRuleInItsOwnSlot(), "two rules share a slot of the table");

constexpr std::array<uint32_t, kRuleCount> ruledTags() {
    std::array<uint32_t, kRuleCount> tags{};
    for (size_t i = 0; i < kRuleCount; ++i) tags[i] = rules[i].tag;
    return tags;
}

} // namespace

constexpr VersionFits VERSION_FITS = fitsBySizeAndTag();
constexpr TagSet VERSION_RULED_TAGS = tagSet(ruledTags());
static_assert(!VERSION_RULED_TAGS.clash, "two ruled tags share a slot of the set");

uint32_t HandleEnigmaVersion(uint32_t tag, uint32_t size, uint32_t version) {
    const VersionFit* fit = versionFitFor(tag, size);
    if (fit == nullptr) return version;
    if (fit->warns(version)) {
        FX_AlertMessage(0, 0, 0, rules[fit->warning - 1].warning, FRAMEWORK_VERSION);
    }
    return fit->fitted(version);
}
