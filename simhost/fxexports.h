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

// Records. A size argument counts bytes; the addressing block is 8 bytes.
FX_EXPORT int16_t FXCALL FX_LoadEData(uint32_t tag, void* block, void* data, uint32_t* size,
                                      uint32_t ver);
FX_EXPORT int16_t FXCALL FX_SaveEData(uint32_t tag, void* block, void* data, uint32_t size,
                                      uint32_t ver);
FX_EXPORT int16_t FXCALL FX_CreateEData(uint32_t tag, void* block, void* data, uint32_t size,
                                        uint32_t ver);
FX_EXPORT int16_t FXCALL FX_DeleteEData(uint32_t tag, void* block, uint32_t ver);
FX_EXPORT int16_t FXCALL FX_NextEData(uint32_t tag, void* block, void* data, uint32_t size,
                                      uint32_t ver);
FX_EXPORT int16_t FXCALL FX_PreviousEData(uint32_t tag, void* block, void* data, uint32_t size,
                                          uint32_t ver);

// Messages, edits, dialogs, layers.
FX_EXPORT int16_t FXCALL FX_AlertMessage(uint32_t a, uint16_t b, uint32_t c, const char* text,
                                         uint32_t ver);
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
FX_EXPORT int16_t FXCALL FX_GetNextEnigmaDocument(int16_t doc, uint32_t ver);
FX_EXPORT int16_t FXCALL FX_GetDocumentPath(int16_t doc, void* buffer, uint32_t ver);
FX_EXPORT int16_t FXCALL FX_GetCurrentPartID(uint32_t ver);
FX_EXPORT void FXCALL FX_SetCurrentPartID(int16_t part, uint32_t ver);
FX_EXPORT int16_t FXCALL FX_GetNextPartID(int16_t part, uint32_t ver);
FX_EXPORT const char* FXCALL FX_GetPartName(int16_t part, uint32_t ver);
FX_EXPORT int32_t FXCALL FX_CountParts(uint32_t ver);
