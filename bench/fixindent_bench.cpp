// Fix Indent over the whole document, end to end through
// FinaleExtensionInvoke: every system but the first of every part is
// looked at, its first measure loaded and the system saved. The command
// leaves the document as the next run needs it, so it is built once.
#include <benchmark/benchmark.h>

#include "bench/documentsizes.h"
#include "bench/hostcounters.h"
#include "bench/sizeddocument.h"
#include "bench/timedinvoke.h"
#include "simhost/simhost.h"

namespace {

void FixIndent(benchmark::State& state) {
    const bench::DocumentSize size = bench::sizeOf(state);
    const cmdtest::Selection everything{1, bench::lastMeasure(size)};
    bench::buildDocument(size);
    if (!bench::timeInvokes(state, cmdtest::kFixIndent, everything, [] { sim::clearTrace(); })) {
        return;
    }
    bench::reportHostCalls(state);
    bench::countSystems(state, size);
}
BENCHMARK(FixIndent)->Apply(bench::documentSizes);

} // namespace
