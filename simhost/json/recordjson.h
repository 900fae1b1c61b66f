// One record as JSON: named fields by a layout, or raw bytes, and the small value
// forms (tags, numbers, hex) the document file uses.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "simhost/json/recordlayouts.h"
#include "simhost/internal/store.h"

namespace sim {

using Json = nlohmann::ordered_json;

// What is wrong with a document, and where: a JSON pointer into it.
struct FormatError {
    std::string where;
    std::string problem;
};
// Throws the FormatError for `problem` at the pointer `at` ("" is the whole
// document, reported as "/").
[[noreturn]] void fail(const std::string& at, const std::string& problem);

// "SOMS" when the four characters are printable, else "0x4F025849".
std::string tagText(uint32_t tag);
uint32_t readTag(const Json& value, const std::string& at);

// A whole number in [low, high]: a JSON integer or a "0x..." string.
int64_t readNumber(const Json& value, const std::string& at, int64_t low, int64_t high);
// The member `key` of an object read as a number; `fallback` when it is absent.
int64_t readMember(const Json& object,
                   const char* key,
                   const std::string& at,
                   int64_t low,
                   int64_t high,
                   int64_t fallback);
// Refuses `n` outside [low, high] with the message readNumber gives.
void checkRange(int64_t n, const std::string& at, int64_t low, int64_t high);
// A member that must be there.
const Json& requireMember(const Json& object, const char* key, const std::string& at);
// A member that must be there, read as a number of type T in [low, high]: by
// default every value T holds.
template <typename T>
T readField(const Json& object,
            const char* key,
            const std::string& at,
            int64_t low = std::numeric_limits<T>::min(),
            int64_t high = std::numeric_limits<T>::max()) {
    return static_cast<T>(readNumber(requireMember(object, key, at), at + "/" + key, low, high));
}
// Refuses an object with members other than the allowed ones (a misspelt name
// would otherwise be dropped without a word).
void allowOnly(const Json& object,
               const std::string& at,
               std::initializer_list<const char*> known,
               const Layout* layout = nullptr);
const Json& requireArray(const Json& object, const char* key, const std::string& at);

// Space-separated hex byte pairs; bytes that named fields hold are written "..".
std::string hexText(const Bytes& bytes, const Layout* layout);
// The reverse. With a layout the text must have exactly its size and ".." in
// precisely the bytes its fields hold (they are filled in later, here zero).
Bytes readHex(const Json& value, const std::string& at, const Layout* layout);

// The values a numbered field (not a text or a font) takes as shown, its
// stored value less `bias`.
struct NumberRange {
    int64_t low, high;
};
NumberRange numberRange(const Field& f, int16_t bias);
// Stores the shown value `n` into field `f` of `b`, whose bytes of the field
// hold zero; throws FormatError at `at` for a value out of range, bits of a
// flag word that other fields hold, or a field that is not a number.
void putNumber(const Field& f, int64_t n, const std::string& at, int16_t bias, Bytes& b);
// The same for a text field: at most 24 printable ASCII characters.
void putText(const Field& f, const std::string& text, const std::string& at, Bytes& b);

// The record as the layout's named fields plus "bytes", added to `entry`; false
// (and `entry` untouched) when the bytes cannot be shown that way and read back
// unchanged, so the record must be written raw.
bool writeFields(Json& entry, const Layout& layout, const Bytes& bytes);
// The record from an entry written that way; absent fields and bytes are zero.
Bytes readFields(const Json& entry, const std::string& at, const Layout& layout);

} // namespace sim
