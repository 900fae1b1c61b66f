// The timing loop of the command benchmarks: one menu item of the plug-in
// binary, invoked through FinaleExtensionInvoke run after run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "tests/support/plugin_under_test.h"

namespace bench {

// Runs the item on the selection once untimed, which loads the plug-in and
// lets its first calls look up the host's functions, then times it, each run
// after prepare() off the clock. The host's trace then holds the last run's
// calls when prepare() empties it. False, with the benchmark skipped, when a
// run fails.
template <typename Prepare>
bool timeInvokes(benchmark::State& state,
                 int32_t item,
                 const cmdtest::Selection& selection,
                 Prepare prepare) {
    prepare();
    cmdtest::invoke(item, selection);
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        if (cmdtest::invoke(item, selection) != 1) {
            state.SkipWithError("the menu item failed");
            return false;
        }
    }
    return true;
}

} // namespace bench
