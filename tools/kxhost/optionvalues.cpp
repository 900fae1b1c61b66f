#include "tools/kxhost/optionvalues.h"

#include <cerrno>
#include <cstdlib>

#include "tools/kxhost/failure.h"

namespace kxhost {

namespace {

// The whole text as a number within [low, high] in the given base, or false. strtoll alone would accept leading blanks and trailing junk.
bool readNumber(const std::string& text, int base, int64_t low, int64_t high, int64_t& out) {
    if (text.empty() || text[0] == ' ' || text[0] == '\t' || text[0] == '+') return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    int64_t value = std::strtoll(text.c_str(), &end, base);
    // A text without digits, such as "-", leaves end at its start and fails the second test. out
    // is written only on success.
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

Failure badValue(const std::string& option, const std::string& text, const std::string& want) {
    return usageError(option + " \"" + text + "\": " + want);
}

} // namespace

Range parseRange(const std::string& text, const std::string& option) {
    const std::string want = "expected A-B or A with whole numbers 1 to 32767";
    // The search starts at the second character, so a leading minus stays with the number: "-3" is
    // read as -3 and rejected as below 1. "5-9" splits into 5 and 9, and "5-" leaves an empty
    // second number, which is rejected.
    size_t dash = text.find('-', 1);
    std::string a = text.substr(0, dash);
    std::string b = dash == std::string::npos ? a : text.substr(dash + 1);
    int64_t first = 0, last = 0;
    if (!readNumber(a, 10, 1, 32767, first) || !readNumber(b, 10, 1, 32767, last))
        throw badValue(option, text, want);
    if (first > last)
        throw badValue(option, text, "starts at " + a + " but ends before it, at " + b);
    return {static_cast<int16_t>(first), static_cast<int16_t>(last)};
}

uint32_t parseVersion(const std::string& text, const std::string& option) {
    // The prefix is cut off before reading. "0x" alone is too short to count as hexadecimal and
    // then fails as a decimal number.
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    int64_t value = 0;
    if (!readNumber(hex ? text.substr(2) : text, hex ? 16 : 10, 0, 0xFFFFFFFFll, value))
        throw badValue(option, text, "expected a 32-bit number such as 0x1A000000");
    return static_cast<uint32_t>(value);
}

int16_t parseInt16(const std::string& text, const std::string& option) {
    int64_t value = 0;
    if (!readNumber(text, 10, -32768, 32767, value))
        throw badValue(option, text, "expected a whole number from -32768 to 32767");
    return static_cast<int16_t>(value);
}

int32_t parseSeconds(const std::string& text, const std::string& option) {
    constexpr int64_t kDay = 24 * 60 * 60;
    int64_t value = 0;
    if (!readNumber(text, 10, 1, kDay, value))
        throw badValue(option, text, "expected a whole number of seconds from 1 to 86400");
    return static_cast<int32_t>(value);
}

} // namespace kxhost
