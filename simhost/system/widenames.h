// Windows takes file names and command lines as UTF-16; everything of ours
// holds them as UTF-8. The two conversions, for the host and its tools.
#pragma once

#if defined(_WIN32)
#include <string>

namespace sim {

// False for text that is not UTF-8, which names no file.
bool toWide(const std::string& utf8, std::wstring* wide);
// A lone surrogate becomes U+FFFD.
std::string toUtf8(const std::wstring& wide);

} // namespace sim
#endif
