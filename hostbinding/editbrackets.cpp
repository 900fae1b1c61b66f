// Edit brackets. The count is the plug-in's own view of what it opened, so
// an unmatched end or cancel is answered here and never reaches the host.
#include "hostbinding/hostexport.h"
#include "hostbinding/hostfunctions.h"

int32_t FinaleEditDepth = 0;

int32_t FX_StartFinaleEdit(const char* undoText, uint32_t ver) {
    ++FinaleEditDepth;
    return KX_CALL_OR(FX_StartFinaleEdit, 0, undoText, ver);
}

int16_t FX_EndFinaleEdit(uint32_t ver) {
    if (FinaleEditDepth <= 0) {
        return 1;
    }
    --FinaleEditDepth;
    return KX_CALL_OR(FX_EndFinaleEdit, 0, ver);
}

void FX_CancelFinaleEdit(uint32_t ver) {
    if (FinaleEditDepth <= 0) {
        return;
    }
    --FinaleEditDepth;
    KX_CALL_IF_PRESENT(FX_CancelFinaleEdit, ver);
}
