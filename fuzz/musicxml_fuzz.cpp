// Any bytes as a plain MusicXML score. The reader either refuses them with a
// message that names the file first, or the score becomes a document the host
// takes; written back with its own layout it is the same text, and written
// back with a system break moved it reads again with that break.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/invariant.h"
#include "musicxml/exportscore.h"
#include "musicxml/importdocument.h"
#include "musicxml/score.h"

// The layout a document made by import asks for: the measures as the document
// holds them in every part, with each part's own rests.
musicxml::ScoreLayout asImported(const musicxml::ScoreLayout& shown) {
    musicxml::ScoreLayout wanted(shown.size(), shown.front());
    for (size_t p = 0; p < shown.size(); ++p) {
        for (size_t i = 0; i < shown[p].measures.size(); ++i) {
            wanted[p].measures[i] = musicxml::importedMeasure(shown, i);
            wanted[p].measures[i].rest = shown[p].measures[i].rest;
        }
    }
    return wanted;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        musicxml::Score score = musicxml::Score::parse(text, "input.musicxml");
        try {
            musicxml::importScore(score);
        } catch (const musicxml::ScoreError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            require(false, "the host takes every document an accepted score makes");
        }
        require(musicxml::exportScore(score, asImported(score.layout())) == text,
                "a score written back with its own layout is the same text");

        musicxml::ScoreLayout moved = asImported(score.layout());
        const size_t last = moved.front().measures.size() - 1;
        for (musicxml::PartLayout& part : moved)
            part.measures[last].systemStart = !part.measures[last].systemStart || last == 0;
        const std::string written = musicxml::exportScore(score, moved);
        musicxml::Score again = musicxml::Score::parse(written, "written.musicxml");
        require(again.layout().front().measures[last].systemStart ==
                    moved.front().measures[last].systemStart,
                "a moved system break reads back where it was written");
    } catch (const musicxml::ScoreError& e) {
        require(std::string(e.what()).rfind("input.musicxml: ", 0) == 0,
                "a refusal names the file first");
    }
    return 0;
}
