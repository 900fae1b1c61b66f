// Little-endian access to host record bytes and addressing blocks.
//
// Records are byte arrays in the host's layout; reading them through these
// helpers keeps the host independent of the build machine's byte order and of
// struct packing.
#pragma once

#include <cstdint>

namespace sim::le {

// The 16-bit word at byte offset `at` of `p`.
inline uint16_t word(const void* p, uint32_t at) {
    const auto* b = static_cast<const uint8_t*>(p) + at;
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

inline int16_t signedWord(const void* p, uint32_t at) { return static_cast<int16_t>(word(p, at)); }

inline void setWord(void* p, uint32_t at, uint16_t value) {
    auto* b = static_cast<uint8_t*>(p) + at;
    b[0] = static_cast<uint8_t>(value & 0xFF);
    b[1] = static_cast<uint8_t>(value >> 8);
}

// The 32-bit word at byte offset `at` of `p`.
inline uint32_t dword(const void* p, uint32_t at) {
    return static_cast<uint32_t>(word(p, at)) | (static_cast<uint32_t>(word(p, at + 2)) << 16);
}

inline void setDword(void* p, uint32_t at, uint32_t value) {
    setWord(p, at, static_cast<uint16_t>(value & 0xFFFF));
    setWord(p, at + 2, static_cast<uint16_t>(value >> 16));
}

} // namespace sim::le
