// Where a score holds more than one piece: the mark a new piece leaves that a
// MusicXML file can show.
//
// Start Rar Aveda's own marks have no MusicXML form, but what it does to the
// layout has: the measure before ends light-heavy, a new system starts, and the
// numbering starts again. Reading a book back into pieces and reading a score
// that already holds several both go by that.
#pragma once

#include <cstddef>
#include <vector>

#include "musicxml/scorelayout.h"

namespace musicxml {

// True when measure `index` (0 for the first) of `part` begins a piece after
// another: the measure before ends light-heavy, a system starts here, and the
// number shown here is 1, or 0 for a pickup that a measure numbered 1 follows.
// The first measure is no such start, having no piece before it.
bool startsPiece(const PartLayout& part, size_t index);

// The first measure of each piece: 0, then every index where startsPiece holds.
std::vector<size_t> pieceStarts(const PartLayout& part);

} // namespace musicxml
