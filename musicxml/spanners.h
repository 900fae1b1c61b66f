// Ties, slurs and lines that start in one stretch of measures and end in it.
#pragma once

#include <vector>

namespace pugi {
class xml_node;
} // namespace pugi

namespace musicxml {

// Takes out of `measures` (one part's, in order) every tie, slur, wedge,
// dashes, bracket, octave shift and pedal line that starts there and does not
// stop there, and every one that stops there without having started: a piece
// put into a book must not reach into the piece beside it.
void closeSpanners(const std::vector<pugi::xml_node>& measures);

} // namespace musicxml
