// Selections, staff slots and measure lengths.
#include "simhost/exports/fxexports.h"
#include "simhost/internal/host.h"
#include "simhost/internal/region.h"
#include "simhost/tags.h"

using namespace sim;

namespace {

constexpr int32_t kWholeNote = 4096;

} // namespace

FX_EXPORT int16_t FXCALL FX_GetCurERegions(uint32_t* scratch,
                                           void* selection,
                                           void* wholeDocument,
                                           uint32_t ver) {
    if (enterCall("FX_GetCurERegions",
                  {addressArg(scratch), addressArg(selection), addressArg(wholeDocument)},
                  ver))
        return 0;
    Document& d = host().doc();
    if (wholeDocument) writeRegion(wholeDocument, wholeDocumentOf(d));
    if (selection) writeRegion(selection, d.selection);
    return isEmpty(d.selection) ? 0 : 1;
}

FX_EXPORT void FXCALL FX_SetCurERegion(void* region, uint32_t ver) {
    std::vector<int64_t> args;
    if (region) args = regionArgs(readRegion(region));
    if (enterCall("FX_SetCurERegion", args, ver) || !region) return;
    host().doc().selection = readRegion(region);
}

// Slot k of list n is entry k of the instrument list (simhost.h).
FX_EXPORT int16_t FXCALL FX_SlotToInst(int16_t slot, uint16_t instList, uint32_t ver) {
    if (enterCall("FX_SlotToInst", {slot, instList}, ver)) return 0;
    const auto staves = staffList(host().doc(), instList);
    if (slot < 1 || static_cast<size_t>(slot) > staves.size()) return 0;
    return staves[static_cast<size_t>(slot) - 1];
}

FX_EXPORT int16_t FXCALL FX_InstToSlot(int16_t staff, uint16_t instList, uint32_t ver) {
    if (enterCall("FX_InstToSlot", {staff, instList}, ver)) return 0;
    const auto staves = staffList(host().doc(), instList);
    for (size_t i = 0; i < staves.size(); ++i)
        if (staves[i] == staff) return static_cast<int16_t>(i + 1);
    return 0;
}

// Only measures the document has are measured; the staff does not change a length.
FX_EXPORT int32_t FXCALL FX_GetMeasureDuration(int16_t staff, int16_t measure, uint32_t ver) {
    if (enterCall("FX_GetMeasureDuration", {staff, measure}, ver) || measure < 1) return 0;
    Document& d = host().doc();
    const uint16_t item = static_cast<uint16_t>(measure);
    if (!d.storeFor(tags::kMeasure).find(Key{tags::kMeasure, item, 0, 0})) return 0;
    auto it = d.measureDurations.find(measure);
    return it == d.measureDurations.end() ? kWholeNote : it->second;
}
