// What every sweep run is judged by, beside the command's result and the
// host's own state (current part, open edits, clip tokens): the records it
// changed and the layout it left.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/commands/sweep_cases.h"
#include "tests/support/score_records.h"

namespace cmdtest {

// A record of a snapshot: the part whose view holds it, and its key.
using RecordAt = std::pair<int16_t, std::vector<uint32_t>>;

// The records whose bytes differ between two snapshots, or that only one holds.
std::set<RecordAt> changed(const Snapshot& before, const Snapshot& after);

// "part 2 record 534f5353 7.0"
std::string describe(const RecordAt& record);

// One part's systems, the staff lists stored under their numbers, and the
// freeze records by the first measure they are stored at, with their ends.
struct PartLayout {
    std::map<uint16_t, System> systems;
    std::map<uint16_t, std::vector<Bytes>> lists;
    std::map<int16_t, int16_t> freezes;
};
// Every part's layout, as the host holds it now.
using Layout = std::map<int16_t, PartLayout>;
Layout layoutOfEveryPart();

// Empty when every part's systems, in number order, follow on from each
// other from the same first measure to the same end as before, and each
// carries the staff list of the system its first measure belonged to
// before and, where that system's freeze record ended with it, a freeze
// record that ends with its own; otherwise what is wrong.
std::string layoutFault(const Layout& before);

// How many measure-number regions each measure lies in, either record layout.
using Numbering = std::map<int16_t, int>;
Numbering numberingOfDocument();

// Empty when every measure lies in as many number regions as before: a
// split region left whole beside its new second half would number the
// measures after the start twice, one made shorter without it not at all.
std::string numberingFault(const Numbering& before);

// Empty when the document holds the whole of what the case's command
// promises when it answers 1; otherwise what is missing. Start Rar Aveda at
// M: in every part a system starts at M with system 1's indent, no
// multimeasure rest runs across M unless the preference keeps them, M is
// marked as a piece's start and M - 1 as a piece's end, and M shows the
// number 1 where a number region held it before. Fix Indent: in every part
// each system after the first that begins in the selection has system 1's
// indent where it begins a piece and shows full names, else none.
std::string fullResultFault(const SweepCase& row, const Snapshot& before);

// The records a command writes on purpose, told from the document before it
// runs, record by record: Start Rar Aveda at M writes measures M - 1 and M,
// the number regions, and in each part the systems and staff lists from the
// one reaching past M on, the freeze records at that system's first measure
// and at M, and the rest across M; Fix Indent writes the systems after the
// first that begin in the selection. A run whose host lacks an export cannot
// also make the full host's run to compare with, so it is judged by this;
// the fault sweep checks that every clean run stays within it, so it cannot
// leave out a record the command really writes.
class DeliberateWrites {
public:
    // Reads the document as the host holds it now, before the run.
    explicit DeliberateWrites(const SweepCase& row);

    bool covers(const RecordAt& record) const;

private:
    struct PartBefore {
        uint16_t target = 0; // the first system reaching past M; 0 for none
        int16_t targetFirst = 0;
        std::set<int16_t> restsAcross;             // first measures of the rests running across M
        std::map<uint16_t, int16_t> firstMeasures; // system number -> first measure
    };

    bool coversStart(const PartBefore& part, uint32_t tag, uint16_t item) const;
    bool coversFixIndent(const PartBefore& part, uint32_t tag, uint16_t item) const;

    SweepCase _row;
    std::map<int16_t, PartBefore> _parts;
};

} // namespace cmdtest
