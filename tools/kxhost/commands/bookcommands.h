// kxhost's commands for books of pieces: `join` puts scores together into one
// book and has the plug-in start each piece after the first; `split` takes a
// book apart into its pieces again.
#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace kxhost {

class BookCommands {
public:
    // Adds the subcommands to `app`.
    explicit BookCommands(CLI::App& app);

    // Runs the subcommand of this family that was parsed; false when none was.
    // Throws Failure.
    bool dispatch(std::ostream& out, std::ostream& err);

private:
    void join(std::ostream& out, std::ostream& err);
    void split(std::ostream& out, std::ostream& err);

    CLI::App* join_;
    CLI::App* split_;
    std::vector<std::string> scores_;
    std::string book_, title_, svg_, report_, plugin_;
    bool newPage_ = false;
    std::string splitBook_, splitDirectory_;
    bool keepEmptyParts_ = false;
};

} // namespace kxhost
