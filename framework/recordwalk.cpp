/*
 * Compares an element's block words before and after LoadNext, so a step that repeats or goes
 * backward ends the walk.
 */
#include "framework/recordwalk.h"

namespace {

bool BlockAfter(const __FCBaseData& a, const uint16_t (&b)[4]) {
    for (int32_t w = 0; w < 4; ++w) {
        const uint16_t word = a.GetBlockWord(w);
        // The first differing word decides: {5,0,0,0} comes after {4,9,9,9}.
        if (word != b[w]) return word > b[w];
    }
    return false;
}

} // namespace

bool _LoadNextForward(__FCBaseData* element) {
    uint16_t previous[4];
    for (int32_t w = 0; w < 4; ++w) previous[w] = element->GetBlockWord(w);
    return element->LoadNext() && BlockAfter(*element, previous);
}
