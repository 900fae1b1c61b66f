// A document's layout written back into the score it was imported from.
#pragma once

#include <string>

#include "musicxml/score.h"

namespace musicxml {

// The score's text with `wanted` written in: a new-system print at each system
// start and none elsewhere, left margins from the indents, the numbers shown,
// multimeasure rests, barlines, and key, time and full part names restated where
// wanted says so. Only measures that differ from what the score shows are
// rewritten; every other byte of the file stays as it was, so a layout equal to
// the score's gives back the file itself. Throws ScoreError when `wanted` does
// not have the score's parts and measures.
std::string exportScore(Score& original, const ScoreLayout& wanted);

} // namespace musicxml
