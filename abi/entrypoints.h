// The six functions a plug-in module exports, as the host finds them by name
// and calls them: on the host's thread, one call at a time.
//
// Every entry point but FinaleExtensionVersion gets a first argument whose
// meaning the plug-in does not rely on. Blocks the host passes by address
// stay the host's; the plug-in writes them only during the call. Nothing
// leaves an entry point but its return value.
#pragma once

#include <cstdint>

#include "abi/fxcall.h"
#include "abi/fxword.h"

// On Windows the plug-in's .def file names the exports and fixes their
// ordinals; elsewhere the six are the only symbols the module makes visible.
#if defined(_WIN32)
#define KX_ENTRY_POINT extern "C"
#else
#define KX_ENTRY_POINT extern "C" __attribute__((visibility("default")))
#endif

// What FinaleExtensionVersion answers: the plug-in interface it is written for.
constexpr uint32_t kPluginInterfaceVersion = 0x10000000;
// The bit FinaleExtensionInit sets in the host's flags word; the host's
// meaning of it is its own.
constexpr uint32_t kInitDoneFlag = 1;

// The handshake: the host's version in, the plug-in interface version out.
KX_ENTRY_POINT uint32_t FXCALL FinaleExtensionVersion(uint32_t hostVersion);

// flags points to the host's word, written during the call only.
KX_ENTRY_POINT int32_t FXCALL FinaleExtensionInit(fxword ignored, uint32_t* flags);

// itemRecord is the host's item description record (abi/itemrecord.h),
// filled during the call for a known item index.
KX_ENTRY_POINT int32_t FXCALL FinaleExtensionEnumerate(fxword ignored,
                                                       int16_t index,
                                                       void* itemRecord);

// region is the host's selection, a region record (abi/regionrecord.h) it
// owns; the plug-in reads it during the call only.
KX_ENTRY_POINT int32_t FXCALL FinaleExtensionInvoke(fxword ignored,
                                                    int32_t index,
                                                    void* region,
                                                    fxword ignored2);

// The host is done with the module; nothing is handed back.
KX_ENTRY_POINT void FXCALL FinaleExtensionTerminate(fxword ignored);

// Whether the menu items can be chosen now; the host may ask at any time,
// with or without a document.
KX_ENTRY_POINT int32_t FXCALL FinaleExtensionGetMenuStatus(fxword ignored);
