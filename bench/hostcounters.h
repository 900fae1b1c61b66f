// What a benchmarked run asked of the substitute host, shown beside its time.
//
// The host traces every call it receives, so the counts are read from the
// trace, never worked out by hand.
#pragma once

#include <benchmark/benchmark.h>

namespace bench {

// Counters from the host's trace as it stands, taken to hold one run's
// calls: host_calls (all of them), loads (FX_LoadEData), writes
// (FX_SaveEData and FX_CreateEData) and layouts (FX_UpdateLayout).
void reportHostCalls(benchmark::State& state);

// The trace grows by one entry a host call. A loop of many short runs calls
// this after each run to empty it now and then, off the clock.
void boundTrace(benchmark::State& state);

} // namespace bench
