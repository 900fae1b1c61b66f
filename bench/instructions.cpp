// Every run ./kx bench compares with its floor: each layer of the binding
// and framework against the same host calls made directly, and both commands
// against a replay of their own host calls on an identical fresh document.
//
// `bench_instructions cases` lists the cases in order; `peak` runs the
// largest command once and prints its peak memory.
// `bench_instructions counts [shard count]` measures each run and its floor once, between
// callgrind's collection toggles, dumping one profile per measurement named
// "<case> run" or "<case> floor"; it checks that each replay made the run's
// calls and left the run's document. Any other arguments go to Google
// Benchmark, which times the same runs and floors natively.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/bookpieces.h"
#include "bench/replay.h"
#include "bench/sizeddocument.h"
#include "framework/layout/staffsystems.h"
#include "hostbinding/finalepdk.h"
#include "hostbinding/prefmaps.h"
#include "simhost/simhost.h"
#include "tests/support/bindingkit.h"
#include "tests/support/plugin_under_test.h"
#include "tests/support/score_records.h"

namespace {

struct Case {
    std::string name;
    std::function<void()> setUp; // builds the document, the same for run and floor
    std::function<void()> run;   // the plug-in's or framework's side
    // The floor where it is not the replay of the run's host calls.
    std::function<void()> floor = nullptr;
};

// ---- the binding and framework layers, linked in --------------------------

constexpr uint32_t kMiscPrefs = 0x70664D53; // 'pfMS', a field map
constexpr uint32_t kRestPrefs = 0x70664D4D; // 'pfMM', a run of two raw records
constexpr int kLayerCalls = 1000;           // calls a layer measurement makes

void putFieldMapRecords() {
    const PrefFieldMap* map = mapPrefStruct(kMiscPrefs, 0);
    for (int16_t i = 0; i < map->count; ++i) {
        const PREFERENCE_LOCATION_MAPRECORD& e = map->entries[i];
        const uint16_t item =
            e.itemNumber == 0 ? RAW_PREF_ITEM : static_cast<uint16_t>(e.itemNumber);
        sim::put(rawPrefTag(e.c1, e.c2),
                 item,
                 static_cast<uint16_t>(e.incidence),
                 std::vector<uint8_t>(RAW_PREF_RECORD_SIZE, 0x11));
    }
}

void layerDocument() {
    sim::reset();
    sim::put(cmdtest::kRestPrefsTag, RAW_PREF_ITEM, 0, std::vector<uint8_t>(12, 0x22));
    sim::put(cmdtest::kRestPrefsTag, RAW_PREF_ITEM, 1, std::vector<uint8_t>(12, 0x23));
    sim::put(cmdtest::kMeasureTag, 1, 0, std::vector<uint8_t>(24, 0x44));
    putFieldMapRecords();
}

template <typename Load>
std::function<void()> repeated(int times, Load load) {
    return [=] {
        for (int i = 0; i < times; ++i) load();
    };
}

int16_t loadRecord(uint32_t tag, uint16_t item, uint16_t incidence, uint32_t capacity) {
    static uint8_t buffer[128];
    kit::Block block = kit::itemBlock(item, static_cast<int16_t>(incidence));
    uint32_t size = capacity;
    return FX_LoadEData(tag, block.data(), buffer, &size, FRAMEWORK_VERSION);
}

// Staff systems only: LoadAll reads nothing else, and at 65 535 systems no
// document of measures could hold them.
void systemsDocument(int32_t systems) {
    sim::reset();
    for (int32_t s = 1; s <= systems; ++s)
        sim::put(cmdtest::kSystemTag,
                 static_cast<uint16_t>(s),
                 0,
                 cmdtest::systemRecord(static_cast<uint16_t>(s), {1, 2, 0}));
}

void addLayerCases(std::vector<Case>& cases) {
    cases.push_back({"forwarding", layerDocument, repeated(kLayerCalls, [] {
                         benchmark::DoNotOptimize(FX_GetCurrentPartID(FRAMEWORK_VERSION));
                     })});
    cases.push_back({"plain load", layerDocument, repeated(kLayerCalls, [] {
                         loadRecord(cmdtest::kRestPrefsTag, RAW_PREF_ITEM, 0, 12);
                     })});
    cases.push_back({"version-adjusted load", layerDocument, repeated(kLayerCalls, [] {
                         loadRecord(cmdtest::kMeasureTag, 1, 0, 24);
                     })});
    cases.push_back({"record run load", layerDocument, repeated(kLayerCalls, [] {
                         loadRecord(kRestPrefs, 1, 0, 24);
                     })});
    cases.push_back({"field map load", layerDocument, repeated(kLayerCalls / 10, [] {
                         loadRecord(kMiscPrefs, 0, 0, 128);
                     })});
    for (int32_t n : {10, 40, 160, 640, 2560, 10240, 40960, 65535}) {
        cases.push_back({"LoadAll " + std::to_string(n),
                         [n] { systemsDocument(n); },
                         [] {
                             FCStaffSystems systems;
                             systems.LoadAll();
                             benchmark::DoNotOptimize(systems.GetCount());
                         }});
    }
}

// ---- the commands, through the plug-in binary ------------------------------

void addCommandCases(std::vector<Case>& cases) {
    // Every 4x step in systems at 4 parts and in parts at 640 systems. The
    // largest document, 2560 x 64, is only run for its peak memory: under
    // callgrind it alone would take most of the ten minutes ./kx bench has.
    std::vector<bench::DocumentSize> sizes;
    for (int32_t systems : {10, 40, 160, 640, 2560}) sizes.push_back({systems, 4});
    for (int32_t parts : {1, 16, 64}) sizes.push_back({640, parts});
    for (const bench::DocumentSize& size : sizes) {
        const std::string at = std::to_string(size.systems) + "x" + std::to_string(size.parts);
        cases.push_back({"Start Rar Aveda " + at,
                         [size] { bench::buildDocument(size); },
                         [] {
                             cmdtest::invoke(cmdtest::kStartRarAveda,
                                             {bench::kNewPieceMeasure, bench::kNewPieceMeasure});
                         }});
        cases.push_back({"Fix Indent " + at,
                         [size] { bench::buildDocument(size); },
                         [size] {
                             cmdtest::invoke(cmdtest::kFixIndent, {1, bench::lastMeasure(size)});
                         }});
    }
}

// ---- books of pieces, MusicXML on the host's side --------------------------

void addBookCases(std::vector<Case>& cases) {
    // Each step doubles the pieces: a join that is linear in them doubles too.
    for (size_t pieces : {25u, 50u, 100u})
        cases.push_back({"join " + std::to_string(pieces) + " pieces",
                         [] { sim::reset(); },
                         [pieces] { bench::joinBook(pieces); },
                         [pieces] { bench::copyBook(pieces); }});
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    addLayerCases(cases);
    addCommandCases(cases);
    addBookCases(cases);
    return cases;
}

// Collects callgrind's counts of one measurement into its own profile.
template <typename Work>
void measured(const std::string& name, Work work) {
    // Instrumented only while measured: building and comparing documents
    // runs at valgrind's uninstrumented speed.
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    work();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(name.c_str());
    CALLGRIND_STOP_INSTRUMENTATION;
}

// The case's document with the host's trace off, and the memory the old one
// held given back, so that neither measurement pays for sorting out what
// the other left in the allocator.
void freshDocument(const Case& c) {
    c.setUp();
    sim::setTraceBound(0);
    malloc_trim(0);
}

// Records the run's host calls, measures the run and the replay of its calls
// on the same fresh document, both with the host's trace off, and checks
// with the trace on that the replay makes the run's calls and leaves its
// document. False when the replay is not the run's floor.
bool countOne(const Case& c) {
    if (c.floor) {
        // The pieces are made on the first run, outside the measurements.
        c.setUp();
        c.run();
        c.floor();
        freshDocument(c);
        measured(c.name + " run", c.run);
        freshDocument(c);
        measured(c.name + " floor", c.floor);
        std::printf("%s: measured against its own floor\n", c.name.c_str());
        return true;
    }
    // The recording run also lets the binding look up the host's functions,
    // as it does once per process, outside the measurements.
    c.setUp();
    sim::keepWrittenRecords(true);
    c.run();
    bench::Replay replay;
    const std::string unreplayable = replay.record();
    const std::string document = sim::documentText();
    if (!unreplayable.empty()) {
        std::printf("%s: %s\n", c.name.c_str(), unreplayable.c_str());
        return false;
    }
    freshDocument(c);
    measured(c.name + " run", c.run);
    freshDocument(c);
    measured(c.name + " floor", [&] { replay.run(); });
    c.setUp();
    replay.run();
    const std::string differences = replay.differences();
    if (!differences.empty() || sim::documentText() != document) {
        std::printf("%s: the replay differs: %s\n",
                    c.name.c_str(),
                    differences.empty() ? "its document" : differences.c_str());
        return false;
    }
    std::printf("%s: %zu host calls, replay matches\n", c.name.c_str(), replay.size());
    return true;
}

// Every case, or with a shard every count-th case from that one on, so
// that ./kx bench can run two shards side by side.
int countAll(size_t shard, size_t count) {
    bool allMatch = true;
    const std::vector<Case> cases = allCases();
    for (size_t i = shard; i < cases.size(); i += count) allMatch = countOne(cases[i]) && allMatch;
    return allMatch ? 0 : 1;
}

// Peak resident memory of the largest command run, the trace bounded.
int peakMemory() {
    bench::buildDocument({2560, 64});
    sim::setTraceBound(1 << 12);
    cmdtest::invoke(cmdtest::kStartRarAveda, {bench::kNewPieceMeasure, bench::kNewPieceMeasure});
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak %ld kB after %llu host calls\n",
                usage.ru_maxrss,
                static_cast<unsigned long long>(sim::callsArrived()));
    return 0;
}

// Google Benchmark times each run and its floor, the document built off the clock.
void registerTimings() {
    static const std::vector<Case> cases = allCases();
    for (const Case& c : cases) {
        benchmark::RegisterBenchmark((c.name + " run").c_str(), [&c](benchmark::State& state) {
            c.setUp();
            c.run();
            for (auto _ : state) {
                state.PauseTiming();
                c.setUp();
                sim::setTraceBound(0);
                state.ResumeTiming();
                c.run();
            }
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((c.name + " floor").c_str(), [&c](benchmark::State& state) {
            if (c.floor) {
                c.floor();
                for (auto _ : state) c.floor();
                return;
            }
            c.setUp();
            sim::keepWrittenRecords(true);
            c.run();
            bench::Replay replay;
            if (!replay.record().empty()) {
                state.SkipWithError("cannot replay");
                return;
            }
            for (auto _ : state) {
                state.PauseTiming();
                c.setUp();
                sim::setTraceBound(0);
                state.ResumeTiming();
                replay.run();
            }
        })->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "counts") == 0) {
        const size_t count = argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 1;
        const size_t shard = argc == 4 ? std::strtoul(argv[2], nullptr, 10) : 0;
        if (count == 0 || shard >= count) return 2;
        return countAll(shard, count);
    }
    if (argc == 2 && std::strcmp(argv[1], "peak") == 0) return peakMemory();
    if (argc == 2 && std::strcmp(argv[1], "cases") == 0) {
        for (const Case& c : allCases()) std::printf("%s\n", c.name.c_str());
        return 0;
    }
    registerTimings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
