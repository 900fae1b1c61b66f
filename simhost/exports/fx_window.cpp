// The document window: what it shows and the menu commands run in it. The host
// draws nothing, so it answers from the state a test set and records requests.
#include <cstring>

#include "simhost/exports/fxexports.h"
#include "simhost/internal/host.h"
#include "abi/lebytes.h"

using namespace sim;

namespace {

// The fields of the window-information record the host fills; nothing before
// or after them is written.
constexpr size_t kHandle = 260;
constexpr size_t kPageView = 268;
constexpr size_t kZoom = 270;
constexpr size_t kPage = 272;

} // namespace

FX_EXPORT int16_t FXCALL FX_GetCurrentWindowInfo(void* info, uint32_t ver) {
    if (enterCall("FX_GetCurrentWindowInfo", {addressArg(info)}, ver) || !info) return 0;
    const WindowInfo& window = host().window;
    le::put32(info, kHandle, window.handle);
    le::put16(info, kPageView, window.pageView ? 1 : 0);
    le::put16(info, kZoom, static_cast<uint16_t>(window.zoom));
    le::put16(info, kPage, static_cast<uint16_t>(window.page));
    return 1;
}

FX_EXPORT int16_t FXCALL FX_ExecuteMenuItem(int32_t command, uint32_t ver) {
    if (enterCall("FX_ExecuteMenuItem", {command}, ver)) return 0;
    host().menuCommands.push_back(command);
    return 1;
}
