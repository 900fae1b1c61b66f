// The binding functions that only forward, made from the export table, and
// the chord analysis, which only raises the version it forwards.
#include "hostbinding/hostexport.h"
#include "hostbinding/hostfunctions.h"

#define KX_EXPORT(name, host, result, missing, parameters)                                         \
    result name KX_NAMED_PARAMETERS parameters {                                                   \
        return ::hostbinding::HostExport<&name>::forward(                                          \
            #name, []() -> result { return missing; }, KX_PARAMETER_NAMES parameters);             \
    }
#define KX_EXPORT_BOUND(name, host, result, parameters)
#include "abi/hostexports.inc"

bool HostNamesCurrentPart() { return KX_HOST(FX_GetCurrentPartID) != nullptr; }

// Hosts refuse chord analysis for callers older than 0x0B000000, so such
// callers are presented as that version.
int16_t FX_AnalyzeChord(fxword a, fxword b, fxword c, uint32_t ver) {
    const uint32_t lowest = 0x0B000000;
    return KX_CALL_OR(FX_AnalyzeChord, 0, a, b, c, ver < lowest ? lowest : ver);
}
