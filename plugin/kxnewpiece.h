// The plug-in's face to the host: the six functions the notation application
// finds by name in the loaded module and calls on its own thread.
//
// Every entry point but FinaleExtensionVersion gets a first argument from the
// host whose meaning the plug-in does not rely on. Blocks the host passes by
// address stay the host's; the plug-in writes them only during the call.
#pragma once

#include <cstdint>

#include "abi/fxcall.h"
#include "hostbinding/finalepdk.h"

// On Windows KXRarAveda.def names the exports and fixes their ordinals;
// elsewhere the six are the only symbols the module makes visible.
#if defined(_WIN32)
#define KX_ENTRY_POINT extern "C"
#else
#define KX_ENTRY_POINT extern "C" __attribute__((visibility("default")))
#endif

// The item description record FinaleExtensionEnumerate fills: three 64-byte
// text fields, then two 16-bit words.
constexpr uint32_t kItemTextSize = 64;
constexpr uint32_t kItemFullNameAt = 0;
constexpr uint32_t kItemDescriptionAt = 64;
constexpr uint32_t kItemShortNameAt = 128;
constexpr uint32_t kItemFirstWordAt = 192;
constexpr uint32_t kItemSecondWordAt = 194;

// The version handshake: hands the host's version to the binding layer and
// answers the plug-in interface version 0x10000000.
KX_ENTRY_POINT uint32_t FXCALL FinaleExtensionVersion(uint32_t hostVersion);

// Sets bit 0 of the host's flags word and returns 1; 0 for a null word.
KX_ENTRY_POINT int32_t FXCALL FinaleExtensionInit(fxword ignored, uint32_t* flags);

// Fills itemRecord for menu item index (every index below 0 means item 0) and
// returns 1; returns 0 and writes nothing for an index past the last item or
// a null record.
KX_ENTRY_POINT int32_t FXCALL FinaleExtensionEnumerate(fxword ignored, int16_t index, void* itemRecord);

// Runs menu item index (low 16 bits, signed) on the host's selection record
// region; 1 when the command ran and succeeded, 0 otherwise.
KX_ENTRY_POINT int32_t FXCALL FinaleExtensionInvoke(fxword ignored, int32_t index, void* region,
                                                    fxword ignored2);

KX_ENTRY_POINT void FXCALL FinaleExtensionTerminate(fxword ignored);

// Every menu item is always available: 1.
KX_ENTRY_POINT int32_t FXCALL FinaleExtensionGetMenuStatus(fxword ignored);
