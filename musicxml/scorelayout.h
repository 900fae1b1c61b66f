// The layout a MusicXML score shows, measure by measure and part by part.
//
// Import reads it out of a score file; export builds the one a document wants
// and writes into the original file only where the two differ. Both sides use
// the same values, so a document imported and exported unchanged finds nothing
// to write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace musicxml {

// Barline styles as the host's measure record stores them; names in `barStyleName`.
constexpr int16_t kBarlineRegular = 0;
constexpr int16_t kBarlineFinal = 5; // light-heavy

// The MusicXML bar-style of a host barline style 0-6, or "" for any other style.
const char* barStyleName(int16_t style);
// The host style of a MusicXML bar-style, or -1 for one the host has no style for.
int16_t barStyleCode(const std::string& name);

struct MeasureLayout {
    bool systemStart = false;
    int16_t indent = 0;  // host units; what a system starting here is indented by
    std::string number;  // the number shown
    int16_t barline = 0; // right barline style
    int16_t leftBarline = 0;
    bool showKey = false; // the key signature is stated here
    bool showTime = false;
    bool fullNames = false; // full part names, not abbreviations, at this system
    int16_t rest = 0;       // length of a multimeasure rest that starts here, 0 for none
    // A new piece starts here, or the piece before one ends here: the marks
    // Start Rar Aveda sets, which the file shows only by what they did.
    bool pieceStart = false;
    bool pieceEnd = false;
};

// One per MusicXML part, in file order; every part has the same measure count.
struct PartLayout {
    std::vector<MeasureLayout> measures; // measure 1 first
    // The part states key (time) signatures and hides every one of them.
    bool hidesEveryKey = false;
    bool hidesEveryTime = false;
};
using ScoreLayout = std::vector<PartLayout>;

// Measure `measure` as a document holds it: the first part's layout, with the
// signatures and full names shown where every part shows them.
MeasureLayout importedMeasure(const ScoreLayout& layout, size_t measure);

} // namespace musicxml
