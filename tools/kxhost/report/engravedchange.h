// A score engraved before and after a command, the pages around the measure
// it worked at, with the measures whose layout changed marked on them.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kxhost {

struct EngravedPage {
    int32_t number = 0;            // the page's number in its engraving, from 1
    std::vector<int32_t> measures; // the score's measures drawn on it, in order
    std::vector<int32_t> marked;   // those of them marked as changed
    std::string svg;               // the page, ready to stand inline in HTML
};

struct EngravedChange {
    std::vector<EngravedPage> before, after;
};

// Engraves both texts of the score with Verovio and keeps, of each, the pages
// that hold any of `measures` or the measure before one of them. The measures of
// `changed` (the score's measure numbers, 1 for the first) are marked
// (class "changed") where they are drawn, or on the multimeasure rest that
// holds them. Measures on the pages are told apart by data-id
// "before-measure-N" and "after-measure-N", whatever the score calls them.
// `name` stands for the score in messages. Throws Failure.
EngravedChange engraveChange(const std::string& before,
                             const std::string& after,
                             const std::string& name,
                             const std::vector<int32_t>& measures,
                             const std::set<int32_t>& changed);

} // namespace kxhost
