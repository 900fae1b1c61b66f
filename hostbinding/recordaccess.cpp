// The record functions: every host record the framework reads or writes
// passes through here, to have its version fitted to the record size, to get
// around three host quirks on loading, and to have preference tags served
// from raw preference records.
#include <algorithm>
#include <cstring>

#include "hostbinding/hostexport.h"
#include "hostbinding/hostfunctions.h"
#include "hostbinding/hostversion.h"
#include "abi/lebytes.h"
#include "hostbinding/prefmapping.h"
#include "hostbinding/prefmaps.h"
#include "hostbinding/recordtags.h"
#include "hostbinding/recordversion.h"
#include "hostbinding/tagset.h"
#include "hostbinding/versionrules.h"

namespace {

// kO4IXTag and kO9fITag (48 and 108 bytes) name records that the host may
// report as missing although it filled them in.
// kSOSDTag names a 66-byte record the host lacks in documents that keep only
// its 12-byte kSOSDStandInTag stand-in; the stand-in's presence counts as an
// all-zero record.
const uint32_t SOSD_SIZE = 66;

// Before this version a save of a preference tag goes to the host as it is.
const uint32_t LAST_UNMAPPED_SAVE_VERSION = 0x07FFFFFF;

bool anyNonzero(const void* data, uint32_t count) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return std::any_of(bytes, bytes + count, [](uint8_t b) { return b != 0; });
}

int16_t loadFromStandIn(const void* block, void* data, uint32_t* size, uint32_t capacity) {
    uint8_t standInBlock[8] = {};
    if (block != nullptr) std::memcpy(standInBlock, block, sizeof standInBlock);
    le::put16(standInBlock, 2, 0);
    uint8_t standIn[12] = {};
    uint32_t standInCapacity = sizeof standIn;
    if (FX_LoadEData(kSOSDStandInTag, standInBlock, standIn, &standInCapacity, FRAMEWORK_VERSION) ==
        0) {
        return 0;
    }
    if (data == nullptr) {
        *size = SOSD_SIZE;
    } else {
        std::memset(data, 0, std::min(capacity, SOSD_SIZE));
    }
    return 1;
}

constexpr TagSet quirkyLoadTags = tagSet(kQuirkyLoadTags);
static_assert(!quirkyLoadTags.clash, "two quirky tags share a slot of the set");

// Every record call has a fast path of its own in front of its whole
// algorithm: when the export was found by an earlier call and the call needs
// nothing but its version fitted, without a warning, the fast path makes the
// one host call the whole algorithm would make, with the same version. It
// calls nothing else, so it needs no stack frame: most record calls cost a
// few comparisons more than the host's own function. A load of a preference
// tag goes from there straight to its mapping. Everything else (the first
// call's lookup, a missing block, size or export, a warning, the quirky
// tags) takes the whole algorithm, kept out of line.

[[gnu::noinline]] int16_t
loadRecord(uint32_t tag, void* block, void* data, uint32_t* size, uint32_t ver) {
    auto host = KX_HOST(FX_LoadEData);
    // The host writes the record's number back into the block and its size
    // into *size: without either there is nowhere for it to write.
    if (block == nullptr || size == nullptr) return 0;
    const uint32_t capacity = *size;
    const uint32_t version = FittedEnigmaVersion(tag, capacity, ver);
    if (host == nullptr) return 0;
    if (data != nullptr && (tag == kO4IXTag || tag == kO9fITag)) {
        // The host's failure is believed only when it left the cleared bytes
        // alone. Only bytes inside the caller's capacity are cleared and read.
        const uint32_t recordSize = tag == kO4IXTag ? 48 : 108;
        const uint32_t prefix = std::min(recordSize, capacity);
        std::memset(data, 0, prefix);
        if (host(tag, block, data, size, version) == 0) return anyNonzero(data, prefix) ? 1 : 0;
    } else if (tag == kSOSDTag) {
        if (host(tag, block, data, size, version) == 0) {
            return loadFromStandIn(block, data, size, capacity);
        }
    }
    if (isPrefTag(tag)) return LoadMappedPrefs(host, tag, block, data, size, version);
    return host(tag, block, data, size, version);
}

[[gnu::noinline]] int16_t
saveRecord(uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver) {
    auto host = KX_HOST(FX_SaveEData);
    const uint32_t version = FittedEnigmaVersion(tag, size, ver);
    if (host == nullptr) return 0;
    if (ver > LAST_UNMAPPED_SAVE_VERSION && isPrefTag(tag)) {
        return SaveMappedPrefs(host, tag, block, data, size, version);
    }
    return host(tag, block, data, size, version);
}

// The record calls that do nothing but fit their version.
template <auto Self>
[[gnu::noinline]] int16_t fittedRecordCall(
    const char* name, uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver) {
    const uint32_t version = FittedEnigmaVersion(tag, size, ver);
    return hostbinding::HostExport<Self>::callOr(name, 0, tag, block, data, size, version);
}

template <auto Self>
int16_t fastFittedRecordCall(
    const char* name, uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver) {
    if (auto host = hostbinding::HostExport<Self>::found()) {
        const VersionFit* fit = versionFitFor(tag, size);
        if (fit == nullptr) return host(tag, block, data, size, ver);
        if (!fit->warns(ver)) return host(tag, block, data, size, fit->fitted(ver));
    }
    return fittedRecordCall<Self>(name, tag, block, data, size, ver);
}

// A ruled load of a tag that is neither quirky nor a preference tag (see
// rulesNameOnlyPlainTags), made with an export found earlier: it needs only
// its version fitted. Apart from the
// fast path, so that the plain load keeps to the registers it was given.
[[gnu::noinline]] int16_t loadFitted(
    uint32_t tag, void* block, void* data, uint32_t* size, uint32_t ver, const VersionFit* fit) {
    if (fit->warns(ver)) return loadRecord(tag, block, data, size, ver);
    return hostbinding::HostExport<&FX_LoadEData>::found()(
        tag, block, data, size, fit->fitted(ver));
}

constexpr bool noQuirkyPrefTag() {
    for (uint32_t tag : kQuirkyLoadTags)
        if (isPrefTag(tag)) return false;
    return true;
}
static_assert(noQuirkyPrefTag(), "a quirky tag is also a preference tag");

// The record functions' fast paths take a ruled tag's fitted version for
// all the extra work its load or save needs.
constexpr bool rulesNameOnlyPlainTags() {
    for (const VersionRule& rule : versionRules) {
        if (isPrefTag(rule.tag)) return false;
        for (uint32_t quirky : kQuirkyLoadTags)
            if (rule.tag == quirky) return false;
    }
    return true;
}
static_assert(rulesNameOnlyPlainTags(), "a ruled tag is also a preference or a quirky tag");

} // namespace

int16_t FX_LoadEData(uint32_t tag, void* block, void* data, uint32_t* size, uint32_t ver) {
    auto host = hostbinding::HostExport<&FX_LoadEData>::found();
    if (block != nullptr && size != nullptr && host != nullptr) {
        if (const VersionFit* fit = versionFitFor(tag, *size)) {
            return loadFitted(tag, block, data, size, ver, fit);
        }
        // A preference tag has no version rule and is not quirky, so all
        // there is to do is the mapping.
        if (isPrefTag(tag)) return LoadMappedPrefs(host, tag, block, data, size, ver);
        if (!quirkyLoadTags.contains(tag)) return host(tag, block, data, size, ver);
    }
    return loadRecord(tag, block, data, size, ver);
}

// As for loads, a ruled tag is never a preference tag.
int16_t FX_SaveEData(uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver) {
    auto host = hostbinding::HostExport<&FX_SaveEData>::found();
    if (host != nullptr) {
        if (const VersionFit* fit = versionFitFor(tag, size)) {
            if (!fit->warns(ver)) return host(tag, block, data, size, fit->fitted(ver));
        } else if (!isPrefTag(tag)) {
            return host(tag, block, data, size, ver);
        }
    }
    return saveRecord(tag, block, data, size, ver);
}

int16_t FX_CreateEData(uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver) {
    return fastFittedRecordCall<&FX_CreateEData>("FX_CreateEData", tag, block, data, size, ver);
}

int16_t FX_NextEData(uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver) {
    return fastFittedRecordCall<&FX_NextEData>("FX_NextEData", tag, block, data, size, ver);
}

int16_t FX_PreviousEData(uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver) {
    return fastFittedRecordCall<&FX_PreviousEData>("FX_PreviousEData", tag, block, data, size, ver);
}

bool HostDeletesRecords() { return KX_HOST(FX_DeleteEData) != nullptr; }
