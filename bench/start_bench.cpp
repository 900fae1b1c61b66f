// Start Rar Aveda end to end: the plug-in binary invoked through
// FinaleExtensionInvoke, as the host runs the menu item. The new piece starts
// inside the first system, the worst case: in every part every later system
// is written one number up and its staff list moved with it. Each run gets
// the document afresh, off the clock.
#include <benchmark/benchmark.h>

#include "bench/documentsizes.h"
#include "bench/hostcounters.h"
#include "bench/sizeddocument.h"
#include "bench/timedinvoke.h"
#include "simhost/simhost.h"
#include "tests/support/score_records.h"

namespace {

void StartRarAveda(benchmark::State& state) {
    const bench::DocumentSize size = bench::sizeOf(state);
    const cmdtest::Selection newPiece{bench::kNewPieceMeasure, bench::kNewPieceMeasure};
    if (!bench::timeInvokes(
            state, cmdtest::kStartRarAveda, newPiece, [&] { bench::buildDocument(size); })) {
        return;
    }
    if (sim::keys(cmdtest::kSystemTag).size() != static_cast<size_t>(size.systems) + 1) {
        state.SkipWithError("the first system was not split");
        return;
    }
    bench::reportHostCalls(state);
    bench::countSystems(state, size);
}
BENCHMARK(StartRarAveda)->Apply(bench::documentSizes);

} // namespace
