// The host computes layout sizes in 16- and 32-bit words; these give the same
// results for every input without overflowing C++ arithmetic.
#pragma once

#include <cstdint>

namespace hostarithmetic {

// Negation in 16 bits: -(-32768) stays -32768.
inline int32_t Negate16(int16_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(0u - static_cast<uint16_t>(value)));
}

// A wider result cut to 32 bits, wrapping as the host's sums do.
inline int32_t Wrap32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

} // namespace hostarithmetic
