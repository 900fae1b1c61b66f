// Shared pieces of the substitute-host suites: a fresh host per test and
// addressing blocks built word by word.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "simhost/exports/fxexports.h"
#include "simhost/simhost.h"

// Gives each test a host reset to its starting state, and packs four 16-bit words, low byte first,
// into the eight-byte block that the FX_ record calls take; wordAt reads one of them back.
constexpr uint32_t kVer = 0x0F000200;
constexpr uint32_t kSOMS = 0x534F4D53;
constexpr uint32_t kSOSS = 0x534F5353;
constexpr uint32_t kDtME = 0x64744D45;

using Block = std::array<uint8_t, 8>;

inline Block block(uint16_t w0, uint16_t w1, uint16_t w2 = 0, uint16_t w3 = 0) {
    return Block{static_cast<uint8_t>(w0),
                 static_cast<uint8_t>(w0 >> 8),
                 static_cast<uint8_t>(w1),
                 static_cast<uint8_t>(w1 >> 8),
                 static_cast<uint8_t>(w2),
                 static_cast<uint8_t>(w2 >> 8),
                 static_cast<uint8_t>(w3),
                 static_cast<uint8_t>(w3 >> 8)};
}

// index counts words and must be 0 to 3; word 1 is bytes 2 and 3.
inline uint16_t wordAt(const Block& b, int index) {
    return static_cast<uint16_t>(b[2 * index] | (b[2 * index + 1] << 8));
}

class HostTest : public ::testing::Test {
protected:
    // A fixture that overrides this must call it too.
    void SetUp() override { sim::reset(); }
};
