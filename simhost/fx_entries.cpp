// Entry frames. The host keeps no notes, so no cell has a frame to hand out;
// the calls are answered as for an empty cell and traced.
#include "simhost/fxexports.h"
#include "simhost/host.h"

using namespace sim;

FX_EXPORT void* FXCALL
FX_LoadTGF(uint16_t a, int16_t slot, int16_t measure, int16_t layer, int16_t b, uint32_t ver) {
    (void)enterCall("FX_LoadTGF", {a, slot, measure, layer, b}, ver);
    return nullptr;
}

FX_EXPORT int32_t FXCALL FX_FreeTGF(void* frame, uint32_t ver) {
    (void)enterCall("FX_FreeTGF", {addressArg(frame)}, ver);
    return 0;
}

FX_EXPORT int16_t FXCALL FX_SaveTGF(void* frame, uint32_t ver) {
    (void)enterCall("FX_SaveTGF", {addressArg(frame)}, ver);
    return 0;
}

FX_EXPORT int32_t FXCALL FX_GetTGFDuration(void* frame, uint32_t ver) {
    (void)enterCall("FX_GetTGFDuration", {addressArg(frame)}, ver);
    return 0;
}
