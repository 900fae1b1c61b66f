// The version rules of the record functions: for a record of one tag and
// size, how the version the caller passes is moved before the host sees it.
//
// A table the compiler can read, so that the code relying on what the rules
// name (the record functions' fast paths, the preference maps' raw loads)
// can be checked against them when it is built.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hostbinding/recordtags.h"

enum class VersionMove { Raise, Lower, Set, WarnBelowThenSet };

struct VersionRule {
    uint32_t tag;
    uint32_t size;
    VersionMove move;
    uint32_t version;
    const char* warning;
};

// No two rules share a tag and a size, so at most one applies; no rule has
// size 0, so a call that passes no size keeps its version.
inline constexpr VersionRule versionRules[] = {
    {kMeasureTag, 26, VersionMove::Raise, 0x0A000000, nullptr},
    {kMeasureTag, 24, VersionMove::Set, 0x09000000, nullptr},
    {kStaffSystemTag, 28, VersionMove::Raise, 0x0A000000, nullptr},
    {kStaffSystemTwinTag, 28, VersionMove::Raise, 0x0A000000, nullptr},
    {kStaffSystemTag, 24, VersionMove::Raise, 0x06000000, nullptr},
    {kStaffSystemTwinTag, 24, VersionMove::Raise, 0x06000000, nullptr},
    {kStaffSystemTag, 22, VersionMove::Set, 0x05000000, nullptr},
    {kStaffSystemTwinTag, 22, VersionMove::Set, 0x05000000, nullptr},
    {kStaffTag, 66, VersionMove::Set, 0x05000000, nullptr},
    {kStaffTag, 102, VersionMove::Set, 0x08000000, nullptr},
    {kTextBlockTag, 48, VersionMove::Lower, 0x08000000, nullptr},
    {kTextBlockTag,
     26,
     VersionMove::WarnBelowThenSet,
     0x09000000,
     "Warning to plug-in developer: EDTTextBlock2004 used with wrong version parameter"},
    {kShapeExpressionTag, 12, VersionMove::Lower, 0x08000000, nullptr},
    {kShapeExpressionTag,
     34,
     VersionMove::WarnBelowThenSet,
     0x09000000,
     "Warning to plug-in developer: EDTShapeExpression2004 used with wrong version parameter"},
    {kGfholdTag, 12, VersionMove::Lower, 0x08000000, nullptr},
    {kGfholdTag,
     10,
     VersionMove::WarnBelowThenSet,
     0x09000000,
     "Warning to plug-in developer: EDTGfhold2004 used with wrong version parameter"},
};

// Whether a record of `tag` and `size` bytes has a rule.
constexpr bool hasVersionRule(uint32_t tag, uint32_t size) {
    for (const VersionRule& rule : versionRules)
        if (rule.tag == tag && rule.size == size) return true;
    return false;
}
