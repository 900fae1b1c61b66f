// Serving preference tags from the host's raw preference records.
//
// The raw records are read and written through FX_LoadEData and FX_SaveEData
// themselves, one 12-byte record at a time; their results are not looked at,
// and a raw record the host cannot deliver reads as zeros.
#pragma once

#include <cstdint>
#include <optional>

// The result of a load of `tag` at `block` when a field map or a record run
// serves it, else nothing (the host is asked instead). *size is the capacity
// on entry and receives the structure size.
std::optional<int16_t>
LoadMappedPrefs(uint32_t tag, const void* block, void* buffer, uint32_t* size);

// The same for a save of `size` bytes from buffer. A field map writes back
// only the raw records whose words differ from the structure.
std::optional<int16_t>
SaveMappedPrefs(uint32_t tag, const void* block, const void* buffer, uint32_t size);
