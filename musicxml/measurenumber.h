// A measure number as a score shows it, read into what a host's number region
// can show: a count with text around it that does not count.
//
// "4a" repeats the 4 before it with a suffix, "X1" counts 1 behind a prefix;
// each becomes a region of its own (start number, prefix, suffix), so export
// writes the same text back and the plain numbers after it go on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace musicxml {

struct MeasureNumber {
    std::string prefix; // printable ASCII without digits, as a region's text holds it
    int32_t value = 0;
    std::string suffix;

    std::string text() const { return prefix + std::to_string(value) + suffix; }
};

// Nothing for a text that no region shows: no digits, digits apart, a value
// past 30000, or text around it that a region's 24 printable ASCII characters
// cannot hold.
std::optional<MeasureNumber> readMeasureNumber(const std::string& shown);

} // namespace musicxml
