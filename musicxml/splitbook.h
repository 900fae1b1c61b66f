// A book of pieces taken apart again: each piece as a score of its own.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "musicxml/score.h"

namespace musicxml {

struct SplitPiece {
    std::string title; // from the title above its first measure, else "Piece N"
    std::string text;  // MusicXML, UTF-8
    size_t firstMeasure = 0, measures = 0, parts = 0;
};

struct SplitOptions {
    bool keepEmptyParts = false; // else a part that only rests in a piece is left out of it
};

// A piece starts at the first measure and wherever pieceStarts finds one. Each
// gets the book's parts that play in it (all of them when none does), its
// measures as the book numbers them, and at its first measure every attribute
// in force there. The title above a piece's first measure, as a book made by
// joinScores carries it, is taken out and becomes the piece's work title.
std::vector<SplitPiece> splitBook(const Score& book, const SplitOptions& options);

// "03-Fugue-1.musicxml": the piece's place among `count`, zero-padded, and its
// title in letters, digits and dashes only, so no title can name another folder.
std::string pieceFileName(size_t index, size_t count, const std::string& title);

} // namespace musicxml
