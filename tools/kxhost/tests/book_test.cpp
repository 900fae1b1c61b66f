// `kxhost join` and `kxhost split`: books of pieces made of small scores
// written here and of MuseScore's demos, read back as music, not as bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "tools/kxhost/tests/demoscores.h"
#include "tools/kxhost/tests/kxhostrun.h"

namespace {

// One part of a small score: what its first measure states, then its measures'
// music, one string of MusicXML each.
struct FixturePart {
    std::string name;
    std::string attributes; // after <divisions>, <key> and <time>
    std::vector<std::string> measures;
};

struct Fixture {
    std::string title;
    int32_t divisions, fifths, beats, beatType;
    bool pickup;
    std::vector<FixturePart> parts;
};

std::string note(const std::string& pitch, int32_t duration, const std::string& more = "") {
    std::string step = pitch.substr(0, 1), octave = pitch.substr(pitch.size() - 1);
    std::string alter = pitch.size() == 3 ? (pitch[1] == '#' ? "1" : "-1") : "";
    return "<note><pitch><step>" + step + "</step>" +
           (alter.empty() ? "" : "<alter>" + alter + "</alter>") + "<octave>" + octave +
           "</octave></pitch><duration>" + std::to_string(duration) + "</duration>" + more +
           "</note>";
}

std::string rest(int32_t duration, const std::string& more = "") {
    return "<note><rest/><duration>" + std::to_string(duration) + "</duration>" + more + "</note>";
}

std::string write(const Fixture& f) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise "
                       "version=\"3.1\"><work><work-title>" +
                       f.title + "</work-title></work><part-list>";
    for (size_t p = 0; p < f.parts.size(); ++p)
        text += "<score-part id=\"P" + std::to_string(p + 1) + "\"><part-name>" + f.parts[p].name +
                "</part-name><score-instrument id=\"P" + std::to_string(p + 1) +
                "-I1\"><instrument-name>" + f.parts[p].name +
                "</instrument-name></score-instrument><midi-instrument id=\"P" +
                std::to_string(p + 1) + "-I1\"><midi-channel>" + std::to_string(p + 1) +
                "</midi-channel></midi-instrument></score-part>";
    text += "</part-list>";
    for (size_t p = 0; p < f.parts.size(); ++p) {
        text += "<part id=\"P" + std::to_string(p + 1) + "\">";
        for (size_t i = 0; i < f.parts[p].measures.size(); ++i) {
            const int32_t number = f.pickup ? int32_t(i) : int32_t(i + 1);
            text += "<measure number=\"" + std::to_string(number) + "\"" +
                    (f.pickup && i == 0 ? " implicit=\"yes\"" : "") + ">";
            if (i == 0)
                text += "<attributes><divisions>" + std::to_string(f.divisions) +
                        "</divisions><key><fifths>" + std::to_string(f.fifths) +
                        "</fifths></key><time><beats>" + std::to_string(f.beats) +
                        "</beats><beat-type>" + std::to_string(f.beatType) + "</beat-type></time>" +
                        f.parts[p].attributes + "</attributes>";
            text += f.parts[p].measures[i];
            if (i + 1 == f.parts[p].measures.size())
                text += "<barline location=\"right\"><bar-style>light-heavy</bar-style></barline>";
            text += "</measure>";
        }
        text += "</part>";
    }
    return text + "</score-partwise>\n";
}

const char* const kTreble = "<clef><sign>G</sign><line>2</line></clef>";
const char* const kBass = "<clef><sign>F</sign><line>4</line></clef>";
const std::string kPianoStaves = "<staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line>"
                                 "</clef><clef number=\"2\"><sign>F</sign><line>4</line></clef>";
const std::string kClarinet =
    std::string(kTreble) +
    "<transpose><diatonic>-1</diatonic><chromatic>-2</chromatic></transpose>";
const std::string kNewSystem = "<print new-system=\"yes\"/>";

std::string piano(const std::string& right, const std::string& left, int32_t length) {
    return right + "<backup><duration>" + std::to_string(length) + "</duration></backup>" + left;
}

// Three pieces: different instruments, a transposing part, a two-staff part, a
// pickup, different divisions, keys and times, and pieces that lack parts.
std::vector<Fixture> fixtures() {
    const std::string tieStart = "<voice>1</voice><tie type=\"start\"/><notations><tied "
                                 "type=\"start\"/></notations><lyric><text>la</text></lyric>";
    const std::string tieStop =
        "<voice>1</voice><tie type=\"stop\"/><notations><tied type=\"stop\"/></notations>";
    const std::string dolce = "<direction placement=\"below\"><direction-type><words>dolce</words>"
                              "</direction-type></direction>";
    Fixture sonatina{"Sonatina", 1, 0, 4, 4, false, {}};
    sonatina.parts = {
        {"Violin I",
         kTreble,
         {note("C5", 4, tieStart),
          note("C5", 4, tieStop),
          kNewSystem + dolce + note("E5", 2) + note("G5", 2, "<chord/>") + rest(2),
          rest(4)}},
        {"Clarinet in Bb",
         kClarinet,
         {note("D5", 4), note("E5", 2) + note("F#5", 2), kNewSystem + rest(4), note("D5", 4)}},
        {"Piano",
         kPianoStaves,
         {piano(note("C4", 4, "<staff>1</staff>"), note("C3", 4, "<staff>2</staff>"), 4),
          piano(note("D4", 4, "<staff>1</staff>"), note("G2", 4, "<staff>2</staff>"), 4),
          kNewSystem + piano(rest(4, "<staff>1</staff>"), note("C3", 4, "<staff>2</staff>"), 4),
          piano(note("E4", 4, "<staff>1</staff>"), rest(4, "<staff>2</staff>"), 4)}},
    };
    Fixture waltz{"Waltz", 2, 2, 3, 4, true, {}};
    waltz.parts = {
        {"Violin I",
         kTreble,
         {note("A4", 2),
          note("D5", 6),
          kNewSystem + note("F#5", 4) + note("E5", 2),
          note("D5", 6)}},
        {"Piano",
         kPianoStaves,
         {piano(rest(2, "<staff>1</staff>"), rest(2, "<staff>2</staff>"), 2),
          piano(note("F#4", 6, "<staff>1</staff>"), note("D3", 6, "<staff>2</staff>"), 6),
          kNewSystem +
              piano(note("G4", 6, "<staff>1</staff>"), note("A2", 6, "<staff>2</staff>"), 6),
          piano(note("F#4", 6, "<staff>1</staff>"), note("D3", 6, "<staff>2</staff>"), 6)}},
    };
    Fixture elegy{"Elegy", 4, -3, 6, 8, false, {}};
    elegy.parts = {
        {"Violin I",
         kTreble,
         {note("E-5", 12), note("D5", 6) + note("C5", 6), kNewSystem + note("B-4", 12)}},
        {"Cello", kBass, {note("C3", 12), note("G2", 12), kNewSystem + note("E-2", 12)}},
    };
    return {sonatina, waltz, elegy};
}

std::vector<std::string> fixtureFiles() {
    std::vector<std::string> paths;
    for (const Fixture& f : fixtures()) {
        paths.push_back(scratch("book-" + f.title + ".musicxml"));
        std::ofstream(paths.back(), std::ios::binary) << write(f);
    }
    return paths;
}

// A score as its reader meets it, part by part and measure by measure: the
// number, a system break, the attributes in force and every note, rest,
// backup, forward and direction, with ties and lyrics.
struct Reading {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> measures;
};

std::string flat(pugi::xml_node node) {
    std::string out = node.name();
    for (pugi::xml_attribute a : node.attributes())
        if (std::string(a.name()) == "type" || std::string(a.name()) == "number")
            out += std::string("@") + a.value();
    if (node.text()) out += "=" + std::string(node.text().get());
    for (pugi::xml_node c : node.children())
        if (c.type() == pugi::node_element) out += "(" + flat(c) + ")";
    return out;
}

Reading readingOf(const std::string& path) {
    pugi::xml_document xml;
    EXPECT_TRUE(xml.load_file(path.c_str())) << path;
    Reading r;
    std::map<std::string, std::string> names;
    for (pugi::xml_node sp : xml.document_element().child("part-list").children("score-part"))
        names[sp.attribute("id").value()] = sp.child("part-name").text().get();
    for (pugi::xml_node p : xml.document_element().children("part")) {
        r.names.push_back(names[p.attribute("id").value()]);
        r.measures.emplace_back();
        std::map<std::string, std::string> inForce;
        size_t index = 0;
        for (pugi::xml_node m : p.children("measure")) {
            std::string events;
            for (pugi::xml_node c : m.children()) {
                const std::string name = c.name();
                if (name == "attributes") {
                    for (pugi::xml_node a : c.children()) {
                        const std::string kind = a.name();
                        if (kind == "measure-style") continue;
                        inForce[kind + a.attribute("number").value()] = flat(a);
                    }
                } else if (name == "note" || name == "backup" || name == "forward") {
                    events += flat(c) + " ";
                } else if (name == "direction") {
                    for (pugi::xml_node t : c.children("direction-type")) events += flat(t) + " ";
                }
            }
            std::string state;
            for (const auto& [kind, value] : inForce) state += value + " ";
            const pugi::xml_node print = m.child("print");
            const bool breaks = print.attribute("new-system") || print.attribute("new-page");
            r.measures.back().push_back(std::string("#") + m.attribute("number").value() +
                                        (index > 0 && breaks ? " |" : "") + " [" + state + "] " +
                                        events);
            ++index;
        }
    }
    return r;
}

// The reading with its parts in name order, for pieces whose parts the book
// lists in another order.
std::map<std::string, std::vector<std::string>> byName(const Reading& r) {
    std::map<std::string, std::vector<std::string>> out;
    for (size_t p = 0; p < r.names.size(); ++p) {
        std::string name = r.names[p];
        while (out.count(name)) name += "'";
        out[name] = r.measures[p];
    }
    return out;
}

std::vector<std::string> splitInto(const std::string& directory) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(directory))
        files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

void expectSameMusic(const std::string& original, const std::string& piece) {
    SCOPED_TRACE(original + " and " + piece);
    const Reading a = readingOf(original), b = readingOf(piece);
    EXPECT_EQ(byName(a), byName(b));
}

Outcome join(std::vector<std::string> args) {
    args.insert(args.begin(), "join");
    args.insert(args.end(), {"--plugin", realPlugin()});
    return runKxhost(args);
}

TEST(Book, SplittingAJoinedBookGivesBackEveryPiece) {
    const std::vector<std::string> files = fixtureFiles();
    const std::string book = scratch("fixtures-book.musicxml");
    Outcome joined = join({files[0], files[1], files[2], "-o", book});
    ASSERT_EQ(joined.status, 0) << joined.err;
    EXPECT_NE(joined.out.find("joined    3 pieces, 4 parts, 11 measures\n"), std::string::npos)
        << joined.out;

    const std::string directory = scratch("fixtures-pieces");
    std::filesystem::remove_all(directory);
    Outcome split = runKxhost({"split", book, "-o", directory});
    ASSERT_EQ(split.status, 0) << split.err;
    const std::vector<std::string> pieces = splitInto(directory);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(std::filesystem::path(pieces[0]).filename(), "01-Sonatina.musicxml");
    EXPECT_EQ(std::filesystem::path(pieces[1]).filename(), "02-Waltz.musicxml");
    EXPECT_EQ(std::filesystem::path(pieces[2]).filename(), "03-Elegy.musicxml");
    for (size_t k = 0; k < 3; ++k) {
        expectSameMusic(files[k], pieces[k]);
        EXPECT_EQ(readingOf(files[k]).names, readingOf(pieces[k]).names);
    }
    // A part that rests through a piece stays in it when asked to.
    const std::string kept = scratch("fixtures-kept");
    std::filesystem::remove_all(kept);
    ASSERT_EQ(runKxhost({"split", book, "-o", kept, "--keep-empty-parts"}).status, 0);
    for (const std::string& piece : splitInto(kept)) EXPECT_EQ(readingOf(piece).names.size(), 4u);
}

// The book itself: every part starts each piece on a new system with the first
// system's indent, numbered from 1 (0 for a pickup), after a final barline; the
// titles stand above the pieces; a part a piece lacks rests there in its own
// clef and transposition, in the piece's key, time and divisions.
TEST(Book, EveryPieceStartsAsANewPieceInEveryPart) {
    const std::vector<std::string> files = fixtureFiles();
    const std::string book = scratch("new-pieces-book.musicxml");
    Outcome joined = join({files[0], files[1], files[2], "-o", book, "--title", "Three Pieces"});
    ASSERT_EQ(joined.status, 0) << joined.err;
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(book.c_str()));
    pugi::xml_node root = xml.document_element();
    EXPECT_STREQ(root.child("work").child_value("work-title"), "Three Pieces");

    std::set<std::string> ids;
    for (pugi::xml_node sp : root.child("part-list").children("score-part")) {
        EXPECT_TRUE(ids.insert(sp.attribute("id").value()).second);
        for (pugi::xml_node i : sp.children("score-instrument"))
            EXPECT_TRUE(ids.insert(i.attribute("id").value()).second);
    }
    EXPECT_EQ(ids,
              (std::set<std::string>{"P1", "P1-I1", "P2", "P2-I1", "P3", "P3-I1", "P4", "P4-I1"}));

    const size_t starts[] = {0, 4, 8};
    const char* numbers[] = {"1", "0", "1"};
    const char* titles[] = {"Sonatina", "Waltz", "Elegy"};
    std::vector<std::vector<pugi::xml_node>> parts;
    for (pugi::xml_node p : root.children("part")) {
        parts.emplace_back();
        for (pugi::xml_node m : p.children("measure")) parts.back().push_back(m);
        ASSERT_EQ(parts.back().size(), 11u);
        for (size_t k = 1; k < 3; ++k) {
            pugi::xml_node m = parts.back()[starts[k]];
            SCOPED_TRACE(std::string(p.attribute("id").value()) + " at " + titles[k]);
            EXPECT_STREQ(m.child("print").attribute("new-system").value(), "yes");
            EXPECT_STREQ(m.attribute("number").value(), numbers[k]);
            EXPECT_STREQ(parts.back()[starts[k] - 1].child("barline").child_value("bar-style"),
                         "light-heavy");
        }
    }
    // The book's first system's indent, stated for each later piece in the top part.
    const std::string indent =
        parts[0][0]
            .child("print")
            .first_element_by_path("system-layout/system-margins/left-margin")
            .text()
            .get();
    for (size_t k = 0; k < 3; ++k) {
        pugi::xml_node title = parts[0][starts[k]].child("direction");
        EXPECT_STREQ(title.first_element_by_path("direction-type/words").text().get(), titles[k]);
        EXPECT_STREQ(
            title.first_element_by_path("direction-type/words").attribute("font-weight").value(),
            "bold");
        if (k > 0) {
            EXPECT_EQ(parts[0][starts[k]]
                          .child("print")
                          .first_element_by_path("system-layout/system-margins/left-margin")
                          .text()
                          .get(),
                      indent);
        }
    }
    // The clarinet rests through the waltz and the elegy, keyed a tone above them.
    for (size_t k : {1u, 2u}) {
        pugi::xml_node attributes = parts[1][starts[k]].child("attributes");
        EXPECT_EQ(attributes.child("key").child("fifths").text().as_int(), k == 1 ? 4 : -1);
        EXPECT_EQ(attributes.child("transpose").child("chromatic").text().as_int(), -2);
        EXPECT_STREQ(attributes.child("clef").child_value("sign"), "G");
        EXPECT_STREQ(attributes.child("time").child_value("beats"), k == 1 ? "3" : "6");
        EXPECT_STREQ(attributes.child_value("divisions"), k == 1 ? "2" : "4");
        EXPECT_TRUE(parts[1][starts[k]].child("note").child("rest"));
    }
    // The pickup's rest is as long as the pickup.
    EXPECT_EQ(parts[1][4].child("note").child("duration").text().as_int(), 2);
    EXPECT_STREQ(parts[1][4].attribute("implicit").value(), "yes");
    // The piano's two staves rest through the elegy.
    EXPECT_EQ(
        std::distance(parts[2][8].children("note").begin(), parts[2][8].children("note").end()), 2);

    // The import reads the same: in every part a system starts at each piece,
    // indented like the first, and the pieces' numbers start again.
    const std::string document = scratch("new-pieces-book.json");
    ASSERT_EQ(runKxhost({"import", book, "-o", document}).status, 0);
    const nlohmann::json doc = nlohmann::json::parse(fileText(document));
    for (const nlohmann::json& part : doc["parts"]) {
        std::set<int32_t> firsts;
        for (const nlohmann::json& system : part["systems"]) {
            firsts.insert(system["firstMeasure"].get<int32_t>());
            if (system["firstMeasure"] == 5 || system["firstMeasure"] == 9) {
                EXPECT_EQ(system["indent"], part["systems"][0]["indent"]);
            }
        }
        EXPECT_TRUE(firsts.count(5) && firsts.count(9)) << part["name"];
    }

    // Every piece on a page of its own.
    const std::string paged = scratch("paged-book.musicxml");
    ASSERT_EQ(join({files[0], files[1], files[2], "-o", paged, "--new-page"}).status, 0);
    pugi::xml_document pagedXml;
    ASSERT_TRUE(pagedXml.load_file(paged.c_str()));
    for (pugi::xml_node p : pagedXml.document_element().children("part")) {
        std::vector<pugi::xml_node> measures(p.children("measure").begin(),
                                             p.children("measure").end());
        for (size_t k : {1u, 2u})
            EXPECT_STREQ(measures[starts[k]].child("print").attribute("new-page").value(), "yes");
    }
}

// MuseScore opens the book, keeps a new system (or page) and the final
// barline at every piece, and engraves it.
TEST(Book, MuseScoreReadsAndEngravesTheBook) {
    const std::vector<std::string> files = fixtureFiles();
    const std::string book = scratch("engraved-book.musicxml");
    ASSERT_EQ(join({files[0], files[1], files[2], "-o", book}).status, 0);
    const std::string reread = scratch("engraved-book.reread.musicxml");
    const std::string command =
        "QT_QPA_PLATFORM=offscreen mscore3 -o '" + reread + "' '" + book + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(reread.c_str()));
    size_t parts = 0;
    for (pugi::xml_node p : xml.document_element().children("part")) {
        ++parts;
        std::vector<pugi::xml_node> measures(p.children("measure").begin(),
                                             p.children("measure").end());
        ASSERT_EQ(measures.size(), 11u);
        for (size_t start : {4u, 8u}) {
            const pugi::xml_node print = measures[start].child("print");
            EXPECT_TRUE(print.attribute("new-system") || print.attribute("new-page")) << start;
            EXPECT_STREQ(measures[start - 1].child("barline").child_value("bar-style"),
                         "light-heavy");
        }
    }
    EXPECT_EQ(parts, 4u);
    const std::string folder = scratch("engraved-book");
    Outcome engraved = runKxhost({"render", book, "--png", folder, "--engine", "musescore"});
    ASSERT_EQ(engraved.status, 0) << engraved.err;
    EXPECT_TRUE(std::filesystem::exists(folder + "/engraved-book-1.png")) << engraved.out;
}

// Parts join when they are the same instrument by name, staves and transposition.
TEST(Book, PartsOfTheSameInstrumentJoin) {
    Fixture first{"One", 1, 0, 4, 4, false, {}}, second{"Two", 1, 0, 4, 4, false, {}};
    first.parts = {
        {"Violin I", kTreble, {note("C5", 4)}},
        {"Clarinet in Bb", kClarinet, {note("C5", 4)}},
        {"Piano",
         kPianoStaves,
         {piano(note("C4", 4, "<staff>1</staff>"), note("C3", 4, "<staff>2</staff>"), 4)}}};
    second.parts = {{"violin 1", kTreble, {note("D5", 4)}},
                    // Another transposition, and another count of staves: other instruments.
                    {"Clarinet in Bb", kTreble, {note("D5", 4)}},
                    {"Piano", kTreble, {note("D4", 4)}}};
    const std::string a = scratch("same-one.musicxml"), b = scratch("same-two.musicxml");
    std::ofstream(a, std::ios::binary) << write(first);
    std::ofstream(b, std::ios::binary) << write(second);
    const std::string book = scratch("same-book.musicxml");
    Outcome joined = join({a, b, "-o", book});
    ASSERT_EQ(joined.status, 0) << joined.err;
    EXPECT_NE(joined.out.find("joined    2 pieces, 5 parts, 2 measures\n"), std::string::npos)
        << joined.out;
}

TEST(Book, RefusesBadInputAndWritesNothing) {
    const std::vector<std::string> files = fixtureFiles();
    const std::string timewise = scratch("timewise.musicxml");
    std::ofstream(timewise) << "<?xml version=\"1.0\"?>\n<score-timewise/>\n";
    const std::string book = scratch("refused-book.musicxml");
    struct Case {
        std::vector<std::string> args;
        int32_t status;
        std::string message;
    } cases[] = {
        {{"join", files[0], "-o", book},
         2,
         "kxhost: join: a book needs two scores or more (1 given)"},
        {{"join", files[0], scratch("missing.musicxml"), "-o", book},
         1,
         "kxhost: " + scratch("missing.musicxml") + ": "},
        {{"join", files[0], timewise, files[1], "-o", book},
         1,
         "kxhost: " + timewise + ": line 2: a timewise score"},
        {{"join", files[0], files[1], "-o", scratch("no/such/folder/book.musicxml")},
         1,
         "kxhost: " + scratch("no/such/folder/book.musicxml") + ": cannot be written"},
        {{"split", timewise, "-o", scratch("refused-pieces")},
         1,
         "kxhost: " + timewise + ": line 2: a timewise score"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(book);
        Outcome r =
            c.args[0] == "join" ? join({c.args.begin() + 1, c.args.end()}) : runKxhost(c.args);
        EXPECT_EQ(r.status, c.status) << c.message << "\n" << r.err;
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << "want: " << c.message << "\ngot:  " << r.err;
        EXPECT_FALSE(std::filesystem::exists(book)) << c.message;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch("refused-pieces")));
}

TEST(Book, MuseScoresDemosComeBackFromTheirBook) {
    const std::vector<std::string> demos = demoScores();
    ASSERT_GE(demos.size(), 5u) << "MuseScore did not convert its demos (./kx deps)";
    std::vector<std::string> args = demos;
    const std::string book = scratch("demos-book.musicxml");
    args.insert(args.end(), {"-o", book});
    Outcome joined = join(args);
    ASSERT_EQ(joined.status, 0) << joined.err;
    const std::string directory = scratch("demos-pieces");
    std::filesystem::remove_all(directory);
    Outcome split = runKxhost({"split", book, "-o", directory});
    ASSERT_EQ(split.status, 0) << split.err;
    const std::vector<std::string> pieces = splitInto(directory);
    ASSERT_EQ(pieces.size(), demos.size()) << split.out;
    for (size_t k = 0; k < demos.size(); ++k) expectSameMusic(demos[k], pieces[k]);
}

} // namespace
