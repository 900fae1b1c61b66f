// What the flag words of the host's measure record say about a measure's look,
// the bits import sets and export reads.
#pragma once

#include <cstdint>

#include "musicxml/scorelayout.h"

namespace musicxml {

constexpr uint16_t kAuxFullNames = 0x0800;
constexpr uint16_t kAuxHideKey = 0x0020, kAuxHideTime = 0x0010;
constexpr uint16_t kMeShowKey = 0x0800, kMeShowTime = 0x0400;

// The aux, me and new words, without the bits of the barline styles.
struct RecordFlags {
    uint16_t aux = 0, me = 0, extra = 0;
};

inline RecordFlags flagsOf(const MeasureLayout& m) {
    RecordFlags f;
    if (m.fullNames) f.aux |= kAuxFullNames;
    if (m.showKey) f.me |= kMeShowKey;
    if (m.showTime) f.me |= kMeShowTime;
    return f;
}

// A signature shows where its display state is 1: the me bit without the aux bit
// that hides it.
inline void readFlags(uint16_t aux, uint16_t me, uint16_t extra, MeasureLayout& m) {
    m.fullNames = (aux & kAuxFullNames) != 0;
    m.showKey = (me & kMeShowKey) != 0 && (aux & kAuxHideKey) == 0;
    m.showTime = (me & kMeShowTime) != 0 && (aux & kAuxHideTime) == 0;
    m.barline = static_cast<int16_t>((me >> 4) & 0x0F);
    m.leftBarline = static_cast<int16_t>((extra >> 4) & 0x0F);
}

} // namespace musicxml
