/*
 * Turns the rule list into two lookup tables while compiling, and moves a caller's version by them
 * at run time. A call goes through the tag set first, then to one slot, whose two bounds clamp the
 * version. The static assertions guard what that single look relies on, so a rule that breaks it
 * stops the build.
 */
#include "hostbinding/recordversion.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "hostbinding/hostfunctions.h"
#include "hostbinding/hostversion.h"
#include "hostbinding/versionrules.h"

namespace {

constexpr size_t kRuleCount = std::size(versionRules);

constexpr bool eachTagAndSizeOnce() {
    for (size_t i = 0; i < kRuleCount; ++i)
        for (size_t j = i + 1; j < kRuleCount; ++j)
            if (versionRules[i].tag == versionRules[j].tag &&
                versionRules[i].size == versionRules[j].size)
                return false;
    return true;
}
static_assert(eachTagAndSizeOnce(), "two rules for one tag and size");

// Sizes are narrowed to 16 bits in the table, where 65562 would turn into 26; size 0 marks an
// empty slot.
constexpr bool eachSizeInSixteenBits() {
    for (const VersionRule& rule : versionRules)
        if (rule.size == 0 || rule.size > UINT16_MAX) return false;
    return true;
}
static_assert(eachSizeInSixteenBits(), "a rule's size is 0 or needs more than 16 bits");

constexpr VersionFit fitOf(size_t index) {
    const VersionRule& rule = versionRules[index];
    const auto size = static_cast<uint16_t>(rule.size);
    switch (rule.move) {
    case VersionMove::Raise: return {rule.tag, size, 0, rule.version, UINT32_MAX};
    case VersionMove::Lower: return {rule.tag, size, 0, 0, rule.version};
    case VersionMove::Set: return {rule.tag, size, 0, rule.version, rule.version};
    // Despite its name this only raises: for kTextBlockTag at 26 bytes, 0x08000000 warns and
    // becomes 0x09000000, while 0x0A000000 passes unchanged.
    case VersionMove::WarnBelowThenSet:
        return {rule.tag, size, static_cast<uint16_t>(index + 1), rule.version, UINT32_MAX};
    }
    return {};
}

// Each rule in its own slot; two rules that hash to one slot are refused
// below, since the lookup looks at one slot only.
constexpr VersionFits fitsBySizeAndTag() {
    VersionFits fits{};
    for (size_t i = 0; i < kRuleCount; ++i)
        fits.slot[VersionFits::slotOf(versionRules[i].tag, versionRules[i].size)] = fitOf(i);
    return fits;
}

// On a collision the later rule would overwrite the earlier, whose records would then keep the
// caller's version. If kSlots changes, the shift in slotOf must change with it.
constexpr bool eachRuleInItsOwnSlot() {
    for (size_t i = 0; i < kRuleCount; ++i)
        for (size_t j = i + 1; j < kRuleCount; ++j)
            if (VersionFits::slotOf(versionRules[i].tag, versionRules[i].size) ==
                VersionFits::slotOf(versionRules[j].tag, versionRules[j].size))
                return false;
    return true;
}
static_assert(eachRuleInItsOwnSlot(), "two rules share a slot of the table");

constexpr std::array<uint32_t, kRuleCount> ruledTags() {
    std::array<uint32_t, kRuleCount> tags{};
    for (size_t i = 0; i < kRuleCount; ++i) tags[i] = versionRules[i].tag;
    return tags;
}

} // namespace

// The header's extern declaration gives this constant external linkage, so the inline lookups
// elsewhere can reach it.
constexpr VersionFits VERSION_FITS = fitsBySizeAndTag();
constexpr TagSet VERSION_RULED_TAGS = tagSet(ruledTags());
static_assert(!VERSION_RULED_TAGS.clash, "two ruled tags share a slot of the set");

uint32_t HandleEnigmaVersion(uint32_t tag, uint32_t size, uint32_t version) {
    const VersionFit* fit = versionFitFor(tag, size);
    if (fit == nullptr) return version;
    if (fit->warns(version)) {
        // The stored warning is the rule's index plus one, hence the subtraction.
        FX_AlertMessage(0, 0, 0, versionRules[fit->warning - 1].warning, FRAMEWORK_VERSION);
    }
    return fit->fitted(version);
}
