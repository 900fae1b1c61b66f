#include "tools/kxhost/page/scoresession.h"

#include <sstream>

#include "musicxml/score.h"
#include "tools/kxhost/commands/bookjoin.h"
#include "tools/kxhost/commands/scoreinhost.h"
#include "tools/kxhost/failure.h"
#include "tools/kxhost/report/runreport.h"

namespace kxhost {

namespace {

musicxml::Score scoreOf(std::string bytes, const std::string& name) {
    try {
        return musicxml::Score::fromBytes(std::move(bytes), name);
    } catch (const musicxml::ScoreError& e) {
        throw inputError(e.what());
    }
}

// The lines a load wrote, without the program's name in front.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    const std::string prefix = "kxhost: ";
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line);
    return lines;
}

std::vector<MultiMeasureRest> scoreRests(const Snapshot& s) {
    return s.parts.empty() ? std::vector<MultiMeasureRest>{} : s.parts.front().rests;
}

} // namespace

void ScoreSession::open(std::string bytes, const std::string& name) {
    musicxml::Score score = scoreOf(std::move(bytes), name);
    std::ostringstream warnings;
    loadScore(score, {}, warnings);
    ScoreVersion opened;
    opened.text = score.text();
    opened.rests = scoreRests(takeSnapshot());
    opened.measures = static_cast<int32_t>(score.layout().front().measures.size());
    name_ = name;
    encoding_ = score.encoding();
    warnings_ = linesOf(warnings.str());
    pieces_.clear();
    versions_.assign(1, std::move(opened));
    position_ = 0;
}

void ScoreSession::openBook(std::vector<File> files) {
    if (files.size() < 2) throw usageError("a book needs two scores or more");
    std::vector<musicxml::Score> scores;
    scores.reserve(files.size());
    std::vector<std::string> warnings;
    for (File& file : files) {
        scores.push_back(scoreOf(std::move(file.bytes), file.name));
        for (const std::string& warning : scores.back().warnings())
            warnings.push_back("warning: " + warning);
    }
    std::vector<BookScore> named;
    for (size_t k = 0; k < scores.size(); ++k) named.push_back({&scores[k], files[k].name});
    const Book book = joinBook(named, {}, settings_.plugin, kBookName);
    ScoreVersion opened;
    opened.text = book.text;
    opened.rests = scoreRests(book.run.after);
    opened.measures = static_cast<int32_t>(book.measures);
    // The pieces the plug-in started are the book's first changes.
    opened.words = whatWasDone(book.run);
    for (int32_t m : changedScoreMeasures(book.run))
        opened.changed.push_back(static_cast<int16_t>(m));
    std::vector<std::string> pieces;
    const std::vector<size_t>& starts = book.joined.pieceStarts;
    for (size_t k = 0; k < book.titles.size(); ++k) {
        const size_t end = k + 1 < starts.size() ? starts[k + 1] : book.measures;
        pieces.push_back(book.titles[k] + ": measures " + std::to_string(starts[k] + 1) + " to " +
                         std::to_string(end));
    }
    name_ = kBookName;
    encoding_ = musicxml::ScoreEncoding{};
    warnings_ = std::move(warnings);
    pieces_ = std::move(pieces);
    versions_.assign(1, std::move(opened));
    position_ = 0;
}

StepOutcome ScoreSession::run(int16_t item, Range measures, const std::string& step) {
    if (!isOpen()) throw usageError("no score is open");
    musicxml::Score score = scoreOf(current().text, name_);
    RunOptions options;
    options.plugin = settings_.plugin;
    options.document = name_;
    options.item = item;
    options.measures = {measures};
    options.hostVersion = settings_.hostVersion;
    std::ostringstream warnings;
    options.openInput = [&] { loadScore(score, {}, warnings); };
    options.documentInMemory = true;
    std::ostringstream report;
    const RunOutcome run = runCommand(options, report);
    StepOutcome outcome;
    outcome.invocation = run.invocations.front();
    outcome.words = whatWasDone(run);
    outcome.report = report.str();
    if (outcome.invocation.result == 0) return outcome;

    ScoreVersion next;
    next.text = exportedScore(score);
    next.step = step;
    next.report = outcome.report;
    next.words = outcome.words;
    for (int32_t m : changedScoreMeasures(run)) next.changed.push_back(static_cast<int16_t>(m));
    next.rests = scoreRests(run.after);
    next.measures = current().measures;
    versions_.resize(position_ + 1);
    versions_.push_back(std::move(next));
    ++position_;
    return outcome;
}

std::string ScoreSession::file() const { return musicxml::encodeScore(current().text, encoding_); }

bool ScoreSession::undo() {
    if (position_ == 0) return false;
    --position_;
    return true;
}

bool ScoreSession::redo() {
    if (position_ + 1 >= versions_.size()) return false;
    ++position_;
    return true;
}

} // namespace kxhost
