// Fitting a record call's version to the record size the caller passes.
//
// A caller built around an older record layout passes that layout's size;
// the version it then hands to the host is moved so that the host delivers
// (or expects) exactly that layout, whatever version the caller claims.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hostbinding/tagset.h"

// The version for the record of `tag` and `size` bytes, given the caller's
// `version`; a size of 0 or a tag and size without a known layout keep it.
// Three known caller mistakes are reported to the developer through the
// host's alert.
uint32_t HandleEnigmaVersion(uint32_t tag, uint32_t size, uint32_t version);

// What the rule for one tag and size does, as the bounds it keeps the
// version within: raising to X is at least X, lowering to X at most X,
// setting to X both. A rule with a warning raises, and warns when it does.
struct VersionFit {
    uint32_t tag;
    uint16_t size;    // 0 in a slot without a rule
    uint16_t warning; // 0, or 1 + the index of the rule whose warning it shows
    uint32_t atLeast;
    uint32_t atMost;

    bool warns(uint32_t version) const { return warning != 0 && version < atLeast; }
    uint32_t fitted(uint32_t version) const {
        const uint32_t raised = version < atLeast ? atLeast : version;
        return raised > atMost ? atMost : raised;
    }
};

// The rules by tag and size, each alone in the slot its tag and size hash
// to, and the tags that have a rule for some size. Only the record functions
// look into them.
struct VersionFits {
    static constexpr size_t kSlots = 64;
    static constexpr size_t slotOf(uint32_t tag, uint32_t size) {
        return static_cast<uint32_t>((tag + size) * 0x9E3779B1u) >> 26;
    }
    VersionFit slot[kSlots];
};
extern const VersionFits VERSION_FITS;
extern const TagSet VERSION_RULED_TAGS;

// The rule for a record of `tag` and `size` bytes, or null. Most record
// calls are of tags without a rule, and walks pass no size (no rule has
// size 0): both learn it without looking at a rule.
inline const VersionFit* versionFitFor(uint32_t tag, uint32_t size) {
    if (size == 0 || !VERSION_RULED_TAGS.contains(tag)) return nullptr;
    const VersionFit& fit = VERSION_FITS.slot[VersionFits::slotOf(tag, size)];
    return fit.tag == tag && fit.size == size ? &fit : nullptr;
}

// The version a record call of `tag` and `size` bytes hands to the host.
inline uint32_t FittedEnigmaVersion(uint32_t tag, uint32_t size, uint32_t version) {
    return versionFitFor(tag, size) != nullptr ? HandleEnigmaVersion(tag, size, version) : version;
}
