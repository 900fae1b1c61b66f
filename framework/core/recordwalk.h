// Stepping through a tag's records as the host orders them, without trusting
// the host to move on.
#pragma once

#include <cstdint>

#include "framework/core/basedata.h"

// Item numbers are 16-bit, so one tag of one-record-per-item records has at
// most this many; a walk that goes on longer is the host misbehaving.
constexpr int32_t kMaxRecordWalk = 65536;

// LoadNext, counted as a step only when the host moved the element's block
// strictly forward in its walk order (words compared from the first,
// unsigned): a host that reports success but stays put ends the walk.
// Inline: every element a collection loads takes one such step.
inline bool _LoadNextForward(__FCBaseData* element) {
    uint16_t previous[4];
    for (int32_t w = 0; w < 4; ++w) previous[w] = element->GetBlockWord(w);
    if (!element->LoadNext()) return false;
    for (int32_t w = 0; w < 4; ++w) {
        const uint16_t word = element->GetBlockWord(w);
        if (word != previous[w]) return word > previous[w];
    }
    return false;
}
