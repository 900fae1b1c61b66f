// Fitting a record call's version to the record size the caller passes.
//
// A caller built around an older record layout passes that layout's size;
// the version it then hands to the host is moved so that the host delivers
// (or expects) exactly that layout, whatever version the caller claims.
#pragma once

#include <cstdint>

// Rewrites *version for the record of `tag` and `size` bytes; a size of 0 or
// a tag and size without a known layout leave it alone. Three known caller
// mistakes are reported to the developer through the host's alert.
void HandleEnigmaVersion(uint32_t tag, uint32_t size, uint32_t* version);

// One bit of 64 for a tag; VERSION_RULED_TAG_BITS holds the bit of every tag
// that has a rule. Most record calls are of tags without one, and this lets
// them keep their version without a call.
constexpr uint64_t versionTagBit(uint32_t tag) {
    return uint64_t{1} << (static_cast<uint32_t>(tag * 0x9E3779B1u) >> 26);
}
extern const uint64_t VERSION_RULED_TAG_BITS;

// The version a record call of `tag` and `size` bytes hands to the host.
inline uint32_t FittedEnigmaVersion(uint32_t tag, uint32_t size, uint32_t version) {
    if ((VERSION_RULED_TAG_BITS & versionTagBit(tag)) != 0)
        HandleEnigmaVersion(tag, size, &version);
    return version;
}
