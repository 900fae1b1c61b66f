// A record tag: the four-character code that names a kind of host record.
//
// The first character sits in the most significant byte, so 'S','O','M','S'
// is 0x534F4D53. A tag is a plain value; it converts to the 32-bit word the
// host's record functions take, and a switch can use it as a case label.
#pragma once

#include <cstdint>

struct fxtag {
    uint32_t value;

    constexpr fxtag(char c1, char c2, char c3, char c4)
        : value((static_cast<uint32_t>(static_cast<uint8_t>(c1)) << 24) |
                (static_cast<uint32_t>(static_cast<uint8_t>(c2)) << 16) |
                (static_cast<uint32_t>(static_cast<uint8_t>(c3)) << 8) |
                static_cast<uint32_t>(static_cast<uint8_t>(c4))) {}
    // A tag the host hands over as its 32-bit word.
    constexpr explicit fxtag(uint32_t word) : value(word) {}

    constexpr operator uint32_t() const { return value; }
};

static_assert(sizeof(fxtag) == 4);
static_assert(fxtag('S', 'O', 'M', 'S') == 0x534F4D53u);
// Characters above 0x7F keep their byte whatever the signedness of char.
static_assert(fxtag('O', '\x02', 'X', '\xC9') == 0x4F0258C9u);
