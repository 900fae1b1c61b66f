#include "tools/kxhost/report/numberregion.h"

#include <cstdio>

#include "abi/lebytes.h"

namespace kxhost {

namespace {

constexpr size_t kCurrentSize = 196;
constexpr size_t kLegacySize = 88;
constexpr size_t kTextField = 24;

struct Offsets {
    uint32_t start, end, startChar, base, startNumber, prefix, suffix, flags, id;
    uint16_t countFromOne, doubleUp;
};

constexpr Offsets kCurrent{0x84, 0x86, 0x88, 0x8A, 0x8C, 0x8E, 0xA6, 0xBE, 0xC0, 0x0080, 0x0020};
constexpr Offsets kLegacy{0x06, 0x08, 0x0C, 0x0E, 0x10, 0x16, 0x2E, 0x52, 0x56, 0x0080, 0x0020};

int16_t i16(const std::vector<uint8_t>& r, uint32_t at) {
    return static_cast<int16_t>(le::u16(r.data(), at));
}

std::string text(const std::vector<uint8_t>& r, uint32_t at) {
    std::string out;
    for (size_t i = 0; i < kTextField && r[at + i] != 0; ++i)
        out.push_back(static_cast<char>(r[at + i]));
    return out;
}

void appendCode(std::string& out, int16_t code) {
    if (code >= 0x20 && code <= 0x7E) {
        out.push_back(static_cast<char>(code));
        return;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<uint16_t>(code));
    out += escaped;
}

int16_t digit(const NumberRegion& region, int32_t remainder) {
    return static_cast<int16_t>(region.startChar + remainder);
}

} // namespace

std::optional<NumberRegion> readNumberRegion(uint16_t item, const std::vector<uint8_t>& record) {
    if (record.size() != kCurrentSize && record.size() != kLegacySize) return std::nullopt;
    NumberRegion region;
    region.item = item;
    region.legacy = record.size() == kLegacySize;
    const Offsets& at = region.legacy ? kLegacy : kCurrent;
    region.startMeasure = i16(record, at.start);
    region.endMeasure = static_cast<int16_t>(i16(record, at.end) - 1);
    region.startChar = i16(record, at.startChar);
    region.base = i16(record, at.base);
    region.startNumber = i16(record, at.startNumber) + 1;
    uint16_t flags = le::u16(record.data(), at.flags);
    region.countFromOne = (flags & at.countFromOne) != 0;
    region.doubleUp = (flags & at.doubleUp) != 0;
    region.prefix = text(record, at.prefix);
    region.suffix = text(record, at.suffix);
    region.id = i16(record, at.id);
    return region;
}

std::optional<std::string> displayedNumber(const NumberRegion& region, int16_t measure) {
    if (!region.contains(measure)) return std::nullopt;
    int32_t value = (measure - region.startMeasure) + region.startNumber;
    int32_t d = region.countFromOne ? value : value - 1;
    int32_t b = region.base;
    if (b == 0) return std::nullopt;
    std::string out;
    if (region.doubleUp) {
        // The same digit once per round through the base: a, b ... z, aa, bb ...
        int32_t q = d / b, r = d % b;
        for (int32_t i = 0; i < q + 1; ++i) appendCode(out, digit(region, r));
        return out;
    }
    if (b == 1 && d >= 1) return std::nullopt; // a base-1 count never ends
    std::vector<int16_t> digits;
    do {
        digits.push_back(digit(region, d % b));
        d /= b;
    } while (d > 0);
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) appendCode(out, *it);
    return out;
}

} // namespace kxhost
