// LoadAll of the staff systems, the collection the system splitter loads
// twice a part and Fix Indent once: one host walk step a system, one element
// copied in, the pointer array grown ten slots at a time.
#include <benchmark/benchmark.h>

#include "bench/hostcounters.h"
#include "bench/sizeddocument.h"
#include "framework/layout/staffsystems.h"
#include "simhost/simhost.h"

namespace {

void StaffSystemsLoadAll(benchmark::State& state) {
    const bench::DocumentSize size{static_cast<int32_t>(state.range(0)), 1};
    bench::buildDocument(size);
    for (auto _ : state) {
        FCStaffSystems systems;
        systems.LoadAll();
        benchmark::DoNotOptimize(systems.GetCount());
        bench::boundTrace(state);
    }
    sim::clearTrace();
    FCStaffSystems systems;
    systems.LoadAll();
    if (systems.GetCount() != size.systems) {
        state.SkipWithError("LoadAll missed systems");
        return;
    }
    bench::reportHostCalls(state);
    state.SetItemsProcessed(state.iterations() * size.systems);
}
BENCHMARK(StaffSystemsLoadAll)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(8000)
    ->ArgName("systems")
    ->Unit(benchmark::kMicrosecond);

} // namespace
