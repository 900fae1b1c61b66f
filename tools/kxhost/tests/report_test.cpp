// kxhost run --report: one HTML file that says what the run did, shows the
// engraving before and after with the changed measures marked, and stands
// alone. The report is well-formed XML too, so the tests read it by XPath.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <set>

#include "tools/kxhost/tests/kxhostrun.h"

namespace {

std::string fixture() { return testData("musicxml/twoparts.musicxml"); }

std::string textOf(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xpath_node t : node.select_nodes(".//text()")) text += t.node().value();
    return text;
}

std::string textAt(const pugi::xml_document& html, const char* xpath) {
    return textOf(html.select_node(xpath).node());
}

// The command line of Start Rar Aveda on the fixture at measure 2 that
// writes its report to `report`.
std::vector<std::string> runWithReport(const std::string& report,
                                       const std::string& score = fixture(),
                                       const std::vector<std::string>& measures = {"2"}) {
    std::vector<std::string> args = {"run", realPlugin(), "--musicxml", score, "--item", "0"};
    for (const std::string& m : measures) args.insert(args.end(), {"--measures", m});
    args.insert(args.end(), {"--report", report});
    return args;
}

// The report of a run of Start Rar Aveda on the score at each of `measures`.
Outcome reportOn(const std::string& score,
                 const std::vector<std::string>& measures,
                 pugi::xml_document& html) {
    const std::string report = scratch("report-" + measures.front() + ".html");
    Outcome o = runKxhost(runWithReport(report, score, measures));
    if (o.status == 0) {
        EXPECT_NE(o.out.find("reported  " + report + "\n"), std::string::npos) << o.out;
        const pugi::xml_parse_result parsed = html.load_file(report.c_str());
        EXPECT_TRUE(parsed) << report << ": " << parsed.description() << " at " << parsed.offset;
    }
    return o;
}

std::set<std::string> markedIn(const pugi::xml_document& html, const std::string& side) {
    std::set<std::string> ids;
    const std::string xpath =
        "//*[@data-side='" + side + "']//*[@data-class='measure' and contains(@class,'changed')]";
    for (pugi::xpath_node g : html.select_nodes(xpath.c_str()))
        ids.insert(g.node().attribute("data-id").value());
    return ids;
}

// The number drawn in a measure of the engraving, "" for none; "missing" for
// a measure that is not drawn.
std::string numberShown(const pugi::xml_document& html, const std::string& id) {
    const std::string xpath = "//*[@data-id='" + id + "']";
    pugi::xml_node measure = html.select_node(xpath.c_str()).node();
    if (!measure) return "missing";
    return textOf(measure.select_node(".//*[@data-class='mNum']").node());
}

TEST(RunReport, SaysWhatWasDoneAndMarksTheNewPieceOnTheEngraving) {
    pugi::xml_document html;
    Outcome o = reportOn(fixture(), {"2"}, html);
    ASSERT_EQ(o.status, 0) << o.err;

    EXPECT_EQ(textAt(html, "//title"), "Start Rar Aveda at measure 2 - twoparts.musicxml");
    EXPECT_EQ(textAt(html, "//h1"), "Start Rar Aveda at measure 2");
    std::vector<std::string> headings;
    for (pugi::xpath_node h : html.select_nodes("//h2")) headings.push_back(textOf(h.node()));
    EXPECT_EQ(headings,
              (std::vector<std::string>{"What was done",
                                        "The engraving around measure 2",
                                        "Every part's systems",
                                        "Before and after, side by side"}));
    EXPECT_EQ(textAt(html, "//*[@class='verdict']"),
              "A new piece starts at measure 2: new system, numbering from 1, final barline at "
              "measure 1.");
    const std::string done = textAt(html, "//section[@aria-labelledby='done']");
    for (const char* said : {"The score has 2 linked parts: Flute and Piano.",
                             "A new system starts at measure 2 in the score, Flute and Piano.",
                             "Measure 2 shows the number 1 (it showed 2).",
                             "Measure 1: end of piece, full names, key, time shown, final barline.",
                             "Measure 2: new piece, full names, key, time shown."})
        EXPECT_NE(done.find(said), std::string::npos) << said << "\n" << done;

    // The new piece: numbered 1 at its system start after, unnumbered inside
    // the first system before; what renumbered is marked on both sides.
    EXPECT_EQ(numberShown(html, "after-measure-2"), "1");
    EXPECT_EQ(numberShown(html, "before-measure-2"), "");
    EXPECT_EQ(numberShown(html, "after-measure-4"), "3");
    const std::set<std::string> after = {
        "after-measure-1", "after-measure-2", "after-measure-3", "after-measure-4"};
    EXPECT_EQ(markedIn(html, "after"), after);
    EXPECT_EQ(markedIn(html, "before").size(), after.size());
    EXPECT_EQ(textAt(html, "//*[@data-side='after']//figcaption"),
              "Page 1; changed: 1, 2, 3 and 4");

    // The schematic and the table of the command line are there too.
    EXPECT_GT(html.select_nodes("//*[@class='scroll']/*[local-name()='svg']//*[contains(@class,"
                                "'changed')]")
                  .size(),
              0u);
    EXPECT_NE(textAt(html, "//pre").find("part 0 \"Score\" staff systems: before"),
              std::string::npos);
}

// A book of pieces made in one run: each selection gets its own account and
// the engraving holds the pages around each new piece.
TEST(RunReport, SeveralSelectionsAreReportedOneByOne) {
    pugi::xml_document html;
    ASSERT_EQ(reportOn(fixture(), {"2", "5"}, html).status, 0);
    EXPECT_EQ(textAt(html, "//h1"), "Start Rar Aveda at measures 2 and 5");
    EXPECT_NE(textAt(html, "//section[@aria-labelledby='done']/p")
                  .find("ran once on each selection in turn (measures 2 to 2; measures 5 to 5)"),
              std::string::npos);
    std::vector<std::string> accounts;
    for (pugi::xpath_node h : html.select_nodes("//section[@aria-labelledby='done']/h3"))
        accounts.push_back(textOf(h.node()) + ": " + textOf(h.node().next_sibling("p")));
    EXPECT_EQ(accounts,
              (std::vector<std::string>{
                  "Measures 2 to 2: A new piece starts at measure 2: new system, numbering from "
                  "1, final barline at measure 1.",
                  "Measures 5 to 5: A new piece starts at measure 5: new system, numbering from "
                  "1, final barline at measure 4."}));
    EXPECT_EQ(std::string(html.select_node("//section[@data-measures]")
                              .node()
                              .attribute("data-measures")
                              .value()),
              "2 5");
    EXPECT_EQ(numberShown(html, "after-measure-2"), "1");
    EXPECT_EQ(numberShown(html, "after-measure-5"), "1");
    EXPECT_EQ(numberShown(html, "before-measure-5"), "");
}

// kxhost join reports the same way on the book it makes: what it joined, and
// each piece the plug-in started, engraved before and after.
TEST(RunReport, JoinReportsTheBookItMade) {
    const std::string book = scratch("book.musicxml"), report = scratch("book.html");
    Outcome o = runKxhost(
        {"join", fixture(), fixture(), "-o", book, "--report", report, "--plugin", realPlugin()});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("written   " + book + "\nreported  " + report + "\n"), std::string::npos)
        << o.out;
    pugi::xml_document html;
    ASSERT_TRUE(html.load_file(report.c_str()));
    EXPECT_EQ(textAt(html, "//h1"), "Start Rar Aveda at measure 9");
    std::vector<std::string> paragraphs;
    for (pugi::xpath_node p : html.select_nodes("//section[@aria-labelledby='done']/p"))
        paragraphs.push_back(textOf(p.node()));
    ASSERT_GE(paragraphs.size(), 5u);
    EXPECT_EQ(paragraphs[0],
              "kxhost join made this book of 2 scores and had the plug-in start every piece "
              "after the first:");
    EXPECT_EQ(paragraphs[2], "piece 2, measures 9 to 16: twoparts (" + fixture() + ")");
    // The book numbers the second piece from 1 already; the plug-in gives it its system.
    EXPECT_EQ(textAt(html, "//*[@class='verdict']"),
              "A new piece starts at measure 9: new system.");
    EXPECT_EQ(numberShown(html, "before-measure-9"), "");
    EXPECT_EQ(numberShown(html, "after-measure-9"), "1");
}

// Nothing in it runs or is fetched: no script, every reference inside the
// file, and a policy that would stop anything else.
TEST(RunReport, StandsAlone) {
    pugi::xml_document html;
    ASSERT_EQ(reportOn(fixture(), {"7"}, html).status, 0);
    EXPECT_EQ(html.select_nodes("//*[local-name()='script']").size(), 0u);
    for (pugi::xpath_node a : html.select_nodes("//@*[local-name()='href' or local-name()='src']"))
        EXPECT_EQ(a.attribute().value()[0], '#') << a.attribute().value();
    EXPECT_NE(std::string(html.select_node("//meta[@http-equiv='Content-Security-Policy']")
                              .node()
                              .attribute("content")
                              .value())
                  .find("default-src 'none'"),
              std::string::npos);
    EXPECT_TRUE(html.select_node("//meta[@name='viewport']"));
    EXPECT_EQ(std::string(html.document_element().attribute("lang").value()), "en");
}

TEST(RunReport, ARefusalSaysWhyAndMarksNothing) {
    pugi::xml_document html;
    ASSERT_EQ(reportOn(fixture(), {"1"}, html).status, 0);
    EXPECT_EQ(textAt(html, "//*[@class='verdict']"),
              "Nothing was done: the plug-in answered 0 (a new piece cannot start at the first "
              "measure; select from measure 2 on).");
    EXPECT_TRUE(markedIn(html, "after").empty());
    EXPECT_EQ(numberShown(html, "after-measure-1"), "");
}

// What the score names goes into the page as text, never as markup.
TEST(RunReport, ThePartNamesAreTextNotMarkup) {
    std::string text = fileText(fixture());
    const std::string flute = "<part-name>Flute</part-name>";
    text.replace(text.find(flute), flute.size(), "<part-name>A &lt;b&gt;&amp;&quot;</part-name>");
    const std::string score = scratch("markup-names.musicxml");
    std::ofstream(score, std::ios::binary) << text;
    pugi::xml_document html;
    ASSERT_EQ(reportOn(score, {"2"}, html).status, 0);
    EXPECT_NE(textAt(html, "//section[@aria-labelledby='done']")
                  .find("2 linked parts: A <b>&\" and Piano."),
              std::string::npos);
    EXPECT_EQ(html.select_nodes("//b").size(), 0u);
}

TEST(RunReport, RefusedBeforeAnythingRuns) {
    const std::string missingFolder = scratch("no-such-folder") + "/report.html";
    const std::string folder = scratch("a-folder");
    std::filesystem::create_directories(folder);
    struct Case {
        std::vector<std::string> args;
        int32_t status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"run", realPlugin(), "--item", "0", "--measures", "2", "--report", scratch("r.html")},
         2,
         "--report: the report engraves a --musicxml score"},
        {runWithReport(missingFolder), 1, "the folder"},
        {runWithReport(folder), 1, "is a folder; --report names the file to write"},
    };
    for (const Case& c : cases) {
        Outcome o = runKxhost(c.args);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        EXPECT_EQ(o.out.find("result"), std::string::npos) << o.out;
    }
    const std::string book = scratch("unwritten-book.musicxml");
    Outcome joined = runKxhost({"join",
                                fixture(),
                                fixture(),
                                "-o",
                                book,
                                "--report",
                                missingFolder,
                                "--plugin",
                                realPlugin()});
    EXPECT_EQ(joined.status, 1) << joined.err;
    EXPECT_NE(joined.err.find("the folder"), std::string::npos) << joined.err;
    EXPECT_FALSE(std::filesystem::exists(book));
}

} // namespace
