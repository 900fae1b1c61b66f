// MusicXML import and export of generated scores, up to 64 parts of 2000
// measures: both walk every measure of every part once, so the time per
// measure should stay flat as the score grows.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/generatedscore.h"
#include "musicxml/exportscore.h"
#include "musicxml/importdocument.h"
#include "musicxml/score.h"

namespace {

void scoreArguments(benchmark::internal::Benchmark* b) {
    b->Args({4, 250})->Args({16, 500})->Args({64, 500})->Args({64, 2000});
    b->ArgNames({"parts", "measures"})->Unit(benchmark::kMillisecond);
}

void MusicXmlImport(benchmark::State& state) {
    const std::string text =
        bench::generatedScore(int32_t(state.range(0)), int32_t(state.range(1)));
    for (auto _ : state) {
        musicxml::Score score = musicxml::Score::parse(text, "generated.musicxml");
        musicxml::importScore(score);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(MusicXmlImport)->Apply(scoreArguments);

// A new system in the middle of the score, written into every part.
void MusicXmlExport(benchmark::State& state) {
    musicxml::Score score = musicxml::Score::parse(
        bench::generatedScore(int32_t(state.range(0)), int32_t(state.range(1))),
        "generated.musicxml");
    musicxml::ScoreLayout wanted = score.layout();
    for (musicxml::PartLayout& part : wanted)
        part.measures[part.measures.size() / 2 + 1].systemStart = true;
    for (auto _ : state) benchmark::DoNotOptimize(musicxml::exportScore(score, wanted).size());
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(MusicXmlExport)->Apply(scoreArguments);

} // namespace
