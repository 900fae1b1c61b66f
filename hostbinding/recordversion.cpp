#include "hostbinding/recordversion.h"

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

// One bit of 64 for a tag, from the top six bits of a multiplicative hash.
// The mask of every ruled tag's bit lets almost every record call, whose tag
// has no rule, leave before the scan; a tag that shares a bit only scans.
constexpr uint64_t tagBit(uint32_t tag) {
    return uint64_t{1} << (static_cast<uint32_t>(tag * 0x9E3779B1u) >> 26);
}

constexpr uint64_t ruledTagBits() {
    uint64_t bits = 0;
    for (const VersionRule& rule : rules) bits |= tagBit(rule.tag);
    return bits;
}

constexpr uint64_t ruledTags = ruledTagBits();

} // namespace

void HandleEnigmaVersion(uint32_t tag, uint32_t size, uint32_t* version) {
    if ((ruledTags & tagBit(tag)) == 0) return;
    for (const VersionRule& rule : rules) {
        if (rule.tag != tag || rule.size != size) {
            continue;
        }
        switch (rule.move) {
        case Move::Raise:
            if (*version < rule.version) *version = rule.version;
            break;
        case Move::Lower:
            if (*version > rule.version) *version = rule.version;
            break;
        case Move::Set: *version = rule.version; break;
        case Move::WarnBelowThenSet:
            if (*version < rule.version) {
                FX_AlertMessage(0, 0, 0, rule.warning, FRAMEWORK_VERSION);
                *version = rule.version;
            }
            break;
        }
        return;
    }
}
