// Layout, redraw and scrolling. The host keeps no pictures: a layout request is
// counted per part and handed to the test's hook, a scroll moves the window's
// position, and a redraw is only traced.
#include "simhost/exports/fxexports.h"
#include "simhost/internal/host.h"
#include "simhost/internal/region.h"

using namespace sim;

FX_EXPORT int32_t FXCALL FX_UpdateLayout(int16_t page, int16_t flag, uint32_t ver) {
    if (enterCall("FX_UpdateLayout", {page, flag}, ver)) return 0;
    Host& h = host();
    Document& d = h.doc();
    ++d.parts[d.currentPart].layoutRequests;
    if (h.relayout) h.relayout(d.currentPart);
    return 1;
}

FX_EXPORT int32_t FXCALL FX_RedrawMusic(void* region, uint32_t ver) {
    std::vector<int64_t> args;
    if (region) args = regionArgs(readRegion(region));
    return enterCall("FX_RedrawMusic", args, ver) ? 0 : 1;
}

FX_EXPORT int32_t FXCALL FX_ScrollTo(int16_t a, int16_t b, uint32_t ver) {
    if (enterCall("FX_ScrollTo", {a, b}, ver)) return 0;
    WindowInfo& window = host().window;
    window.scrolledMeasure = a;
    window.scrolledStaff = b;
    return 1;
}
