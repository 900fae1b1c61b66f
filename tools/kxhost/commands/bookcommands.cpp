#include "tools/kxhost/commands/bookcommands.h"

#include <filesystem>

#include "musicxml/score.h"
#include "musicxml/splitbook.h"
#include "tools/kxhost/commands/bookjoin.h"
#include "tools/kxhost/commands/commandfiles.h"
#include "tools/kxhost/commands/scoreinput.h"
#include "tools/kxhost/failure.h"
#include "tools/kxhost/loading/hostpaths.h"
#include "tools/kxhost/replacefile.h"
#include "tools/kxhost/report/layoutpicture.h"
#include "tools/kxhost/report/reporttext.h"
#include "tools/kxhost/report/runexplanations.h"
#include "tools/kxhost/report/runreport.h"

namespace kxhost {

namespace {

musicxml::Score readScore(const std::string& path, std::ostream& err) {
    try {
        musicxml::Score score = musicxml::Score::read(path, path);
        for (const std::string& warning : score.warnings())
            err << "kxhost: warning: " << warning << "\n";
        return score;
    } catch (const musicxml::ScoreError& e) {
        throw inputError(e.what());
    }
}

} // namespace

BookCommands::BookCommands(CLI::App& app) {
    join_ = app.add_subcommand(
        "join", "Join MusicXML scores into one book, each a new piece started by the plug-in.");
    join_->add_option("SCORE", scores_, "the scores, in order (two or more)")->required();
    join_->add_option("-o,--output", book_, "the book to write, MusicXML")->required();
    join_->add_option(
        "--title", title_, "the book's title (default: the first piece's work title)");
    join_->add_flag("--new-page", newPage_, "start every piece on a new page");
    join_->add_option("--svg", svg_, "draw the book's systems before and after the plug-in");
    join_->add_option("--report",
                      report_,
                      "write an HTML report of the book, engraved before and after the plug-in");
    join_->add_option("--plugin",
                      plugin_,
                      "the plug-in that starts the pieces (default: the one built beside kxhost)");

    split_ =
        app.add_subcommand("split", "Write each piece of a book as a MusicXML score of its own.");
    split_->add_option("BOOK", splitBook_, "the book, MusicXML")->required();
    split_->add_option("-o,--output", splitDirectory_, "the folder for the pieces")->required();
    split_->add_flag(
        "--keep-empty-parts", keepEmptyParts_, "keep in a piece the parts that only rest in it");
}

bool BookCommands::dispatch(std::ostream& out, std::ostream& err) {
    if (join_->parsed()) {
        join(out, err);
        return true;
    }
    if (split_->parsed()) {
        split(out, err);
        return true;
    }
    return false;
}

void BookCommands::join(std::ostream& out, std::ostream& err) {
    if (scores_.size() < 2)
        throw usageError(format("join: a book needs two scores or more (%u given)",
                                static_cast<uint32_t>(scores_.size())));
    const std::string plugin = plugin_.empty() ? defaultPlugin() : plugin_;
    if (plugin.empty())
        throw usageError(
            "no plug-in named, and none was built beside kxhost; name it with --plugin");
    CommandFiles files;
    for (const std::string& score : scores_) files.reads(score, kScoreInput);
    files.reads(plugin, kPluginInput);
    files.writes(book_, "-o");
    if (!svg_.empty()) files.writes(svg_, "--svg");
    if (!report_.empty()) files.writes(report_, "--report");
    files.check();

    std::vector<musicxml::Score> scores;
    for (const std::string& path : scores_) scores.push_back(readScore(path, err));
    std::vector<BookScore> named;
    for (size_t k = 0; k < scores.size(); ++k) named.push_back({&scores[k], scores_[k]});
    musicxml::JoinOptions options;
    options.newPage = newPage_;
    options.title = title_;
    const Book book = joinBook(named, options, plugin, book_);
    replaceFile(book_, book.text);

    out << format("joined    %u pieces, %u parts, %u measures\n",
                  static_cast<uint32_t>(scores.size()),
                  static_cast<uint32_t>(book.joined.parts),
                  static_cast<uint32_t>(book.measures));
    std::vector<std::string> contents;
    const std::vector<size_t>& starts = book.joined.pieceStarts;
    for (size_t k = 0; k < scores.size(); ++k) {
        const size_t end = k + 1 < scores.size() ? starts[k + 1] : book.measures;
        const std::string piece = format("piece %u, measures %u to %u: ",
                                         static_cast<uint32_t>(k + 1),
                                         static_cast<uint32_t>(starts[k] + 1),
                                         static_cast<uint32_t>(end)) +
                                  book.titles[k] + " (" + scores_[k] + ")";
        contents.push_back(piece);
        out << format("piece %-3u measures %u-%u  ",
                      static_cast<uint32_t>(k + 1),
                      static_cast<uint32_t>(starts[k] + 1),
                      static_cast<uint32_t>(end))
            << book.titles[k] << " (" << scores_[k] << ")\n";
    }
    out << "written   " << book_ << "\n";
    if (!svg_.empty()) {
        replaceFile(svg_, layoutPicture(book.run.before, book.run.after));
        out << "drawn     " << svg_ << "\n";
    }
    if (!report_.empty()) {
        std::vector<std::string> preface = {
            format("kxhost join made this book of %u scores and had the plug-in start every "
                   "piece after the first:",
                   static_cast<uint32_t>(scores.size()))};
        preface.insert(preface.end(), contents.begin(), contents.end());
        replaceFile(report_, runReport(book_, book.joined.text, book.text, book.run, preface));
        out << "reported  " << report_ << "\n";
    }
}

void BookCommands::split(std::ostream& out, std::ostream& err) {
    CommandFiles bookFile;
    bookFile.reads(splitBook_, kScoreInput);
    bookFile.check();
    const musicxml::Score book = readScore(splitBook_, err);
    musicxml::SplitOptions options;
    options.keepEmptyParts = keepEmptyParts_;
    std::vector<musicxml::SplitPiece> pieces;
    try {
        pieces = musicxml::splitBook(book, options);
    } catch (const musicxml::ScoreError& e) {
        throw inputError(e.what());
    }
    std::error_code error;
    std::filesystem::create_directories(splitDirectory_, error);
    if (error) throw inputError(splitDirectory_ + ": cannot make the folder: " + error.message());
    // Every piece's file is known only now; none is written before all pass.
    std::vector<std::string> paths;
    CommandFiles files;
    files.reads(splitBook_, kScoreInput);
    for (size_t k = 0; k < pieces.size(); ++k) {
        paths.push_back((std::filesystem::path(splitDirectory_) /
                         musicxml::pieceFileName(k, pieces.size(), pieces[k].title))
                            .string());
        files.writes(paths.back(), "-o");
    }
    files.check();
    for (size_t k = 0; k < pieces.size(); ++k) {
        const std::string& path = paths[k];
        replaceFile(path, pieces[k].text);
        out << format("piece %-3u measures %u-%u, %u part%s  ",
                      static_cast<uint32_t>(k + 1),
                      static_cast<uint32_t>(pieces[k].firstMeasure + 1),
                      static_cast<uint32_t>(pieces[k].firstMeasure + pieces[k].measures),
                      static_cast<uint32_t>(pieces[k].parts),
                      pieces[k].parts == 1 ? "" : "s")
            << pieces[k].title << "\n"
            << "written   " << path << "\n";
    }
}

} // namespace kxhost
