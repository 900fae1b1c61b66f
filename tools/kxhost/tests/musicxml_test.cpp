// kxhost's MusicXML commands on a small score written here and on MuseScore's
// own demo scores, converted to MusicXML by MuseScore at test time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <zip.h>

#include "musicxml/piecestarts.h"
#include "musicxml/score.h"
#include "tools/kxhost/tests/demoscores.h"
#include "tools/kxhost/tests/kxhostrun.h"

namespace {

using Json = nlohmann::json;

std::string fixture() { return testData("musicxml/twoparts.musicxml"); }

// Binary mode writes line ends as they are given, which the byte comparisons below rely on. The
// unnamed stream closes with the statement, so a command run next reads the complete file.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that is missing reads as an empty text, which the parser rejects with an exception, so
// the test fails instead of going on with an empty document.
Json jsonOf(const std::string& path) { return Json::parse(fileText(path)); }

// A fixture with one change made to its text.
std::string fixtureWith(const std::string& from, const std::string& to) {
    // Only the first occurrence is changed. When the text is not there the check reports it, and
    // replace then throws for the position npos, so no test runs on an unchanged fixture by
    // mistake.
    std::string text = fileText(fixture());
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Every score the round trip and the command are tried on.
std::vector<std::string> allScores() {
    // The fixture comes first, so it is tried even where no demo could be converted.
    std::vector<std::string> scores = {fixture()};
    for (const std::string& demo : demoScores()) scores.push_back(demo);
    return scores;
}

std::string stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// A handle on a measure element, not a copy: the parsed document has to outlive it.
struct Measure {
    pugi::xml_node node;
    // A new page starts a system as well. Only the first print element is looked at, and a measure
    // without one gives empty attribute values and so false.
    bool systemStart() const {
        pugi::xml_node print = node.child("print");
        return std::string(print.attribute("new-system").value()) == "yes" ||
               std::string(print.attribute("new-page").value()) == "yes";
    }
    // A barline without a location counts as a right one, the default in MusicXML. The result is
    // empty where the measure has no right barline or the barline has no style.
    std::string barStyle() const {
        for (pugi::xml_node b : node.children("barline"))
            if (std::string(b.attribute("location").as_string("right")) == "right")
                return b.child("bar-style").text().get();
        return "";
    }
};

// The measures of each part; they live as long as the document.
std::vector<std::vector<Measure>> measuresOf(const pugi::xml_document& xml) {
    // The result is indexed by part and then by measure, both from 0 and by position in the file:
    // measure 4 is at index 3 whatever its number attribute says.
    std::vector<std::vector<Measure>> parts;
    for (pugi::xml_node p : xml.document_element().children("part")) {
        parts.emplace_back();
        for (pugi::xml_node m : p.children("measure")) parts.back().push_back({m});
    }
    return parts;
}

pugi::xml_document parsed(const std::string& text) {
    pugi::xml_document xml;
    // The flags keep comments, declarations and whitespace-only text, which a default parse would
    // drop, so comparisons see them. A parse error is recorded as a failure, but the document is
    // still returned.
    EXPECT_TRUE(xml.load_string(text.c_str(), pugi::parse_full | pugi::parse_ws_pcdata));
    return xml;
}

// kxhost run with the plug-in's menu item on a MusicXML score, then the
// options after the item.
std::vector<std::string> runOnScore(const std::string& score,
                                    const std::string& item,
                                    const std::vector<std::string>& options) {
    std::vector<std::string> args = {"run", realPlugin(), "--musicxml", score, "--item", item};
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

// Start Rar Aveda at measure `at` of the score, written to after.
void runNewPiece(const std::string& score, const std::string& at, const std::string& after) {
    Outcome o = runKxhost(runOnScore(score, "0", {"--measures", at, "-o", after}));
    ASSERT_EQ(o.status, 0) << o.err;
}

// The tree without what Start Rar Aveda owns: prints, barlines, measure numbers,
// and the key, time and rest elements it may restate.
std::string withoutOwned(const std::string& text) {
    // Works on a tree parsed afresh from the text, so the callers' own documents are not touched
    // by the removals.
    pugi::xml_document xml = parsed(text);
    for (pugi::xml_node p : xml.document_element().children("part")) {
        for (pugi::xml_node m : p.children("measure")) {
            // Numbers restart at a new piece, so they differ after a run and cannot take part in
            // the comparison.
            m.remove_attribute("number");
            for (const char* owned : {"print", "barline"})
                while (m.child(owned)) m.remove_child(m.child(owned));
            for (pugi::xml_node a = m.child("attributes"); a;) {
                // The next element is fetched before this one may be removed, since a removed node
                // has no sibling to go on to.
                pugi::xml_node next = a.next_sibling("attributes");
                for (const char* owned : {"key", "time", "measure-style"})
                    while (a.child(owned)) a.remove_child(a.child(owned));
                // Whitespace and comments do not count as content. An attributes element that held
                // nothing but owned children goes as a whole, so one that a run has added compares
                // equal to none at all.
                bool empty = true;
                for (pugi::xml_node c : a.children()) empty &= c.type() != pugi::node_element;
                if (empty) m.remove_child(a);
                a = next;
            }
        }
    }
    std::ostringstream out;
    // Raw format adds no indentation of its own, so the only whitespace left between tags is what
    // the file had.
    xml.save(out, "", pugi::format_raw);
    // Whitespace left where removed elements stood is not content.
    return std::regex_replace(out.str(), std::regex(">\\s+<"), "><");
}

TEST(MusicXmlImport, CarriesSystemsNumbersRestsBarlinesAndSignatures) {
    const std::string doc = scratch("twoparts.json");
    Outcome o = runKxhost({"import", fixture(), "-o", doc});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("2 part(s), 8 measures, 3 systems"), std::string::npos) << o.out;
    const Json d = jsonOf(doc);

    // 1.8 host units a tenth (6.35 mm for 40 tenths); measure 4 takes the default margin.
    const std::vector<std::tuple<int, int, int>> systems = {{1, 3, 180}, {4, 6, 36}, {7, 8, 90}};
    // Part 0 is the score and the linked parts follow in file order; without --part-layout all
    // three carry the same systems. Each tuple is first measure, last measure and indent, where
    // 180 comes from a left margin of 100 tenths times 1.8.
    ASSERT_EQ(d["parts"].size(), 3u);
    for (const Json& part : d["parts"]) {
        ASSERT_EQ(part["systems"].size(), systems.size()) << part["name"];
        for (size_t i = 0; i < systems.size(); ++i) {
            EXPECT_EQ(part["systems"][i]["firstMeasure"], std::get<0>(systems[i]));
            EXPECT_EQ(part["systems"][i]["lastMeasure"], std::get<1>(systems[i]));
            EXPECT_EQ(part["systems"][i]["indent"], std::get<2>(systems[i]));
        }
    }
    EXPECT_EQ(d["parts"][1]["name"], "Flute");
    EXPECT_EQ(d["parts"][2]["name"], "Piano");
    // One staff for the Flute and two for the Piano make three in the score, numbered through, so
    // the Piano's second staff is staff 3.
    EXPECT_EQ(d["parts"][0]["staffLists"][0]["staves"].size(), 3u);
    EXPECT_EQ(d["parts"][2]["staffLists"][0]["staves"][1]["staff"], 3);

    // Rests: the Flute has two, the Piano one, the score the one both have.
    auto restStarts = [](const Json& part) {
        // The rests entry may be absent from a part, so an empty array stands in for it.
        std::vector<std::pair<int, int>> out;
        for (const Json& r : part.value("rests", Json::array()))
            out.emplace_back(r["measure"].get<int>(), r["lastMeasure"].get<int>());
        return out;
    };
    using Rests = std::vector<std::pair<int, int>>;
    EXPECT_EQ(restStarts(d["parts"][0]), (Rests{{5, 6}}));
    EXPECT_EQ(restStarts(d["parts"][1]), (Rests{{5, 6}, {7, 8}}));
    EXPECT_EQ(restStarts(d["parts"][2]), (Rests{{5, 6}}));

    // Numbers 1 2 3 4 10 11 1 2: a region where they jump and where they restart.
    std::vector<std::tuple<int, int, int>> regions;
    for (const Json& r : d["numberRegions"])
        regions.emplace_back(r["startMeasure"], r["lastMeasure"], r["startNumber"]);
    EXPECT_EQ(regions, (std::vector<std::tuple<int, int, int>>{{1, 4, 1}, {5, 6, 10}, {7, 8, 1}}));

    const Json& m = d["measures"];
    // The array is indexed from 0, so m[4] is measure 5 and m[7] is measure 8.
    EXPECT_EQ(m[0]["aux"], "0x0800"); // full names at the first system
    EXPECT_EQ(m[0]["me"], "0x0C00");  // key and time stated
    EXPECT_EQ(m[4]["me"], "0x0400");  // time changes to 3/4
    EXPECT_EQ(m[3]["barline"], 2);    // light-light
    EXPECT_EQ(m[7]["barline"], 5);    // light-heavy
    // 200 tenths times 1.8 are 360 units, 0x0168, stored low byte first as 68 01.
    EXPECT_EQ(m[0]["bytes"].get<std::string>().substr(0, 5), "68 01"); // width 200 tenths = 360
    // A measure of 3/4 lasts three quarters of 1024 units each, which is 3072; a 4/4 measure would
    // have 4096.
    EXPECT_EQ(d["durations"][4]["units"], 3072);
}

// The Flute part as exported on its own: new systems at 3 and 6 only, indented 10.
std::string fluteAlone() {
    pugi::xml_document xml = parsed(fileText(fixture()));
    pugi::xml_node root = xml.document_element();
    // The second part goes from the part list as well as from the body, so what is left is a
    // consistent score of one part.
    root.child("part-list")
        .remove_child(root.child("part-list").find_child_by_attribute("score-part", "id", "P2"));
    root.remove_child(root.find_child_by_attribute("part", "id", "P2"));
    size_t number = 0;
    for (pugi::xml_node m : root.child("part").children("measure")) {
        ++number;
        // The first measure keeps its own print and with it the margin of 100 tenths, which is why
        // the first system below is still indented 180.
        if (number == 1) continue;
        while (m.child("print")) m.remove_child(m.child("print"));
        if (number == 3 || number == 6) {
            // The print is put before the other content of the measure. Its margin of 10 tenths
            // becomes an indent of 18 host units.
            pugi::xml_node print = m.prepend_child("print");
            print.append_attribute("new-system") = "yes";
            print.append_child("system-layout")
                .append_child("system-margins")
                .append_child("left-margin")
                .text() = "10";
        }
    }
    const std::string path = scratch("flute-alone.musicxml");
    EXPECT_TRUE(xml.save_file(path.c_str()));
    return path;
}

TEST(MusicXmlImport, PartLayoutGivesALinkedPartItsOwnSystems) {
    const std::string doc = scratch("part-layout.json");
    // The number before the equals sign is the id of the linked part, counted from 1 because 0 is
    // the score.
    Outcome o = runKxhost({"import", fixture(), "--part-layout", "1=" + fluteAlone(), "-o", doc});
    ASSERT_EQ(o.status, 0) << o.err;
    const Json d = jsonOf(doc);
    auto systems = [&](size_t part) {
        std::vector<std::tuple<int, int, int>> out;
        for (const Json& s : d["parts"][part]["systems"])
            out.emplace_back(s["firstMeasure"], s["lastMeasure"], s["indent"]);
        return out;
    };
    using Systems = std::vector<std::tuple<int, int, int>>;
    // Breaks at measures 3 and 6 divide the eight measures into 1 to 2, 3 to 5 and 6 to 8. The
    // score and the Piano must keep the systems of the score file.
    EXPECT_EQ(systems(1), (Systems{{1, 2, 180}, {3, 5, 18}, {6, 8, 18}}));
    EXPECT_EQ(systems(0), (Systems{{1, 3, 180}, {4, 6, 36}, {7, 8, 90}}));
    EXPECT_EQ(systems(2), systems(0));
    EXPECT_EQ(d["parts"][1]["rests"].size(), 2u);

    // A --part-layout value that has to be refused, the status expected and a piece of the
    // message.
    struct Bad {
        std::string given;
        int32_t status;
        const char* problem;
    };
    const std::string longer = scratch("flute-longer.musicxml");
    std::string text = fileText(fluteAlone());
    // The text with its closing bracket matches only the end of the part, not that of part-list or
    // part-name, so the ninth measure lands at the end of the Flute.
    writeFile(longer, text.replace(text.find("</part>"), 7, "<measure number=\"9\"/></part>"));
    // The first three values are wrong as arguments and give status 2. The last is well formed but
    // names a file that does not fit the score, which gives status 1.
    for (const Bad& bad :
         {Bad{"3=" + fluteAlone(), 2, "the score has linked parts 1 to 2"},
          Bad{"one=" + fluteAlone(), 2, "--part-layout"},
          Bad{fluteAlone(), 2, "write it ID=FILE"},
          Bad{"2=" + longer, 1, "9 measures; the layout of part 2 needs the score's 8"}}) {
        SCOPED_TRACE(bad.given);
        Outcome refused =
            runKxhost({"import", fixture(), "--part-layout", bad.given, "-o", doc + ".bad"});
        EXPECT_EQ(refused.status, bad.status);
        EXPECT_NE(refused.err.find(bad.problem), std::string::npos) << refused.err;
        // A refused import must not leave an output file behind.
        EXPECT_FALSE(std::filesystem::exists(doc + ".bad"));
    }
}

// The characters of the name a staff record's block field points at, through
// its text block and raw text; "" where the staff has no such name.
std::string staffNameText(const Json& d, size_t staff, const char* field) {
    // The staff index counts from 0. A field that is absent and a field of 0 both mean that the
    // staff has no such name.
    const int block = d["staves"][staff].value(field, 0);
    if (block == 0) return "";
    // Two steps lead to the characters: the block number finds the text block, and its rawText
    // finds the entry that holds them. A break in this chain is a failure, unlike a missing name.
    for (const Json& b : d["textBlocks"])
        if (b["block"] == block)
            for (const Json& t : d["blockTexts"])
                if (t["text"] == b["rawText"]) return t["chars"];
    ADD_FAILURE() << field << " " << block << " of staff " << staff << " leads to no text";
    return "";
}

// A part's name is the linked part's and the full name of its first staff, which
// the host keeps as 8-bit text: characters beyond U+00FF become '?', and bytes
// that are no UTF-8 (notation programs write UTF-8) still let the import go on.
TEST(MusicXmlImport, PartNamesBecomeLinkedPartAndStaffNames) {
    struct Case {
        const char* given;
        const char* partName;
        const char* staffName;
    };
    // Two bytes such as C3 AD are one character below U+00FF, so that name is kept whole, while
    // the two characters after Erhu become one question mark each. A lone FB is no UTF-8: the part
    // name gets U+FFFD, the bytes EF BF BD, and the staff a question mark. The overlong pair gives
    // two U+FFFD in the part name but one question mark in the staff name.
    const std::vector<Case> cases = {
        {"Flute", "Flute", "Flute"},
        {"Viol\xC3\xADn", "Viol\xC3\xADn", "Viol\xC3\xADn"},
        {"Erhu \xE4\xBA\x8C\xE8\x83\xA1", "Erhu \xE4\xBA\x8C\xE8\x83\xA1", "Erhu ??"},
        {"Fl\xFBte", "Fl\xEF\xBF\xBDte", "Fl?te"},
        {"Overlong \xC1\xA1", "Overlong \xEF\xBF\xBD\xEF\xBF\xBD", "Overlong ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const std::string input = scratch("named.musicxml"), doc = scratch("named.json");
        writeFile(input,
                  fixtureWith("<part-name>Flute</part-name>",
                              std::string("<part-name>") + c.given + "</part-name>"));
        Outcome o = runKxhost({"import", input, "-o", doc});
        ASSERT_EQ(o.status, 0) << o.err;
        const Json d = jsonOf(doc);
        EXPECT_EQ(d["parts"][1]["name"], c.partName);
        // Stops the test before staves are indexed that may not be there.
        ASSERT_EQ(d["staves"].size(), 3u);
        EXPECT_EQ(staffNameText(d, 0, "fullNameBlock"), c.staffName);
        // The Piano's first staff is staff 2; its second staff has no name of its own.
        EXPECT_EQ(d["staves"][1]["fullNameBlock"], 2);
        EXPECT_EQ(staffNameText(d, 1, "fullNameBlock"), "Piano");
        EXPECT_EQ(staffNameText(d, 2, "fullNameBlock"), "");
    }
}

// The abbreviation goes to the part's first staff beside the full name, from a
// display that is only text where there is one, else from <part-abbreviation>.
// `kxhost show` lists it after the full name.
TEST(MusicXmlImport, PartAbbreviationsBecomeAbbreviatedStaffNames) {
    // What one form of the abbreviation in the file must become in the document.
    struct Case {
        const char* name;
        const char* abbreviation; // what replaces the Flute's <part-abbreviation>
        const char* staffName;    // the first staff's abbreviated name
    };
    // In displayWins the two display texts are joined, Fl. and 1 making Fl. 1, and replace the
    // plain abbreviation. An accidental among them rules the display out, so the last case falls
    // back to Cl.
    const std::vector<Case> cases = {
        {"plain", "<part-abbreviation>Fl.</part-abbreviation>", "Fl."},
        {"none", "", ""},
        {"beyondLatin1", "<part-abbreviation>Fl. \xE4\xBA\x8C</part-abbreviation>", "Fl. ?"},
        {"displayWins",
         "<part-abbreviation>Fl.</part-abbreviation><part-abbreviation-display>"
         "<display-text>Fl. </display-text><display-text>1</display-text>"
         "</part-abbreviation-display>",
         "Fl. 1"},
        {"displayWithAccidentalIsNotText",
         "<part-abbreviation>Cl.</part-abbreviation><part-abbreviation-display>"
         "<display-text>Cl. in B</display-text><accidental-text>flat</accidental-text>"
         "</part-abbreviation-display>",
         "Cl."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = scratch("abbreviated.musicxml"),
                          doc = scratch("abbreviated.json");
        writeFile(input, fixtureWith("<part-abbreviation>Fl.</part-abbreviation>", c.abbreviation));
        Outcome o = runKxhost({"import", input, "-o", doc});
        ASSERT_EQ(o.status, 0) << o.err;
        const Json d = jsonOf(doc);
        ASSERT_EQ(d["staves"].size(), 3u);
        EXPECT_EQ(staffNameText(d, 0, "abbreviatedNameBlock"), c.staffName);
        EXPECT_EQ(staffNameText(d, 0, "fullNameBlock"), "Flute");
        EXPECT_EQ(staffNameText(d, 1, "abbreviatedNameBlock"), "Pno.");
        EXPECT_EQ(staffNameText(d, 1, "fullNameBlock"), "Piano");
        EXPECT_EQ(staffNameText(d, 2, "abbreviatedNameBlock"), "");

        Outcome shown = runKxhost({"show", doc});
        ASSERT_EQ(shown.status, 0) << shown.err;
        // The brackets appear only when there is an abbreviation, which the first character of the
        // expected text decides; without one the line must end after Flute.
        const std::string flute = std::string("  1    Flute") +
                                  (*c.staffName ? std::string(" (") + c.staffName + ")" : "");
        EXPECT_NE(shown.out.find(flute + "\n  2    Piano (Pno.)\n  3    (no name)\n"),
                  std::string::npos)
            << shown.out;
    }
}

// Abbreviated names are numbered after every staff, within the 16 bits of a
// block number: with 511 parts of 64 staves, parts 1 to 63 get theirs, the
// rest keep their full names only, and the import still goes through.
TEST(MusicXmlImport, AbbreviationsPastTheLastBlockNumberAreLeftOut) {
    // 511 parts of 64 staves make 32704 staves. The abbreviation of part p gets block 32704 + p,
    // so part 63 reaches 32767, the highest number in use, and part 64 would need 32768.
    const int parts = 511, stavesEach = 64;
    std::string text = "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list>";
    for (int p = 1; p <= parts; ++p)
        text += "<score-part id=\"P" + std::to_string(p) + "\"><part-name>N" + std::to_string(p) +
                "</part-name><part-abbreviation>A" + std::to_string(p) +
                "</part-abbreviation></score-part>";
    text += "</part-list>";
    for (int p = 1; p <= parts; ++p)
        text += "<part id=\"P" + std::to_string(p) +
                "\"><measure number=\"1\"><attributes><staves>" + std::to_string(stavesEach) +
                "</staves></attributes></measure></part>";
    text += "</score-partwise>";
    const std::string input = scratch("manystaves.musicxml"), doc = scratch("manystaves.json");
    writeFile(input, text);
    Outcome o = runKxhost({"import", input, "-o", doc});
    ASSERT_EQ(o.status, 0) << o.err;
    const Json d = jsonOf(doc);
    ASSERT_EQ(d["staves"].size(), size_t(parts * stavesEach));
    // Gives the position of a part's first staff from 0: part 63 starts at 62 times 64, which is
    // 3968.
    auto firstStaffOf = [&](int part) { return size_t((part - 1) * stavesEach); };
    EXPECT_EQ(staffNameText(d, firstStaffOf(1), "abbreviatedNameBlock"), "A1");
    EXPECT_EQ(d["staves"][firstStaffOf(63)]["abbreviatedNameBlock"], 32767);
    EXPECT_EQ(staffNameText(d, firstStaffOf(63), "abbreviatedNameBlock"), "A63");
    // The first part past the limit and the very last one. Neither may have an abbreviation, and
    // both must still have their full name.
    for (int part : {64, parts}) {
        EXPECT_EQ(d["staves"][firstStaffOf(part)].value("abbreviatedNameBlock", 0), 0) << part;
        EXPECT_EQ(staffNameText(d, firstStaffOf(part), "fullNameBlock"),
                  "N" + std::to_string(part));
    }
}

TEST(MusicXmlImport, CompressedScoreReadsItsRootFile) {
    const std::string mxl = scratch("twoparts.mxl");
    zip_t* archive = zip_open(mxl.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    ASSERT_NE(archive, nullptr);
    // The sources are added without a copy, and libzip reads them only when the archive is closed,
    // so this string and the score below must live until then.
    const std::string container =
        "<?xml version=\"1.0\"?><container><rootfiles>"
        "<rootfile full-path=\"music/score.xml\"/></rootfiles></container>";
    const std::string score = fileText(fixture());
    zip_file_add(archive,
                 "META-INF/container.xml",
                 zip_source_buffer(archive, container.data(), container.size(), 0),
                 0);
    zip_file_add(
        archive, "music/score.xml", zip_source_buffer(archive, score.data(), score.size(), 0), 0);
    // Closing is what writes the archive, so a failure here means that there is no file to import.
    ASSERT_EQ(zip_close(archive), 0);

    const std::string fromPlain = scratch("plain.json"), fromMxl = scratch("mxl.json");
    ASSERT_EQ(runKxhost({"import", fixture(), "-o", fromPlain}).status, 0);
    Outcome o = runKxhost({"import", mxl, "-o", fromMxl});
    ASSERT_EQ(o.status, 0) << o.err;
    // The comparison covers every byte, so neither the path of the input nor its packing may leave
    // a trace in the document.
    EXPECT_EQ(fileText(fromMxl), fileText(fromPlain));
}

// Import and export with nothing run in between gives the file back, byte for byte.
TEST(MusicXmlRoundTrip, ImportThenExportGivesTheSameFile) {
    // Without this check the test would pass on the fixture alone when no demo had been converted.
    ASSERT_GE(demoScores().size(), 3u) << "MuseScore did not convert its demos (./kx deps)";
    // A score whose second part lacks a system break of the first: the first
    // part's layout is the score's, and the second keeps its own markup.
    std::string text = fileText(fixture());
    // The last such line in the file belongs to the second part. Its length is 32: six spaces, 25
    // characters of element and the newline.
    text.erase(text.rfind("      <print new-system=\"yes\"/>\n"), 32);
    const std::string disagreeing = scratch("disagreeing.musicxml");
    writeFile(disagreeing, text);
    std::vector<std::string> scores = allScores();
    scores.push_back(disagreeing);
    for (const std::string& score : scores) {
        SCOPED_TRACE(score);
        const std::string doc = scratch(stem(score) + ".json");
        const std::string back = scratch(stem(score) + ".back.musicxml");
        ASSERT_EQ(runKxhost({"import", score, "-o", doc}).status, 0);
        Outcome o = runKxhost({"export", doc, "--into", score, "-o", back});
        ASSERT_EQ(o.status, 0) << o.err;
        // Compared as a truth value, so that a failure does not print two whole scores.
        EXPECT_TRUE(fileText(back) == fileText(score));
    }
}

// MuseScore reads a score back and writes it as MusicXML with its own layout.
pugi::xml_document readBackByMuseScore(const std::string& score) {
    const std::string reread = scratch(stem(score) + ".reread.musicxml");
    const std::string command =
        "QT_QPA_PLATFORM=offscreen mscore3 -o '" + reread + "' '" + score + "' >/dev/null 2>&1";
    // A function that returns a value cannot use the fatal checks, so a failed conversion is
    // recorded and the caller goes on with what could be loaded.
    EXPECT_EQ(std::system(command.c_str()), 0);
    pugi::xml_document xml;
    EXPECT_TRUE(xml.load_file(reread.c_str()));
    return xml;
}

TEST(MusicXmlRun, NewPieceInEveryPartOfEveryScore) {
    ASSERT_GE(demoScores().size(), 3u) << "MuseScore did not convert its demos (./kx deps)";
    for (const std::string& score : allScores()) {
        const std::string original = fileText(score);
        const pugi::xml_document beforeXml = parsed(original);
        const auto before = measuresOf(beforeXml);
        const size_t count = before.front().size();
        // The first measure inside a system after the first, and the next system start.
        size_t inside = 0, start = 0;
        for (size_t i = 2; i < count && (!inside || !start); ++i) {
            if (!before[0][i].systemStart() && !before[0][i - 1].systemStart() && i > 3 && !inside)
                inside = i + 1;
            if (before[0][i].systemStart() && !start) start = i + 1;
        }
        ASSERT_TRUE(inside && start) << score;
        for (size_t at : {inside, start}) {
            for (size_t part = 0; part <= before.size(); ++part) {
                SCOPED_TRACE(score + " at measure " + std::to_string(at) + " in part " +
                             std::to_string(part));
                const std::string after = scratch(stem(score) + ".after.musicxml");
                Outcome o = runKxhost(runOnScore(score,
                                                 "0",
                                                 {"--measures",
                                                  std::to_string(at),
                                                  "--part",
                                                  std::to_string(part),
                                                  "-o",
                                                  after}));
                ASSERT_EQ(o.status, 0) << o.err;
                const std::string text = fileText(after);
                const pugi::xml_document afterXml = parsed(text);
                const auto parts = measuresOf(afterXml);
                ASSERT_EQ(parts.size(), before.size());
                for (const auto& measures : parts) {
                    ASSERT_EQ(measures.size(), count);
                    EXPECT_TRUE(measures[at - 1].systemStart());
                    EXPECT_STREQ(measures[at - 1].node.attribute("number").value(), "1");
                    EXPECT_EQ(measures[at - 2].barStyle(), "light-heavy");
                    // A system break only where there was one or the piece starts.
                    for (size_t i = 1; i < count; ++i) {
                        if (i + 1 == at) continue;
                        EXPECT_EQ(measures[i].systemStart(), before[0][i].systemStart()) << i + 1;
                    }
                }
                EXPECT_EQ(withoutOwned(text), withoutOwned(original));
                if (part == 0) {
                    // MuseScore keeps the system break and the barline in every part,
                    // and the measures.
                    pugi::xml_document reread = readBackByMuseScore(after);
                    for (const auto& measures : measuresOf(reread)) {
                        ASSERT_EQ(measures.size(), count);
                        EXPECT_TRUE(measures[at - 1].systemStart());
                        EXPECT_EQ(measures[at - 2].barStyle(), "light-heavy");
                    }
                }
            }
        }
    }
}

// The rest across the new piece is cut in the part that has it, and the
// score's rests stay where no MusicXML part shows them.
TEST(MusicXmlRun, MultimeasureRestAcrossTheStartIsSplit) {
    const std::string after = scratch("rest.after.musicxml");
    runNewPiece(fixture(), "6", after);
    const pugi::xml_document afterXml = parsed(fileText(after));
    const auto parts = measuresOf(afterXml);
    for (const auto& measures : parts) {
        auto rest = [&](size_t m) {
            return std::string(measures[m - 1]
                                   .node.child("attributes")
                                   .child("measure-style")
                                   .child("multiple-rest")
                                   .text()
                                   .get());
        };
        EXPECT_EQ(rest(5), "1");
        EXPECT_EQ(rest(6), "1");
    }
}

// One call with a --measures for each later movement makes every one a piece,
// and the result reads back as that many pieces.
TEST(MusicXmlRun, EachRepeatedMeasuresStartsAPiece) {
    const std::string after = scratch("movements.after.musicxml");
    Outcome o = runKxhost(
        runOnScore(fixture(), "0", {"--measures", "3", "--measures", "6-7", "-o", after}));
    ASSERT_EQ(o.status, 0) << o.err;
    const pugi::xml_document afterXml = parsed(fileText(after));
    for (const auto& measures : measuresOf(afterXml)) {
        for (size_t start : {3u, 6u}) {
            EXPECT_TRUE(measures[start - 1].systemStart()) << start;
            EXPECT_STREQ(measures[start - 1].node.attribute("number").value(), "1") << start;
            EXPECT_EQ(measures[start - 2].barStyle(), "light-heavy") << start;
        }
    }
    const musicxml::Score book = musicxml::Score::read(after, after);
    EXPECT_EQ(musicxml::pieceStarts(book.layout().front()), (std::vector<size_t>{0, 2, 5}));
}

// A measure the command rewrites may hold its own end tag as text (here in a
// comment) or a nested element of its own name: the rewritten measure still
// replaces exactly the old one, and the file stays XML.
TEST(MusicXmlExport, AMeasureHoldingItsEndTagAsTextIsReplacedWhole) {
    std::string text = fileText(fixture());
    size_t fifth = std::string::npos;
    for (int k = 0; k < 5; ++k) fifth = text.find("<measure ", fifth + 1);
    ASSERT_NE(fifth, std::string::npos);
    const std::string comment = "<!-- ends with </measure> -->";
    text.insert(text.find('>', fifth) + 1, comment);
    const std::string score = scratch("endtag.musicxml");
    writeFile(score, text);

    const std::string after = scratch("endtag.after.musicxml");
    runNewPiece(score, "6", after);
    const std::string written = fileText(after);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(written.c_str(), pugi::parse_full | pugi::parse_ws_pcdata));
    const auto before = measuresOf(parsed(text));
    const auto parts = measuresOf(xml);
    ASSERT_EQ(parts.size(), before.size());
    for (size_t p = 0; p < parts.size(); ++p) EXPECT_EQ(parts[p].size(), before[p].size());
    EXPECT_TRUE(parts[0][5].systemStart());
    EXPECT_EQ(parts[0][4].barStyle(), "light-heavy");
    EXPECT_NE(written.find(comment), std::string::npos) << "the comment went with the rewrite";
}

TEST(MusicXmlExport, RewritesOnlyTheMeasuresTheDocumentChanged) {
    const std::string doc = scratch("edited.json");
    ASSERT_EQ(runKxhost({"import", fixture(), "-o", doc}).status, 0);
    Json d = jsonOf(doc);
    // System 2 joins system 1; the Flute's second rest goes; the final barline goes.
    Json& score = d["parts"][0];
    score["systems"][0]["lastMeasure"] = 6;
    score["systems"].erase(1);
    // The freeze of the removed system goes with it, so that systems and freezes still match.
    score["freezes"].erase(1);
    d["parts"][1]["rests"].erase(1);
    d["measures"][7]["barline"] = 0;
    writeFile(doc, d.dump());

    const std::string out = scratch("edited.musicxml");
    Outcome o = runKxhost({"export", doc, "--into", fixture(), "-o", out});
    ASSERT_EQ(o.status, 0) << o.err;
    const pugi::xml_document afterXml = parsed(fileText(out));
    const auto after = measuresOf(afterXml);
    for (size_t p = 0; p < after.size(); ++p) {
        // Index 3 is measure 4, which started the system that was joined to the first.
        EXPECT_FALSE(after[p][3].systemStart());
        EXPECT_FALSE(after[p][3].node.child("print")); // it held nothing but the break
        // A barline of 0 in the document is written as the style regular.
        EXPECT_EQ(after[p][7].barStyle(), "regular");
        EXPECT_TRUE(after[p][6].systemStart());
    }
    // Measures 7 and 8 held the rest that was removed; the one that starts at measure 5 stays.
    EXPECT_FALSE(after[0][6].node.child("attributes").child("measure-style"));
    EXPECT_TRUE(after[0][4].node.child("attributes").child("measure-style"));

    // Measures the document did not change keep their text, byte for byte.
    auto texts = [](const std::string& text) {
        std::vector<std::string> out;
        // The shortest match ends at the first end tag, and the empty negated set matches newlines
        // too. The space after measure keeps measure-style from being taken for a start.
        std::regex measure("<measure [^]*?</measure>");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), measure);
             it != std::sregex_iterator();
             ++it)
            out.push_back(it->str());
        return out;
    };
    const auto a = texts(fileText(fixture())), b = texts(fileText(out));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // The fixture has eight measures in each part, so i = 14 is measure 7 of the second part,
        // which has part index 1.
        const size_t measure = i % 8 + 1, part = i / 8;
        // Measure 4 loses its break and measure 8 its barline in both parts, while measure 7
        // changes only in the Flute, where the rest was.
        const bool edited = measure == 4 || measure == 8 || (part == 0 && measure == 7);
        // Checks both directions: an edited measure must differ and an untouched one must not.
        EXPECT_EQ(a[i] == b[i], !edited) << "part " << part + 1 << " measure " << measure;
    }
}

// A measure that states its break twice loses both when the document joins
// its system to the one before; the second would otherwise read as the first.
TEST(MusicXmlExport, AJoinedSystemLosesEveryBreakItsMeasureStates) {
    // Only the first bare break in the file is doubled.
    const std::string input = scratch("twice-broken.musicxml");
    writeFile(input,
              fixtureWith("<print new-system=\"yes\"/>",
                          "<print new-system=\"yes\"/>\n      <print new-system=\"yes\"/>"));
    const std::string doc = scratch("twice-broken.json");
    ASSERT_EQ(runKxhost({"import", input, "-o", doc}).status, 0);
    Json d = jsonOf(doc);
    // The same join as in the test above: system 1 runs to measure 6, and system 2 goes together
    // with its freeze.
    Json& score = d["parts"][0];
    score["systems"][0]["lastMeasure"] = 6;
    score["systems"].erase(1);
    score["freezes"].erase(1);
    writeFile(doc, d.dump());

    const std::string out = scratch("twice-broken-joined.musicxml");
    Outcome o = runKxhost({"export", doc, "--into", input, "-o", out});
    ASSERT_EQ(o.status, 0) << o.err;
    const pugi::xml_document xml = parsed(fileText(out));
    const auto after = measuresOf(xml);
    for (size_t p = 0; p < after.size(); ++p) {
        // Every print element is visited here because systemStart looks at the first one alone and
        // would miss a second break.
        for (pugi::xml_node print : after[p][3].node.children("print")) {
            EXPECT_FALSE(print.attribute("new-system")) << "part " << p + 1;
            EXPECT_FALSE(print.attribute("new-page")) << "part " << p + 1;
        }
        // The next system must keep its break, so the removal may not reach beyond the joined
        // measure.
        EXPECT_TRUE(after[p][6].systemStart()) << "part " << p + 1;
    }
}

TEST(MusicXmlExport, RefusesADocumentOfAnotherScore) {
    const std::string doc = scratch("other.json");
    ASSERT_EQ(runKxhost({"import", fixture(), "-o", doc}).status, 0);
    const std::string out = scratch("other.musicxml");
    // The document was imported from the fixture, so it does not belong to the demo it is exported
    // into.
    Outcome o = runKxhost({"export", doc, "--into", demoScores().at(0), "-o", out});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("the document"), std::string::npos) << o.err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(MusicXmlImport, RefusesWhatItCannotUse) {
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"not-xml", "this is no XML <", "line 1, column 16: not XML"},
        {"no-musicxml",
         "<?xml version=\"1.0\"?>\n<html/>",
         "line 2: not a MusicXML score: the root element is <html>"},
        {"timewise", "<score-timewise version=\"3.1\"/>", "a timewise score"},
        {"short-part",
         fixtureWith("  </part>\n  <part id=\"P2\">",
                     "    <measure number=\"9\"/>\n  </part>\n  <part id=\"P2\">"),
         "part P2 has 8 measures, part P1 has 9"},
        {"absurd-margin",
         fixtureWith("<left-margin>100</left-margin>", "<left-margin>90000</left-margin>"),
         "<left-margin> 90000 is out of range"},
        // Beyond every integer type: the message still gives what it came to.
        {"astronomical-margin",
         fixtureWith("<left-margin>100</left-margin>", "<left-margin>1e35</left-margin>"),
         "<left-margin> 1e35 is out of range (-1000 to 10000 host units, 1.8e+35 here)"},
        {"margin-not-a-number",
         fixtureWith("<left-margin>100</left-margin>", "<left-margin>wide</left-margin>"),
         "<left-margin> \"wide\" is not a number"},
        {"absurd-width", fixtureWith("width=\"200\"", "width=\"-5\""), "has width \"-5\""},
        {"absurd-rest",
         fixtureWith("<multiple-rest>2</multiple-rest>", "<multiple-rest>40</multiple-rest>"),
         "a multimeasure rest of \"40\" measures"},
        {"no-number",
         fixtureWith("<measure number=\"3\">", "<measure>"),
         "measure 3 has no number"},
        {"overlapping-rests",
         fixtureWith("<measure number=\"11\">",
                     "<measure number=\"11\"><attributes><measure-style><multiple-rest>2"
                     "</multiple-rest></measure-style></attributes>"),
         "part P1: a multimeasure rest at measure 6 starts inside the one of 2 at measure 5"},
        {"too-many-staves",
         [] {
             std::string text = "<score-partwise version=\"4.0\"><part-list>";
             for (int p = 1; p <= 520; ++p)
                 text += "<score-part id=\"P" + std::to_string(p) + "\"/>";
             text += "</part-list>";
             for (int p = 1; p <= 520; ++p)
                 text += "\n<part id=\"P" + std::to_string(p) +
                         "\"><measure number=\"1\"><attributes><staves>64</staves>"
                         "</attributes></measure></part>";
             return text + "</score-partwise>";
         }(),
         "line 513: part P512 brings the score to 32768 staves; at most 32767 are read"},
        {"zip-without-container",
         std::string("PK\x03\x04", 4) + std::string(60, '\0'),
         "not a compressed MusicXML file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = scratch(std::string(c.name) + ".musicxml");
        writeFile(input, c.text);
        const std::string doc = scratch(std::string(c.name) + ".json");
        Outcome o = runKxhost({"import", input, "-o", doc});
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err.rfind("kxhost: " + input + ": ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find(c.problem), std::string::npos) << o.err;
        EXPECT_FALSE(std::filesystem::exists(doc));
        EXPECT_FALSE(std::filesystem::exists(doc + ".partial"));
    }
}

// However the output is named, no command writes over a file it reads, nor
// twice over one file: the refusal comes before anything is written.
TEST(MusicXmlFiles, NoCommandWritesOverAFileItReads) {
    const std::string score = scratch("own.musicxml");
    writeFile(score, fileText(fixture()));
    // A score whose name ends in .json: import's own default output is the score.
    const std::string jsonScore = scratch("score.json");
    writeFile(jsonScore, fileText(fixture()));
    const std::string document = scratch("own.json");
    ASSERT_EQ(runKxhost({"import", score, "-o", document}).status, 0);
    const std::string picture = scratch("own.svg");
    const std::string link = scratch("own-link.musicxml");
    std::filesystem::create_symlink("own.musicxml", link);
    struct Case {
        std::vector<std::string> args;
        std::string kept, message;
    };
    const Case cases[] = {
        {{"import", jsonScore},
         jsonScore,
         jsonScore + ": is the score this command reads; -o must name another file"},
        {{"import", score, "-o", link},
         score,
         link + ": is the score this command reads (" + score + "); -o must name another file"},
        {{"show", document, "--svg", document},
         document,
         document + ": is the document this command reads; --svg must name another file"},
        {{"export", document, "--into", score, "-o", score},
         score,
         score + ": is the score this command reads; -o must name another file"},
        {runOnScore(score, "0", {"--measures", "3", "-o", score}),
         score,
         score + ": is the score this command reads; -o must name another file"},
        {{"run",
          realPlugin(),
          document,
          "--item",
          "0",
          "--measures",
          "3",
          "--svg",
          picture,
          "-o",
          picture},
         document,
         picture + ": is also written as --svg; -o must name another file"},
    };
    for (const Case& c : cases) {
        const std::string before = fileText(c.kept);
        const Outcome o = runKxhost(c.args);
        EXPECT_EQ(o.status, 1) << c.args.at(0) << "\n" << o.out << o.err;
        EXPECT_EQ(o.err, "kxhost: " + c.message + "\n");
        EXPECT_EQ(o.out, "") << c.args.at(0) << ": the command went ahead";
        EXPECT_EQ(fileText(c.kept), before) << c.args.at(0);
    }
    EXPECT_FALSE(std::filesystem::exists(picture));
}

// A FIFO waits for a writer that may never come: it is refused, not opened.
TEST(MusicXmlFiles, AScoreThatIsNoRegularFileIsRefusedUnread) {
    const std::string fifo = scratch("waits.musicxml");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"import", fifo, "-o", scratch("waits.json")},
          runOnScore(fifo, "0", {"--measures", "3"})}) {
        const Outcome o = runKxhost(args);
        EXPECT_EQ(o.status, 1) << o.out;
        EXPECT_EQ(o.err, "kxhost: " + fifo + ": is a FIFO, not a score file\n");
    }
}

// Beats whose sum no meter holds leave the meter as it was, however large
// the terms (their sum would pass any integer's range).
TEST(MusicXmlImport, BeatsBeyondAnyMeterKeepThePreviousOne) {
    const std::string input = scratch("many-beats.musicxml");
    writeFile(input,
              fixtureWith("<beats>3</beats>", "<beats>999999999+999999999+999999999</beats>"));
    const std::string doc = scratch("many-beats.json");
    Outcome o = runKxhost({"import", input, "-o", doc});
    ASSERT_EQ(o.status, 0) << o.err;
    const Json d = jsonOf(doc);
    // The measure that has 3/4 in the fixture now keeps the 4/4 before it, so every measure lasts
    // 4096 units and none 3072.
    for (const Json& duration : d["durations"]) EXPECT_EQ(duration["units"], 4096) << duration;
}

TEST(MusicXmlImport, RefusesAnArchiveWhoseContainerNamesAMissingFile) {
    const std::string mxl = scratch("missing.mxl");
    zip_t* archive = zip_open(mxl.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    ASSERT_NE(archive, nullptr);
    // The container is well formed, but no score.xml is added to the archive, so the failure has
    // to come from looking that name up.
    const std::string container =
        "<container><rootfiles><rootfile full-path=\"score.xml\"/></rootfiles></container>";
    zip_file_add(archive,
                 "META-INF/container.xml",
                 zip_source_buffer(archive, container.data(), container.size(), 0),
                 0);
    ASSERT_EQ(zip_close(archive), 0);
    Outcome o = runKxhost({"import", mxl, "-o", scratch("missing.json")});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(
        o.err.find(mxl +
                   ": META-INF/container.xml names \"score.xml\", which the archive does not hold"),
        std::string::npos)
        << o.err;
}

TEST(MusicXmlImport, RefusesAFileTooLargeToBeAScore) {
    const std::string big = scratch("big.musicxml");
    {
        // The inner block closes the stream, so that all of the file is on disk before the import.
        std::ofstream out(big, std::ios::binary);
        out << "<score-partwise>";
        // One mebibyte of spaces written fifty times makes a file of just over 50 MiB without
        // holding it in memory.
        const std::string filler(1 << 20, ' ');
        for (int i = 0; i < 50; ++i) out << filler;
    }
    Outcome o = runKxhost({"import", big, "-o", scratch("big.json")});
    EXPECT_EQ(o.status, 1);
    // The root element is never closed, so a parser would complain about something else; the size
    // has to be noticed first.
    EXPECT_NE(o.err.find("bytes are not read"), std::string::npos) << o.err;
    // Removed at once, so that the build tree does not keep 50 MiB for this test.
    std::filesystem::remove(big);
}

// A number that no region can show is warned about, and the measure counts on
// from the one before.
TEST(MusicXmlImport, NumbersNoRegionShowsAreWarnedAboutAndCountedOn) {
    for (const std::string& number : std::vector<std::string>{
             "Coda", "1-2", "\xE2\x85\xA3", "31000", std::string(25, 'X') + "1"}) {
        SCOPED_TRACE(number);
        const std::string input = scratch("odd-number.musicxml");
        writeFile(input,
                  fixtureWith("<measure number=\"3\">", "<measure number=\"" + number + "\">"));
        const std::string doc = scratch("odd-number.json");
        Outcome o = runKxhost({"import", input, "-o", doc});
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.err.find("kxhost: warning: " + input + ": line "), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("measure 3 is numbered \"" + number +
                             "\", which no number region shows; not carried, the document "
                             "numbers it 3"),
                  std::string::npos)
            << o.err;
        // Measures 1 to 4 stay one region.
        EXPECT_EQ(jsonOf(doc)["numberRegions"][0]["lastMeasure"], 4);
        // Export leaves the number the document could not carry as it was.
        const std::string back = scratch("odd-number.back.musicxml");
        ASSERT_EQ(runKxhost({"export", doc, "--into", input, "-o", back}).status, 0);
        EXPECT_TRUE(fileText(back) == fileText(input));
    }
}

TEST(MusicXmlPicture, RunDrawsARowPerSystemPerPartAndMarksTheChange) {
    const std::string score = demoScores().at(0);
    const std::string svg = scratch("demo.svg"), doc = scratch("demo-after.musicxml");
    Outcome o = runKxhost(runOnScore(score, "0", {"--measures", "5", "-o", doc, "--svg", svg}));
    ASSERT_EQ(o.status, 0) << o.err;
    pugi::xml_document picture;
    ASSERT_TRUE(picture.load_file(svg.c_str()));

    // The systems each part has after the run, from the document itself.
    const std::string afterDoc = scratch("demo-after.json");
    ASSERT_EQ(runKxhost({"import", doc, "-o", afterDoc}).status, 0);
    const Json d = jsonOf(afterDoc);
    for (const Json& part : d["parts"]) {
        const std::string query = "//*[@class='system' and @data-side='after' and @data-part='" +
                                  std::to_string(part["id"].get<int>()) + "']";
        EXPECT_EQ(picture.select_nodes(query.c_str()).size(), part["systems"].size())
            << part["name"];
        const std::string changed = "//*[@class='system' and @data-side='after' and @data-part='" +
                                    std::to_string(part["id"].get<int>()) +
                                    "']/*[@data-measure='5' and contains(@class,'changed')]";
        EXPECT_EQ(picture.select_nodes(changed.c_str()).size(), 1u) << part["name"];
    }
    EXPECT_EQ(picture.select_nodes("//*[@data-side='before']/*[contains(@class,'changed')]").size(),
              0u);
    const std::string png = scratch("demo.png");
    EXPECT_EQ(std::system(("rsvg-convert -o '" + png + "' '" + svg + "'").c_str()), 0);
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

TEST(MusicXmlPicture, ShowDrawsTheDocumentAlone) {
    const std::string doc = scratch("show.json"), svg = scratch("show.svg");
    ASSERT_EQ(runKxhost({"import", fixture(), "-o", doc}).status, 0);
    Outcome o = runKxhost({"show", doc, "--svg", svg});
    ASSERT_EQ(o.status, 0) << o.err;
    pugi::xml_document picture;
    ASSERT_TRUE(picture.load_file(svg.c_str()));
    for (const char* part : {"0", "1", "2"}) {
        const std::string rows =
            std::string("//*[@class='system' and @data-side='document' and @data-part='") + part +
            "']";
        // Each part follows the score's three systems, so each gets three rows.
        EXPECT_EQ(picture.select_nodes(rows.c_str()).size(), 3u) << part;
    }
    // The Flute rests across 5-6 and 7-8: one box each, in two systems.
    EXPECT_EQ(picture.select_nodes("//*[@data-part='1']/*[contains(@class,'rest')]").size(), 2u);
    // With no run there is nothing to compare with, so nothing may be marked as changed.
    EXPECT_EQ(picture.select_nodes("//*[contains(@class,'changed')]").size(), 0u);
}

// Without a document, the picture is of the bundled example that the listing
// after it names, drawn exactly as when that example is named.
TEST(MusicXmlPicture, ShowWithoutADocumentDrawsTheBundledExample) {
    const std::string unnamed = scratch("unnamed.svg"), named = scratch("named.svg");
    std::filesystem::remove(unnamed);
    Outcome o = runKxhost({"show", "--svg", unnamed});
    ASSERT_EQ(o.status, 0) << o.err;
    // The match refers to positions in o.out and does not copy them, so o.out must stay alive and
    // unchanged while it is used.
    const std::smatch listed = [&] {
        std::smatch m;
        std::regex_search(o.out, m, std::regex("\ndocument  (.+)\n"));
        return m;
    }();
    // One entry is the whole match and the other the path in brackets; a search that finds nothing
    // leaves the match empty.
    ASSERT_EQ(listed.size(), 2u) << o.out;
    const std::string example = listed[1];
    EXPECT_NE(example.find("examples/"), std::string::npos) << example;
    ASSERT_EQ(runKxhost({"show", example, "--svg", named}).status, 0);
    // Equal bytes show that both ways of asking lead to the same document and the same drawing.
    EXPECT_EQ(fileText(unnamed), fileText(named));
    pugi::xml_document picture;
    ASSERT_TRUE(picture.load_file(unnamed.c_str()));
    EXPECT_GT(picture.select_nodes("//*[@class='system' and @data-side='document']").size(), 0u);
}

// What other programs write: scores as they come, not as this bridge writes them.

// The text in another encoding, by the C library's own converter.
std::string converted(const std::string& text, const char* to) {
    iconv_t convert = iconv_open(to, "UTF-8");
    EXPECT_NE(convert, reinterpret_cast<iconv_t>(-1)) << to;
    std::string in = text, out(text.size() * 4 + 4, '\0');
    char* from = in.data();
    char* into = out.data();
    size_t left = in.size(), room = out.size();
    EXPECT_NE(iconv(convert, &from, &left, &into, &room), size_t(-1)) << to;
    iconv_close(convert);
    out.resize(out.size() - room);
    return out;
}

// The fixture as a UTF-16 program writes it: a name beyond 16 bits, and the
// declaration saying UTF-16.
std::string utf16Source() {
    std::string text = fileText(fixture());
    text.replace(text.find("encoding=\"UTF-8\""), 16, "encoding=\"UTF-16\"");
    return text.replace(
        text.find("<part-name>Flute"), 16, "<part-name>Fl\xC3\xBBte \xF0\x9D\x84\x9E");
}

// Read, written back unchanged and run on, a UTF-16 score is what its text is
// in UTF-8, and the results keep its encoding, byte order and mark.
TEST(MusicXmlRealScores, Utf16ScoresAreReadAndWrittenInTheirOwnEncoding) {
    const std::string source = scratch("utf8-source.musicxml");
    writeFile(source, utf16Source());
    const std::string sourceDoc = scratch("utf8-source.json");
    const std::string sourceAfter = scratch("utf8-source.after.musicxml");
    ASSERT_EQ(runKxhost({"import", source, "-o", sourceDoc}).status, 0);
    runNewPiece(source, "6", sourceAfter);
    struct Case {
        const char* name;
        const char* encoding; // iconv's name for it, which writes no mark
        std::string mark;
    };
    for (const Case& c : {Case{"le-bom", "UTF-16LE", "\xFF\xFE"},
                          Case{"be-bom", "UTF-16BE", "\xFE\xFF"},
                          Case{"le", "UTF-16LE", ""},
                          Case{"be", "UTF-16BE", ""}}) {
        SCOPED_TRACE(c.name);
        const std::string encoded = c.mark + converted(utf16Source(), c.encoding);
        const std::string input = scratch(std::string("utf16-") + c.name + ".musicxml");
        writeFile(input, encoded);
        const std::string doc = scratch(std::string("utf16-") + c.name + ".json");
        Outcome o = runKxhost({"import", input, "-o", doc});
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(jsonOf(doc), jsonOf(sourceDoc));

        const std::string back = scratch(std::string("utf16-") + c.name + ".back.musicxml");
        ASSERT_EQ(runKxhost({"export", doc, "--into", input, "-o", back}).status, 0);
        EXPECT_TRUE(fileText(back) == encoded);

        const std::string after = scratch(std::string("utf16-") + c.name + ".after.musicxml");
        runNewPiece(input, "6", after);
        EXPECT_TRUE(fileText(after) == c.mark + converted(fileText(sourceAfter), c.encoding));
    }
}

TEST(MusicXmlRealScores, BrokenUtf16IsRefused) {
    const std::string encoded = converted(utf16Source(), "UTF-16LE");
    // A high surrogate followed by "<" instead of its low half, at byte 42.
    const std::string lone =
        "\xFF\xFE" + encoded.substr(0, 40) + std::string("\x00\xD8<\0", 4) + encoded.substr(40);
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    for (const Case& c :
         {Case{"odd", "\xFF\xFE" + encoded + "x", "UTF-16 of an odd number of bytes"},
          Case{"lone-surrogate", lone, "byte 42: a lone UTF-16 surrogate"}}) {
        SCOPED_TRACE(c.name);
        const std::string input = scratch(std::string("broken-") + c.name + ".musicxml");
        writeFile(input, c.bytes);
        const std::string doc = scratch("broken.json");
        Outcome o = runKxhost({"import", input, "-o", doc});
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find(input + ": " + c.problem), std::string::npos) << o.err;
        EXPECT_FALSE(std::filesystem::exists(doc));
    }
}

// Every line break of a CR LF or a CR file stays what it was, in the measures
// the command rewrites too, and places in messages count the file's lines.
TEST(MusicXmlRealScores, LineEndingsOfTheFileAreKept) {
    const std::string lf = fileText(fixture());
    for (const std::string ending : {"\r\n", "\r"}) {
        SCOPED_TRACE(ending == "\r" ? "CR" : "CR LF");
        const std::string text = std::regex_replace(lf, std::regex("\n"), ending);
        const std::string input = scratch("endings.musicxml");
        const std::string after = scratch("endings.after.musicxml");
        writeFile(input, text);
        runNewPiece(input, "6", after);
        const std::string written = fileText(after);
        EXPECT_NE(written, text);
        // Take the file's breaks away: no other break is left.
        const std::string unbroken = std::regex_replace(written, std::regex(ending), "");
        EXPECT_EQ(unbroken.find_first_of("\r\n"), std::string::npos);
        const pugi::xml_document xml = parsed(written);
        for (const auto& measures : measuresOf(xml)) EXPECT_TRUE(measures[5].systemStart());

        std::string wide = text;
        writeFile(input, wide.replace(wide.find("width=\"200\""), 11, "width=\"-5\""));
        Outcome o = runKxhost({"import", input, "-o", scratch("endings.json")});
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find(input + ": line 32: measure 1 has width \"-5\""), std::string::npos)
            << o.err;
    }
}

// The fixture as MuseScore 4 writes a multimeasure rest: width 0 for every
// measure inside it.
std::string widthZeroRests() {
    return std::regex_replace(fileText(fixture()),
                              std::regex("<measure number=\"(1[01])\">"),
                              "<measure number=\"$1\" width=\"0.00\">");
}

// A width of 0 is not given, so the score imports and the rest is split at the
// new piece.
TEST(MusicXmlRealScores, WidthZeroIsNotGiven) {
    const std::string input = scratch("width-zero.musicxml");
    writeFile(input, widthZeroRests());
    const std::string doc = scratch("width-zero.json");
    Outcome o = runKxhost({"import", input, "-o", doc});
    ASSERT_EQ(o.status, 0) << o.err;
    const Json d = jsonOf(doc);
    for (size_t m : {4, 5})
        EXPECT_EQ(d["measures"][m]["bytes"].get<std::string>().substr(0, 5), "00 00") << m + 1;

    const std::string after = scratch("width-zero.after.musicxml");
    runNewPiece(input, "6", after);
    const pugi::xml_document xml = parsed(fileText(after));
    for (const auto& measures : measuresOf(xml)) {
        for (size_t m : {4, 5}) {
            pugi::xml_node rest =
                measures[m].node.child("attributes").child("measure-style").child("multiple-rest");
            EXPECT_STREQ(rest.text().get(), "1") << "measure " << m + 1;
        }
    }
}

// The archives other writers make: a prefix before the first entry, local
// headers that differ from the central directory in what every reader lets
// pass. Each reads like the plain score.
TEST(MusicXmlRealScores, ArchivesOtherReadersAcceptAreRead) {
    const std::string plain = scratch("other-writers.json");
    ASSERT_EQ(runKxhost({"import", fixture(), "-o", plain}).status, 0);
    const std::string archive = [] {
        const std::string mxl = scratch("other-writers.mxl");
        zip_t* made = zip_open(mxl.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        const std::string container = "<container><rootfiles><rootfile full-path=\"score.xml\"/>"
                                      "</rootfiles></container>";
        const std::string score = fileText(fixture());
        zip_file_add(made,
                     "META-INF/container.xml",
                     zip_source_buffer(made, container.data(), container.size(), 0),
                     0);
        zip_file_add(made, "score.xml", zip_source_buffer(made, score.data(), score.size(), 0), 0);
        EXPECT_EQ(zip_close(made), 0);
        return fileText(mxl);
    }();
    auto u16 = [](const std::string& b, size_t at) {
        return size_t(uint8_t(b[at])) | size_t(uint8_t(b[at + 1])) << 8;
    };
    auto put32 = [](std::string& b, size_t at, size_t value) {
        for (size_t k = 0; k < 4; ++k) b[at + k] = char((value >> (8 * k)) & 0xFF);
    };
    auto u32 = [&](const std::string& b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; };
    const size_t end = archive.rfind("PK\x05\x06");
    const size_t directory = u32(archive, end + 16);
    const size_t second = directory + 46 + u16(archive, directory + 28) +
                          u16(archive, directory + 30) + u16(archive, directory + 32);
    const size_t secondLocal = u32(archive, second + 42);

    // Bytes before the first entry, the directory's offsets counting them.
    auto prefixed = [&](const std::string& prefix) {
        std::string b = prefix + archive;
        for (size_t entry : {directory, second})
            put32(b, prefix.size() + entry + 42, u32(archive, entry + 42) + prefix.size());
        put32(b, prefix.size() + end + 16, directory + prefix.size());
        return b;
    };
    auto local = [&](size_t field, char value) {
        std::string b = archive;
        b[secondLocal + field] = value;
        return b;
    };
    // The central directory's extra field 8 bytes longer than the local one:
    // zipinfo's "extra -8 bytes preceding this file".
    std::string longerExtra = archive;
    longerExtra.insert(directory + 46 + u16(archive, directory + 28),
                       std::string("\xFE\xCA\x04\x00\x00\x00\x00\x00", 8));
    longerExtra[directory + 30] = char(u16(archive, directory + 30) + 8);
    put32(longerExtra, end + 8 + 12, u32(archive, end + 12) + 8);

    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c : {Case{"spanning marker before the first entry",
                               prefixed(std::string("PK\x07\x08", 4) + "stub")},
                          Case{"stub before the first entry", prefixed("#!stub\n")},
                          Case{"local header needs a later version", local(4, 45)},
                          Case{"local header has another time", local(10, 0x55)},
                          Case{"central extra field 8 bytes longer", longerExtra}}) {
        SCOPED_TRACE(c.name);
        const std::string input = scratch("other-writer.mxl"), doc = scratch("other-writer.json");
        writeFile(input, c.bytes);
        Outcome o = runKxhost({"import", input, "-o", doc});
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(fileText(doc), fileText(plain));
    }
}

// A measure may hold several prints: a break or a margin in any of them counts,
// and export, which reads them the same way, leaves the file as it was.
TEST(MusicXmlRealScores, EveryPrintOfAMeasureIsRead) {
    const std::string input = scratch("second-print.musicxml");
    writeFile(input,
              std::regex_replace(fileText(fixture()),
                                 std::regex("<measure number=\"3\">"),
                                 "<measure number=\"3\">\n      <print/><print new-system=\"yes\">"
                                 "<system-layout><system-margins><left-margin>5</left-margin>"
                                 "</system-margins></system-layout></print>"));
    const std::string doc = scratch("second-print.json");
    ASSERT_EQ(runKxhost({"import", input, "-o", doc}).status, 0);
    const Json d = jsonOf(doc);
    for (const Json& part : d["parts"]) {
        ASSERT_EQ(part["systems"].size(), 4u) << part["name"];
        EXPECT_EQ(part["systems"][1]["firstMeasure"], 3);
        EXPECT_EQ(part["systems"][1]["indent"], 9);
    }
    const std::string back = scratch("second-print.back.musicxml");
    ASSERT_EQ(runKxhost({"export", doc, "--into", input, "-o", back}).status, 0);
    EXPECT_TRUE(fileText(back) == fileText(input));
}

// The key or time signatures a measure states, one word each: "2" for a key
// of two sharps, "3/4" for a time, "(3/4)" for one it hides.
std::string signaturesAt(pugi::xml_node measure, const char* name) {
    std::string out;
    for (pugi::xml_node a : measure.children("attributes")) {
        for (pugi::xml_node s : a.children(name)) {
            std::string word = s.child("fifths") ? s.child("fifths").text().get()
                                                 : std::string(s.child("beats").text().get()) +
                                                       "/" + s.child("beat-type").text().get();
            if (std::string(s.attribute("print-object").value()) == "no") word = "(" + word + ")";
            out += (out.empty() ? "" : " ") + word;
        }
    }
    return out;
}

// Each part states the key and time in force at the new piece where it does
// not show them already, and a signature the file hides does not count as
// shown, unless the part hides every one of its own.
TEST(MusicXmlRealScores, EveryPartShowsItsOwnSignaturesAtTheNewPiece) {
    const std::string plain = fileText(fixture());
    const std::string eleventh = "<measure number=\"11\">";
    std::string firstPartKey = plain;
    firstPartKey.replace(firstPartKey.find(eleventh),
                         eleventh.size(),
                         eleventh + "<attributes><key><fifths>0</fifths></key></attributes>");
    const std::string hiddenChange = std::regex_replace(
        plain, std::regex("<time>(\\s*<beats>3</beats>)"), "<time print-object=\"no\">$1");
    const std::string allHidden =
        std::regex_replace(plain, std::regex("<time>"), "<time print-object=\"no\">");
    struct Case {
        const char* name;
        std::string text;
        const char* at;
        std::vector<std::string> keys, times; // at the new piece, per part
    };
    const std::vector<Case> cases = {
        {"the first part states its own key there", firstPartKey, "6", {"0", "2"}, {"3/4", "3/4"}},
        {"the time in force is hidden", hiddenChange, "6", {"2", "2"}, {"3/4", "3/4"}},
        {"the measure hides the time it states", hiddenChange, "5", {"2", "2"}, {"3/4", "3/4"}},
        {"the file hides every time", allHidden, "6", {"2", "2"}, {"(3/4)", "(3/4)"}},
        {"the file hides every time it states here",
         allHidden,
         "5",
         {"2", "2"},
         {"(3/4)", "(3/4)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = scratch("signatures.musicxml");
        writeFile(input, c.text);
        const std::string doc = scratch("signatures.json"),
                          back = scratch("signatures.back.musicxml");
        ASSERT_EQ(runKxhost({"import", input, "-o", doc}).status, 0);
        ASSERT_EQ(runKxhost({"export", doc, "--into", input, "-o", back}).status, 0);
        EXPECT_TRUE(fileText(back) == c.text);

        const std::string after = scratch("signatures.after.musicxml");
        runNewPiece(input, c.at, after);
        const std::string written = fileText(after);
        const pugi::xml_document xml = parsed(written);
        const auto parts = measuresOf(xml);
        const size_t m = std::stoul(c.at) - 1;
        for (size_t p = 0; p < parts.size(); ++p) {
            EXPECT_EQ(signaturesAt(parts[p][m].node, "key"), c.keys[p]) << "part " << p + 1;
            EXPECT_EQ(signaturesAt(parts[p][m].node, "time"), c.times[p]) << "part " << p + 1;
        }
        EXPECT_EQ(withoutOwned(written), withoutOwned(c.text));
    }
}

// The new piece's margin is written as system 1 writes its own where the two
// are the same in host units, not as the units come back to tenths.
TEST(MusicXmlRealScores, TheNewPieceTakesSystemOnesMarginText) {
    for (const char* margin : {"91.01", "100"}) {
        SCOPED_TRACE(margin);
        const std::string input = scratch("margin-text.musicxml");
        writeFile(input,
                  fixtureWith("<left-margin>100</left-margin>",
                              std::string("<left-margin>") + margin + "</left-margin>"));
        const std::string after = scratch("margin-text.after.musicxml");
        runNewPiece(input, "6", after);
        const pugi::xml_document xml = parsed(fileText(after));
        const auto parts = measuresOf(xml);
        pugi::xml_node print = parts[0][5].node.child("print");
        EXPECT_STREQ(
            print.child("system-layout").child("system-margins").child("left-margin").text().get(),
            margin);
    }
}

// A file that Start Rar Aveda wrote shows its new piece only by what the
// command did there. Import knows the piece again by that and gives it the
// marks, so Fix Indent run on the file later keeps system 1's indent there.
TEST(MusicXmlRealScores, ANewPieceInTheFileIsKnownAgain) {
    const std::string after = scratch("known-again.musicxml");
    runNewPiece(fixture(), "6", after);
    const std::string doc = scratch("known-again.json");
    ASSERT_EQ(runKxhost({"import", after, "-o", doc}).status, 0);
    const Json d = jsonOf(doc);
    // Piece start with full names; its key and time; the end of the piece before.
    EXPECT_EQ(d["measures"][5]["aux"], "0x8800");
    EXPECT_EQ(d["measures"][5]["me"], "0x8C00");
    EXPECT_EQ(d["measures"][4]["aux"], "0x4000");
    EXPECT_EQ(d["measures"][4]["me"], "0x2400");
    // Measure 7 starts again at 1 on a new page, but after a regular barline.
    EXPECT_EQ(d["measures"][6]["aux"], "0x0000");
    EXPECT_EQ(d["measures"][6]["me"], "0x0000");

    const std::string fixed = scratch("known-again.fixed.musicxml");
    Outcome o = runKxhost(runOnScore(after, "1", {"--measures", "1-8", "-o", fixed}));
    ASSERT_EQ(o.status, 0) << o.err;
    const pugi::xml_document xml = parsed(fileText(fixed));
    const auto parts = measuresOf(xml);
    auto margin = [&](size_t measure) {
        return std::string(parts[0][measure - 1]
                               .node.child("print")
                               .child("system-layout")
                               .child("system-margins")
                               .child("left-margin")
                               .text()
                               .get());
    };
    EXPECT_EQ(margin(6), "100");
    EXPECT_EQ(margin(4), "0.00");
    EXPECT_EQ(margin(7), "0.00");
}

// A score of one part whose measures show `numbers`, a system every 5 measures.
std::string numberedScore(const std::vector<std::string>& numbers) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<score-partwise version=\"4.0\">\n"
                       "  <part-list><score-part id=\"P1\"><part-name>Voice</part-name>"
                       "</score-part></part-list>\n  <part id=\"P1\">\n";
    for (size_t i = 0; i < numbers.size(); ++i) {
        text += "    <measure number=\"" + numbers[i] + "\">";
        if (i == 0)
            text += "<attributes><divisions>1</divisions><time><beats>4</beats>"
                    "<beat-type>4</beat-type></time></attributes>";
        if (i > 0 && i % 5 == 0) text += "<print new-system=\"yes\"/>";
        text += "<note><rest measure=\"yes\"/><duration>4</duration></note></measure>\n";
    }
    return text + "  </part>\n</score-partwise>\n";
}

std::vector<std::string> shownNumbers(const std::string& text) {
    std::vector<std::string> out;
    const pugi::xml_document xml = parsed(text);
    const auto parts = measuresOf(xml);
    for (const Measure& m : parts.front()) out.push_back(m.node.attribute("number").value());
    return out;
}

using Numbers = std::vector<std::string>;

// "4a" repeats the number before it with a suffix, "X1" counts behind a prefix:
// each is a region of its own that the host shows as the file does, and that
// export writes back when the document moves it.
TEST(MusicXmlRealScores, SplitAndUncountedMeasureNumbersBecomeRegions) {
    // First and last measure, start number, prefix, suffix.
    using Region = std::tuple<int, int, int, std::string, std::string>;
    struct Case {
        const char* name;
        Numbers numbers;
        std::vector<Region> regions;
    };
    const std::vector<Case> cases = {
        {"split measures",
         {"0", "1", "2", "3", "4", "4a", "5", "6", "7", "8", "8a", "9", "10", "11", "12"},
         {{1, 5, 0, "", ""},
          {6, 6, 4, "", "a"},
          {7, 10, 5, "", ""},
          {11, 11, 8, "", "a"},
          {12, 15, 9, "", ""}}},
        {"uncounted measures",
         {"1", "2", "3", "X1", "X2", "4", "5"},
         {{1, 3, 1, "", ""}, {4, 5, 1, "X", ""}, {6, 7, 4, "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = scratch("split-numbers.musicxml");
        writeFile(input, numberedScore(c.numbers));
        const std::string doc = scratch("split-numbers.json");
        Outcome o = runKxhost({"import", input, "-o", doc});
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.err, "");
        std::vector<Region> regions;
        const Json d = jsonOf(doc);
        for (const Json& r : d["numberRegions"])
            regions.emplace_back(r["startMeasure"],
                                 r["lastMeasure"],
                                 r["startNumber"],
                                 r.value("prefix", ""),
                                 r.value("suffix", ""));
        EXPECT_EQ(regions, c.regions);
        const std::string back = scratch("split-numbers.back.musicxml");
        ASSERT_EQ(runKxhost({"export", doc, "--into", input, "-o", back}).status, 0);
        EXPECT_TRUE(fileText(back) == fileText(input));
    }

    // The regions a new piece at measure 8 leaves when it shifts those that
    // only went on with the old numbering: export writes their texts.
    const std::string input = scratch("split-numbers.musicxml");
    writeFile(input, numberedScore(cases[0].numbers));
    const std::string doc = scratch("split-numbers.json");
    ASSERT_EQ(runKxhost({"import", input, "-o", doc}).status, 0);
    Json d = jsonOf(doc);
    Json& r = d["numberRegions"];
    r[2]["lastMeasure"] = 7;
    Json restart = r[2];
    restart["region"] = 6;
    restart["id"] = 6;
    restart["startMeasure"] = 8;
    restart["lastMeasure"] = 10;
    restart["startNumber"] = 1;
    r.push_back(restart);
    r[3]["startNumber"] = 3;
    r[4]["startNumber"] = 4;
    writeFile(doc, d.dump());
    const std::string out = scratch("split-numbers.after.musicxml");
    Outcome o = runKxhost({"export", doc, "--into", input, "-o", out});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(
        shownNumbers(fileText(out)),
        (Numbers{"0", "1", "2", "3", "4", "4a", "5", "1", "2", "3", "3a", "4", "5", "6", "7"}));
}

// MuseScore opens what the command writes into scores of these shapes, with
// every measure, the new system and the final barline before it. (MuseScore
// reads no big-endian UTF-16 without a mark, the original file neither.)
TEST(MusicXmlRealScores, MuseScoreOpensTheResults) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string plain = fileText(fixture());
    const std::vector<Case> cases = {
        {"utf16-le", converted(utf16Source(), "UTF-16LE")},
        {"utf16-be-bom", "\xFE\xFF" + converted(utf16Source(), "UTF-16BE")},
        {"cr", std::regex_replace(plain, std::regex("\n"), "\r")},
        {"width-zero", widthZeroRests()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = scratch(std::string("opened-") + c.name + ".musicxml");
        writeFile(input, c.text);
        const std::string after = scratch(std::string("opened-") + c.name + ".after.musicxml");
        runNewPiece(input, "6", after);
        pugi::xml_document reread = readBackByMuseScore(after);
        const auto parts = measuresOf(reread);
        ASSERT_EQ(parts.size(), 2u);
        for (const auto& measures : parts) {
            ASSERT_EQ(measures.size(), 8u);
            EXPECT_TRUE(measures[5].systemStart());
            EXPECT_EQ(measures[4].barStyle(), "light-heavy");
        }
    }
}

// The same numbering through the real plug-in: the regions that only went on
// with the old numbering move with the new piece at the 8th measure element.
TEST(MusicXmlRealScores, NumbersAfterSplitMeasuresGoOnFromTheNewPiece) {
    const std::string input = scratch("split-numbers-run.musicxml");
    writeFile(
        input,
        numberedScore(
            {"0", "1", "2", "3", "4", "4a", "5", "6", "7", "8", "8a", "9", "10", "11", "12"}));
    const std::string out = scratch("split-numbers-run.after.musicxml");
    runNewPiece(input, "8", out);
    EXPECT_EQ(
        shownNumbers(fileText(out)),
        (Numbers{"0", "1", "2", "3", "4", "4a", "5", "1", "2", "3", "3a", "4", "5", "6", "7"}));
}

} // namespace
