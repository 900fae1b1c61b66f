#include "musicxml/measurenumber.h"

#include <algorithm>

namespace musicxml {

namespace {

// Numbers beyond this are taken for a broken file; the host's are 16-bit.
constexpr int32_t kMaxNumber = 30000;
constexpr size_t kMaxDigits = 9;
constexpr size_t kRegionText = 24;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool fitsRegionText(const std::string& text) {
    return text.size() <= kRegionText && std::all_of(text.begin(), text.end(), [](char c) {
               return c >= 0x20 && c <= 0x7E && !isDigit(c);
           });
}

} // namespace

std::optional<MeasureNumber> readMeasureNumber(const std::string& shown) {
    const size_t first = std::find_if(shown.begin(), shown.end(), isDigit) - shown.begin();
    if (first == shown.size()) return std::nullopt;
    size_t end = first;
    while (end < shown.size() && isDigit(shown[end])) ++end;
    MeasureNumber number;
    number.prefix = shown.substr(0, first);
    number.suffix = shown.substr(end);
    if (end - first > kMaxDigits || !fitsRegionText(number.prefix) ||
        !fitsRegionText(number.suffix))
        return std::nullopt;
    number.value = std::stoi(shown.substr(first, end - first));
    if (number.value > kMaxNumber) return std::nullopt;
    return number;
}

} // namespace musicxml
