// A plug-in for testing kxhost: it finds the host's functions by name, as a real
// plug-in does, and changes exactly what the run report shows, so a test can
// tell whether the report tells the truth.
//
// Item 0 ("Probe") records what it received, then in the current part sets the
// indent of system 1 to 77, ends the first multimeasure rest one measure early
// and deletes the second; it gives the first selected measure barline style 5,
// starts number region 1 at 10, adds a copy of region 1 under a number the host
// assigns, asks for two layouts and returns 1. Item 1 ("Idle") does nothing and
// returns 0. Item 2 ("Rogue") misbehaves as a host must notice: it alerts, opens an
// edit it never closes, loads the entry frame of the first selected measure in
// slot 2, layer 0, and never frees it, leaves part 1 current and returns 1.
// Built with KXPROBE_WITHOUT_TERMINATE it lacks FinaleExtensionTerminate.
#include <cstdint>
#include <cstring>

#include "abi/fxcall.h"
#include "abi/itemrecord.h"
#include "abi/lebytes.h"
#include "abi/regionrecord.h"
#include "simhost/exports/fxexports.h"

#if defined(_WIN32)
#include <windows.h>
#define PROBE_EXPORT extern "C" __declspec(dllexport)
#else
#include <dlfcn.h>
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

constexpr uint32_t kVer = 0x0F000200;
constexpr uint32_t kProbeTag = 0x6B785052; // 'kxPR': what item 0 received
constexpr uint32_t kSystemTag = 0x534F5353;
constexpr uint32_t kRestTag = 0x4F025849;
constexpr uint32_t kMeasureTag = 0x534F4D53;
constexpr uint32_t kNumberRegionTag = 0x534F4D4E;

uint32_t gHostVersion = 0;

template <typename Fn>
Fn hostFunction(const char* name) {
#if defined(_WIN32)
    void* symbol = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("FINALE.EXE"), name));
#else
    void* symbol = dlsym(RTLD_DEFAULT, name);
#endif
    Fn fn = nullptr;
    std::memcpy(&fn, &symbol, sizeof fn);
    return fn;
}

struct Host {
    decltype(&FX_LoadEData) load = hostFunction<decltype(&FX_LoadEData)>("FX_LoadEData");
    decltype(&FX_SaveEData) save = hostFunction<decltype(&FX_SaveEData)>("FX_SaveEData");
    decltype(&FX_CreateEData) create = hostFunction<decltype(&FX_CreateEData)>("FX_CreateEData");
    decltype(&FX_DeleteEData) erase = hostFunction<decltype(&FX_DeleteEData)>("FX_DeleteEData");
    decltype(&FX_NextEData) next = hostFunction<decltype(&FX_NextEData)>("FX_NextEData");
    decltype(&FX_GetCurrentPartID) currentPart =
        hostFunction<decltype(&FX_GetCurrentPartID)>("FX_GetCurrentPartID");
    decltype(&FX_UpdateLayout) updateLayout =
        hostFunction<decltype(&FX_UpdateLayout)>("FX_UpdateLayout");
    decltype(&FX_SetCurrentPartID) setCurrentPart =
        hostFunction<decltype(&FX_SetCurrentPartID)>("FX_SetCurrentPartID");
    decltype(&FX_StartFinaleEdit) startEdit =
        hostFunction<decltype(&FX_StartFinaleEdit)>("FX_StartFinaleEdit");
    decltype(&FX_AlertMessage) alert = hostFunction<decltype(&FX_AlertMessage)>("FX_AlertMessage");
    decltype(&FX_LoadTGF) loadFrame = hostFunction<decltype(&FX_LoadTGF)>("FX_LoadTGF");
};

void block(uint8_t (&b)[8], uint16_t item) {
    std::memset(b, 0, sizeof b);
    le::put16(b, 0, item);
}

// Loads item's record of the tag, lets `change` edit it, saves it back.
template <typename Change>
void edit(
    const Host& host, uint32_t tag, uint16_t item, uint32_t capacity, uint32_t ver, Change change) {
    uint8_t b[8];
    block(b, item);
    uint8_t data[256] = {};
    uint32_t size = capacity;
    if (!host.load(tag, b, data, &size, ver)) return;
    change(data);
    host.save(tag, b, data, size, ver);
}

void probe(const uint8_t* region) {
    Host host;
    // What arrived: the region record, the host version, the current part.
    uint8_t record[28] = {};
    std::memcpy(record, region, 20);
    le::put32(record, 20, gHostVersion);
    le::put16(record, 24, static_cast<uint16_t>(host.currentPart(kVer)));
    uint8_t b[8];
    block(b, 1);
    host.create(kProbeTag, b, record, sizeof record, kVer);

    edit(host, kSystemTag, 1, 28, kVer, [](uint8_t* s) { le::put16(s, 0x02, 77); });
    uint8_t first[8];
    block(first, 0);
    if (host.next(kRestTag, first, nullptr, 0, kVer)) {
        edit(host, kRestTag, le::u16(first, 0), 24, kVer, [](uint8_t* r) {
            le::put16(r, 0x02, static_cast<uint16_t>(le::u16(r, 0x02) - 1));
        });
        if (host.next(kRestTag, first, nullptr, 0, kVer)) host.erase(kRestTag, first, kVer);
    }
    const uint16_t measure = le::u16(region, kRegionStartMeasureAt);
    edit(host, kMeasureTag, measure, 26, kVer, [](uint8_t* m) {
        le::put16(m, 0x0A, static_cast<uint16_t>((le::u16(m, 0x0A) & 0xFF0F) | 0x0050));
    });
    edit(host, kNumberRegionTag, 1, 196, kVer, [&host](uint8_t* n) {
        le::put16(n, 0x8C, 9);
        uint8_t assign[8];
        block(assign, 0xFFFF);
        host.create(kNumberRegionTag, assign, n, 196, kVer);
    });
    host.updateLayout(1, 0, kVer);
    host.updateLayout(1, 0, kVer);
}

void misbehave(const uint8_t* region) {
    Host host;
    host.alert(0, 0, 0, "rogue was here", kVer);
    host.startEdit("Rogue", kVer);
    host.loadFrame(0, 2, static_cast<int16_t>(le::u16(region, kRegionStartMeasureAt)), 0, 1, kVer);
    host.setCurrentPart(1, kVer);
}

void fill(uint8_t* record, const char* full, const char* description, const char* shortName) {
    std::strncpy(reinterpret_cast<char*>(record + kItemFullNameAt), full, kItemTextSize);
    std::strncpy(reinterpret_cast<char*>(record + kItemDescriptionAt), description, kItemTextSize);
    std::strncpy(reinterpret_cast<char*>(record + kItemShortNameAt), shortName, kItemTextSize);
    le::put16(record, kItemFirstWordAt, 1);
    le::put16(record, kItemSecondWordAt, 0);
}

} // namespace

PROBE_EXPORT uint32_t FXCALL FinaleExtensionVersion(uint32_t hostVersion) {
    gHostVersion = hostVersion;
    return 0x10000000;
}

PROBE_EXPORT int32_t FXCALL FinaleExtensionInit(uintptr_t, uint32_t* flags) {
    *flags |= 1;
    return 1;
}

PROBE_EXPORT int32_t FXCALL FinaleExtensionEnumerate(uintptr_t, int16_t index, void* record) {
    auto* r = static_cast<uint8_t*>(record);
    if (index == 0)
        fill(r, "KX Probe", "Changes what the report shows.", "Probe");
    else if (index == 1)
        fill(r, "KX Idle", "Does nothing.", "Idle");
    else if (index == 2)
        fill(r, "KX Rogue", "Leaves the host in disorder.", "Rogue");
    return index >= 0 && index <= 2 ? 1 : 0;
}

PROBE_EXPORT int32_t FXCALL FinaleExtensionInvoke(uintptr_t,
                                                  int32_t index,
                                                  void* region,
                                                  uintptr_t) {
    if (index == 0) probe(static_cast<const uint8_t*>(region));
    if (index == 2) misbehave(static_cast<const uint8_t*>(region));
    return index == 0 || index == 2 ? 1 : 0;
}

#if !defined(KXPROBE_WITHOUT_TERMINATE)
PROBE_EXPORT void FXCALL FinaleExtensionTerminate(uintptr_t) {}
#endif

PROBE_EXPORT int32_t FXCALL FinaleExtensionGetMenuStatus(uintptr_t) { return 1; }
