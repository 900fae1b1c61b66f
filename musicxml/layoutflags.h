// A measure's look in the flag words of the host's measure record: what import
// sets and export reads (the bits are named in simhost/measureflags.h).
#pragma once

#include <cstdint>

#include "musicxml/scorelayout.h"
#include "simhost/measureflags.h"

namespace musicxml {

// The aux, me and new words, without the bits of the barline styles.
struct RecordFlags {
    uint16_t aux = 0, me = 0, extra = 0;
};

inline RecordFlags flagsOf(const MeasureLayout& m) {
    using namespace sim::measureflags;
    RecordFlags f;
    if (m.fullNames) f.aux |= kAuxFullNames;
    if (m.showKey) f.me |= kMeKeyShown;
    if (m.showTime) f.me |= kMeTimeShown;
    if (m.pieceStart) {
        f.aux |= kAuxPieceStart;
        f.me |= kMePieceStart;
    }
    if (m.pieceEnd) {
        f.aux |= kAuxPieceEnd;
        f.me |= kMePieceEnd;
    }
    return f;
}

// A signature shows where its display state is 1: the me bit without the aux bit
// of the other states.
inline void readFlags(uint16_t aux, uint16_t me, uint16_t extra, MeasureLayout& m) {
    using namespace sim::measureflags;
    m.fullNames = (aux & kAuxFullNames) != 0;
    m.showKey = (me & kMeKeyShown) != 0 && (aux & kAuxKeyState2) == 0;
    m.showTime = (me & kMeTimeShown) != 0 && (aux & kAuxTimeState2) == 0;
    m.barline = barlineOf(me);
    m.leftBarline = barlineOf(extra);
}

} // namespace musicxml
