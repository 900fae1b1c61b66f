/*
 * Walks the command line once, before the real parser, and returns a message about the first
 * option word that is not known. The known names start with those of the program and grow when the
 * subcommand's word is met, so a subcommand's options are recognised only after its name. An
 * unknown word is compared with each known name by edit distance, and the nearest is suggested if
 * it is close enough.
 */
#include "tools/kxhost/optionhints.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <vector>

namespace kxhost {

namespace {

// Option values may look like options: "--item -1".
bool isNumber(const std::string& word) {
    // Reads word[0], so the word must not be empty; the caller tests the length first. "-1" is a
    // number, while "-" alone and "-1.5" are not.
    size_t at = word[0] == '-' ? 1 : 0;
    return at < word.size() &&
           std::all_of(word.begin() + static_cast<std::ptrdiff_t>(at), word.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) != 0;
           });
}

void addNames(const CLI::App& command, std::vector<std::string>& names) {
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        for (const std::string& name : option->get_snames()) names.push_back("-" + name);
    }
}

} // namespace

// Keeps one row of the distance table. Before column j is overwritten, row[j] is the value from
// the row above, row[j - 1] the one to the left, and diagonal the old row[j - 1]. Swapped letters
// cost two edits, so "--itme" is 2 away from "--item".
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string unknownOptionMessage(const CLI::App& app, int32_t argc, const char* const* argv) {
    std::vector<std::string> names;
    addNames(app, names);
    std::string command;
    for (int32_t i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // By convention everything after a bare "--" is an argument, even if it starts with a
        // dash.
        if (word == "--") break;
        if (word.size() < 2 || word[0] != '-' || isNumber(word)) {
            if (command.empty()) {
                // The empty filter makes CLI11 list all defined subcommands; without an argument
                // it would list only those already parsed. An option's value passes through here
                // too and is ignored unless it names a subcommand.
                for (const CLI::App* sub : app.get_subcommands({}))
                    if (sub->check_name(word)) {
                        command = sub->get_name();
                        addNames(*sub, names);
                    }
            }
            continue;
        }
        // Cuts "--item=3" to "--item". Without an equals sign find gives npos and the whole word
        // is kept.
        const std::string name = word.substr(0, word.find('='));
        if (std::find(names.begin(), names.end(), name) != names.end()) continue;
        std::string best;
        size_t bestDistance = 3; // more than two edits away is not a slip
        for (const std::string& known : names) {
            if (known.size() < 3) continue; // never suggest a one-letter option
            const size_t d = editDistance(name, known);
            // The strict comparison keeps the earliest of equally near names, so the program's own
            // options win over the subcommand's.
            if (d < bestDistance) {
                bestDistance = d;
                best = known;
            }
        }
        const std::string help = "kxhost " + (command.empty() ? "" : command + " ") + "--help";
        return "unknown option " + name +
               (best.empty() ? "; run '" + help + "' for the options"
                             : "; did you mean " + best + "?");
    }
    return "";
}

} // namespace kxhost
