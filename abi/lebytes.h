// Little-endian access to host records.
//
// Host records are byte arrays in the host's little-endian layout. Every
// field is read and written through these helpers at its byte offset, so the
// code means the same on a 64-bit build machine and on 32-bit Windows, and no
// field is ever read through a misaligned or differently sized type. The
// record is the caller's; the helpers touch only the bytes they name.
#pragma once

#include <cstddef>
#include <cstdint>

namespace le {

inline uint16_t u16(const void* record, size_t offset) {
    const uint8_t* p = static_cast<const uint8_t*>(record) + offset;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline int16_t i16(const void* record, size_t offset) {
    return static_cast<int16_t>(u16(record, offset));
}

inline uint32_t u32(const void* record, size_t offset) {
    const uint8_t* p = static_cast<const uint8_t*>(record) + offset;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline int32_t i32(const void* record, size_t offset) {
    return static_cast<int32_t>(u32(record, offset));
}

inline void put16(void* record, size_t offset, uint16_t value) {
    uint8_t* p = static_cast<uint8_t*>(record) + offset;
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline void put32(void* record, size_t offset, uint32_t value) {
    uint8_t* p = static_cast<uint8_t*>(record) + offset;
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

} // namespace le
