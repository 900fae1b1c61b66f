// Where a score's layout says that a new piece begins.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "musicxml/piecestarts.h"

namespace {

using musicxml::MeasureLayout;
using musicxml::PartLayout;

// One measure a word: its number, then "|" for a system start before it and
// "!" for a light-heavy barline after it: "1 2! |1 2" is two pieces of two.
PartLayout layoutOf(const std::string& words) {
    PartLayout part;
    size_t at = 0;
    while (at < words.size()) {
        size_t end = words.find(' ', at);
        if (end == std::string::npos) end = words.size();
        std::string word = words.substr(at, end - at);
        MeasureLayout m;
        m.systemStart = part.measures.empty();
        if (!word.empty() && word.front() == '|') {
            m.systemStart = true;
            word.erase(0, 1);
        }
        if (!word.empty() && word.back() == '!') {
            m.barline = musicxml::kBarlineFinal;
            word.pop_back();
        }
        m.number = word;
        part.measures.push_back(m);
        at = end + 1;
    }
    return part;
}

TEST(PieceStarts, FindsEveryMarkedStartAndNothingElse) {
    struct Case {
        const char* layout;
        std::vector<size_t> starts;
    } cases[] = {
        {"1 2 3", {0}},
        {"1 2! |1 2", {0, 2}},
        {"1 2! |1 2! |1", {0, 2, 4}},
        // A pickup numbered 0 starts the piece when measure 1 follows it.
        {"1 2! |0 1 2", {0, 2}},
        {"1 2! |0 3", {0}},
        {"1 2! |0", {0}},
        // Each of the three signs alone is no new piece.
        {"1 2! 1 2", {0}},
        {"1 2 |1 2", {0}},
        {"1 2! |3 4", {0}},
        {"", {}},
    };
    for (const Case& c : cases) {
        PartLayout part = layoutOf(c.layout);
        EXPECT_EQ(musicxml::pieceStarts(part), c.starts) << c.layout;
    }
}

// A double or heavy barline ends a section, not a piece.
TEST(PieceStarts, OtherBarlinesBeforeTheRestartAreNoEnd) {
    for (int16_t style : {0, 1, 2, 3, 4, 6}) {
        PartLayout part = layoutOf("1 2 |1");
        part.measures[1].barline = style;
        EXPECT_FALSE(musicxml::startsPiece(part, 2)) << style;
    }
}

TEST(PieceStarts, TheFirstMeasureAndMeasuresPastTheEndStartNoPieceAfterAnother) {
    const PartLayout part = layoutOf("1! |1");
    EXPECT_FALSE(musicxml::startsPiece(part, 0));
    EXPECT_TRUE(musicxml::startsPiece(part, 1));
    EXPECT_FALSE(musicxml::startsPiece(part, 2));
}

} // namespace
