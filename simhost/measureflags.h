// The bits of the measure record's three flag words (kMeasureLayout: aux at
// 0x08, me at 0x0A, new at 0x10), for the host-side tools that read and write
// them. The plug-in names the bits it uses in its own code: like the record
// tags, the two sides are written against the host's numbers apart.
#pragma once

#include <cstdint>

namespace sim::measureflags {

// The marks of a new piece at its first measure and of the end of the piece
// before it, in the aux and me words.
constexpr uint16_t kAuxPieceStart = 0x8000;
constexpr uint16_t kAuxPieceEnd = 0x4000;
constexpr uint16_t kMePieceStart = 0x8000;
constexpr uint16_t kMePieceEnd = 0x2000;

// Staves show their full names in the measure's system.
constexpr uint16_t kAuxFullNames = 0x0800;

// A key or time signature's display state takes a bit of each word: the me
// bit alone shows it (state 1), the aux bit alone is state 2, both state 3.
constexpr uint16_t kMeKeyShown = 0x0800;
constexpr uint16_t kMeTimeShown = 0x0400;
constexpr uint16_t kAuxKeyState2 = 0x0020;
constexpr uint16_t kAuxTimeState2 = 0x0010;

// A barline style sits in bits 4 to 7: the closing barline's in the me word,
// the opening one's in the new word.
constexpr uint8_t kFinalBarline = 5;
constexpr uint8_t barlineOf(uint16_t word) { return static_cast<uint8_t>((word >> 4) & 0x0F); }

} // namespace sim::measureflags
