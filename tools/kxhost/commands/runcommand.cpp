#include "tools/kxhost/commands/runcommand.h"

#include <algorithm>
#include <map>

#include "abi/lebytes.h"
#include "abi/regionrecord.h"
#include "simhost/simhost.h"
#include "simhost/tags.h"
#include "tools/kxhost/report/comparison.h"
#include "tools/kxhost/documentfiles.h"
#include "tools/kxhost/failure.h"
#include "tools/kxhost/loading/guardedrecord.h"
#include "tools/kxhost/loading/handshake.h"
#include "tools/kxhost/loading/hostpaths.h"
#include "tools/kxhost/loading/pluginmodule.h"
#include "tools/kxhost/report/reporttext.h"
#include "tools/kxhost/report/runexplanations.h"
#include "tools/kxhost/report/snapshot.h"

namespace kxhost {

namespace {

std::string rangeText(Range r) { return format("%d-%d", r.first, r.last); }

std::string listText(const std::vector<int16_t>& ids) {
    std::string out;
    for (int16_t id : ids) out += (out.empty() ? "" : ", ") + std::to_string(id);
    return out;
}

// The host's part walk ends at -1 and reaches no negative part, so the
// plug-in could never work in one.
void checkPart(int16_t part) {
    if (part < 0)
        throw usageError(format("--part %d: part ids are 0 or more; the host's walk over the "
                                "parts never reaches a negative one",
                                part));
    std::vector<int16_t> parts = sim::parts();
    if (std::find(parts.begin(), parts.end(), part) == parts.end())
        throw usageError(format("--part %d: the document has no such part (parts: ", part) +
                         listText(parts) + ")");
}

constexpr uint32_t kMeasureTag = sim::tags::kMeasure;

// "1 to 8, 65535": the measure records there are, as runs.
std::string measureRuns(const std::vector<uint16_t>& measures) {
    std::string out;
    for (size_t i = 0; i < measures.size();) {
        size_t end = i;
        while (end + 1 < measures.size() && measures[end + 1] == measures[end] + 1) ++end;
        out += out.empty() ? "" : ", ";
        out += end == i ? std::to_string(measures[i])
                        : std::to_string(measures[i]) + " to " + std::to_string(measures[end]);
        i = end + 1;
    }
    return out;
}

// Every selected measure must have its record: the highest one alone says
// nothing of a gap or of a stray record far above the rest.
void checkMeasures(Range measures, const std::string& document) {
    std::vector<uint16_t> present;
    for (const sim::Key& key : sim::keys(kMeasureTag)) {
        if (key.w1 == 0 && (present.empty() || present.back() != key.w0)) present.push_back(key.w0);
    }
    if (present.empty()) throw inputError(document + ": the document has no measures to select");
    for (int32_t m = measures.first; m <= measures.last; ++m) {
        if (!std::binary_search(present.begin(), present.end(), static_cast<uint16_t>(m)))
            throw usageError("--measures " + rangeText(measures) + ": " + document +
                             format(" has no measure %d (its measures: ", m) +
                             measureRuns(present) + ")");
    }
}

Range checkedSlots(const std::optional<Range>& asked, const std::string& document) {
    const auto staves = static_cast<int16_t>(sim::instrumentList(0).size());
    if (staves < 1) throw inputError(document + ": the document has no staves to select");
    if (!asked) return {1, staves};
    if (asked->last > staves)
        throw usageError("--slots " + rangeText(*asked) + ": " + document +
                         format(" has slots 1 to %d", staves));
    return *asked;
}

} // namespace

// The selection as the host keeps it: both slots counted in the document's own
// staff list, from the start of the first measure to the end of the last.
sim::Region selectionOf(Range measures, Range slots) {
    sim::Region r;
    r.startSlot = slots.first;
    r.startMeasure = measures.first;
    r.endSlot = slots.last;
    r.endMeasure = measures.last;
    r.endPos = kRegionToMeasureEnd;
    return r;
}

// The selection as FinaleExtensionInvoke receives it: the host's region record.
std::vector<uint8_t> regionRecord(const sim::Region& r) {
    std::vector<uint8_t> bytes(kRegionRecordSize, 0);
    uint8_t* record = bytes.data();
    le::put16(record, kRegionStartListAt, static_cast<uint16_t>(r.startList));
    le::put16(record, kRegionStartSlotAt, static_cast<uint16_t>(r.startSlot));
    le::put16(record, kRegionStartMeasureAt, static_cast<uint16_t>(r.startMeasure));
    le::put32(record, kRegionStartPosAt, static_cast<uint32_t>(r.startPos));
    le::put16(record, kRegionEndListAt, static_cast<uint16_t>(r.endList));
    le::put16(record, kRegionEndSlotAt, static_cast<uint16_t>(r.endSlot));
    le::put16(record, kRegionEndMeasureAt, static_cast<uint16_t>(r.endMeasure));
    le::put32(record, kRegionEndPosAt, static_cast<uint32_t>(r.endPos));
    return bytes;
}

namespace {

std::map<int16_t, int32_t> layoutRequests() {
    std::map<int16_t, int32_t> counts;
    for (int16_t id : sim::parts()) counts[id] = sim::layoutRequests(id);
    return counts;
}

std::string layoutLine(const std::map<int16_t, int32_t>& before,
                       const std::map<int16_t, int32_t>& after) {
    int32_t total = 0;
    std::string perPart;
    for (const auto& [id, count] : after) {
        auto was = before.find(id);
        int32_t n = count - (was == before.end() ? 0 : was->second);
        total += n;
        perPart += (perPart.empty() ? "" : ", ") + format("part %d: %d", id, n);
    }
    return format("layout    %d request%s (", total, total == 1 ? "" : "s") + perPart + ")\n";
}

const MenuItem* findItem(const Handshake& handshake, int16_t item) {
    for (const MenuItem& m : handshake.items)
        if (m.index == item) return &m;
    return nullptr;
}

Failure noSuchItem(const Handshake& handshake, int16_t item) {
    std::string have = handshake.items.empty()
                           ? "the plug-in has no menu items"
                           : format("the plug-in has items 0 to %u",
                                    static_cast<uint32_t>(handshake.items.size() - 1));
    return usageError(format("--item %d: ", item) + have);
}

} // namespace

RunOutcome runCommand(const RunOptions& options, std::ostream& out) {
    CommandFiles files = options.files;
    files.reads(options.plugin, kPluginInput);
    if (!options.documentInMemory) files.reads(options.document, options.documentKind);
    if (!options.output.empty()) files.writes(options.output, "-o");
    files.check();
    PluginModule module(options.plugin);
    // A run starts from a fresh host, so nothing of an earlier run in the same
    // process (alerts, open edits) is taken for this one's.
    sim::reset();
    if (options.openInput) {
        options.openInput();
    } else {
        openDocument(options.document);
    }
    checkPart(options.part);
    sim::setCurrentPart(options.part);
    // Every selection is checked against the document as it was opened, so a
    // mistyped later one stops the run before the first call changes anything.
    for (Range measures : options.measures) checkMeasures(measures, options.document);
    const Range slots = checkedSlots(options.slots, options.document);

    // A document that records the host it belongs to runs at that host's
    // version, unless the user names another.
    const std::optional<uint32_t> documentVersion = sim::documentHostVersion();
    const bool fromDocument = !options.hostVersionGiven && documentVersion.has_value();
    Handshake handshake =
        startPlugin(module.entry(), fromDocument ? *documentVersion : options.hostVersion);
    const MenuItem* found = findItem(handshake, options.item);
    if (!found) {
        module.entry().terminate(0);
        throw noSuchItem(handshake, options.item);
    }
    const MenuItem& item = *found;

    out << "plug-in   " << module.path() << "\n";
    out << "document  " << options.document << "\n";
    out << format("version   host 0x%08X%s, plug-in answered 0x%08X\n",
                  handshake.hostVersion,
                  fromDocument ? " (the document's)" : "",
                  handshake.pluginVersion);

    RunOutcome outcome;
    outcome.item = options.item;
    outcome.itemName = item.shortName;
    outcome.slots = slots;
    outcome.part = options.part;
    const Snapshot before = takeSnapshot();
    for (Range measures : options.measures) {
        // Each call finds the host as a user leaves it before choosing the item.
        sim::setCurrentPart(options.part);
        const sim::Region selection = selectionOf(measures, slots);
        sim::setSelection(selection);
        GuardedRecord region(regionRecord(selection));

        const auto requestsBefore = layoutRequests();
        const size_t alertsBefore = sim::alerts().size();
        const int32_t editsBefore = sim::openEdits();
        const int32_t result = module.entry().invoke(0, options.item, region.data(), 0);
        const std::string stray = region.strayWrite();
        const auto requestsAfter = layoutRequests();
        const int16_t partAfter = sim::currentPart();
        const int32_t editsLeft = sim::openEdits() - editsBefore;
        const std::vector<sim::LiveFrame> framesLeft = sim::liveEntryFrames();
        std::vector<std::string> alerts = sim::alerts();

        out << format("invoke    item %d \"", item.index) << printable(item.shortName)
            << "\", measures " << rangeText(measures) << ", slots " << rangeText(slots)
            << format(", part %d\n", options.part);
        out << format("result    %d\n", result);
        if (result == 0) out << "refused   " << refusalReason(item.shortName, measures) << "\n";
        out << layoutLine(requestsBefore, requestsAfter);
        for (size_t i = alertsBefore; i < alerts.size(); ++i)
            out << "alert     " << printable(alerts[i]) << "\n";
        if (partAfter != options.part)
            out << format(
                "warning   the plug-in left part %d current (was %d)\n", partAfter, options.part);
        if (editsLeft != 0) out << format("warning   %d edit bracket(s) left open\n", editsLeft);
        if (!stray.empty()) out << "warning   Invoke " << stray << " it was handed\n";
        for (const sim::LiveFrame& frame : framesLeft)
            out << "leak      " << sim::leakReport(frame) << "\n";

        Invocation& call = outcome.invocations.emplace_back();
        call.measures = measures;
        call.result = result;
        if (result == 0) call.refusal = refusalReason(item.shortName, measures);
        call.alerts.assign(alerts.begin() + static_cast<std::ptrdiff_t>(alertsBefore),
                           alerts.end());
    }
    const Snapshot after = takeSnapshot();
    module.entry().terminate(0);

    int32_t changed = printComparison(before, after, options.measures, options.hexFlags, out);
    out << "\n"
        << (changed == 0 ? std::string("no change in what is shown above")
                         : format("%d row%s changed (* changed, + new, - gone)",
                                  changed,
                                  changed == 1 ? "" : "s"))
        << "\n";

    if (!options.output.empty()) {
        if (options.writeOutput) {
            options.writeOutput(options.output);
        } else {
            writeDocument(options.output);
        }
        out << "written   " << options.output << "\n";
    }
    outcome.before = before;
    outcome.after = after;
    return outcome;
}

} // namespace kxhost
