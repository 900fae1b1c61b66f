// The document sizes the command benchmarks run at: 10, 100 and 1000
// systems, each with 1, 4 and 16 parts (the score counted).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/sizeddocument.h"

namespace bench {

inline void documentSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgsProduct({{10, 100, 1000}, {1, 4, 16}})
        ->ArgNames({"systems", "parts"})
        ->Unit(benchmark::kMillisecond);
}

inline DocumentSize sizeOf(const benchmark::State& state) {
    return {static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1))};
}

// Systems over all parts, a run's unit of work: items_per_second is systems per second.
inline void countSystems(benchmark::State& state, const DocumentSize& size) {
    state.SetItemsProcessed(state.iterations() * size.systems * size.parts);
}

} // namespace bench
