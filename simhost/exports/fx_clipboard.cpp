// Music on the host's clipboard, by token. The host keeps no notes, so a token
// only remembers the region it was made from.
#include "simhost/exports/fxexports.h"
#include "simhost/internal/host.h"
#include "abi/lebytes.h"
#include "simhost/internal/region.h"

using namespace sim;

namespace {

// The clipboard record: a region followed by two 32-bit words; the trace
// shows the region's fields and then both words.
std::vector<int64_t> clipArgs(std::vector<int64_t> head, const void* record) {
    if (!record) return head;
    const auto region = regionArgs(readRegion(record));
    head.insert(head.end(), region.begin(), region.end());
    for (uint32_t at : {20u, 24u}) head.push_back(static_cast<int32_t>(le::u32(record, at)));
    return head;
}

} // namespace

FX_EXPORT uint32_t FXCALL FX_CopyCutMusic(void* record28, int16_t mode, uint32_t ver) {
    if (enterCall("FX_CopyCutMusic", clipArgs({mode}, record28), ver) || !record28) return 0;
    const Region region = readRegion(record28);
    if (isEmpty(region)) return 0;
    Host& h = host();
    h.clips[++h.lastClipToken] = region;
    return h.lastClipToken;
}

FX_EXPORT uint8_t FXCALL FX_InsertMergeMusic(uint32_t token,
                                             void* record28,
                                             uint8_t mode,
                                             uint32_t ver) {
    if (enterCall("FX_InsertMergeMusic", clipArgs({token, mode}, record28), ver) || !record28)
        return 0;
    return host().clips.count(token) && !isEmpty(readRegion(record28)) ? 1 : 0;
}

FX_EXPORT uint8_t FXCALL FX_DisposeFinClipFileToken(uint32_t token, uint32_t ver) {
    if (enterCall("FX_DisposeFinClipFileToken", {token}, ver)) return 0;
    return host().clips.erase(token) > 0 ? 1 : 0;
}
