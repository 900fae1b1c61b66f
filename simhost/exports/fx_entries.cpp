// Entry frames: the host hands out one layer of one cell as a frame of its own
// memory and takes it back on FX_FreeTGF; a saved frame replaces the layer's
// entries. Frames are known by the address they were handed out at, so a
// stranger's address or a frame freed twice is refused without a touch.
#include "simhost/exports/fxexports.h"
#include "simhost/internal/host.h"
#include "simhost/internal/region.h"

using namespace sim;

// `list` is the instrument list the slot is counted in; the last word of the
// cell's address is passed through unread.
FX_EXPORT void* FXCALL
FX_LoadTGF(uint16_t list, int16_t slot, int16_t measure, int16_t layer, int16_t b, uint32_t ver) {
    Host& h = host();
    if (enterCall("FX_LoadTGF", {list, slot, measure, layer, b}, ver)) return nullptr;
    if (layer < 0 || layer >= h.maxLayers) return nullptr;
    const std::vector<int16_t> staves = staffList(h.doc(), list);
    if (slot < 1 || static_cast<size_t>(slot) > staves.size()) return nullptr;
    const int16_t staff = staves[static_cast<size_t>(slot - 1)];
    auto found = h.doc().entries.find({staff, measure, layer});
    if (found == h.doc().entries.end()) return nullptr;
    return h.frames.open(LiveFrame{h.currentDocument, staff, slot, measure, layer}, found->second);
}

FX_EXPORT int32_t FXCALL FX_FreeTGF(void* frame, uint32_t ver) {
    if (enterCall("FX_FreeTGF", {addressArg(frame)}, ver)) return 0;
    return host().frames.close(frame) ? 1 : 0;
}

// A frame whose counts say more than it was handed out with cannot be told
// from damage, so it is refused whole rather than saved in part.
FX_EXPORT int16_t FXCALL FX_SaveTGF(void* frame, uint32_t ver) {
    Host& h = host();
    if (enterCall("FX_SaveTGF", {addressArg(frame)}, ver)) return 0;
    const LiveFrame* origin = h.frames.origin(frame);
    if (!origin) return 0;
    auto doc = h.documents.find(origin->document);
    if (doc == h.documents.end()) return 0;
    std::optional<std::vector<Entry>> entries = h.frames.read(frame);
    if (!entries) return 0;
    const std::tuple<int16_t, int16_t, int16_t> cell{origin->staff, origin->measure, origin->layer};
    if (entries->empty()) {
        doc->second.entries.erase(cell);
    } else {
        doc->second.entries[cell] = std::move(*entries);
    }
    return 1;
}

FX_EXPORT int32_t FXCALL FX_GetTGFDuration(void* frame, uint32_t ver) {
    if (enterCall("FX_GetTGFDuration", {addressArg(frame)}, ver)) return 0;
    return host().frames.duration(frame);
}
