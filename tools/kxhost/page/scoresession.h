// One score opened on the local page and the steps taken on it.
//
// Each step is the plug-in run on the score the step before left, exactly as
// `kxhost run --musicxml` runs it on that file, so the score a user downloads
// after some steps is the file those runs would write one after another. The
// scores are kept in memory only. Not thread-safe: the server calls it under
// one lock, as the host it drives is one per process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "musicxml/scoreencoding.h"
#include "tools/kxhost/optionvalues.h"
#include "tools/kxhost/commands/runcommand.h"
#include "tools/kxhost/report/snapshot.h"

namespace kxhost {

// The plug-in every step runs, and the host version it is handed.
struct StepSettings {
    std::string plugin;
    uint32_t hostVersion = 0;
};

// The score as it stands after a step (or as it was opened).
struct ScoreVersion {
    std::string text;                    // the MusicXML text, in UTF-8
    std::string step;                    // what was asked ("" for the score as opened)
    std::string report;                  // what `run` printed of the step
    std::string words;                   // what the step did, in words (HTML)
    std::vector<int16_t> changed;        // the score's measures the step changed
    std::vector<MultiMeasureRest> rests; // the score's multimeasure rests
    int32_t measures = 0;
};

// What a step asked for gave: the plug-in's result, why it refused, what it
// did in words (HTML) and what `run` printed. A step the plug-in refused
// (result 0) changes nothing and is not kept.
struct StepOutcome {
    Invocation invocation;
    std::string words;
    std::string report;
};

class ScoreSession {
public:
    explicit ScoreSession(StepSettings settings) : settings_(std::move(settings)) {}

    // Reads the bytes of a score file (plain or compressed) as `import` reads a
    // file called `name`, and makes it the score of the session, without steps.
    // Throws Failure with import's message; the session is then as it was.
    void open(std::string bytes, const std::string& name);

    // A score file's bytes and the name it was picked under.
    struct File {
        std::string bytes, name;
    };
    // Joins the scores (two or more, in order) into a book as `kxhost join`
    // makes it, every piece after the first started by the plug-in, and makes
    // the book the score of the session, called `kBookName`. Throws Failure
    // with import's message for a score that cannot be read, or join's; the
    // session is then as it was.
    void openBook(std::vector<File> files);
    static constexpr const char* kBookName = "book.musicxml";

    // Runs menu item `item` on `measures` of the current score. A step the
    // plug-in carries out drops the steps that were undone. Throws Failure
    // (no score open, measures the score does not have, a plug-in that cannot
    // be loaded); the session is then as it was.
    StepOutcome run(int16_t item, Range measures, const std::string& step);

    // False when there is no step to undo or redo.
    bool undo();
    bool redo();

    bool isOpen() const { return !versions_.empty(); }
    const std::string& name() const { return name_; }
    // The score as opened is version 0; the current one is `position()`.
    const std::vector<ScoreVersion>& versions() const { return versions_; }
    size_t position() const { return position_; }
    const ScoreVersion& current() const { return versions_.at(position_); }
    // The current score as a file: its text spelled as the file opened was
    // spelled (a UTF-16 score stays UTF-16, byte-order mark and all), which is
    // what `run --musicxml` writes for the same steps.
    std::string file() const;
    // The warnings import gave on the score as opened, one line each.
    const std::vector<std::string>& warnings() const { return warnings_; }
    // A book's pieces, "Title: measures 1 to 29" each; none for a single score.
    const std::vector<std::string>& pieces() const { return pieces_; }

private:
    StepSettings settings_;
    std::string name_;
    musicxml::ScoreEncoding encoding_;
    std::vector<ScoreVersion> versions_;
    size_t position_ = 0;
    std::vector<std::string> warnings_;
    std::vector<std::string> pieces_;
};

} // namespace kxhost
