// kxhost's MusicXML commands: `import`, `export`, `render`, the `--musicxml`
// and `--svg` options of `run`, and `show DOC --svg`. Their options live here, apart from the rest of
// the command line.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "musicxml/score.h"
#include "tools/kxhost/commands/runcommand.h"
#include "tools/kxhost/report/snapshot.h"

namespace kxhost {

class MusicXmlCommands {
public:
    // Adds the subcommands to `app` and the options to its `run` subcommand.
    MusicXmlCommands(CLI::App& app, CLI::App& run);

    // Runs the subcommand of this family that was parsed; false when none was,
    // and after drawing for a `show` that the command line has of its own.
    // Throws Failure.
    bool dispatch(std::ostream& out, std::ostream& err);

    // Before a `run`: with --musicxml the document is the imported score and the
    // result goes back into it. The files of --svg and --report are checked
    // before anything runs.
    void prepareRun(RunOptions& options, std::ostream& err);
    // After a `run`: writes the picture of before and after, and the report.
    void finishRun(const RunOutcome& run, std::ostream& out);

private:
    CLI::App* import_;
    CLI::App* export_;
    CLI::App* render_;
    CLI::App* show_;
    bool ownShow_ = false;
    std::string showDocument_, showSvg_;
    std::string importScore_, importOutput_;
    std::string exportDocument_, exportInto_, exportOutput_;
    std::vector<std::string> renderScores_;
    std::string renderPngFolder_, renderSvgFolder_, renderEngine_ = "verovio";
    std::string runScore_, runSvg_, runReport_;
    std::vector<std::string> partLayouts_;
    // The --musicxml score of a run, as it was read: its text is what the report shows before.
    std::optional<musicxml::Score> imported_;
};

} // namespace kxhost
