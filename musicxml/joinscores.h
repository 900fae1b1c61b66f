// A book of pieces: scores joined one after another into one partwise score.
//
// The pieces' measures follow each other in every part; a part of a later
// piece joins an earlier one when it is the same instrument, and a part that a
// piece lacks rests through it. Starting each piece as a new piece of the
// layout (its system, numbering and final barline) is left to the plug-in,
// which kxhost runs on the book afterwards at `pieceStarts`.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "musicxml/score.h"

namespace musicxml {

struct BookPiece {
    const Score* score;
    std::string title; // shown above its first measure
};

struct JoinOptions {
    std::string title; // the book's; "" for none
    bool newPage = false;
};

struct JoinedBook {
    std::string text;                // MusicXML, UTF-8
    std::vector<size_t> pieceStarts; // each piece's first measure, 0 for the first
    std::vector<bool> pickups;       // whether each piece opens with a pickup measure
    size_t parts = 0;
};

// "Violin I" and "violin 1" name the same instrument: case, spaces and a
// trailing Roman numeral for a number do not count.
std::string instrumentName(const std::string& partName);

// A piece's own title: its movement title, else its work title, else the words
// of its first title credit; "" when it has none.
std::string titleOf(const Score& score);
// Its work title alone; "" when it has none.
std::string workTitleOf(const Score& score);

// Joins at least one piece. Throws ScoreError when a piece's text cannot be read
// again (it was read once as `score`, so only for want of memory).
JoinedBook joinScores(const std::vector<BookPiece>& pieces, const JoinOptions& options);

// The numbers a book shows after each piece was started anew from 1, with a
// piece that opens with a pickup counted from 0 again, as it was on its own.
void numberPickupsFromZero(ScoreLayout& layout, const JoinedBook& book);

} // namespace musicxml
