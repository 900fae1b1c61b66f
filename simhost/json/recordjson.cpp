#include "simhost/json/recordjson.h"

#include <cstdio>

#include "abi/lebytes.h"

namespace sim {

namespace {

std::string hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::vector<bool> owned(const Layout& layout) {
    std::vector<bool> mine(layout.size, false);
    for (const Field& f : layout.fields)
        for (uint32_t i = 0; i < fieldWidth(f.kind); ++i) mine[f.offset + i] = true;
    return mine;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int shiftOf(uint16_t mask) {
    int shift = 0;
    while (!(mask & (1u << shift))) ++shift;
    return shift;
}

int16_t s16(const Bytes& b, uint32_t at) { return le::i16(b.data(), at); }

Json fieldValue(const Field& f, const Bytes& b) {
    const uint16_t word = le::u16(b.data(), f.offset);
    switch (f.kind) {
    case FieldKind::Int16: return static_cast<int32_t>(s16(b, f.offset)) - f.bias;
    case FieldKind::Int32: return static_cast<int32_t>(le::u32(b.data(), f.offset));
    case FieldKind::Flags: return hex(word & f.mask, 4);
    case FieldKind::Bits: return (word & f.mask) >> shiftOf(f.mask);
    case FieldKind::Text: {
        std::string text;
        for (uint32_t i = 0; i < 24 && b[f.offset + i] != 0; ++i)
            text += static_cast<char>(b[f.offset + i]);
        return text;
    }
    case FieldKind::Font:
        return Json::array(
            {s16(b, f.offset), s16(b, f.offset + 2), le::u16(b.data(), f.offset + 4)});
    }
    return nullptr;
}

void putField(const Field& f, const Json& value, const std::string& at, int16_t bias, Bytes& b) {
    switch (f.kind) {
    case FieldKind::Int16:
    case FieldKind::Int32:
    case FieldKind::Flags:
    case FieldKind::Bits: {
        const NumberRange range = numberRange(f, bias);
        putNumber(f, readNumber(value, at, range.low, range.high), at, bias, b);
        return;
    }
    case FieldKind::Text: {
        if (!value.is_string()) fail(at, "expected a text");
        putText(f, value.get_ref<const std::string&>(), at, b);
        return;
    }
    case FieldKind::Font: {
        if (!value.is_array() || value.size() != 3)
            fail(at, "expected [font number, size, effects]");
        le::put16(b.data(),
                  f.offset,
                  static_cast<uint16_t>(readNumber(value[0], at + "/0", -32768, 32767)));
        le::put16(b.data(),
                  f.offset + 2,
                  static_cast<uint16_t>(readNumber(value[1], at + "/1", -32768, 32767)));
        le::put16(b.data(),
                  f.offset + 4,
                  static_cast<uint16_t>(readNumber(value[2], at + "/2", 0, 0xFFFF)));
        return;
    }
    }
}

} // namespace

NumberRange numberRange(const Field& f, int16_t bias) {
    switch (f.kind) {
    case FieldKind::Int16: return {-32768 - bias, 32767 - bias};
    case FieldKind::Int32: return {INT32_MIN, INT32_MAX};
    case FieldKind::Flags: return {0, 0xFFFF};
    case FieldKind::Bits: return {0, f.mask >> shiftOf(f.mask)};
    case FieldKind::Text:
    case FieldKind::Font: break;
    }
    return {0, -1};
}

void putNumber(const Field& f, int64_t n, const std::string& at, int16_t bias, Bytes& b) {
    if (f.kind == FieldKind::Text) fail(at, "expected a text");
    if (f.kind == FieldKind::Font) fail(at, "expected [font number, size, effects]");
    const NumberRange range = numberRange(f, bias);
    checkRange(n, at, range.low, range.high);
    const uint16_t word = le::u16(b.data(), f.offset);
    switch (f.kind) {
    case FieldKind::Int16: le::put16(b.data(), f.offset, static_cast<uint16_t>(n + bias)); return;
    case FieldKind::Int32: le::put32(b.data(), f.offset, static_cast<uint32_t>(n)); return;
    case FieldKind::Flags:
        if (n & ~f.mask)
            fail(at,
                 "bits " + hex(static_cast<uint32_t>(n & ~f.mask), 4) +
                     " are not this word's; they have fields of their own");
        le::put16(b.data(), f.offset, static_cast<uint16_t>(word | n));
        return;
    case FieldKind::Bits:
        le::put16(b.data(), f.offset, static_cast<uint16_t>(word | (n << shiftOf(f.mask))));
        return;
    case FieldKind::Text:
    case FieldKind::Font: return;
    }
}

void putText(const Field& f, const std::string& text, const std::string& at, Bytes& b) {
    if (f.kind != FieldKind::Text) fail(at, "expected a whole number");
    if (text.size() > 24) fail(at, "a text holds at most 24 characters");
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c < 0x20 || c > 0x7E) fail(at, "only printable ASCII characters fit in this text");
        b[f.offset + i] = c;
    }
}

void fail(const std::string& at, const std::string& problem) {
    throw FormatError{at.empty() ? "/" : at, problem};
}

std::string tagText(uint32_t tag) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<char>((tag >> shift) & 0xFF);
        if (c < 0x21 || c > 0x7E || c == '"' || c == '\\') return hex(tag, 8);
        text += c;
    }
    return text;
}

uint32_t readTag(const Json& value, const std::string& at) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text.size() == 4) {
            uint32_t tag = 0;
            for (char c : text) tag = (tag << 8) | static_cast<uint8_t>(c);
            return tag;
        }
        if (text.size() == 10 && text.rfind("0x", 0) == 0)
            return static_cast<uint32_t>(readNumber(value, at, 0, 0xFFFFFFFF));
    }
    fail(at, "a tag is four characters (\"SOMS\") or eight hex digits (\"0x4F025849\")");
}

int64_t readNumber(const Json& value, const std::string& at, int64_t low, int64_t high) {
    int64_t n = 0;
    if (value.is_number_integer()) {
        n = value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX ? INT64_MAX
                                                                            : value.get<int64_t>();
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text.size() < 3 || text.size() > 10 || text.rfind("0x", 0) != 0)
            fail(at, "expected a whole number or a hex string such as \"0x8000\"");
        for (size_t i = 2; i < text.size(); ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0) fail(at, "\"" + text + "\" is not a hex number");
            n = n * 16 + d;
        }
    } else {
        fail(at, "expected a whole number");
    }
    checkRange(n, at, low, high);
    return n;
}

void checkRange(int64_t n, const std::string& at, int64_t low, int64_t high) {
    if (n < low || n > high)
        fail(at,
             std::to_string(n) + " is out of range (" + std::to_string(low) + " to " +
                 std::to_string(high) + ")");
}

int64_t readMember(const Json& object,
                   const char* key,
                   const std::string& at,
                   int64_t low,
                   int64_t high,
                   int64_t fallback) {
    auto it = object.find(key);
    return it == object.end() ? fallback : readNumber(*it, at + "/" + key, low, high);
}

const Json& requireMember(const Json& object, const char* key, const std::string& at) {
    auto it = object.find(key);
    if (it == object.end()) fail(at, std::string("\"") + key + "\" is missing");
    return *it;
}

void allowOnly(const Json& object,
               const std::string& at,
               std::initializer_list<const char*> known,
               const Layout* layout) {
    if (!object.is_object()) fail(at, "expected an object");
    for (const auto& [key, value] : object.items()) {
        bool ok = false;
        for (const char* k : known) ok |= key == k;
        if (layout)
            for (const Field& f : layout->fields)
                ok |= key == f.name || (f.formerName && key == f.formerName);
        if (!ok) fail(at + "/" + key, "unknown member \"" + key + "\"");
    }
}

const Json& requireArray(const Json& object, const char* key, const std::string& at) {
    const Json& value = requireMember(object, key, at);
    if (!value.is_array()) fail(at + "/" + key, "expected an array");
    return value;
}

std::string hexText(const Bytes& bytes, const Layout* layout) {
    const std::vector<bool> mine = layout ? owned(*layout) : std::vector<bool>(bytes.size(), false);
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) text += ' ';
        if (mine[i]) {
            text += "..";
        } else {
            text += digits[bytes[i] >> 4];
            text += digits[bytes[i] & 0xF];
        }
    }
    return text;
}

Bytes readHex(const Json& value, const std::string& at, const Layout* layout) {
    if (!value.is_string()) fail(at, "expected a text of hex bytes such as \"00 1f ..\"");
    const std::string text = value.get<std::string>();
    Bytes bytes;
    std::vector<bool> held;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        if (i + 1 >= text.size()) fail(at, "odd number of hex digits");
        const std::string pair = text.substr(i, 2);
        const int hi = hexDigit(pair[0]), lo = hexDigit(pair[1]);
        if (pair == "..") {
            held.push_back(true);
            bytes.push_back(0);
        } else if (hi >= 0 && lo >= 0) {
            held.push_back(false);
            bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
        } else {
            fail(at,
                 "\"" + pair + "\" at character " + std::to_string(i + 1) + " is not a hex byte");
        }
        i += 2;
    }
    if (!layout) {
        if (std::find(held.begin(), held.end(), true) != held.end())
            fail(at, "\"..\" stands for a named field, and this record has none");
        return bytes;
    }
    if (bytes.size() != layout->size)
        fail(at,
             std::to_string(bytes.size()) + " bytes where this record has " +
                 std::to_string(layout->size));
    const std::vector<bool> mine = owned(*layout);
    for (size_t i = 0; i < bytes.size(); ++i)
        if (held[i] != mine[i])
            fail(at,
                 "byte " + std::to_string(i) +
                     (mine[i] ? " belongs to a named field; write \"..\" there"
                              : " is not part of a named field; write its hex value"));
    return bytes;
}

bool writeFields(Json& entry, const Layout& layout, const Bytes& bytes) {
    if (bytes.size() != layout.size) return false;
    Json fields = Json::object();
    for (const Field& f : layout.fields) fields[f.name] = fieldValue(f, bytes);
    fields["bytes"] = hexText(bytes, &layout);
    try {
        if (readFields(fields, "", layout) != bytes) return false;
    } catch (const FormatError&) {
        return false;
    }
    for (auto& [key, value] : fields.items()) entry[key] = value;
    return true;
}

Bytes readFields(const Json& entry, const std::string& at, const Layout& layout) {
    auto given = entry.find("bytes");
    Bytes bytes =
        given == entry.end() ? Bytes(layout.size, 0) : readHex(*given, at + "/bytes", &layout);
    for (const Field& f : layout.fields) {
        auto it = entry.find(f.name);
        auto former = f.formerName ? entry.find(f.formerName) : entry.end();
        if (it != entry.end() && former != entry.end())
            fail(at + "/" + f.formerName,
                 std::string("give \"") + f.name + "\" or the older \"" + f.formerName +
                     "\", not both");
        if (it != entry.end()) putField(f, *it, at + "/" + f.name, f.bias, bytes);
        if (former != entry.end())
            putField(f, *former, at + "/" + f.formerName, f.formerBias, bytes);
    }
    return bytes;
}

} // namespace sim
