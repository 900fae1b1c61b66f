// How a score file spells its text: UTF-8, or UTF-16 in either byte order.
//
// The tree is always parsed from UTF-8, and export splices measures into that
// text; the result goes back into the file's own encoding, byte-order mark and
// all, so every byte outside the rewritten measures stays as it was.
#pragma once

#include <string>

namespace musicxml {

struct ScoreEncoding {
    enum class Form { Utf8, Utf16LittleEndian, Utf16BigEndian };
    Form form = Form::Utf8;
    bool byteOrderMark = false; // UTF-16 only: a UTF-8 mark stays part of the text
};

// The file's bytes as UTF-8 text, and how they were spelled. UTF-16 is told by
// its byte-order mark, or without one by the "<?" that an XML declaration opens
// with. Throws ScoreError, naming the file by `name`, for UTF-16 that is not
// sound (an odd number of bytes, a lone surrogate). UTF-8 bytes are the text
// itself, taken over without a copy.
std::string decodeScore(std::string bytes, const std::string& name, ScoreEncoding& encoding);

// UTF-8 text, as valid as what decodeScore gave, spelled back in `encoding`.
std::string encodeScore(const std::string& utf8, const ScoreEncoding& encoding);

} // namespace musicxml
