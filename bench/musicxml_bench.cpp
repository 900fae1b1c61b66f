// MusicXML import and export of generated scores, up to 64 parts of 2000
// measures: both walk every measure of every part once, so the time per
// measure should stay flat as the score grows.
#include <benchmark/benchmark.h>

#include <string>

#include "musicxml/exportscore.h"
#include "musicxml/importdocument.h"
#include "musicxml/score.h"

namespace {

// A score of whole-measure rests, a system every four measures.
std::string generatedScore(int32_t parts, int32_t measures) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"4.0\">\n"
        "  <part-list>\n";
    for (int32_t p = 1; p <= parts; ++p)
        text += "    <score-part id=\"P" + std::to_string(p) + "\"><part-name>Part " +
                std::to_string(p) + "</part-name></score-part>\n";
    text += "  </part-list>\n";
    for (int32_t p = 1; p <= parts; ++p) {
        text += "  <part id=\"P" + std::to_string(p) + "\">\n";
        for (int32_t m = 1; m <= measures; ++m) {
            text += "    <measure number=\"" + std::to_string(m) + "\" width=\"200\">\n";
            if (m % 4 == 1 && m > 1) text += "      <print new-system=\"yes\"/>\n";
            text += "      <note><rest measure=\"yes\"/><duration>4</duration></note>\n    "
                    "</measure>\n";
        }
        text += "  </part>\n";
    }
    return text + "</score-partwise>\n";
}

void scoreArguments(benchmark::internal::Benchmark* b) {
    b->Args({4, 250})->Args({16, 500})->Args({64, 500})->Args({64, 2000});
    b->ArgNames({"parts", "measures"})->Unit(benchmark::kMillisecond);
}

void MusicXmlImport(benchmark::State& state) {
    const std::string text = generatedScore(int32_t(state.range(0)), int32_t(state.range(1)));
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
        generatedScore(int32_t(state.range(0)), int32_t(state.range(1))), "generated.musicxml");
    musicxml::ScoreLayout wanted = score.layout();
    for (musicxml::PartLayout& part : wanted)
        part.measures[part.measures.size() / 2 + 1].systemStart = true;
    for (auto _ : state) benchmark::DoNotOptimize(musicxml::exportScore(score, wanted).size());
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(MusicXmlExport)->Apply(scoreArguments);

} // namespace
