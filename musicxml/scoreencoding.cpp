#include "musicxml/scoreencoding.h"

#include <cstdint>

#include "musicxml/score.h"

namespace musicxml {

namespace {

using Form = ScoreEncoding::Form;

bool startsWith(const std::string& bytes, const char* prefix, size_t length) {
    return bytes.compare(0, length, prefix, length) == 0;
}

uint32_t unitAt(const std::string& bytes, size_t at, Form form) {
    const auto first = static_cast<uint8_t>(bytes[at]),
               second = static_cast<uint8_t>(bytes[at + 1]);
    return form == Form::Utf16LittleEndian ? first | (second << 8) : (first << 8) | second;
}

void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void appendUnit(std::string& out, uint32_t unit, Form form) {
    const auto high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    if (form == Form::Utf16LittleEndian) {
        out += low;
        out += high;
    } else {
        out += high;
        out += low;
    }
}

// The next character of UTF-8 text; U+FFFD for a byte that starts none.
uint32_t nextCode(const std::string& utf8, size_t& at) {
    const auto lead = static_cast<uint8_t>(utf8[at++]);
    if (lead < 0x80) return lead;
    const size_t length = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (length == 0 || at + length > utf8.size()) return 0xFFFD;
    uint32_t code = lead & (0x3F >> length);
    for (size_t k = 0; k < length; ++k) {
        const auto next = static_cast<uint8_t>(utf8[at + k]);
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (next & 0x3F);
    }
    at += length;
    return code > 0x10FFFF ? 0xFFFD : code;
}

} // namespace

std::string decodeScore(std::string bytes, const std::string& name, ScoreEncoding& encoding) {
    encoding = ScoreEncoding{};
    size_t at = 0;
    if (startsWith(bytes, "\xFF\xFE", 2) || startsWith(bytes, "\xFE\xFF", 2)) {
        encoding.form = bytes[0] == '\xFF' ? Form::Utf16LittleEndian : Form::Utf16BigEndian;
        encoding.byteOrderMark = true;
        at = 2;
    } else if (startsWith(bytes, "<\0?\0", 4)) {
        encoding.form = Form::Utf16LittleEndian;
    } else if (startsWith(bytes, "\0<\0?", 4)) {
        encoding.form = Form::Utf16BigEndian;
    } else {
        return bytes;
    }
    if ((bytes.size() - at) % 2 != 0)
        throw ScoreError(name + ": UTF-16 of an odd number of bytes (" +
                         std::to_string(bytes.size()) + ")");
    std::string text;
    text.reserve(bytes.size() / 2);
    for (; at < bytes.size(); at += 2) {
        uint32_t code = unitAt(bytes, at, encoding.form);
        if (code >= 0xD800 && code <= 0xDFFF) {
            const uint32_t low = at + 3 < bytes.size() ? unitAt(bytes, at + 2, encoding.form) : 0;
            if (code > 0xDBFF || low < 0xDC00 || low > 0xDFFF)
                throw ScoreError(name + ": byte " + std::to_string(at) +
                                 ": a lone UTF-16 surrogate, not a character");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            at += 2;
        }
        appendUtf8(text, code);
    }
    return text;
}

std::string encodeScore(const std::string& utf8, const ScoreEncoding& encoding) {
    if (encoding.form == Form::Utf8) return utf8;
    std::string out;
    out.reserve(utf8.size() * 2 + 2);
    if (encoding.byteOrderMark) appendUnit(out, 0xFEFF, encoding.form);
    for (size_t at = 0; at < utf8.size();) {
        const uint32_t code = nextCode(utf8, at);
        if (code < 0x10000) {
            appendUnit(out, code, encoding.form);
        } else {
            appendUnit(out, 0xD800 + ((code - 0x10000) >> 10), encoding.form);
            appendUnit(out, 0xDC00 + ((code - 0x10000) & 0x3FF), encoding.form);
        }
    }
    return out;
}

} // namespace musicxml
