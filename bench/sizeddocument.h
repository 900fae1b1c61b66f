// The document every benchmark of the commands works on, built in the
// substitute host at a given size.
//
// Each part (the score is part 0) holds the same layout: systems of four
// measures, two staves each, a freeze record per system, and one
// multimeasure rest across the measure where a new piece is started. The
// shared records hold the measures, one measure-number region over the whole
// document and the rest preferences with rests to be cut.
#pragma once

#include <cstdint>

namespace bench {

struct DocumentSize {
    int32_t systems;
    int32_t parts; // the score counts as one
};

constexpr int16_t kMeasuresPerSystem = 4;

// Where the benchmarks start a new piece: inside the first system, so every
// later system of every part moves up one number, staff list and all.
constexpr int16_t kNewPieceMeasure = 3;

// Throws away the host's documents and trace, and builds the document of
// this size as the only one, with the score current.
void buildDocument(const DocumentSize& size);

// The document's last measure.
int16_t lastMeasure(const DocumentSize& size);

} // namespace bench
