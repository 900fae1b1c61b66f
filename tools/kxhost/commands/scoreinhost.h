// A MusicXML score as the host's current document, and back: the two halves of
// `run --musicxml`, shared by the command line and the local page so both run
// the plug-in on a score the same way.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>

#include "musicxml/score.h"

namespace kxhost {

// Replaces the host's document with the score's layout; each linked part named
// in `partLayouts` takes the layout of its score. The score's warnings go to
// `err`, one "kxhost: warning: ..." line each. Throws Failure.
void loadScore(const musicxml::Score& score,
               const std::map<int16_t, const musicxml::Score*>& partLayouts,
               std::ostream& err);

// The text of `original` with the layout of the host's current document written
// into it. Throws Failure when the document does not fit the score.
std::string exportedScore(musicxml::Score& original);

} // namespace kxhost
