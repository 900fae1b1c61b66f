// Any document, however damaged, any host version, selection and item index,
// and a host that may fail a record call: the plug-in answers 0 or 1, leaves
// current the part that was current, writes only the records of its own
// command, adds no more of them than its cuts can make, and changes nothing
// when it answers 0.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "fuzz/fuzzinput.h"
#include "fuzz/invariant.h"
#include "fuzz/odddocument.h"
#include "plugin/kxnewpiece.h"
#include "simhost/simhost.h"
#include "tests/support/score_records.h"

using namespace cmdtest;

namespace {

constexpr int16_t kStartRarAveda = 0;
constexpr int16_t kFixIndent = 1;
constexpr int64_t kAssignedNumber = 0xFFFF;

// Records per part and tag, from a snapshot.
using Census = std::map<std::pair<int16_t, uint32_t>, size_t>;

Census census(const Snapshot& snapshot) {
    Census counts;
    for (const auto& [part, records] : snapshot) {
        for (const auto& [key, bytes] : records) ++counts[{part, key.front()}];
    }
    return counts;
}

size_t count(const Census& counts, int16_t part, uint32_t tag) {
    auto it = counts.find({part, tag});
    return it == counts.end() ? 0 : it->second;
}

bool mayWrite(int16_t item, uint32_t tag) {
    if (item == kFixIndent) return tag == kSystemTag;
    if (item != kStartRarAveda) return false;
    return tag == kSystemTag || tag == kSystemStaffTag || tag == kFreezeTag || tag == kRestTag ||
           tag == kNumberRegionTag || tag == kMeasureTag;
}

// The most records of a tag one part's view may gain. Start Rar Aveda cuts
// once per part: every system from the cut on may move up to a number no
// system had, each moved staff list may land where none was, the cut adds
// one freeze record and one rest, and every number region holding the start
// may be split in two. Fix Indent only rewrites systems.
size_t mayAdd(int16_t item, int16_t part, uint32_t tag, const Census& before) {
    if (item != kStartRarAveda) return 0;
    if (tag == kSystemTag || tag == kSystemStaffTag || tag == kNumberRegionTag)
        return count(before, part, tag);
    if (tag == kFreezeTag || tag == kRestTag) return 1;
    return 0;
}

bool writes(const sim::Call& call) {
    return call.fn == "FX_SaveEData" || call.fn == "FX_CreateEData" || call.fn == "FX_DeleteEData";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const HostCall call = buildOddDocument(in);
    const int16_t current = sim::currentPart();
    const Snapshot before = snapshot();
    sim::clearTrace();

    // The host's side of a run: handshake, the item's menu entry, the item.
    FinaleExtensionVersion(call.hostVersion);
    uint32_t flags = 0;
    require(FinaleExtensionInit(0, &flags) == 1 && (flags & 1), "the plug-in asks to be loaded");
    uint8_t entry[kItemSecondWordAt + 2];
    const int32_t listed = FinaleExtensionEnumerate(0, static_cast<int16_t>(call.index), entry);
    require(listed == 0 || listed == 1, "the menu entry is there or not");
    EREGION region = call.region.value_or(EREGION{});
    const int32_t result = FinaleExtensionInvoke(0, call.index, call.region ? &region : nullptr, 0);
    FinaleExtensionTerminate(0);

    require(result == 0 || result == 1, "the plug-in answers 0 or 1");
    require(sim::currentPart() == current, "the current part stays current");
    require(sim::openEdits() == 0, "no edit is left open");
    require(sim::liveClipTokens() == 0, "no clip is left behind");

    const int16_t item = static_cast<int16_t>(static_cast<uint32_t>(call.index) & 0xFFFF);
    for (const sim::Call& host : sim::trace()) {
        if (!writes(host)) continue;
        const auto tag = static_cast<uint32_t>(host.args.at(0));
        require(mayWrite(item, tag), "a command writes only records of its own");
        // Item 0xFFFF asks the host to choose the number: right for a new
        // number region, while any other record belongs under the number the
        // command means.
        if (host.fn == "FX_CreateEData" && tag != kNumberRegionTag)
            require(host.args.at(1) != kAssignedNumber,
                    "only a new number region gets its number from the host");
    }

    const Snapshot after = snapshot();
    if (result == 0) require(after == before, "a call that answers 0 changes nothing");
    const Census was = census(before);
    for (const auto& [where, now] : census(after)) {
        const auto& [part, tag] = where;
        require(now <= count(was, part, tag) + mayAdd(item, part, tag, was),
                "a command adds no more records than its cuts can make");
    }
    return 0;
}
