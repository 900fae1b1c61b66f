// Entry frames: loaded, edited and freed by the host; the binding forwards,
// and puts a frame in order before it hands it back.
#include "hostbinding/hostexport.h"
#include "hostbinding/hostfunctions.h"
#include "hostbinding/tgfcleaning.h"

bool CanAddNoteRecordToRests = true;

void* FX_LoadTGF(
    uint16_t a, int16_t slot, int16_t measure, int16_t layer, int16_t b, uint32_t ver) {
    return KX_CALL_OR(FX_LoadTGF, nullptr, a, slot, measure, layer, b, ver);
}
int32_t FX_FreeTGF(void* frame, uint32_t ver) { return KX_CALL_OR(FX_FreeTGF, 0, frame, ver); }
int16_t FX_SaveTGF(void* frame, uint32_t ver) {
    CleanTGF(frame);
    return KX_CALL_OR(FX_SaveTGF, 0, frame, ver);
}
int16_t FX_InsertEXENTRY(void* frame, int16_t a, int16_t b, uint32_t ver) {
    CleanTGF(frame);
    return KX_CALL_OR(FX_InsertEXENTRY, 0, frame, a, b, ver);
}
int16_t FX_DeleteEXENTRY(void* frame, int16_t a, int16_t b, uint32_t ver) {
    CleanTGF(frame);
    return KX_CALL_OR(FX_DeleteEXENTRY, 0, frame, a, b, ver);
}
int32_t FX_ReduceEntries(void* frame, uint32_t ver) {
    CleanTGF(frame);
    return KX_CALL_OR(FX_ReduceEntries, 0, frame, ver);
}
int32_t FX_GetTGFDuration(void* frame, uint32_t ver) {
    return KX_CALL_OR(FX_GetTGFDuration, 0, frame, ver);
}
int16_t FX_RebeamRegion(fxword a, fxword b, uint32_t ver) {
    return KX_CALL_OR(FX_RebeamRegion, 0, a, b, ver);
}
int16_t FX_RebarRegion(fxword a, uint16_t b, int16_t c, int16_t d, int16_t e, uint32_t ver) {
    return KX_CALL_OR(FX_RebarRegion, 0, a, b, c, d, e, ver);
}
int16_t FX_GetMaxLayers(uint32_t ver) { return KX_CALL_OR(FX_GetMaxLayers, 4, ver); }
int16_t FX_GetShowLayer(int16_t layer, uint32_t ver) {
    return KX_CALL_OR(FX_GetShowLayer, 0, layer, ver);
}
