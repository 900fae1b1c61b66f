/*
 * Judges what a command did to the host's document by comparing what was read before the run with
 * what the host holds after it. The caller takes the before value first, runs the command, then
 * asks for the fault, where an empty string means none. Layout and deliberate writes are read part
 * by part by switching the host's current part, which is put back at the end so that the caller
 * finds the part it left.
 */
#include "tests/commands/sweep_checks.h"

#include <sstream>

#include "simhost/simhost.h"

namespace cmdtest {

// The first pass finds new and altered records, the second only the ones that are gone. A part
// held by one side alone contributes its every record.
std::set<RecordAt> changed(const Snapshot& before, const Snapshot& after) {
    std::set<RecordAt> keys;
    for (const auto& [part, records] : after) {
        const auto old = before.find(part);
        for (const auto& [key, bytes] : records) {
            if (old == before.end() || !old->second.count(key) || old->second.at(key) != bytes)
                keys.insert({part, key});
        }
    }
    for (const auto& [part, records] : before) {
        const auto now = after.find(part);
        for (const auto& [key, bytes] : records) {
            if (now == after.end() || !now->second.count(key)) keys.insert({part, key});
        }
    }
    return keys;
}

std::string describe(const RecordAt& record) {
    std::ostringstream text;
    text << "part " << record.first << " record " << std::hex << record.second.at(0) << " "
         << std::dec << record.second.at(1) << "." << record.second.at(2);
    return text.str();
}

namespace {

PartLayout layoutOfPart() {
    PartLayout layout;
    layout.systems = systemsOfPart();
    // A number gets an entry only when a staff record exists under it, so a missing entry stands
    // for an empty list.
    for (const sim::Key& key : sim::keys(kSystemStaffTag))
        layout.lists[key.w0].push_back(*sim::get(kSystemStaffTag, key.w0, key.w1, key.w2));
    return layout;
}

// The staff list the system beginning at measure showed before: that of the
// system the measure belonged to.
const std::vector<Bytes>* listBefore(const PartLayout& before, int16_t measure) {
    // Static, since a pointer to it is returned. An empty list says the system had no staff
    // records, while nullptr says that no system held the measure.
    static const std::vector<Bytes> none;
    for (const auto& [number, system] : before.systems) {
        if (system.first <= measure && measure < system.end) {
            const auto list = before.lists.find(number);
            return list == before.lists.end() ? &none : &list->second;
        }
    }
    return nullptr;
}

} // namespace

Layout layoutOfEveryPart() {
    const int16_t current = sim::currentPart();
    Layout layout;
    for (int16_t part : sim::parts()) {
        sim::setCurrentPart(part);
        layout[part] = layoutOfPart();
    }
    sim::setCurrentPart(current);
    return layout;
}

std::string layoutFault(const Layout& before) {
    const int16_t current = sim::currentPart();
    std::string fault;
    for (const auto& [part, old] : before) {
        sim::setCurrentPart(part);
        const PartLayout now = layoutOfPart();
        const std::string where = "part " + std::to_string(part) + ": ";
        if (now.systems.empty() != old.systems.empty()) {
            fault += where + "systems lost or made; ";
            // Leaving here when just one side is empty, and below when both are, keeps begin() and
            // rbegin() off an empty map.
            continue;
        }
        if (now.systems.empty()) continue;
        if (now.systems.begin()->second.first != old.systems.begin()->second.first)
            fault += where + "the first system moved; ";
        if (now.systems.rbegin()->second.end != old.systems.rbegin()->second.end)
            fault += where + "the last system ends elsewhere; ";
        int16_t next = now.systems.begin()->second.first;
        for (const auto& [number, system] : now.systems) {
            const std::string which = where + "system " + std::to_string(number);
            if (system.first != next)
                fault += which + " begins at " + std::to_string(system.first) + " instead of " +
                         std::to_string(next) + "; ";
            // Going on from the end this system really has reports one gap once, instead of
            // blaming every later system. Cutting [5,9) at 7 gives beginnings 5, 7, 9, with no
            // gap.
            next = system.end;
            const std::vector<Bytes>* expected = listBefore(old, system.first);
            const auto list = now.lists.find(number);
            const bool empty = list == now.lists.end();
            // With no old system to compare with, the list is not judged. A list is read only when
            // there is one; without one the old list has to be empty too.
            if (expected && (empty ? !expected->empty() : list->second != *expected))
                fault += which + " lost the staff list of its measures; ";
        }
    }
    sim::setCurrentPart(current);
    return fault;
}

Numbering numberingOfDocument() {
    // Where the first measure and the measure after the last are kept: the
    // 196-byte layout, and the 88-byte one of hosts before 0x0F000000.
    const std::map<size_t, std::pair<size_t, size_t>> kRange = {{196, {0x84, 0x86}},
                                                                {88, {0x06, 0x08}}};
    Numbering numbering;
    for (const sim::Key& key : sim::keys(kNumberRegionTag)) {
        const Bytes record = *sim::get(kNumberRegionTag, key.w0, key.w1, key.w2);
        const auto range = kRange.find(record.size());
        if (range == kRange.end()) continue;
        const int16_t first = i16(record, range->second.first);
        const int16_t end = i16(record, range->second.second);
        // The end is exclusive, so a region from 1 to 12 counts measures 1 to 11, and one whose
        // end is not past its first counts none.
        for (int32_t measure = first; measure < end; ++measure)
            ++numbering[static_cast<int16_t>(measure)];
    }
    return numbering;
}

std::string numberingFault(const Numbering& before) {
    const Numbering now = numberingOfDocument();
    std::set<int16_t> measures;
    for (const auto& [measure, count] : before) measures.insert(measure);
    for (const auto& [measure, count] : now) measures.insert(measure);
    std::string fault;
    int differing = 0;
    for (int16_t measure : measures) {
        const auto was = before.find(measure);
        const auto is = now.find(measure);
        const int wasCount = was == before.end() ? 0 : was->second;
        const int isCount = is == now.end() ? 0 : is->second;
        if (wasCount == isCount) continue;
        // The set runs upwards, so the lowest differing measure is the one named. If [1,12) stays
        // whole beside a new [7,12), measure 7 is named as lying in 2 instead of 1, and 4 more are
        // counted.
        if (differing++ == 0)
            fault = "measure " + std::to_string(measure) + " lies in " + std::to_string(isCount) +
                    " number regions instead of " + std::to_string(wasCount);
    }
    if (differing > 1) fault += " (and " + std::to_string(differing - 1) + " more measures)";
    return fault;
}

DeliberateWrites::DeliberateWrites(const SweepCase& row) : _row(row) {
    const int16_t start = row.selection.start;
    const int16_t current = sim::currentPart();
    for (int16_t number : sim::parts()) {
        sim::setCurrentPart(number);
        PartBefore& part = _parts[number];
        for (const auto& [item, system] : systemsOfPart()) {
            part.firstMeasures[item] = system.first;
            // Zero marks the target as not found yet, so the first match stays. For [1,5) [5,9)
            // [9,13) a start of 7 gives system 2, 9 gives system 3 and 20 gives none.
            if (part.target == 0 && system.end > start) {
                part.target = item;
                part.targetFirst = system.first;
            }
        }
        for (const auto& [first, end] : restsOfPart()) {
            if (first <= start && start <= end - 1) part.restsAcross.insert(first);
        }
    }
    sim::setCurrentPart(current);
}

bool DeliberateWrites::covers(const RecordAt& record) const {
    const auto part = _parts.find(record.first);
    if (part == _parts.end()) return false;
    const uint32_t tag = record.second.at(0);
    const auto item = static_cast<uint16_t>(record.second.at(1));
    return _row.item == kStartRarAveda ? coversStart(part->second, tag, item)
                                       : coversFixIndent(part->second, tag, item);
}

bool DeliberateWrites::coversStart(const PartBefore& part, uint32_t tag, uint16_t item) const {
    const int16_t start = _row.selection.start;
    const auto measure = static_cast<int16_t>(item);
    switch (tag) {
    case kMeasureTag: return measure == start || measure == start - 1;
    case kNumberRegionTag: return true;
    case kSystemTag:
    // Every number from the target on may be rewritten, because a split moves later systems up by
    // one: cut system 2 at 7 and the old 3 becomes 4.
    case kSystemStaffTag: return part.target != 0 && item >= part.target;
    case kFreezeTag: return part.target != 0 && (measure == part.targetFirst || measure == start);
    case kRestTag: return measure == start || part.restsAcross.count(measure) != 0;
    default: return false;
    }
}

bool DeliberateWrites::coversFixIndent(const PartBefore& part, uint32_t tag, uint16_t item) const {
    if (tag != kSystemTag || item < 2) return false;
    const auto system = part.firstMeasures.find(item);
    // Both ends of the selection count, and the system is placed by where it began before the run.
    return system != part.firstMeasures.end() && system->second >= _row.selection.start &&
           system->second <= _row.selection.end;
}

} // namespace cmdtest
