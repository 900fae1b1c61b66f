// The binding functions that only forward, each with the result it gives
// when the host lacks the export. Where the host contract names no such
// result the host is required to export the function; a binding without
// its export answers 0 (or does nothing) rather than call through null.
#include "hostbinding/hostexport.h"
#include "hostbinding/hostfunctions.h"

int16_t FX_AlertMessage(uint32_t a, uint16_t b, uint32_t c, const char* text, uint32_t ver) {
    return KX_CALL_OR(FX_AlertMessage, 0, a, b, c, text, ver);
}
int16_t FX_SlotToInst(int16_t slot, uint16_t instList, uint32_t ver) {
    return KX_CALL_OR(FX_SlotToInst, 0, slot, instList, ver);
}
int16_t FX_InstToSlot(int16_t staff, uint16_t instList, uint32_t ver) {
    return KX_CALL_OR(FX_InstToSlot, 0, staff, instList, ver);
}
int32_t FX_GetMeasureDuration(int16_t staff, int16_t measure, uint32_t ver) {
    return KX_CALL_OR(FX_GetMeasureDuration, 0, staff, measure, ver);
}
int16_t FX_GetCurERegions(uint32_t* scratch, void* selection, void* wholeDocument, uint32_t ver) {
    return KX_CALL_OR(FX_GetCurERegions, 0, scratch, selection, wholeDocument, ver);
}
void FX_SetCurERegion(void* region, uint32_t ver) {
    KX_CALL_IF_PRESENT(FX_SetCurERegion, region, ver);
}
int32_t FX_RedrawMusic(void* region, uint32_t ver) {
    return KX_CALL_OR(FX_RedrawMusic, 0, region, ver);
}
int32_t FX_ScrollTo(int16_t a, int16_t b, uint32_t ver) {
    return KX_CALL_OR(FX_ScrollTo, 0, a, b, ver);
}
int32_t FX_UpdateLayout(int16_t page, int16_t flag, uint32_t ver) {
    return KX_CALL_OR(FX_UpdateLayout, 0, page, flag, ver);
}
int16_t FX_FontNameToNum(const char* name, uint32_t ver) {
    return KX_CALL_OR(FX_FontNameToNum, 0, name, ver);
}
int16_t FX_FontNumToName(int16_t font, char* name256, uint32_t ver) {
    return KX_CALL_OR(FX_FontNumToName, 0, font, name256, ver);
}
int16_t FX_GetCurrentEnigmaDocument(uint32_t ver) {
    return KX_CALL_OR(FX_GetCurrentEnigmaDocument, 0, ver);
}
int16_t FX_SetCurrentEnigmaDocument(int16_t doc, uint32_t ver) {
    return KX_CALL_OR(FX_SetCurrentEnigmaDocument, 0, doc, ver);
}
int16_t FX_GetNextEnigmaDocument(int16_t doc, uint32_t ver) {
    return KX_CALL_OR(FX_GetNextEnigmaDocument, 0, doc, ver);
}
int16_t FX_GetDocumentPath(int16_t doc, void* buffer, uint32_t ver) {
    return KX_CALL_OR(FX_GetDocumentPath, 0, doc, buffer, ver);
}
int16_t FX_ExecuteMenuItem(int32_t command, uint32_t ver) {
    return KX_CALL_OR(FX_ExecuteMenuItem, 0, command, ver);
}
int16_t FX_GetCurrentWindowInfo(void* info, uint32_t ver) {
    return KX_CALL_OR(FX_GetCurrentWindowInfo, 0, info, ver);
}
int16_t FX_GetCurrentPartID(uint32_t ver) { return KX_CALL_OR(FX_GetCurrentPartID, -1, ver); }
void FX_SetCurrentPartID(int16_t part, uint32_t ver) {
    KX_CALL_IF_PRESENT(FX_SetCurrentPartID, part, ver);
}
int16_t FX_GetNextPartID(int16_t part, uint32_t ver) {
    return KX_CALL_OR(FX_GetNextPartID, -1, part, ver);
}
const char* FX_GetPartName(int16_t part, uint32_t ver) {
    return KX_CALL_OR(FX_GetPartName, " ", part, ver);
}
uint32_t FX_CopyCutMusic(void* record28, int16_t mode, uint32_t ver) {
    return KX_CALL_OR(FX_CopyCutMusic, 0, record28, mode, ver);
}
uint8_t FX_InsertMergeMusic(uint32_t token, void* record28, uint8_t mode, uint32_t ver) {
    return KX_CALL_OR(FX_InsertMergeMusic, 0, token, record28, mode, ver);
}
uint8_t FX_DisposeFinClipFileToken(uint32_t token, uint32_t ver) {
    return KX_CALL_OR(FX_DisposeFinClipFileToken, 0, token, ver);
}
int16_t FX_ListenToMidi(fxword a, fxword b, uint32_t ver) {
    return KX_CALL_OR(FX_ListenToMidi, 0, a, b, ver);
}
int16_t FX_CopyMidi(fxword a, fxword b, fxword c, uint32_t ver) {
    return KX_CALL_OR(FX_CopyMidi, 0, a, b, c, ver);
}
int16_t FX_PasteMidi(fxword a, fxword b, fxword c, uint32_t ver) {
    return KX_CALL_OR(FX_PasteMidi, 0, a, b, c, ver);
}
int16_t FX_NoteToMidi(fxword a, int16_t b, uint32_t ver) {
    return KX_CALL_OR(FX_NoteToMidi, 0, a, b, ver);
}
int16_t FX_GetKeySig(int16_t a, int16_t b, int16_t c, fxword d, uint32_t ver) {
    return KX_CALL_OR(FX_GetKeySig, 0, a, b, c, d, ver);
}
int16_t FX_StringToMidiNote(fxword a, uint32_t ver) {
    return KX_CALL_OR(FX_StringToMidiNote, 0, a, ver);
}
int16_t FX_SyllableInfo(fxword a,
                        int16_t b,
                        int16_t c,
                        fxword d,
                        int16_t e,
                        fxword f,
                        fxword g,
                        fxword h,
                        fxword i,
                        uint32_t ver) {
    return KX_CALL_OR(FX_SyllableInfo, 0, a, b, c, d, e, f, g, h, i, ver);
}
int16_t
FX_GetEntryMetrics(int16_t a, int16_t b, fxword c, fxword d, fxword e, int16_t f, uint32_t ver) {
    return KX_CALL_OR(FX_GetEntryMetrics, 0, a, b, c, d, e, f, ver);
}
int16_t FX_GetTGFEntryMetrics(fxword a, fxword b, fxword c, int16_t d, uint32_t ver) {
    return KX_CALL_OR(FX_GetTGFEntryMetrics, 0, a, b, c, d, ver);
}
int16_t FX_FontDialog(fxword a, fxword b, fxword c, int16_t d, int16_t e, uint32_t ver) {
    return KX_CALL_OR(FX_FontDialog, 0, a, b, c, d, e, ver);
}
int16_t FX_SymbolDialog(fxword a, fxword b, fxword c, uint32_t ver) {
    return KX_CALL_OR(FX_SymbolDialog, 0, a, b, c, ver);
}
int16_t FX_SelectionDialog(fxword a, int16_t b, fxword c, fxword d, uint32_t ver) {
    return KX_CALL_OR(FX_SelectionDialog, 0, a, b, c, d, ver);
}
int16_t FX_MassEditProgress(fxword a, int16_t b, int16_t c, int16_t d, int16_t e, uint32_t ver) {
    return KX_CALL_OR(FX_MassEditProgress, 0, a, b, c, d, e, ver);
}
int32_t FX_Dialog(int16_t a, fxword b, fxword c, int16_t d, fxword e, uint32_t ver) {
    return KX_CALL_OR(FX_Dialog, 0, a, b, c, d, e, ver);
}
int32_t FX_EndDialog(fxword a, uint32_t ver) { return KX_CALL_OR(FX_EndDialog, 0, a, ver); }
int32_t FX_EnableDlgItem(fxword a, fxword b, int16_t c, uint32_t ver) {
    return KX_CALL_OR(FX_EnableDlgItem, 0, a, b, c, ver);
}
int32_t FX_SetDlgFocus(fxword a, fxword b, uint32_t ver) {
    return KX_CALL_OR(FX_SetDlgFocus, 0, a, b, ver);
}
int32_t FX_GetDlgCntlVal(fxword a, fxword b, fxword c, int16_t d, uint32_t ver) {
    return KX_CALL_OR(FX_GetDlgCntlVal, 0, a, b, c, d, ver);
}
int32_t FX_SetDlgCntlVal(fxword a, fxword b, fxword c, fxword d, uint32_t ver) {
    return KX_CALL_OR(FX_SetDlgCntlVal, 0, a, b, c, d, ver);
}
int32_t FX_Playback(int16_t a, int16_t b, int16_t c, uint16_t d, uint32_t ver) {
    return KX_CALL_OR(FX_Playback, 0, a, b, c, d, ver);
}
int32_t FX_NoteMover(fxword a, fxword b, int16_t c, int16_t d, int16_t e, uint32_t ver) {
    return KX_CALL_OR(FX_NoteMover, 0, a, b, c, d, e, ver);
}
int32_t FX_SelectNote(fxword a, int16_t b, uint32_t ver) {
    return KX_CALL_OR(FX_SelectNote, 0, a, b, ver);
}
int32_t FX_SetTimer(fxword a, int16_t b, fxword c, uint32_t ver) {
    return KX_CALL_OR(FX_SetTimer, 0, a, b, c, ver);
}
int32_t FX_GetDlgItemUser(fxword a, fxword b, int16_t c, fxword d, uint32_t ver) {
    return KX_CALL_OR(FX_GetDlgItemUser, 0, a, b, c, d, ver);
}
int32_t FX_SetDlgItemUser(fxword a, fxword b, int16_t c, double d, uint32_t ver) {
    return KX_CALL_OR(FX_SetDlgItemUser, 0, a, b, c, d, ver);
}
int32_t FX_MidiNoteToString(int16_t a, fxword b, int16_t c, int16_t d, uint32_t ver) {
    return KX_CALL_OR(FX_MidiNoteToString, 0, a, b, c, d, ver);
}
int32_t FX_GetSyllable(fxword a, fxword b, fxword c, fxword d, uint32_t ver) {
    return KX_CALL_OR(FX_GetSyllable, 0, a, b, c, d, ver);
}
int32_t FX_ParseCaretCommand(fxword a, fxword b, fxword c, fxword d, uint32_t ver) {
    return KX_CALL_OR(FX_ParseCaretCommand, 0, a, b, c, d, ver);
}
int32_t FX_StartMassEdit(fxword a, fxword b, uint32_t ver) {
    return KX_CALL_OR(FX_StartMassEdit, 0, a, b, ver);
}
int32_t FX_EndMassEdit(fxword a, int16_t b, uint32_t ver) {
    return KX_CALL_OR(FX_EndMassEdit, 0, a, b, ver);
}
int32_t FX_GetDlgItemVal(fxword a, fxword b, int16_t c, uint32_t ver) {
    return KX_CALL_OR(FX_GetDlgItemVal, 0, a, b, c, ver);
}
int32_t FX_SetDlgItemVal(fxword a, fxword b, int16_t c, fxword d, uint32_t ver) {
    return KX_CALL_OR(FX_SetDlgItemVal, 0, a, b, c, d, ver);
}
int32_t FX_GetDlgString(fxword a, fxword b, fxword c, int16_t d, uint32_t ver) {
    return KX_CALL_OR(FX_GetDlgString, 0, a, b, c, d, ver);
}
int32_t FX_SetDlgString(fxword a, fxword b, fxword c, uint32_t ver) {
    return KX_CALL_OR(FX_SetDlgString, 0, a, b, c, ver);
}
int16_t FX_GetFinalePath(fxword a, fxword b, uint32_t ver) {
    return KX_CALL_OR(FX_GetFinalePath, 0, a, b, ver);
}
int16_t FX_GetGraphicPath(fxword a, fxword b, fxword c, fxword d, uint32_t ver) {
    return KX_CALL_OR(FX_GetGraphicPath, 0, a, b, c, d, ver);
}
int16_t
FX_CreateGraphic(fxword a, int16_t b, fxword c, fxword d, fxword e, fxword f, uint32_t ver) {
    return KX_CALL_OR(FX_CreateGraphic, 0, a, b, c, d, e, f, ver);
}
int16_t FX_SelectExpressionDialog(fxword a, fxword b, fxword c, fxword d, uint32_t ver) {
    return KX_CALL_OR(FX_SelectExpressionDialog, 0, a, b, c, d, ver);
}
int16_t FX_MassMover(fxword a, fxword b, uint32_t ver) {
    return KX_CALL_OR(FX_MassMover, 0, a, b, ver);
}
int16_t FX_EnableBusyDetection(int16_t a, uint32_t ver) {
    return KX_CALL_OR(FX_EnableBusyDetection, 0, a, ver);
}
int16_t FX_InsertMeasures(int16_t a, int16_t b, int16_t c, uint32_t ver) {
    return KX_CALL_OR(FX_InsertMeasures, 0, a, b, c, ver);
}
int16_t FX_DeleteMeasures(int16_t a, int16_t b, int16_t c, uint32_t ver) {
    return KX_CALL_OR(FX_DeleteMeasures, 0, a, b, c, ver);
}
int16_t FX_NewEnigmaDocument(uint32_t ver) { return KX_CALL_OR(FX_NewEnigmaDocument, 0, ver); }
int16_t FX_CloseEnigmaDocument(int16_t a, uint32_t ver) {
    return KX_CALL_OR(FX_CloseEnigmaDocument, 0, a, ver);
}
int16_t FX_IsEnigmaDocumentDirty(int16_t a, uint32_t ver) {
    return KX_CALL_OR(FX_IsEnigmaDocumentDirty, 0, a, ver);
}
int16_t FX_PrintCurrentDocument(fxword a, uint32_t ver) {
    return KX_CALL_OR(FX_PrintCurrentDocument, 0, a, ver);
}
int16_t FX_PrintDocument(int16_t a, fxword b, uint32_t ver) {
    return KX_CALL_OR(FX_PrintDocument, 0, a, b, ver);
}
int16_t
FX_OpenDocument(fxword a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t f, uint32_t ver) {
    return KX_CALL_OR(FX_OpenDocument, 0, a, b, c, d, e, f, ver);
}
int16_t FX_CloseCurrentDocumentWindow(uint32_t ver) {
    return KX_CALL_OR(FX_CloseCurrentDocumentWindow, 0, ver);
}
int16_t FX_SaveDocument(fxword a, int16_t b, int16_t c, uint32_t ver) {
    return KX_CALL_OR(FX_SaveDocument, 0, a, b, c, ver);
}
int16_t FX_GetWindowCount(uint32_t ver) { return KX_CALL_OR(FX_GetWindowCount, 0, ver); }
int16_t FX_GetWindowInfoList(fxword a, int16_t b, uint32_t ver) {
    return KX_CALL_OR(FX_GetWindowInfoList, 0, a, b, ver);
}
int16_t FX_SetCurrentWindow(fxword a, uint32_t ver) {
    return KX_CALL_OR(FX_SetCurrentWindow, 0, a, ver);
}
int16_t FX_QueryK2Slot(fxword a, fxword b, fxword c, fxword d, fxword e, fxword f, uint32_t ver) {
    return KX_CALL_OR(FX_QueryK2Slot, 0, a, b, c, d, e, f, ver);
}
int16_t FX_QueryAriaSlot(fxword a,
                         fxword b,
                         fxword c,
                         fxword d,
                         fxword e,
                         fxword f,
                         fxword g,
                         fxword h,
                         fxword i,
                         fxword j,
                         fxword k,
                         fxword l,
                         fxword m,
                         fxword n,
                         fxword o,
                         fxword p,
                         fxword q,
                         fxword r,
                         fxword s,
                         uint32_t ver) {
    return KX_CALL_OR(
        FX_QueryAriaSlot, 0, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, ver);
}
int16_t FX_AutoRehearsalInsert(int16_t a, int16_t b, int16_t c, fxword d, int16_t e, uint32_t ver) {
    return KX_CALL_OR(FX_AutoRehearsalInsert, 0, a, b, c, d, e, ver);
}
int16_t FX_GetPercMapRefData(uint16_t a, fxword b, fxword c, int16_t d, uint32_t ver) {
    return KX_CALL_OR(FX_GetPercMapRefData, 0, a, b, c, d, ver);
}
int16_t FX_GetEntryMetrics2009a(
    int16_t a, int16_t b, fxword c, fxword d, fxword e, int16_t f, uint32_t ver) {
    return KX_CALL_OR(FX_GetEntryMetrics2009a, 0, a, b, c, d, e, f, ver);
}
int16_t FX_GetTGFEntryMetrics2009a(fxword a, fxword b, fxword c, int16_t d, uint32_t ver) {
    return KX_CALL_OR(FX_GetTGFEntryMetrics2009a, 0, a, b, c, d, ver);
}
int16_t FX_GetMeasureMetrics(int16_t a, int16_t b, fxword c, int16_t d, uint32_t ver) {
    return KX_CALL_OR(FX_GetMeasureMetrics, 0, a, b, c, d, ver);
}
uint16_t FX_CreatePercMapRefData(fxword a, fxword b, uint32_t ver) {
    return KX_CALL_OR(FX_CreatePercMapRefData, 0, a, b, ver);
}
uint8_t FX_SetDefaultMusicFont(int16_t a, int16_t b, uint16_t c, uint32_t ver) {
    return KX_CALL_OR(FX_SetDefaultMusicFont, 0, a, b, c, ver);
}
int16_t FX_GetPlaybackSystem(uint32_t ver) { return KX_CALL_OR(FX_GetPlaybackSystem, -1, ver); }
int32_t FX_CountParts(uint32_t ver) { return KX_CALL_OR(FX_CountParts, -1, ver); }
int32_t FX_ProcessMidiData(fxword a, uint32_t ver) {
    return KX_CALL_OR(FX_ProcessMidiData, -1, a, ver);
}
int32_t FX_GetTextEncoding(uint32_t ver) { return KX_CALL_OR(FX_GetTextEncoding, -2, ver); }
int32_t FX_GetCurrentWindow(uint32_t ver) { return KX_CALL_OR(FX_GetCurrentWindow, 0, ver); }
void FX_KillTimer(fxword a, int16_t b, uint32_t ver) {
    KX_CALL_IF_PRESENT(FX_KillTimer, a, b, ver);
}
void FX_RebuildMenuSystem(uint16_t a, uint32_t ver) {
    KX_CALL_IF_PRESENT(FX_RebuildMenuSystem, a, ver);
}
void FX_SetEnigmaDocumentDirty(int16_t a, int16_t b, uint32_t ver) {
    KX_CALL_IF_PRESENT(FX_SetEnigmaDocumentDirty, a, b, ver);
}
void FX_GetPrintSettings(fxword a, uint32_t ver) {
    KX_CALL_IF_PRESENT(FX_GetPrintSettings, a, ver);
}
void FX_PrintDocuments(fxword a, int16_t b, fxword c, uint32_t ver) {
    KX_CALL_IF_PRESENT(FX_PrintDocuments, a, b, c, ver);
}
void FX_DeleteMidiExpressions(int16_t a, int16_t b, uint32_t ver) {
    KX_CALL_IF_PRESENT(FX_DeleteMidiExpressions, a, b, ver);
}
void FX_DeleteTempoRecords(int16_t a, uint32_t ver) {
    KX_CALL_IF_PRESENT(FX_DeleteTempoRecords, a, ver);
}
void FX_SetCurrentPartInView(int16_t a, uint32_t ver) {
    KX_CALL_IF_PRESENT(FX_SetCurrentPartInView, a, ver);
}
void FX_OpenHelpItem(fxword a, uint32_t ver) { KX_CALL_IF_PRESENT(FX_OpenHelpItem, a, ver); }
void FX_GetSMPParts(fxword a, uint32_t ver) { KX_CALL_IF_PRESENT(FX_GetSMPParts, a, ver); }
void FX_FreeEntryMetrics(fxword a, uint32_t ver) {
    KX_CALL_IF_PRESENT(FX_FreeEntryMetrics, a, ver);
}
void FX_FreeMeasureMetrics(fxword a, uint32_t ver) {
    KX_CALL_IF_PRESENT(FX_FreeMeasureMetrics, a, ver);
}

// Hosts refuse chord analysis for callers older than 0x0B000000, so such
// callers are presented as that version.
int16_t FX_AnalyzeChord(fxword a, fxword b, fxword c, uint32_t ver) {
    const uint32_t lowest = 0x0B000000;
    return KX_CALL_OR(FX_AnalyzeChord, 0, a, b, c, ver < lowest ? lowest : ver);
}
