/*
 * Fills the reset host with layout records part by part, then, back in the score, with the records
 * the parts share; both halves take their measure numbers from the same systems count.
 */
#include "bench/sizeddocument.h"

#include <vector>

#include "simhost/simhost.h"
#include "tests/support/score_records.h"

namespace bench {

namespace {

// The indent of the first system, which every new piece takes over.
constexpr int16_t kFirstIndent = 120;

} // namespace

int16_t lastMeasure(const DocumentSize& size) {
    // 10 systems give 40. Beyond 8191 systems the result no longer fits 16 bits.
    return static_cast<int16_t>(size.systems * kMeasuresPerSystem);
}

void buildDocument(const DocumentSize& size) {
    sim::reset();
    std::vector<cmdtest::System> systems;
    for (int32_t s = 0; s < size.systems; ++s) {
        // Measures count from 1, and the end is the next system's first: s = 2 gives 9 and 13.
        const int16_t first = static_cast<int16_t>(1 + s * kMeasuresPerSystem);
        const int16_t indent = s == 0 ? kFirstIndent : 0;
        systems.push_back({first, static_cast<int16_t>(first + kMeasuresPerSystem), indent});
    }
    for (int16_t part = 0; part < size.parts; ++part) {
        sim::addPart(part);
        sim::setCurrentPart(part);
        cmdtest::putSystems(systems);
        cmdtest::putRest({kNewPieceMeasure - 1, kNewPieceMeasure + 2});
    }
    sim::setCurrentPart(0);
    cmdtest::putMeasures(lastMeasure(size));
    cmdtest::putNumberRegion({1, lastMeasure(size), 1});
    cmdtest::putRestPrefs();
    cmdtest::putRestFlag(0);
}

} // namespace bench
