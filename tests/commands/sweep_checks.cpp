#include "tests/commands/sweep_checks.h"

#include <sstream>

#include "simhost/simhost.h"

namespace cmdtest {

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

Layout layoutOfEveryPart() {
    const int16_t current = sim::currentPart();
    Layout layout;
    for (int16_t part : sim::parts()) {
        sim::setCurrentPart(part);
        layout[part] = systemsOfPart();
    }
    sim::setCurrentPart(current);
    return layout;
}

std::string layoutFault(const Layout& before) {
    const int16_t current = sim::currentPart();
    std::string fault;
    for (const auto& [part, systems] : before) {
        sim::setCurrentPart(part);
        const std::map<uint16_t, System> now = systemsOfPart();
        const std::string where = "part " + std::to_string(part) + ": ";
        if (now.empty() != systems.empty()) {
            fault += where + "systems lost or made; ";
            continue;
        }
        if (now.empty()) continue;
        if (now.begin()->second.first != systems.begin()->second.first)
            fault += where + "the first system moved; ";
        if (now.rbegin()->second.end != systems.rbegin()->second.end)
            fault += where + "the last system ends elsewhere; ";
        int16_t next = now.begin()->second.first;
        for (const auto& [number, system] : now) {
            if (system.first != next)
                fault += where + "system " + std::to_string(number) + " begins at " +
                         std::to_string(system.first) + " instead of " + std::to_string(next) +
                         "; ";
            next = system.end;
        }
    }
    sim::setCurrentPart(current);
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
    case kSystemStaffTag: return part.target != 0 && item >= part.target;
    case kFreezeTag: return part.target != 0 && (measure == part.targetFirst || measure == start);
    case kRestTag: return measure == start || part.restsAcross.count(measure) != 0;
    default: return false;
    }
}

bool DeliberateWrites::coversFixIndent(const PartBefore& part, uint32_t tag, uint16_t item) const {
    if (tag != kSystemTag || item < 2) return false;
    const auto system = part.firstMeasures.find(item);
    return system != part.firstMeasures.end() && system->second >= _row.selection.start &&
           system->second <= _row.selection.end;
}

} // namespace cmdtest
