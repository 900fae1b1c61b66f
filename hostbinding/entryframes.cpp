// Entry frames handed back to the host: each is put in order first. The
// calls that only forward come from the export table.
#include "hostbinding/hostexport.h"
#include "hostbinding/hostfunctions.h"
#include "hostbinding/tgfcleaning.h"

bool CanAddNoteRecordToRests = true;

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
