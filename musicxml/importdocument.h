// A score's layout as a substitute-host document.
#pragma once

#include <map>

#include "musicxml/score.h"

namespace musicxml {

// Replaces the host's current document with the score's: each MusicXML part
// becomes staves of the score and a linked part of its own (ids 1, 2, ... in
// file order), with the score's systems; measures with their flags, widths and
// lengths; number regions from the numbers shown; multimeasure rests per part
// (in the score, those every part has). docs/musicxml.md has the whole mapping.
// A linked part named in `partLayouts` takes its systems, indents and rests from
// that score instead: one exported for the part alone, with the same measures.
// Throws ScoreError for such a score of other measures, and when the host
// refuses what was made of the score.
void importScore(const Score& score, const std::map<int16_t, const Score*>& partLayouts = {});

} // namespace musicxml
