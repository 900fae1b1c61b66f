// A score's layout as a substitute-host document.
#pragma once

#include "musicxml/score.h"

namespace musicxml {

// Replaces the host's current document with the score's: each MusicXML part
// becomes staves of the score and a linked part of its own (ids 1, 2, ... in
// file order), with the score's systems; measures with their flags, widths and
// lengths; number regions from the numbers shown; multimeasure rests per part
// (in the score, those every part has). docs/musicxml.md has the whole mapping.
// Throws ScoreError when the host refuses what was made of the score.
void importScore(const Score& score);

} // namespace musicxml
