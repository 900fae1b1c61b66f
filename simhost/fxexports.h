// The functions the substitute host exports to plug-ins, by name and with C linkage.
//
// Declaring them here makes every definition in simhost/ match these signatures;
// exports.txt lists the same names for the linker.
#pragma once

#include <cstdint>

#include "abi/fxcall.h"

#if defined(_WIN32)
#define FX_EXPORT extern "C"
#else
#define FX_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// An argument whose role the host leaves open: wide enough for an address.
using fxword = uintptr_t;

// Records. A size argument counts bytes; the addressing block is 8 bytes. Per-part
// tags address the current part. Results: 1 done, 0 refused.
// Load: *size in = capacity, out = bytes delivered (at most the capacity); with a
// null buffer *size becomes the stored size. 0 when there is no such record.
FX_EXPORT int16_t FXCALL
FX_LoadEData(uint32_t tag, void* block, void* data, uint32_t* size, uint32_t ver);
// Save stores exactly `size` bytes at the address, creating the record if needed.
FX_EXPORT int16_t FXCALL
FX_SaveEData(uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver);
// Create fills 0xFFFF words of the block with new numbers and writes them back;
// it refuses an address that already holds a record.
FX_EXPORT int16_t FXCALL
FX_CreateEData(uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver);
FX_EXPORT int16_t FXCALL FX_DeleteEData(uint32_t tag, void* block, uint32_t ver);
// Next/Previous move the block to the neighbouring record of the tag (words compared
// unsigned, item first) and copy it into a given buffer; 0 past the end.
FX_EXPORT int16_t FXCALL
FX_NextEData(uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver);
FX_EXPORT int16_t FXCALL
FX_PreviousEData(uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver);

// Messages, edits, dialogs, layers.
FX_EXPORT int16_t FXCALL
FX_AlertMessage(uint32_t a, uint16_t b, uint32_t c, const char* text, uint32_t ver);
FX_EXPORT int32_t FXCALL FX_StartFinaleEdit(const char* undoText, uint32_t ver);
FX_EXPORT int16_t FXCALL FX_EndFinaleEdit(uint32_t ver);
FX_EXPORT void FXCALL FX_CancelFinaleEdit(uint32_t ver);
FX_EXPORT void FXCALL FX_ShowHideDlgItem(fxword dialog, fxword item, int16_t show, uint32_t ver);
FX_EXPORT fxword FXCALL FX_GetDlgCntl(fxword dialog, fxword item, uint32_t ver);
FX_EXPORT int16_t FXCALL FX_AnalyzeChord(fxword a, fxword b, fxword c, uint32_t ver);
FX_EXPORT int16_t FXCALL FX_GetMaxLayers(uint32_t ver);
FX_EXPORT int16_t FXCALL FX_GetShowLayer(int16_t layer, uint32_t ver);

// Documents and parts.
FX_EXPORT int16_t FXCALL FX_GetCurrentEnigmaDocument(uint32_t ver);
FX_EXPORT int16_t FXCALL FX_SetCurrentEnigmaDocument(int16_t doc, uint32_t ver);
// The open document after `doc` in ascending order (0 gives the first); 0 after the last.
FX_EXPORT int16_t FXCALL FX_GetNextEnigmaDocument(int16_t doc, uint32_t ver);
// Copies the path (at most 259 characters and a zero) into a 260-byte buffer; 0 when none.
FX_EXPORT int16_t FXCALL FX_GetDocumentPath(int16_t doc, void* buffer, uint32_t ver);
FX_EXPORT int16_t FXCALL FX_GetCurrentPartID(uint32_t ver);
// An unknown part is ignored: record access keeps addressing the current one.
FX_EXPORT void FXCALL FX_SetCurrentPartID(int16_t part, uint32_t ver);
// The next higher part of the document (for any id, known or not); -1 after the last.
FX_EXPORT int16_t FXCALL FX_GetNextPartID(int16_t part, uint32_t ver);
// The part's name, valid until the part is renamed or the document replaced; "" for
// an unknown part.
FX_EXPORT const char* FXCALL FX_GetPartName(int16_t part, uint32_t ver);
FX_EXPORT int32_t FXCALL FX_CountParts(uint32_t ver);

// Regions, slots and measures. A region record is 20 bytes; a clipboard record is
// a region followed by two 32-bit words.
// Writes the selection (all zero when nothing is selected) and the whole document;
// nonzero only when there is a selection.
FX_EXPORT int16_t FXCALL FX_GetCurERegions(uint32_t* scratch,
                                           void* selection,
                                           void* wholeDocument,
                                           uint32_t ver);
FX_EXPORT void FXCALL FX_SetCurERegion(void* region, uint32_t ver);
// Slot k of list n is entry k of the instrument list (simhost.h); 0 when there is none.
FX_EXPORT int16_t FXCALL FX_SlotToInst(int16_t slot, uint16_t instList, uint32_t ver);
FX_EXPORT int16_t FXCALL FX_InstToSlot(int16_t staff, uint16_t instList, uint32_t ver);
// 0 for a measure without a record.
FX_EXPORT int32_t FXCALL FX_GetMeasureDuration(int16_t staff, int16_t measure, uint32_t ver);
// A new token for a non-empty region (the music stays in place), 0 otherwise.
FX_EXPORT uint32_t FXCALL FX_CopyCutMusic(void* record28, int16_t mode, uint32_t ver);
FX_EXPORT uint8_t FXCALL FX_InsertMergeMusic(uint32_t token,
                                             void* record28,
                                             uint8_t mode,
                                             uint32_t ver);
FX_EXPORT uint8_t FXCALL FX_DisposeFinClipFileToken(uint32_t token, uint32_t ver);

// Fonts: the name buffer holds 256 characters. An unknown name joins the table under
// the next free number; an unknown number gives 0.
FX_EXPORT int16_t FXCALL FX_FontNameToNum(const char* name, uint32_t ver);
FX_EXPORT int16_t FXCALL FX_FontNumToName(int16_t font, char* name256, uint32_t ver);

// Layout and display.
// Counts the request for the current part and calls the test's hook; the layout
// records stay as they are unless the hook changes them.
FX_EXPORT int32_t FXCALL FX_UpdateLayout(int16_t page, int16_t flag, uint32_t ver);
FX_EXPORT int32_t FXCALL FX_RedrawMusic(void* region, uint32_t ver);
// Scrolls the window to measure a on staff b.
FX_EXPORT int32_t FXCALL FX_ScrollTo(int16_t a, int16_t b, uint32_t ver);

// The document window. The window-information record is 274 bytes: the window
// handle (32-bit) at 260, page view (nonzero) at 268, zoom percent at 270 and the
// page shown at 272; the host writes only these.
FX_EXPORT int16_t FXCALL FX_GetCurrentWindowInfo(void* info, uint32_t ver);
// Runs a host menu command by number; the host records it.
FX_EXPORT int16_t FXCALL FX_ExecuteMenuItem(int32_t command, uint32_t ver);

// Entry frames (the host has none to give).
FX_EXPORT void* FXCALL
FX_LoadTGF(uint16_t a, int16_t slot, int16_t measure, int16_t layer, int16_t b, uint32_t ver);
FX_EXPORT int32_t FXCALL FX_FreeTGF(void* frame, uint32_t ver);
FX_EXPORT int16_t FXCALL FX_SaveTGF(void* frame, uint32_t ver);
FX_EXPORT int32_t FXCALL FX_GetTGFDuration(void* frame, uint32_t ver);
