#include "tools/kxhost/commands/bookjoin.h"

#include <filesystem>
#include <optional>

#include "musicxml/exportscore.h"
#include "musicxml/importdocument.h"
#include "simhost/simhost.h"
#include "tools/kxhost/commands/runcommand.h"
#include "tools/kxhost/failure.h"
#include "tools/kxhost/loading/guardedrecord.h"
#include "tools/kxhost/loading/handshake.h"
#include "tools/kxhost/loading/pluginmodule.h"
#include "tools/kxhost/report/reporttext.h"
#include "tools/kxhost/report/wantedlayout.h"

namespace kxhost {

namespace {

constexpr const char* kStartItem = "Start Rar Aveda";

// Start Rar Aveda at the first measure of every piece after the first, in the
// book as the host holds it, by the plug-in binary itself; what each call did.
RunOutcome startPieces(const std::string& plugin, const musicxml::JoinedBook& book) {
    RunOutcome outcome;
    PluginModule module(plugin);
    Handshake handshake = startPlugin(module.entry(), kCurrentHostVersion);
    int16_t item = -1;
    for (const MenuItem& m : handshake.items)
        if (m.shortName == kStartItem) item = m.index;
    if (item < 0) {
        module.entry().terminate(0);
        throw inputError(module.path() + ": the plug-in has no menu item \"" + kStartItem + "\"");
    }
    const auto staves = static_cast<int16_t>(sim::instrumentList(0).size());
    outcome.item = item;
    outcome.itemName = kStartItem;
    outcome.slots = {1, staves};
    for (size_t k = 1; k < book.pieceStarts.size(); ++k) {
        const auto measure = static_cast<int16_t>(book.pieceStarts[k] + 1);
        sim::setCurrentPart(0);
        const sim::Region selection = selectionOf({measure, measure}, {1, staves});
        sim::setSelection(selection);
        GuardedRecord region(regionRecord(selection));
        const size_t alertsBefore = sim::alerts().size();
        Invocation& call = outcome.invocations.emplace_back();
        call.measures = {measure, measure};
        call.result = module.entry().invoke(0, item, region.data(), 0);
        const std::vector<std::string> alerts = sim::alerts();
        call.alerts.assign(alerts.begin() + static_cast<std::ptrdiff_t>(alertsBefore),
                           alerts.end());
        if (call.result != 1) {
            module.entry().terminate(0);
            throw inputError(format("%s: the plug-in did not start piece %u at measure %d",
                                    module.path().c_str(),
                                    static_cast<uint32_t>(k + 1),
                                    measure));
        }
    }
    module.entry().terminate(0);
    return outcome;
}

std::string stemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

} // namespace

Book joinBook(const std::vector<BookScore>& scores,
              musicxml::JoinOptions options,
              const std::string& plugin,
              const std::string& name) {
    Book book;
    std::vector<musicxml::BookPiece> pieces;
    for (const BookScore& s : scores) {
        const std::string title = musicxml::titleOf(*s.score);
        book.titles.push_back(title.empty() ? stemOf(s.name) : title);
        pieces.push_back({s.score, book.titles.back()});
    }
    if (options.title.empty()) options.title = musicxml::workTitleOf(*scores.front().score);

    std::optional<musicxml::Score> joined;
    try {
        book.joined = musicxml::joinScores(pieces, options);
        joined.emplace(musicxml::Score::parse(book.joined.text, name));
    } catch (const musicxml::ScoreError& e) {
        throw inputError(e.what());
    }

    sim::reset();
    try {
        musicxml::importScore(*joined);
    } catch (const musicxml::ScoreError& e) {
        throw inputError(e.what());
    }
    const Snapshot before = takeSnapshot();
    book.run = startPieces(plugin, book.joined);
    book.run.before = before;
    book.run.after = takeSnapshot();
    musicxml::ScoreLayout wanted = wantedLayout(book.run.after, joined->parts().size());
    musicxml::numberPickupsFromZero(wanted, book.joined);
    try {
        book.text = musicxml::exportScore(*joined, wanted);
    } catch (const musicxml::ScoreError& e) {
        throw inputError(e.what());
    }
    book.measures = joined->layout().front().measures.size();
    return book;
}

} // namespace kxhost
