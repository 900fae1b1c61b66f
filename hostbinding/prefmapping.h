// Serving preference tags from the host's raw preference records.
//
// The raw records are read and written one 12-byte record at a time; their
// results are not looked at, and a raw record the host cannot deliver reads
// as zeros. They are saved through FX_SaveEData and loaded straight from the
// host's own FX_LoadEData, which is what FX_LoadEData would hand them to
// unchanged: prefmaps.cpp makes sure no raw record has a version rule, a
// quirk or a mapping of its own.
#pragma once

#include <cstdint>

#include "hostbinding/hostexport.h"
#include "hostbinding/hostfunctions.h"

// The host's own FX_LoadEData and FX_SaveEData.
using HostLoadFunction = hostbinding::HostExport<&FX_LoadEData>::Function;
using HostSaveFunction = hostbinding::HostExport<&FX_SaveEData>::Function;

// A load of `tag` at `block`: served by the tag's field map or record run
// when one serves it, else by `host` with the caller's arguments and
// `version`. *size is the capacity on entry and receives the size.
int16_t LoadMappedPrefs(HostLoadFunction host,
                        uint32_t tag,
                        void* block,
                        void* buffer,
                        uint32_t* size,
                        uint32_t version);

// The same for a save of `size` bytes from buffer. A field map writes back
// only the raw records whose words differ from the structure.
int16_t SaveMappedPrefs(HostSaveFunction host,
                        uint32_t tag,
                        void* block,
                        void* buffer,
                        uint32_t size,
                        uint32_t version);
