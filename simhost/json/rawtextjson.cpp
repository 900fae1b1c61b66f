#include "simhost/json/rawtextjson.h"

#include <cstdio>

namespace sim {

namespace {

std::string codePoint(uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", c);
    return text;
}

} // namespace

std::optional<std::string> rawTextChars(const Bytes& record) {
    if (record.empty() || record.back() != 0) return std::nullopt;
    std::string chars;
    for (size_t i = 0; i + 1 < record.size(); ++i) {
        const uint8_t b = record[i];
        if (b == 0) return std::nullopt;
        if (b < 0x80) {
            chars += static_cast<char>(b);
        } else {
            chars += static_cast<char>(0xC0 | (b >> 6));
            chars += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return chars;
}

Bytes rawTextRecord(const Json& chars, const std::string& at) {
    if (!chars.is_string()) fail(at, "expected a text");
    // The parser has checked the UTF-8 already; what is left is the range.
    return rawTextRecord(chars.get_ref<const std::string&>(), at);
}

Bytes rawTextRecord(const std::string& utf8, const std::string& at) {
    Bytes record;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        uint32_t c = lead;
        size_t length = 1;
        if (lead >= 0xF0) {
            length = 4;
            c = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            c = lead & 0x1F;
        }
        if (i + length > utf8.size()) fail(at, "the text is not UTF-8");
        for (size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
        if (c == 0)
            fail(at,
                 "character " + std::to_string(record.size()) +
                     " is zero, which ends a raw text; write the record in \"records\"");
        if (c > 0xFF)
            fail(at,
                 "character " + std::to_string(record.size()) + " is " + codePoint(c) +
                     "; a raw text holds 8-bit characters, U+0001 to U+00FF");
        record.push_back(static_cast<uint8_t>(c));
        i += length;
    }
    record.push_back(0);
    return record;
}

} // namespace sim
