// Checks of what Start Rar Aveda leaves in a document, read from the host's own
// records after the plug-in ran it at every measure M of every document.
#include <optional>

#include "abi/lebytes.h"
#include "simhost/simhost.h"
#include "simhost/tags.h"
#include "tools/kxhost/checks/checks.h"
#include "tools/kxhost/checks/pluginsession.h"
#include "tools/kxhost/checks/writablerecords.h"
#include "tools/kxhost/report/reporttext.h"
#include "tools/kxhost/report/snapshot.h"

namespace kxhost {

namespace {

constexpr const char* kStartItem = "Start Rar Aveda";
constexpr const char* kFixItem = "Fix Indent";
// The preference record whose word at 0x08 keeps multimeasure rests whole.
constexpr uint32_t kRestPrefsTag = fxtag('o', 't', '8', '3');
constexpr uint16_t kPrefsItem = 0xFFFE;
constexpr uint32_t kKeepRestsAt = 0x08;
// Hosts up to this version show no full staff names, so Fix Indent gives no
// system of theirs the first system's indent.
constexpr uint32_t kLastHostWithoutFullNames = 0x0FFFFFFF;

struct NewPiece {
    PluginSession& session;
    const std::string& document;
    Range measures;
    int16_t part;
    Snapshot before, after;
    InvokeResult run;
    std::string place;

    int16_t m() const { return measures.first; }
};

using Judge = void (*)(NewPiece& piece, Findings& findings);

// Runs Start Rar Aveda at every measure from 2 on, each time on a freshly
// opened document, with a selection end and a current part the seed picks,
// and lets the judge look at each result.
void forEveryNewPiece(const CheckContext& context, Findings& findings, Judge judge) {
    PluginSession session(context);
    SweepRandom random(context.options.seed);
    for (const std::string& document : context.documents) {
        if (!session.open(document, findings)) continue;
        const int16_t start = session.itemNamed(kStartItem);
        if (start < 0) {
            findings.problem(std::string("the plug-in has no menu item \"") + kStartItem + "\"");
            return;
        }
        const int16_t last = session.lastMeasure();
        const std::vector<int16_t> parts = sim::parts();
        for (int16_t m = 2; m <= last; ++m) {
            if (!session.open(document, findings)) return;
            const Range measures{m, static_cast<int16_t>(m + random.below(last - m + 1))};
            const int16_t part = parts[random.below(static_cast<uint32_t>(parts.size()))];
            NewPiece piece{session, document, measures, part, {}, {}, {}, ""};
            piece.place = placeText(kStartItem, document, measures, part);
            sim::setCurrentPart(part);
            piece.before = takeSnapshot();
            const AllRecords recordsBefore = takeAllRecords();
            const WritableRecords writable(true, measures);
            piece.run = session.invoke(start, measures, part);
            piece.after = takeSnapshot();
            if (!piece.run.strayWrite.empty())
                findings.problem(piece.place + ": " + piece.run.strayWrite);
            if (piece.run.result != 1) {
                findings.problem(piece.place + format(": refused (result %d)", piece.run.result));
                continue;
            }
            // Every successful run is judged by the records it may write too.
            for (const std::string& stray : strayWrites(recordsBefore, takeAllRecords(), writable))
                findings.problem(piece.place + ": changed " + stray +
                                 ", which Start Rar Aveda does not write");
            judge(piece, findings);
        }
    }
}

const StaffSystem* systemNumbered(const PartLayout& part, uint16_t number) {
    for (const StaffSystem& s : part.systems)
        if (s.number == number) return &s;
    return nullptr;
}

std::string partText(const PartLayout& part) { return format("part %d", part.id); }

void systemStarts(NewPiece& piece, Findings& findings) {
    for (const PartLayout& part : piece.after.parts) {
        const StaffSystem* first = systemNumbered(part, 1);
        if (!first) {
            findings.problem(piece.place + ": " + partText(part) + " has no system 1");
            continue;
        }
        const StaffSystem* starting = nullptr;
        for (const StaffSystem& s : part.systems)
            if (s.firstMeasure == piece.m()) starting = &s;
        if (!starting)
            findings.problem(piece.place + ": in " + partText(part) +
                             format(" no system starts at measure %d", piece.m()));
        else if (starting->indent != first->indent)
            findings.problem(
                piece.place + ": in " + partText(part) +
                format(" system %u starts at measure %d with indent %d, system 1 has %d",
                       starting->number,
                       piece.m(),
                       starting->indent,
                       first->indent));
    }
}

bool restsKeptWhole() {
    auto prefs = sim::get(kRestPrefsTag, kPrefsItem, 0);
    return prefs && prefs->size() >= kKeepRestsAt + 2 && le::u16(prefs->data(), kKeepRestsAt) != 0;
}

bool sameRests(const PartLayout& a, const PartLayout& b) {
    if (a.rests.size() != b.rests.size()) return false;
    for (size_t i = 0; i < a.rests.size(); ++i)
        if (a.rests[i].firstMeasure != b.rests[i].firstMeasure ||
            a.rests[i].endMeasure != b.rests[i].endMeasure)
            return false;
    return true;
}

void restsCut(NewPiece& piece, Findings& findings) {
    const bool keep = restsKeptWhole();
    for (size_t i = 0; i < piece.after.parts.size(); ++i) {
        const PartLayout& part = piece.after.parts[i];
        if (keep) {
            if (i < piece.before.parts.size() && !sameRests(piece.before.parts[i], part))
                findings.problem(piece.place + ": in " + partText(part) +
                                 " the rests changed although the preference keeps them whole");
            continue;
        }
        for (const MultiMeasureRest& rest : part.rests)
            if (rest.firstMeasure < piece.m() && piece.m() < rest.endMeasure)
                findings.problem(piece.place + ": in " + partText(part) +
                                 format(" the multimeasure rest of measures %u-%d runs across it",
                                        rest.firstMeasure,
                                        rest.endMeasure - 1));
    }
}

void numberedFromOne(NewPiece& piece, Findings& findings) {
    // A document that numbers no measure at M has nothing to start again.
    bool numbered = false;
    for (const NumberRegion& region : piece.before.numberRegions)
        numbered = numbered || region.contains(piece.m());
    if (!numbered) return;
    // The first region in item order that holds a measure decides its number.
    for (const NumberRegion& region : piece.after.numberRegions) {
        if (!region.contains(piece.m())) continue;
        const std::optional<std::string> shown = displayedNumber(region, piece.m());
        if (!shown || *shown != "1")
            findings.problem(piece.place + format(": region %u shows ", region.item) +
                             (shown ? "\"" + *shown + "\"" : std::string("no number")) +
                             " there, not \"1\"");
        return;
    }
    findings.problem(piece.place + ": no measure-number region holds the measure");
}

void partKept(NewPiece& piece, Findings& findings) {
    if (piece.run.partAfter != piece.run.partBefore)
        findings.problem(piece.place + format(": left part %d current", piece.run.partAfter));
}

void editsClosed(NewPiece& piece, Findings& findings) {
    if (piece.run.editsLeftOpen != 0)
        findings.problem(piece.place +
                         format(": left %d edit bracket(s) open", piece.run.editsLeftOpen));
}

void secondRunSplitsNothing(NewPiece& piece, Findings& findings) {
    piece.session.invoke(piece.session.itemNamed(kStartItem), piece.measures, piece.part);
    const Snapshot again = takeSnapshot();
    for (size_t i = 0; i < again.parts.size() && i < piece.after.parts.size(); ++i)
        if (again.parts[i].systems.size() != piece.after.parts[i].systems.size())
            findings.problem(piece.place + ": run again, it split " + partText(again.parts[i]) +
                             format(" into %u systems (had %u)",
                                    static_cast<uint32_t>(again.parts[i].systems.size()),
                                    static_cast<uint32_t>(piece.after.parts[i].systems.size())));
}

void fixIndentKeeps(NewPiece& piece, Findings& findings) {
    if (piece.session.hostVersion() <= kLastHostWithoutFullNames) return;
    const int16_t fix = piece.session.itemNamed(kFixItem);
    if (fix < 0) {
        findings.problem(std::string("the plug-in has no menu item \"") + kFixItem + "\"");
        return;
    }
    piece.session.invoke(fix, piece.measures, piece.part);
    const Snapshot fixed = takeSnapshot();
    for (size_t i = 0; i < fixed.parts.size() && i < piece.after.parts.size(); ++i) {
        const PartLayout& was = piece.after.parts[i];
        for (const StaffSystem& s : fixed.parts[i].systems) {
            const StaffSystem* before = systemNumbered(was, s.number);
            if (!before || before->indent != s.indent || before->firstMeasure != s.firstMeasure)
                findings.problem(
                    piece.place + ": Fix Indent afterwards changed system " +
                    format("%u of ", s.number) + partText(fixed.parts[i]) +
                    format(" (indent %d, was %d)", s.indent, before ? before->indent : 0));
        }
    }
}

template <Judge judge>
void every(const CheckContext& context, Findings& findings) {
    forEveryNewPiece(context, findings, judge);
}

} // namespace

void addNewPieceChecks(std::vector<Check>& checks) {
    checks.push_back({"piece-system",
                      "in every part a system starts at M with system 1's indent",
                      every<systemStarts>,
                      true,
                      true});
    checks.push_back({"piece-rests",
                      "no multimeasure rest runs across M unless the preference keeps it",
                      every<restsCut>,
                      true,
                      true});
    checks.push_back(
        {"piece-number", "measure M shows the number 1", every<numberedFromOne>, true, true});
    checks.push_back({"piece-part",
                      "the current part is the one the command found",
                      every<partKept>,
                      true,
                      true});
    checks.push_back(
        {"piece-edits", "no edit bracket is left open", every<editsClosed>, true, true});
    checks.push_back({"piece-second-run",
                      "a second run splits no further system",
                      every<secondRunSplitsNothing>,
                      true,
                      true});
    checks.push_back({"piece-fix-indent",
                      "Fix Indent afterwards changes nothing",
                      every<fixIndentKeeps>,
                      true,
                      true});
}

} // namespace kxhost
