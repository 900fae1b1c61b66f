// The readable form of a raw text record: its characters as a JSON text.
#pragma once

#include <optional>
#include <string>

#include "simhost/json/recordjson.h"

namespace sim {

// A raw text record is 8-bit characters and one terminating zero. Each byte
// shows as the character of the same number (U+0001 to U+00FF), so every such
// record has a readable form that reads back byte for byte.

// The characters as UTF-8; nothing when the record is not one text and its
// zero (empty, no zero at the end, or a zero inside), so it must be written raw.
std::optional<std::string> rawTextChars(const Bytes& record);
// The record the characters stand for, its terminating zero added; throws
// FormatError for a value that is not a text, or a character that is zero
// or beyond U+00FF.
Bytes rawTextRecord(const Json& chars, const std::string& at);
// The same from the characters in UTF-8.
Bytes rawTextRecord(const std::string& utf8, const std::string& at);

} // namespace sim
