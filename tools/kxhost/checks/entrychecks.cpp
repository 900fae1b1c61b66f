// Checks of the six entry points: the handshake, the menu the plug-in
// describes, and invoking every item everywhere in every document.
#include <cstring>

#include "abi/lebytes.h"
#include "simhost/simhost.h"
#include "tools/kxhost/checks/checks.h"
#include "tools/kxhost/loading/loadedentrypoints.h"
#include "tools/kxhost/checks/pluginsession.h"
#include "tools/kxhost/checks/writablerecords.h"
#include "tools/kxhost/report/reporttext.h"

namespace kxhost {

namespace {

constexpr uint32_t kPluginInterfaceVersion = 0x10000000;
// Older than every version boundary, each boundary, and a current host.
constexpr uint32_t kHandshakeVersions[] = {
    0x0E000000, 0x0F000200, 0x10000000, 0x11000000, 0x1A000000};
// Bytes of the host's block the plug-in must leave alone, past the record.
constexpr uint32_t kGuardBytes = 60;
constexpr uint8_t kUntouched = 0xA5;

std::string itemsText(const Handshake& h) {
    std::string text;
    for (const MenuItem& item : h.items)
        text += (text.empty() ? "" : ", ") + ("\"" + printable(item.shortName) + "\"");
    return text.empty() ? "no items" : text;
}

void handshake(const CheckContext& context, Findings& findings) {
    PluginSession session(context);
    std::string firstItems;
    for (uint32_t version : kHandshakeVersions) {
        sim::reset();
        const EntryPoints& entry = session.entry();
        const uint32_t answer = entry.version(version);
        if (answer != kPluginInterfaceVersion)
            findings.problem(
                format("host 0x%08X: FinaleExtensionVersion answered 0x%08X, not 0x%08X",
                       version,
                       answer,
                       kPluginInterfaceVersion));
        // Init adds its bit and keeps the host's.
        uint32_t flags = 0x6;
        const int32_t init = entry.init(0, &flags);
        if (init != 1 || flags != 0x7)
            findings.problem(format(
                "host 0x%08X: Init returned %d and made flags 0x6 into 0x%X (wanted 1 and 0x7)",
                version,
                init,
                flags));
        const Handshake h = startPlugin(entry, version);
        if (!h.strayWrite.empty())
            findings.problem(format("host 0x%08X: ", version) + h.strayWrite);
        if (h.items.empty()) findings.problem(format("host 0x%08X: no menu items", version));
        if (h.gaveUp) findings.problem(format("host 0x%08X: the menu never ends", version));
        const std::string items = itemsText(h);
        if (firstItems.empty()) firstItems = items;
        if (items != firstItems)
            findings.problem(format("host 0x%08X: the menu is ", version) + items + ", at 0x" +
                             format("%08X", kHandshakeVersions[0]) + " it was " + firstItems);
    }
}

void enumerate(const CheckContext& context, Findings& findings) {
    PluginSession session(context);
    sim::reset();
    const EntryPoints& entry = session.entry();
    entry.version(context.options.hostVersion);
    const Handshake h = startPlugin(entry, context.options.hostVersion);
    if (h.items.empty()) findings.problem("Enumerate describes no item at index 0");
    const int16_t past = static_cast<int16_t>(h.items.size());
    for (int16_t index = -1; index <= past; ++index) {
        uint8_t block[kItemRecordSize + kGuardBytes];
        std::memset(block, kUntouched, sizeof block);
        const int32_t answer = entry.enumerate(0, index, block);
        const std::string at = format("index %d: ", index);
        if (index == past) {
            for (uint8_t b : block)
                if (b != kUntouched) {
                    findings.problem(at + "past the last item Enumerate still wrote the record");
                    break;
                }
            if (answer != 0)
                findings.problem(at + format("past the last item Enumerate answered %d", answer));
            continue;
        }
        if (answer != 1) findings.problem(at + format("Enumerate answered %d, not 1", answer));
        for (uint32_t field : {kItemFullNameAt, kItemDescriptionAt, kItemShortNameAt}) {
            const uint8_t* text = block + field;
            if (std::memchr(text, 0, kItemTextSize) == nullptr)
                findings.problem(at + format("the text at %u has no end within 64 bytes", field));
            else if (text[0] == 0)
                findings.problem(at + format("the text at %u is empty", field));
        }
        if (le::u16(block, kItemFirstWordAt) != 1 || le::u16(block, kItemSecondWordAt) != 0)
            findings.problem(at + format("the words after the texts are %u %u, not 1 0",
                                         le::u16(block, kItemFirstWordAt),
                                         le::u16(block, kItemSecondWordAt)));
        for (uint32_t i = kItemRecordSize; i < sizeof block; ++i)
            if (block[i] != kUntouched) {
                findings.problem(at + format("Enumerate wrote byte %u, past the record", i));
                break;
            }
        // Every index below 0 describes the first item.
        if (index == -1 && !h.items.empty() &&
            std::string(reinterpret_cast<const char*>(block + kItemShortNameAt)) !=
                h.items[0].shortName)
            findings.problem(at + "does not describe the first item");
    }
}

void menuStatus(const CheckContext& context, Findings& findings) {
    PluginSession session(context);
    sim::reset();
    const int32_t empty = session.entry().getMenuStatus(0);
    if (empty != 1)
        findings.problem(format("with an empty document GetMenuStatus answered %d", empty));
    for (const std::string& document : context.documents) {
        if (!session.open(document, findings)) continue;
        const int32_t status = session.entry().getMenuStatus(0);
        if (status != 1)
            findings.problem(format("GetMenuStatus answered %d on ", status) +
                             documentName(document));
    }
}

// What every call must leave as it found it.
void expectTidy(const InvokeResult& r, const std::string& place, Findings& findings) {
    if (r.result != 0 && r.result != 1)
        findings.problem(place + format(": result %d, not 0 or 1", r.result));
    if (!r.strayWrite.empty()) findings.problem(place + ": " + r.strayWrite);
    if (r.partAfter != r.partBefore)
        findings.problem(place +
                         format(": left part %d current (was %d)", r.partAfter, r.partBefore));
    if (r.editsLeftOpen != 0)
        findings.problem(place + format(": left %d edit bracket(s) open", r.editsLeftOpen));
    if (r.framesLeft != 0)
        findings.problem(place + format(": left %u entry frame(s) unfreed",
                                        static_cast<uint32_t>(r.framesLeft)));
}

void invokeIndexes(const CheckContext& context, Findings& findings) {
    PluginSession session(context);
    const std::string& document = context.documents.front();
    if (!session.open(document, findings)) return;
    const int32_t count = static_cast<int32_t>(session.handshake().items.size());
    // Every item, the indexes on both sides, and an item whose high bits are set.
    std::vector<int32_t> indexes{-1};
    for (int32_t i = 0; i <= count; ++i) indexes.push_back(i);
    indexes.push_back(0x10000 + count);
    const Range measures{2, 2};
    for (int32_t index : indexes) {
        if (!session.open(document, findings)) return;
        session.select(measures, 0);
        const std::string before = sim::documentText();
        const InvokeResult r = session.invoke(index, measures, 0);
        const std::string place = format("item %d on ", index) + documentName(document);
        expectTidy(r, place, findings);
        const bool known = (index & 0xFFFF) < count && static_cast<int16_t>(index & 0xFFFF) >= 0;
        if (!known && r.result != 0) findings.problem(place + ": a missing item reported success");
        if (!known && sim::documentText() != before)
            findings.problem(place + ": a missing item changed the document");
    }
}

void sweep(const CheckContext& context, Findings& findings) {
    PluginSession session(context);
    SweepRandom random(context.options.seed);
    for (const std::string& document : context.documents) {
        if (!session.open(document, findings)) continue;
        const auto items = static_cast<int32_t>(session.handshake().items.size());
        const int16_t startItem = session.itemNamed("Start Rar Aveda");
        const int16_t last = session.lastMeasure();
        const std::vector<int16_t> parts = sim::parts();
        for (int32_t item = 0; item < items; ++item) {
            for (int16_t m = 1; m <= last; ++m) {
                if (!session.open(document, findings)) return;
                const Range measures{m, static_cast<int16_t>(m + random.below(last - m + 1))};
                const int16_t part = parts[random.below(static_cast<uint32_t>(parts.size()))];
                sim::setCurrentPart(part);
                const AllRecords before = takeAllRecords();
                const WritableRecords writable(item == startItem, measures);
                const InvokeResult r = session.invoke(item, measures, part);
                const std::string place =
                    placeText("\"" + printable(session.handshake().items[item].shortName) + "\"",
                              document,
                              measures,
                              part);
                expectTidy(r, place, findings);
                if (r.result == 1) {
                    for (const std::string& stray : strayWrites(before, takeAllRecords(), writable))
                        findings.problem(place + ": changed " + stray +
                                         ", which the command does not write");
                }
                // A command that reports it did nothing must have done nothing:
                // the document as it was is had again by opening it afresh.
                if (r.result != 0) continue;
                const std::string after = sim::documentText();
                if (!session.open(document, findings)) return;
                session.select(measures, part);
                if (sim::documentText() != after)
                    findings.problem(place + ": result 0, yet the document changed");
            }
        }
    }
}

} // namespace

void addEntryPointChecks(std::vector<Check>& checks) {
    checks.push_back(
        {"handshake", "the handshake and menu at five host versions", handshake, true, true});
    checks.push_back(
        {"enumerate", "every item record is complete and bounded", enumerate, true, true});
    checks.push_back({"menu-status", "every item is available", menuStatus, true, true});
    checks.push_back({"invoke-indexes",
                      "every index, known or not, is answered tidily",
                      invokeIndexes,
                      true,
                      true});
    checks.push_back({"sweep",
                      "every item at every measure of every document leaves the host tidy",
                      sweep,
                      true,
                      true});
}

} // namespace kxhost
