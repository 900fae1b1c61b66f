// The binding functions: one per host export, with the host's name and
// argument list, in C++ linkage so that they never clash with the host's own
// C exports of the same names in one process.
//
// A binding function looks its export up on its first call and forwards from
// then on. When the host lacks the export it answers with the fixed result
// named beside it, or with 0 (nothing, for functions without result) where
// none is named. The last argument is always the version the caller was
// written for.
#pragma once

#include <cstdint>

// A 32-bit host argument whose meaning the binding does not know. Pointer
// sized, so that an address passed through it survives on a 64-bit build.
using fxword = uintptr_t;

// ---- records ----------------------------------------------------------------
// block is the 8-byte addressing block. The version is fitted to the record
// size the caller passes, and preference tags are served from the host's raw
// preference records; the caller's version variable is never changed.

// *size holds the capacity on entry and the delivered byte count on return.
// A null block or size fails with 0 and calls no host.
int16_t FX_LoadEData(uint32_t tag, void* block, void* data, uint32_t* size, uint32_t ver);
int16_t FX_SaveEData(uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver);
// An item number or incidence of 0xFFFF in block asks the host to assign one.
int16_t FX_CreateEData(uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver);
int16_t FX_DeleteEData(uint32_t tag, void* block, uint32_t ver);
// Step block to the next (previous) record of the tag; size only steers the version.
int16_t FX_NextEData(uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver);
int16_t FX_PreviousEData(uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver);

// Shows text through the host.
int16_t FX_AlertMessage(uint32_t a, uint16_t b, uint32_t c, const char* text, uint32_t ver);

// ---- entry frames ----------------------------------------------------------
// Frames belong to the host: from a successful FX_LoadTGF until FX_FreeTGF.
// The four that hand a frame back to the host (save, insert, delete, reduce)
// put its entries in order first (tgfcleaning.h).

void* FX_LoadTGF(uint16_t a, int16_t slot, int16_t measure, int16_t layer, int16_t b, uint32_t ver);
int32_t FX_FreeTGF(void* frame, uint32_t ver);
int16_t FX_SaveTGF(void* frame, uint32_t ver);
int16_t FX_InsertEXENTRY(void* frame, int16_t a, int16_t b, uint32_t ver);
int16_t FX_DeleteEXENTRY(void* frame, int16_t a, int16_t b, uint32_t ver);
int32_t FX_ReduceEntries(void* frame, uint32_t ver);
int32_t FX_GetTGFDuration(void* frame, uint32_t ver);
int16_t FX_RebeamRegion(fxword a, fxword b, uint32_t ver);
int16_t FX_RebarRegion(fxword a, uint16_t b, int16_t c, int16_t d, int16_t e, uint32_t ver);
// 4 when the host lacks the export.
int16_t FX_GetMaxLayers(uint32_t ver);
int16_t FX_GetShowLayer(int16_t layer, uint32_t ver);

// Left true: a frame handed back to the host gives every rest a note record.
extern bool CanAddNoteRecordToRests;

// ---- regions and slots -----------------------------------------------------

int16_t FX_SlotToInst(int16_t slot, uint16_t instList, uint32_t ver);
int16_t FX_InstToSlot(int16_t staff, uint16_t instList, uint32_t ver);
int32_t FX_GetMeasureDuration(int16_t staff, int16_t measure, uint32_t ver);
// selection and wholeDocument are 20-byte region records.
int16_t FX_GetCurERegions(uint32_t* scratch, void* selection, void* wholeDocument, uint32_t ver);
void FX_SetCurERegion(void* region, uint32_t ver);
int32_t FX_RedrawMusic(void* region, uint32_t ver);
int32_t FX_ScrollTo(int16_t a, int16_t b, uint32_t ver);
int32_t FX_UpdateLayout(int16_t page, int16_t flag, uint32_t ver);

// ---- fonts -----------------------------------------------------------------

int16_t FX_FontNameToNum(const char* name, uint32_t ver);
// name256 receives at most 256 bytes.
int16_t FX_FontNumToName(int16_t font, char* name256, uint32_t ver);

// ---- documents, windows and menus (0 when the host lacks the export) -------

int16_t FX_GetCurrentEnigmaDocument(uint32_t ver);
int16_t FX_SetCurrentEnigmaDocument(int16_t doc, uint32_t ver);
// 0 after the last document.
int16_t FX_GetNextEnigmaDocument(int16_t doc, uint32_t ver);
int16_t FX_GetDocumentPath(int16_t doc, void* buffer, uint32_t ver);
int16_t FX_ExecuteMenuItem(int32_t command, uint32_t ver);
int16_t FX_GetCurrentWindowInfo(void* info, uint32_t ver);

// ---- edit brackets ---------------------------------------------------------
// FinaleEditDepth counts the brackets opened and not yet ended or cancelled.
// A start counts even when the host refuses it; an end or cancel with nothing
// open never reaches the host.

extern int32_t FinaleEditDepth;
// Nonzero when the host opened the edit; 0 when it lacks the export.
int32_t FX_StartFinaleEdit(const char* undoText, uint32_t ver);
// 1 at once when no bracket is open.
int16_t FX_EndFinaleEdit(uint32_t ver);
void FX_CancelFinaleEdit(uint32_t ver);

// ---- linked parts ----------------------------------------------------------

// -1 when the host lacks the export.
int16_t FX_GetCurrentPartID(uint32_t ver);
void FX_SetCurrentPartID(int16_t part, uint32_t ver);
// The part after `part`; -1 after the last and when the host lacks the export.
int16_t FX_GetNextPartID(int16_t part, uint32_t ver);
// The host's zero-terminated name, or " " when the host lacks the export.
const char* FX_GetPartName(int16_t part, uint32_t ver);

// ---- clipboard (0 when the host lacks the export) ---------------------------

// record28 is a 28-byte region record; the result is a clip token, 0 = failed.
uint32_t FX_CopyCutMusic(void* record28, int16_t mode, uint32_t ver);
uint8_t FX_InsertMergeMusic(uint32_t token, void* record28, uint8_t mode, uint32_t ver);
uint8_t FX_DisposeFinClipFileToken(uint32_t token, uint32_t ver);

// ---- dialogs with a Windows fallback ----------------------------------------
// For callers written for a version up to 0x0B01FFFF, or a host without the
// export, these act on the dialog's controls through Windows directly.

void FX_ShowHideDlgItem(fxword dialog, fxword item, int16_t show, uint32_t ver);
fxword FX_GetDlgCntl(fxword dialog, fxword item, uint32_t ver);

// ---- chords ----------------------------------------------------------------

// The host never sees a version below 0x0B000000 from it.
int16_t FX_AnalyzeChord(fxword a, fxword b, fxword c, uint32_t ver);

// ---- everything else only forwards -------------------------------------------
// Results as the host gives them; 0 (or nothing) when it lacks the export,
// except where a line says otherwise.

int16_t FX_ListenToMidi(fxword, fxword, uint32_t ver);
int16_t FX_CopyMidi(fxword, fxword, fxword, uint32_t ver);
int16_t FX_PasteMidi(fxword, fxword, fxword, uint32_t ver);
int16_t FX_NoteToMidi(fxword, int16_t, uint32_t ver);
int16_t FX_GetKeySig(int16_t, int16_t, int16_t, fxword, uint32_t ver);
int16_t FX_StringToMidiNote(fxword, uint32_t ver);
int16_t FX_SyllableInfo(
    fxword, int16_t, int16_t, fxword, int16_t, fxword, fxword, fxword, fxword, uint32_t ver);
int16_t FX_GetEntryMetrics(int16_t, int16_t, fxword, fxword, fxword, int16_t, uint32_t ver);
int16_t FX_GetTGFEntryMetrics(fxword, fxword, fxword, int16_t, uint32_t ver);
int16_t FX_FontDialog(fxword, fxword, fxword, int16_t, int16_t, uint32_t ver);
int16_t FX_SymbolDialog(fxword, fxword, fxword, uint32_t ver);
int16_t FX_SelectionDialog(fxword, int16_t, fxword, fxword, uint32_t ver);
int16_t FX_MassEditProgress(fxword, int16_t, int16_t, int16_t, int16_t, uint32_t ver);
int32_t FX_Dialog(int16_t, fxword, fxword, int16_t, fxword, uint32_t ver);
int32_t FX_EndDialog(fxword, uint32_t ver);
int32_t FX_EnableDlgItem(fxword, fxword, int16_t, uint32_t ver);
int32_t FX_SetDlgFocus(fxword, fxword, uint32_t ver);
int32_t FX_GetDlgCntlVal(fxword, fxword, fxword, int16_t, uint32_t ver);
int32_t FX_SetDlgCntlVal(fxword, fxword, fxword, fxword, uint32_t ver);
int32_t FX_Playback(int16_t, int16_t, int16_t, uint16_t, uint32_t ver);
int32_t FX_NoteMover(fxword, fxword, int16_t, int16_t, int16_t, uint32_t ver);
int32_t FX_SelectNote(fxword, int16_t, uint32_t ver);
int32_t FX_SetTimer(fxword, int16_t, fxword, uint32_t ver);
int32_t FX_GetDlgItemUser(fxword, fxword, int16_t, fxword, uint32_t ver);
int32_t FX_SetDlgItemUser(fxword, fxword, int16_t, double, uint32_t ver);
int32_t FX_MidiNoteToString(int16_t, fxword, int16_t, int16_t, uint32_t ver);
int32_t FX_GetSyllable(fxword, fxword, fxword, fxword, uint32_t ver);
int32_t FX_ParseCaretCommand(fxword, fxword, fxword, fxword, uint32_t ver);
int32_t FX_StartMassEdit(fxword, fxword, uint32_t ver);
int32_t FX_EndMassEdit(fxword, int16_t, uint32_t ver);
int32_t FX_GetDlgItemVal(fxword, fxword, int16_t, uint32_t ver);
int32_t FX_SetDlgItemVal(fxword, fxword, int16_t, fxword, uint32_t ver);
int32_t FX_GetDlgString(fxword, fxword, fxword, int16_t, uint32_t ver);
int32_t FX_SetDlgString(fxword, fxword, fxword, uint32_t ver);
int16_t FX_GetFinalePath(fxword, fxword, uint32_t ver);
int16_t FX_GetGraphicPath(fxword, fxword, fxword, fxword, uint32_t ver);
int16_t FX_CreateGraphic(fxword, int16_t, fxword, fxword, fxword, fxword, uint32_t ver);
int16_t FX_SelectExpressionDialog(fxword, fxword, fxword, fxword, uint32_t ver);
int16_t FX_MassMover(fxword, fxword, uint32_t ver);
int16_t FX_EnableBusyDetection(int16_t, uint32_t ver);
int16_t FX_InsertMeasures(int16_t, int16_t, int16_t, uint32_t ver);
int16_t FX_DeleteMeasures(int16_t, int16_t, int16_t, uint32_t ver);
int16_t FX_NewEnigmaDocument(uint32_t ver);
int16_t FX_CloseEnigmaDocument(int16_t, uint32_t ver);
int16_t FX_IsEnigmaDocumentDirty(int16_t, uint32_t ver);
int16_t FX_PrintCurrentDocument(fxword, uint32_t ver);
int16_t FX_PrintDocument(int16_t, fxword, uint32_t ver);
int16_t FX_OpenDocument(fxword, int16_t, int16_t, int16_t, int16_t, int16_t, uint32_t ver);
int16_t FX_CloseCurrentDocumentWindow(uint32_t ver);
int16_t FX_SaveDocument(fxword, int16_t, int16_t, uint32_t ver);
int16_t FX_GetWindowCount(uint32_t ver);
int16_t FX_GetWindowInfoList(fxword, int16_t, uint32_t ver);
int16_t FX_SetCurrentWindow(fxword, uint32_t ver);
int16_t FX_QueryK2Slot(fxword, fxword, fxword, fxword, fxword, fxword, uint32_t ver);
int16_t FX_QueryAriaSlot(fxword,
                         fxword,
                         fxword,
                         fxword,
                         fxword,
                         fxword,
                         fxword,
                         fxword,
                         fxword,
                         fxword,
                         fxword,
                         fxword,
                         fxword,
                         fxword,
                         fxword,
                         fxword,
                         fxword,
                         fxword,
                         fxword,
                         uint32_t ver);
int16_t FX_AutoRehearsalInsert(int16_t, int16_t, int16_t, fxword, int16_t, uint32_t ver);
int16_t FX_GetPercMapRefData(uint16_t, fxword, fxword, int16_t, uint32_t ver);
int16_t FX_GetEntryMetrics2009a(int16_t, int16_t, fxword, fxword, fxword, int16_t, uint32_t ver);
int16_t FX_GetTGFEntryMetrics2009a(fxword, fxword, fxword, int16_t, uint32_t ver);
int16_t FX_GetMeasureMetrics(int16_t, int16_t, fxword, int16_t, uint32_t ver);
uint16_t FX_CreatePercMapRefData(fxword, fxword, uint32_t ver);
uint8_t FX_SetDefaultMusicFont(int16_t, int16_t, uint16_t, uint32_t ver);
// -1 when the host lacks the export.
int16_t FX_GetPlaybackSystem(uint32_t ver);
// -1 when the host lacks the export.
int32_t FX_CountParts(uint32_t ver);
// -1 when the host lacks the export.
int32_t FX_ProcessMidiData(fxword, uint32_t ver);
// -2 when the host lacks the export.
int32_t FX_GetTextEncoding(uint32_t ver);
int32_t FX_GetCurrentWindow(uint32_t ver);
void FX_KillTimer(fxword, int16_t, uint32_t ver);
void FX_RebuildMenuSystem(uint16_t, uint32_t ver);
void FX_SetEnigmaDocumentDirty(int16_t, int16_t, uint32_t ver);
void FX_GetPrintSettings(fxword, uint32_t ver);
void FX_PrintDocuments(fxword, int16_t, fxword, uint32_t ver);
void FX_DeleteMidiExpressions(int16_t, int16_t, uint32_t ver);
void FX_DeleteTempoRecords(int16_t, uint32_t ver);
void FX_SetCurrentPartInView(int16_t, uint32_t ver);
void FX_OpenHelpItem(fxword, uint32_t ver);
void FX_GetSMPParts(fxword, uint32_t ver);
void FX_FreeEntryMetrics(fxword, uint32_t ver);
void FX_FreeMeasureMetrics(fxword, uint32_t ver);
