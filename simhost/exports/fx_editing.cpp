// Messages, edit brackets, dialog items, chord analysis and layers. Only the edit
// brackets act on the document (undo.h); the others the host only records. Layers
// are numbered from 0; the document says which it hides.
#include "simhost/exports/fxexports.h"
#include "simhost/internal/host.h"
#include "simhost/internal/editbrackets.h"

using namespace sim;

namespace {

int64_t word(fxword w) { return static_cast<int64_t>(w); }

} // namespace

FX_EXPORT int16_t FXCALL
FX_AlertMessage(uint32_t a, uint16_t b, uint32_t c, const char* text, uint32_t ver) {
    const std::string message = text ? text : "";
    if (enterCall("FX_AlertMessage", {a, b, c}, ver, message)) return 0;
    host().alerts.push_back(message);
    return 1;
}

FX_EXPORT int32_t FXCALL FX_StartFinaleEdit(const char* undoText, uint32_t ver) {
    const std::string text = undoText ? undoText : "";
    if (enterCall("FX_StartFinaleEdit", {}, ver, text)) return 0;
    openEdit(text);
    return 1;
}

FX_EXPORT int16_t FXCALL FX_EndFinaleEdit(uint32_t ver) {
    if (enterCall("FX_EndFinaleEdit", {}, ver)) return 0;
    return endEdit() ? 1 : 0;
}

FX_EXPORT void FXCALL FX_CancelFinaleEdit(uint32_t ver) {
    if (enterCall("FX_CancelFinaleEdit", {}, ver)) return;
    cancelEdit();
}

FX_EXPORT void FXCALL FX_ShowHideDlgItem(fxword dialog, fxword item, int16_t show, uint32_t ver) {
    (void)enterCall("FX_ShowHideDlgItem", {word(dialog), word(item), show}, ver);
}

// The host has no dialogs; no control is found.
FX_EXPORT fxword FXCALL FX_GetDlgCntl(fxword dialog, fxword item, uint32_t ver) {
    (void)enterCall("FX_GetDlgCntl", {word(dialog), word(item)}, ver);
    return 0;
}

// Chord analysis is out of the host's reach; it refuses, so the version is what counts.
FX_EXPORT int16_t FXCALL FX_AnalyzeChord(fxword a, fxword b, fxword c, uint32_t ver) {
    (void)enterCall("FX_AnalyzeChord", {word(a), word(b), word(c)}, ver);
    return 0;
}

FX_EXPORT int16_t FXCALL FX_GetMaxLayers(uint32_t ver) {
    if (enterCall("FX_GetMaxLayers", {}, ver)) return 0;
    return host().maxLayers;
}

FX_EXPORT int16_t FXCALL FX_GetShowLayer(int16_t layer, uint32_t ver) {
    Host& h = host();
    if (enterCall("FX_GetShowLayer", {layer}, ver)) return 0;
    return layer >= 0 && layer < h.maxLayers && !h.doc().hiddenLayers.count(layer) ? 1 : 0;
}
