// Text helpers of the reports: everything kxhost prints is plain ASCII, so
// widths are character counts and a terminal lines the columns up.
#pragma once

#include <cstddef>
#include <string>

namespace kxhost {

// printf into a string.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// The text cut to the width, its last character replaced by '~' when it was longer.
std::string fitted(const std::string& text, size_t width);

// The text fitted to the width and filled up with blanks to it.
std::string padded(const std::string& text, size_t width);

// The text with <, >, & and " written as XML's entities, for element text and
// attribute values alike.
std::string xmlEscaped(const std::string& text);

// 8-bit text from a record as printable ASCII, every other byte as \xNN.
std::string printable(const std::string& text);

} // namespace kxhost
