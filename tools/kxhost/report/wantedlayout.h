// The layout a document asks a MusicXML score to show, read from kxhost's
// snapshot of the document.
#pragma once

#include <cstddef>

#include "musicxml/scorelayout.h"
#include "tools/kxhost/report/snapshot.h"

namespace kxhost {

// One part layout per MusicXML part: the score's systems, measure flags and
// displayed numbers in every one, and the multimeasure rests of linked part k + 1
// in MusicXML part k (none when the document has no such part).
musicxml::ScoreLayout wantedLayout(const Snapshot& document, size_t scoreParts);

} // namespace kxhost
