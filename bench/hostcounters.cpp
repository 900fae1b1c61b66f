#include "bench/hostcounters.h"

#include <cstddef>

#include "simhost/simhost.h"

namespace bench {

namespace {

// Enough for the trace to stay in memory that is already touched.
constexpr size_t kTraceBound = 1 << 16;

} // namespace

void reportHostCalls(benchmark::State& state) {
    state.counters["host_calls"] = static_cast<double>(sim::trace().size());
    state.counters["loads"] = sim::countCalls("FX_LoadEData");
    state.counters["writes"] = sim::countCalls("FX_SaveEData") + sim::countCalls("FX_CreateEData");
    state.counters["layouts"] = sim::countCalls("FX_UpdateLayout");
}

void boundTrace(benchmark::State& state) {
    if (sim::trace().size() < kTraceBound) return;
    state.PauseTiming();
    sim::clearTrace();
    state.ResumeTiming();
}

} // namespace bench
