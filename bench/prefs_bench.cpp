// What a preference load costs through the binding's mapping, beside the
// plain record load it is made of: the largest field map ('pfMS', 49 fields
// gathered from the words of many raw records), a record run ('pfMM', two
// whole raw records, the one the commands use), one raw record through the
// binding, and the same raw record asked of the host's export directly.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

#include "bench/hostcounters.h"
#include "hostbinding/finalepdk.h"
#include "hostbinding/hostexport.h"
#include "hostbinding/prefmaps.h"
#include "simhost/simhost.h"
#include "tests/support/bindingkit.h"

namespace {

constexpr uint32_t kMiscPrefs = 0x70664D53;    // 'pfMS', a field map
constexpr uint32_t kRestPrefs = 0x70664D4D;    // 'pfMM', a run of two records
constexpr uint32_t kRawRestPrefs = 0x6F743235; // 'ot25', the run's raw tag

// Stores a raw record at every place the map names; returns how many places.
size_t putRecordsOf(const PrefFieldMap& map) {
    std::set<std::tuple<uint32_t, uint16_t, uint16_t>> places;
    for (int16_t i = 0; i < map.count; ++i) {
        const PREFERENCE_LOCATION_MAPRECORD& entry = map.entries[i];
        const uint16_t item =
            entry.itemNumber == 0 ? RAW_PREF_ITEM : static_cast<uint16_t>(entry.itemNumber);
        places.emplace(
            rawPrefTag(entry.c1, entry.c2), item, static_cast<uint16_t>(entry.incidence));
    }
    for (const auto& [tag, item, incidence] : places) {
        sim::put(tag, item, incidence, std::vector<uint8_t>(RAW_PREF_RECORD_SIZE, 0x11));
    }
    return places.size();
}

// Times load, which must succeed, then counts the host calls of one more.
template <typename Load>
void timeLoads(benchmark::State& state, Load load) {
    if (load() != 1) {
        state.SkipWithError("the load failed");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(load());
        bench::boundTrace(state);
    }
    sim::clearTrace();
    load();
    bench::reportHostCalls(state);
}

void PrefFieldMapLoad(benchmark::State& state) {
    sim::reset();
    const PrefFieldMap* map = mapPrefStruct(kMiscPrefs, 0);
    state.counters["fields"] = map->count;
    state.counters["raw_records"] = static_cast<double>(putRecordsOf(*map));
    kit::Block block = kit::itemBlock(0, 0);
    std::vector<uint8_t> buffer(map->structSize);
    timeLoads(state, [&] {
        uint32_t size = map->structSize;
        return FX_LoadEData(kMiscPrefs, block.data(), buffer.data(), &size, FRAMEWORK_VERSION);
    });
}
BENCHMARK(PrefFieldMapLoad);

void PrefRecordRunLoad(benchmark::State& state) {
    sim::reset();
    const PrefRecordRun run = mapPrefTag(kRestPrefs, 1);
    for (int16_t k = 0; k < run.count; ++k) {
        sim::put(run.rawTag,
                 RAW_PREF_ITEM,
                 static_cast<uint16_t>(run.firstIncidence + k),
                 std::vector<uint8_t>(RAW_PREF_RECORD_SIZE, 0x22));
    }
    kit::Block block = kit::itemBlock(1, 0);
    std::vector<uint8_t> buffer(RAW_PREF_RECORD_SIZE * static_cast<size_t>(run.count));
    timeLoads(state, [&] {
        uint32_t size = static_cast<uint32_t>(buffer.size());
        return FX_LoadEData(kRestPrefs, block.data(), buffer.data(), &size, FRAMEWORK_VERSION);
    });
}
BENCHMARK(PrefRecordRunLoad);

// Times loads of one raw record through load: the binding's function or the
// host's export of the same name.
template <typename LoadFn>
void timeRawLoads(benchmark::State& state, LoadFn load) {
    sim::reset();
    sim::put(kRawRestPrefs, RAW_PREF_ITEM, 0, std::vector<uint8_t>(RAW_PREF_RECORD_SIZE, 0x33));
    kit::Block block = kit::itemBlock(RAW_PREF_ITEM, 0);
    uint8_t buffer[RAW_PREF_RECORD_SIZE];
    timeLoads(state, [&] {
        uint32_t size = RAW_PREF_RECORD_SIZE;
        return load(kRawRestPrefs, block.data(), buffer, &size, FRAMEWORK_VERSION);
    });
}

void PlainRecordLoad(benchmark::State& state) { timeRawLoads(state, &FX_LoadEData); }
BENCHMARK(PlainRecordLoad);

// The host's own share of a plain load: its export, called without the binding.
void HostRecordLoad(benchmark::State& state) {
    const auto host = hostbinding::HostExport<&FX_LoadEData>::find("FX_LoadEData");
    if (host == nullptr) {
        state.SkipWithError("the host does not export FX_LoadEData");
        return;
    }
    timeRawLoads(state, host);
}
BENCHMARK(HostRecordLoad);

} // namespace
