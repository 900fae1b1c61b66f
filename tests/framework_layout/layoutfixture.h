// Shared set-up of the layout suites: a fresh substitute host per test, the
// framework's default host version, and helpers to build record bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hostbinding/finalepdk.h"
#include "abi/lebytes.h"
#include "simhost/simhost.h"

using Bytes = std::vector<uint8_t>;

// n bytes of a pattern no field value in these tests has, so a byte written
// by mistake shows up in a comparison.
inline Bytes Pattern(size_t n) {
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(0xA0 + i);
    return bytes;
}

inline Bytes Zeros(size_t n) { return Bytes(n, 0); }

inline void Put16(Bytes& bytes, size_t offset, uint16_t value) {
    le::put16(bytes.data(), offset, value);
}

inline void Put32(Bytes& bytes, size_t offset, uint32_t value) {
    le::put32(bytes.data(), offset, value);
}

inline uint16_t Word(const Bytes& bytes, size_t offset) { return le::u16(bytes.data(), offset); }

inline Bytes Stored(uint32_t tag, uint16_t item, uint16_t incidence = 0) {
    return sim::get(tag, item, incidence).value_or(Bytes{});
}

// Names each case of a parameter table after its `name` field.
struct ByName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return info.param.name;
    }
};

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::reset();
        RunningFinaleVersion = 0x0F000200;
    }
    // A frame the framework loaded and never freed is the host's leak report.
    void TearDown() override {
        for (const sim::LiveFrame& frame : sim::liveEntryFrames())
            ADD_FAILURE() << sim::leakReport(frame);
        RunningFinaleVersion = 0x0F000200;
    }
};
