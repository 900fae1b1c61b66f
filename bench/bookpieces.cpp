#include "bench/bookpieces.h"

#include <benchmark/benchmark.h>

#include <map>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "musicxml/exportscore.h"
#include "musicxml/importdocument.h"
#include "musicxml/joinscores.h"
#include "musicxml/score.h"

namespace bench {

namespace {

constexpr int32_t kMeasures = 32;
const char* const kParts[] = {"Flute", "Oboe", "Violin", "Cello"};

// A study: four parts of quarter notes, a system every four measures, a final barline.
std::string pieceText(size_t number) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise "
                       "version=\"3.1\"><work><work-title>Study " +
                       std::to_string(number) + "</work-title></work><part-list>";
    for (size_t p = 0; p < std::size(kParts); ++p)
        text += "<score-part id=\"P" + std::to_string(p + 1) + "\"><part-name>" + kParts[p] +
                "</part-name></score-part>";
    text += "</part-list>";
    for (size_t p = 0; p < std::size(kParts); ++p) {
        const bool bass = p == 3;
        text += "<part id=\"P" + std::to_string(p + 1) + "\">";
        for (int32_t m = 1; m <= kMeasures; ++m) {
            text += "<measure number=\"" + std::to_string(m) + "\">";
            if (m % 4 == 1 && m > 1) text += "<print new-system=\"yes\"/>";
            if (m == 1)
                text += std::string("<attributes><divisions>1</divisions><key><fifths>0</fifths>"
                                    "</key><time><beats>4</beats><beat-type>4</beat-type></time>"
                                    "<clef><sign>") +
                        (bass ? "F" : "G") + "</sign><line>" + (bass ? "4" : "2") +
                        "</line></clef></attributes>";
            for (const char* step : {"C", "D", "E", "F"})
                text += std::string("<note><pitch><step>") + step +
                        "</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice>"
                        "<type>quarter</type></note>";
            if (m == kMeasures)
                text += "<barline location=\"right\"><bar-style>light-heavy</bar-style></barline>";
            text += "</measure>";
        }
        text += "</part>";
    }
    return text + "</score-partwise>\n";
}

std::vector<musicxml::Score>& piecesOf(size_t count) {
    static std::map<size_t, std::vector<musicxml::Score>> made;
    std::vector<musicxml::Score>& pieces = made[count];
    for (size_t k = pieces.size(); k < count; ++k)
        pieces.push_back(musicxml::Score::parse(pieceText(k + 1), "study.musicxml"));
    return pieces;
}

} // namespace

void joinBook(size_t count) {
    std::vector<musicxml::Score>& scores = piecesOf(count);
    std::vector<musicxml::BookPiece> pieces;
    for (musicxml::Score& score : scores) pieces.push_back({&score, musicxml::titleOf(score)});
    const musicxml::JoinedBook joined = musicxml::joinScores(pieces, {"Studies", false});
    musicxml::Score book = musicxml::Score::parse(joined.text, "book.musicxml");
    musicxml::importScore(book);
    musicxml::ScoreLayout wanted = book.layout();
    for (musicxml::PartLayout& part : wanted)
        for (size_t start : joined.pieceStarts) {
            part.measures[start].systemStart = true;
            part.measures[start].number = "1";
            if (start > 0) part.measures[start - 1].barline = musicxml::kBarlineFinal;
        }
    benchmark::DoNotOptimize(musicxml::exportScore(book, wanted).size());
}

void copyBook(size_t count) {
    std::vector<musicxml::Score>& scores = piecesOf(count);
    pugi::xml_document book;
    pugi::xml_node root = book.append_child("score-partwise");
    std::vector<pugi::xml_node> parts;
    for (size_t p = 0; p < std::size(kParts); ++p) parts.push_back(root.append_child("part"));
    for (musicxml::Score& score : scores) {
        size_t p = 0;
        for (pugi::xml_node part : score.xml().document_element().children("part")) {
            for (pugi::xml_node m : part.children("measure")) parts[p].append_copy(m);
            ++p;
        }
    }
    std::ostringstream text;
    book.save(text, "  ");
    pugi::xml_document again;
    const std::string written = text.str();
    benchmark::DoNotOptimize(again.load_buffer(written.data(), written.size()).status);
}

} // namespace bench
