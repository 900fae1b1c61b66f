#include "tools/kxhost/report/comparison.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "tools/kxhost/report/flagwords.h"
#include "tools/kxhost/report/reporttext.h"
#include "tools/kxhost/report/sidebyside.h"

namespace kxhost {

namespace {

using Cell = std::optional<std::string>;

// Rows of one section, keyed so that the same thing lines up on both sides
// (a system by its first measure, a region by its item number).
using Rows = std::map<int32_t, std::pair<Cell, Cell>>;

void printRows(const std::string& title, const Rows& rows, std::ostream& out, int32_t& changed) {
    SideBySide section(title);
    for (const auto& [key, sides] : rows) section.row(sides.first, sides.second);
    section.print(out);
    changed += section.changedRows();
}

// Staff numbers with runs of consecutive ones written as ranges: "1-4,7".
std::string staffRanges(const std::vector<int16_t>& staves) {
    if (staves.empty()) return "-";
    std::string out;
    for (size_t i = 0; i < staves.size();) {
        size_t j = i;
        while (j + 1 < staves.size() && staves[j + 1] == staves[j] + 1) ++j;
        if (!out.empty()) out += ",";
        out += std::to_string(staves[i]);
        if (j > i) out += "-" + std::to_string(staves[j]);
        i = j + 1;
    }
    return out;
}

// The cells of every system and rest of every part are made before and after
// a run, so they are put together from std::to_string: a formatted print costs
// several times as much.

// "m 5-8": the measures something covers, inclusive.
std::string measures(int32_t first, int32_t last) {
    return padded("m " + std::to_string(first) + "-" + std::to_string(last), 11);
}

std::string systemCell(const StaffSystem& s) {
    std::string cell = padded("#" + std::to_string(s.number), 4);
    cell += measures(s.firstMeasure, s.endMeasure - 1);
    cell += padded("indent " + std::to_string(s.indent), 12);
    cell += "staves ";
    cell += staffRanges(s.staves);
    if (s.freezeEnd) cell += " frz " + std::to_string(*s.freezeEnd);
    return cell;
}

std::string restCell(const MultiMeasureRest& r) {
    return measures(r.firstMeasure, r.endMeasure - 1);
}

std::string regionCell(const NumberRegion& r) {
    std::string cell = padded(format("#%u", r.item), 4) + measures(r.startMeasure, r.endMeasure) +
                       format("from %d", r.startNumber);
    if (r.base != 10 || r.startChar != '0')
        cell += format(" base %d '%c'",
                       r.base,
                       r.startChar >= 0x20 && r.startChar <= 0x7E ? static_cast<char>(r.startChar)
                                                                  : '?');
    if (!r.countFromOne) cell += " from-0";
    if (r.doubleUp) cell += " double";
    if (!r.prefix.empty()) cell += " pre \"" + printable(r.prefix) + "\"";
    if (!r.suffix.empty()) cell += " suf \"" + printable(r.suffix) + "\"";
    if (r.legacy) cell += " (old layout)";
    return cell;
}

std::string measureCell(uint16_t measure, const std::vector<uint8_t>& record, bool hexFlags) {
    auto flags = readMeasureFlags(record);
    std::string cell = padded(format("m %u", measure), 7);
    if (!flags) return cell + format("%u-byte record", static_cast<uint32_t>(record.size()));
    if (!hexFlags) return cell + flagWords(*flags);
    return cell + format("aux %04X me %04X new %04X bar %u",
                         flags->aux,
                         flags->me,
                         flags->extra,
                         flags->barline());
}

template <typename T, typename KeyFn, typename CellFn>
void addSide(Rows& rows, const std::vector<T>& things, bool after, KeyFn key, CellFn cell) {
    for (const T& thing : things) {
        auto& sides = rows[key(thing)];
        (after ? sides.second : sides.first) = cell(thing);
    }
}

const PartLayout* findPart(const Snapshot& snapshot, int16_t id) {
    for (const PartLayout& part : snapshot.parts)
        if (part.id == id) return &part;
    return nullptr;
}

void printPart(int16_t id,
               const Snapshot& before,
               const Snapshot& after,
               std::ostream& out,
               int32_t& changed) {
    static const PartLayout kNoPart;
    const PartLayout* b = findPart(before, id);
    const PartLayout* a = findPart(after, id);
    Rows systems, rests;
    auto systemKey = [](const StaffSystem& s) { return static_cast<int32_t>(s.firstMeasure); };
    addSide(systems, (b ? *b : kNoPart).systems, false, systemKey, systemCell);
    addSide(systems, (a ? *a : kNoPart).systems, true, systemKey, systemCell);
    auto restKey = [](const MultiMeasureRest& r) { return static_cast<int32_t>(r.firstMeasure); };
    addSide(rests, (b ? *b : kNoPart).rests, false, restKey, restCell);
    addSide(rests, (a ? *a : kNoPart).rests, true, restKey, restCell);
    const std::string name = (a ? a : b)->name;
    const std::string part =
        format("part %d", id) + (name.empty() ? "" : " \"" + printable(name) + "\"");
    out << "\n";
    printRows(part + " staff systems", systems, out, changed);
    printRows(part + " multimeasure rests", rests, out, changed);
}

// What the measure shows: the first region (in item order) holding it decides.
Cell shownNumber(const Snapshot& snapshot, int16_t measure) {
    for (const NumberRegion& r : snapshot.numberRegions) {
        if (!r.contains(measure)) continue;
        auto number = displayedNumber(r, measure);
        if (!number) return std::string("?");
        return "\"" + printable(r.prefix) + *number + printable(r.suffix) + "\"";
    }
    return std::nullopt;
}

// The measures on both edges of each selection, and their neighbours.
std::vector<int16_t> measuresAround(const std::vector<Range>& selections, const Snapshot& before) {
    std::set<int32_t> wanted;
    for (Range selection : selections) {
        int32_t last = before.measures.empty() ? selection.last : before.measures.rbegin()->first;
        for (int32_t m : {selection.first - 1,
                          selection.first + 0,
                          selection.first + 1,
                          selection.last - 1,
                          selection.last + 0,
                          selection.last + 1})
            if (m >= 1 && m <= std::max<int32_t>(last, selection.last)) wanted.insert(m);
    }
    return {wanted.begin(), wanted.end()};
}

void printShownNumbers(const std::vector<Range>& selections,
                       const Snapshot& before,
                       const Snapshot& after,
                       std::ostream& out,
                       int32_t& changed) {
    std::vector<int16_t> measures = measuresAround(selections, before);
    std::vector<std::string> head{"measure"}, was{"before"}, now{"after"};
    for (int16_t m : measures) {
        head.push_back(std::to_string(m));
        was.push_back(shownNumber(before, m).value_or("-"));
        now.push_back(shownNumber(after, m).value_or("-"));
    }
    std::vector<size_t> widths;
    for (size_t i = 0; i < head.size(); ++i)
        widths.push_back(std::max({head[i].size(), was[i].size(), now[i].size()}) + 2);
    auto line = [&](const std::string& marker, const std::vector<std::string>& cells) {
        std::string text = marker;
        for (size_t i = 0; i < cells.size(); ++i) {
            std::string cell = cells[i];
            cell.resize(widths[i], ' ');
            text += cell;
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        out << fitted(text, 100) << "\n";
    };
    const bool differs = !std::equal(was.begin() + 1, was.end(), now.begin() + 1);
    changed += differs ? 1 : 0;
    out << "\nmeasure numbers shown around the selection\n";
    line("  ", head);
    line("  ", was);
    line(differs ? "* " : "  ", now);
}

} // namespace

int32_t printComparison(const Snapshot& before,
                        const Snapshot& after,
                        const std::vector<Range>& selections,
                        bool hexFlags,
                        std::ostream& out) {
    int32_t changed = 0;
    std::set<int16_t> partIds;
    for (const PartLayout& p : before.parts) partIds.insert(p.id);
    for (const PartLayout& p : after.parts) partIds.insert(p.id);
    for (int16_t id : partIds) printPart(id, before, after, out, changed);

    Rows regions;
    auto regionKey = [](const NumberRegion& r) { return static_cast<int32_t>(r.item); };
    addSide(regions, before.numberRegions, false, regionKey, regionCell);
    addSide(regions, after.numberRegions, true, regionKey, regionCell);
    out << "\n";
    printRows("measure-number regions", regions, out, changed);
    printShownNumbers(selections, before, after, out, changed);

    Rows measures;
    std::set<uint16_t> numbers;
    for (const auto& [m, record] : before.measures) numbers.insert(m);
    for (const auto& [m, record] : after.measures) numbers.insert(m);
    for (uint16_t m : numbers) {
        auto b = before.measures.find(m);
        auto a = after.measures.find(m);
        Cell was = b == before.measures.end() ? Cell() : measureCell(m, b->second, hexFlags);
        Cell now = a == after.measures.end() ? Cell() : measureCell(m, a->second, hexFlags);
        bool same = (b == before.measures.end()) == (a == after.measures.end()) &&
                    (b == before.measures.end() || b->second == a->second);
        // Bytes outside the flag words changed: the row must still show a change.
        if (!same && was && now && *was == *now) *now += " (other)";
        if (!same) measures[m] = {was, now};
    }
    out << "\n";
    printRows("measures whose record changed", measures, out, changed);
    return changed;
}

} // namespace kxhost
