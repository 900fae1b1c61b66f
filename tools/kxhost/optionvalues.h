// The values of kxhost's options, read from their command-line text.
#pragma once

#include <cstdint>
#include <string>

namespace kxhost {

// An inclusive range of measure or slot numbers, 1 <= first <= last.
struct Range {
    int16_t first;
    int16_t last;
};

// Reads "A-B" or a single "A" (meaning A-A). Throws a usage Failure naming the
// option for anything else: not numbers, below 1, above 32767, or A after B.
Range parseRange(const std::string& text, const std::string& option);

// Reads a 32-bit host version, decimal or 0x-hexadecimal. Throws a usage Failure.
uint32_t parseVersion(const std::string& text, const std::string& option);

// Reads a signed 16-bit number (a menu item index, a part). Throws a usage Failure.
int16_t parseInt16(const std::string& text, const std::string& option);

// Reads a time limit: whole seconds, 1 to a day. Throws a usage Failure.
int32_t parseSeconds(const std::string& text, const std::string& option);

} // namespace kxhost
