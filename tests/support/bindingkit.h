// Small helpers the binding suites share for talking to the substitute host.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "simhost/simhost.h"

namespace kit {

using Block = std::array<uint8_t, 8>;

// An addressing block for a record addressed by item number and incidence.
inline Block itemBlock(uint16_t item, int16_t incidence = 0) {
    const uint16_t inci = static_cast<uint16_t>(incidence);
    return {static_cast<uint8_t>(item),
            static_cast<uint8_t>(item >> 8),
            static_cast<uint8_t>(inci),
            static_cast<uint8_t>(inci >> 8),
            0,
            0,
            0,
            0};
}

// The host calls of fn, in the order they arrived.
inline std::vector<sim::Call> callsOf(const std::string& fn) {
    std::vector<sim::Call> calls;
    for (const sim::Call& call : sim::trace()) {
        if (call.fn == fn) calls.push_back(call);
    }
    return calls;
}

// Record calls of fn that addressed tag at item w0, incidence w1. The trace
// holds a record call's arguments as tag, the three block words, then the rest.
inline std::vector<sim::Call>
recordCalls(const std::string& fn, uint32_t tag, uint16_t w0, uint16_t w1) {
    std::vector<sim::Call> calls;
    for (const sim::Call& call : callsOf(fn)) {
        const bool matches = call.args.size() >= 3 && call.args[0] == tag && call.args[1] == w0 &&
                             call.args[2] == w1;
        if (matches) {
            calls.push_back(call);
        }
    }
    return calls;
}

inline std::vector<uint8_t> bytesOfWords(const std::array<uint16_t, 6>& words) {
    std::vector<uint8_t> bytes;
    for (uint16_t word : words) {
        bytes.push_back(static_cast<uint8_t>(word));
        bytes.push_back(static_cast<uint8_t>(word >> 8));
    }
    return bytes;
}

} // namespace kit
