// The functions the substitute host exports to plug-ins, by name and with C
// linkage: the rows of the export table marked SIM.
//
// Declaring them here makes every definition in simhost/ match the table's
// signature; the build makes the linker's export lists from the same rows.
#pragma once

#include <cstdint>

#include "abi/fxcall.h"
#include "abi/fxword.h"

#if defined(_WIN32)
#define FX_EXPORT extern "C"
#else
#define FX_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#define KX_SIM_DECLARE_SIM(name, result, parameters) FX_EXPORT result FXCALL name parameters;
#define KX_SIM_DECLARE_NOSIM(name, result, parameters)
#define KX_EXPORT(name, host, result, missing, parameters)                                         \
    KX_SIM_DECLARE_##host(name, result, parameters)
#define KX_EXPORT_BOUND(name, host, result, parameters)                                            \
    KX_SIM_DECLARE_##host(name, result, parameters)
#include "abi/hostexports.inc"
#undef KX_SIM_DECLARE_SIM
#undef KX_SIM_DECLARE_NOSIM
