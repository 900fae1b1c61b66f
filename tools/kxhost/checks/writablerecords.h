// The records a command may write, so that a check can tell its own writes
// from stray ones: Start Rar Aveda at M writes measures M - 1 and M, the
// number regions, and in each part the systems and staff lists from the
// first system reaching past M on, the freeze records at that system's first
// measure and at M, and the rests at M and across it; Fix Indent writes the
// systems after the first that begin in the selection.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tools/kxhost/optionvalues.h"

namespace kxhost {

// A record of the host's document: the part whose view holds it, its tag and
// the three words of its address.
using RecordKey = std::tuple<int16_t, uint32_t, uint16_t, uint16_t, uint16_t>;
using AllRecords = std::map<RecordKey, std::vector<uint8_t>>;

// Every record of the current document, part by part; the current part is
// current again afterwards.
AllRecords takeAllRecords();

class WritableRecords {
public:
    // Read from the document as the host holds it before the run.
    WritableRecords(bool startsPiece, Range measures);

    bool covers(const RecordKey& record) const;

private:
    struct PartBefore {
        uint16_t target = 0; // the first system reaching past M; 0 for none
        int16_t targetFirst = 0;
        std::set<int16_t> restsAcross;             // first measures of the rests across M
        std::map<uint16_t, int16_t> firstMeasures; // system number -> first measure
    };

    bool startCovers(const PartBefore& part, uint32_t tag, uint16_t item) const;
    bool fixIndentCovers(const PartBefore& part, uint32_t tag, uint16_t item) const;

    bool startsPiece_;
    Range measures_;
    std::map<int16_t, PartBefore> parts_;
};

// One line per record the run changed, made or removed that the command does
// not write ("record SOMS 1.0.0 of part 0"); empty when there is none.
std::vector<std::string>
strayWrites(const AllRecords& before, const AllRecords& after, const WritableRecords& writable);

} // namespace kxhost
