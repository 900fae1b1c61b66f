// The pieces of the book model that a round trip through kxhost would not
// single out: which part names are one instrument, the names of the files a
// book splits into, and the lines cut off at the edge of a piece.

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "musicxml/joinscores.h"
#include "musicxml/spanners.h"
#include "musicxml/splitbook.h"

namespace {

TEST(InstrumentName, CaseSpacesAndRomanNumbersDoNotCount) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Violin I", "Violin 1", true},
        {"Violin II", "violin 2", true},
        {"Violin  XIV ", "Violin 14", true},
        {"Horn in F", "horn in f", true},
        {"Violin I", "Violin II", false},
        {"Violin", "Violin 1", false},
        // Only a last word that is a numeral is read as one.
        {"I Violin", "1 Violin", false},
        {"Viola", "Violin", false},
        {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(musicxml::instrumentName(c.a) == musicxml::instrumentName(c.b), c.same)
            << c.a << " / " << c.b;
}

TEST(PieceFileName, NumbersThePieceAndKeepsTheTitleInsideTheFolder) {
    struct Case {
        size_t index, count;
        const char* title;
        const char* name;
    } cases[] = {
        {0, 3, "Sonatina", "01-Sonatina.musicxml"},
        {2, 3, "Fugue #1", "03-Fugue-1.musicxml"},
        {11, 120, "Study", "012-Study.musicxml"},
        {0, 1, "../../etc/passwd", "01-etc-passwd.musicxml"},
        {0, 1, "a/b\\c:d", "01-a-b-c-d.musicxml"},
        {0, 1, "B\xE2\x99\xAD Trumpet", "01-B-Trumpet.musicxml"},
        {0, 1, "", "01-piece.musicxml"},
        {0, 1, "...", "01-piece.musicxml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(musicxml::pieceFileName(c.index, c.count, c.title), c.name) << c.title;
    const std::string longName = musicxml::pieceFileName(0, 1, std::string(500, 'x'));
    EXPECT_LT(longName.size(), 80u);
}

// Two measures of one part, and what is left of them once the lines that leave
// them are cut.
std::string closed(const std::string& first, const std::string& second) {
    pugi::xml_document xml;
    const std::string text =
        "<part><measure>" + first + "</measure><measure>" + second + "</measure></part>";
    EXPECT_TRUE(xml.load_string(text.c_str()));
    std::vector<pugi::xml_node> measures;
    for (pugi::xml_node m : xml.child("part").children("measure")) measures.push_back(m);
    musicxml::closeSpanners(measures);
    std::ostringstream out;
    xml.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

std::string note(const std::string& step, const std::string& more) {
    return "<note><pitch><step>" + step + "</step><octave>4</octave></pitch>" + more + "</note>";
}

TEST(CloseSpanners, CutsWhatStartsOrStopsOutsideTheMeasures) {
    const std::string tieStart =
        "<tie type=\"start\"/><notations><tied type=\"start\"/></notations>";
    const std::string tieStop = "<tie type=\"stop\"/><notations><tied type=\"stop\"/></notations>";
    const std::string slurStart = "<notations><slur type=\"start\" number=\"1\"/></notations>";
    const std::string slurStop = "<notations><slur type=\"stop\" number=\"1\"/></notations>";
    const std::string wedge = "<direction><direction-type><wedge type=\"crescendo\"/>"
                              "</direction-type></direction>";
    const std::string wedgeEnd = "<direction><direction-type><wedge type=\"stop\"/>"
                                 "</direction-type></direction>";
    struct Case {
        std::string first, second, left;
    } cases[] = {
        // Closed inside: kept.
        {note("C", tieStart), note("C", tieStop), ""},
        {note("C", slurStart), note("D", slurStop), ""},
        {wedge, wedgeEnd, ""},
        // A tie holds one pitch: another pitch does not end it.
        {note("C", tieStart), note("D", tieStop), note("C", "") + note("D", "")},
        // Left open at the end, or ended without a start.
        {note("C", ""), note("C", tieStart), note("C", "") + note("C", "")},
        {note("C", slurStop), note("D", slurStart), note("C", "") + note("D", "")},
        {wedge, note("C", ""), note("C", "")},
    };
    for (const Case& c : cases) {
        const std::string got = closed(c.first, c.second);
        if (c.left.empty()) {
            EXPECT_EQ(got,
                      "<part><measure>" + c.first + "</measure><measure>" + c.second +
                          "</measure></part>");
        } else {
            std::string kept = got;
            for (const char* tag : {"<measure>", "</measure>", "<measure/>", "<part>", "</part>"})
                for (size_t at; (at = kept.find(tag)) != std::string::npos;)
                    kept.erase(at, std::string(tag).size());
            EXPECT_EQ(kept, c.left) << c.first << " | " << c.second;
        }
    }
}

} // namespace
