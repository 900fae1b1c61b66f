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
#include <optional>

#include "hostbinding/hostexport.h"
#include "hostbinding/hostfunctions.h"

// The host's own FX_LoadEData, or null when it lacks it.
using HostLoadFunction = hostbinding::HostExport<&FX_LoadEData>::Function;

// The result of a load of `tag` at `block` when a field map or a record run
// serves it, else nothing (the host is asked instead). *size is the capacity
// on entry and receives the structure size.
std::optional<int16_t> LoadMappedPrefs(
    HostLoadFunction host, uint32_t tag, const void* block, void* buffer, uint32_t* size);

// The same for a save of `size` bytes from buffer. A field map writes back
// only the raw records whose words differ from the structure.
std::optional<int16_t>
SaveMappedPrefs(uint32_t tag, const void* block, const void* buffer, uint32_t size);
