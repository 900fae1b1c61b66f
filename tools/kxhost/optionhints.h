// Telling a user which option on their command line kxhost does not know, and
// which one they probably meant, before the parser reports something less
// helpful about it (a mistyped required option reads as a missing one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace CLI {
class App;
}

namespace kxhost {

// "unknown option --itme; did you mean --item?" for the first option word on
// the command line that neither kxhost nor the chosen subcommand knows; ""
// when every one is known.
std::string unknownOptionMessage(const CLI::App& app, int32_t argc, const char* const* argv);

// The Levenshtein distance of two words, for the suggestion.
size_t editDistance(const std::string& a, const std::string& b);

} // namespace kxhost
