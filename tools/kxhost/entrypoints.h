// The six functions a plug-in module exports, as the host calls them.
//
// The host finds them by name in the loaded module, exactly as the notation
// application does; the plug-in ignores every argument called `ignored`.
#pragma once

#include <cstdint>

#include "abi/fxcall.h"

namespace kxhost {

// Host-owned block that FinaleExtensionEnumerate fills for one menu item.
constexpr uint32_t kItemRecordSize = 196;
constexpr uint32_t kItemTextSize = 64;
constexpr uint32_t kItemFullNameAt = 0;
constexpr uint32_t kItemDescriptionAt = 64;
constexpr uint32_t kItemShortNameAt = 128;
constexpr uint32_t kItemWord1At = 192;
constexpr uint32_t kItemWord2At = 194;

// The host's selection record handed to FinaleExtensionInvoke.
constexpr uint32_t kRegionSize = 20;

extern "C" {
using VersionFn = uint32_t(FXCALL*)(uint32_t hostVersion);
using InitFn = int32_t(FXCALL*)(uintptr_t ignored, uint32_t* flags);
using EnumerateFn = int32_t(FXCALL*)(uintptr_t ignored, int16_t index, void* itemRecord);
using InvokeFn = int32_t(FXCALL*)(uintptr_t ignored,
                                  int32_t index,
                                  void* region,
                                  uintptr_t ignored2);
using TerminateFn = void(FXCALL*)(uintptr_t ignored);
using GetMenuStatusFn = int32_t(FXCALL*)(uintptr_t ignored);
}

struct EntryPoints {
    VersionFn version = nullptr;
    InitFn init = nullptr;
    EnumerateFn enumerate = nullptr;
    InvokeFn invoke = nullptr;
    TerminateFn terminate = nullptr;
    GetMenuStatusFn getMenuStatus = nullptr;
};

} // namespace kxhost
