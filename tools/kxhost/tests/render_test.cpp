// kxhost render: the pages Verovio engraves of the small score and of
// MuseScore's demos hold the file's pages and systems and show the file's
// number at every system start; MuseScore still engraves when asked.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>

#include "tools/kxhost/tests/demoscores.h"
#include "tools/kxhost/tests/kxhostrun.h"

namespace {

std::string fixture() { return testData("musicxml/twoparts.musicxml"); }
std::string stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Per page, per system: the number the file gives the system's first measure,
// "" for the score's first measure, which is left unnumbered.
using PageSystems = std::vector<std::vector<std::string>>;

bool says(const pugi::xml_node& print, const char* attribute) {
    return std::string(print.attribute(attribute).value()) == "yes";
}

// What the file's first part states: a page at measure 1 and at every
// new-page, a system there and at every new-system.
PageSystems fileSystems(const std::string& score) {
    pugi::xml_document xml;
    EXPECT_TRUE(xml.load_file(score.c_str())) << score;
    PageSystems pages;
    bool first = true;
    for (pugi::xml_node m : xml.document_element().child("part").children("measure")) {
        const pugi::xml_node print = m.child("print");
        if (first || says(print, "new-page")) pages.emplace_back();
        if (first || says(print, "new-page") || says(print, "new-system"))
            pages.back().push_back(first ? "" : m.attribute("number").value());
        first = false;
    }
    return pages;
}

std::string textOf(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xpath_node t : node.select_nodes(".//text()")) text += t.node().value();
    return text;
}

// What Verovio drew on one page: per system, the number shown in its first
// measure ("" for none). Numbers anywhere else in the system are failures.
std::vector<std::string> engravedSystems(const std::string& page) {
    pugi::xml_document svg;
    EXPECT_TRUE(svg.load_file(page.c_str())) << page;
    std::vector<std::string> systems;
    for (pugi::xpath_node system : svg.select_nodes("//*[@data-class='system']")) {
        const pugi::xpath_node_set measures =
            system.node().select_nodes(".//*[@data-class='measure']");
        std::string number;
        for (size_t i = 0; i < measures.size(); ++i) {
            const pugi::xpath_node_set shown =
                measures[i].node().select_nodes(".//*[@data-class='mNum']");
            if (i == 0 && shown.size() == 1)
                number = textOf(shown.first().node());
            else
                EXPECT_EQ(shown.size(), 0u) << page << ": a number inside a system";
        }
        systems.push_back(number);
    }
    return systems;
}

std::vector<std::string> pagesListed(const std::string& out, const std::string& extension) {
    std::vector<std::string> pages;
    const std::string marker = "engraved  ";
    for (size_t at = out.find(marker); at != std::string::npos; at = out.find(marker, at + 1)) {
        const std::string page =
            out.substr(at + marker.size(), out.find('\n', at) - at - marker.size());
        if (std::filesystem::path(page).extension() == extension) pages.push_back(page);
    }
    return pages;
}

void expectVerovioKeepsTheLayout(const std::string& score) {
    const std::string folder = scratch("verovio-" + stem(score));
    Outcome o = runKxhost({"render", score, "--svg", folder});
    ASSERT_EQ(o.status, 0) << o.err;
    const PageSystems wanted = fileSystems(score);
    const std::vector<std::string> pages = pagesListed(o.out, ".svg");
    ASSERT_EQ(pages.size(), wanted.size()) << o.out;
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p], folder + "/" + stem(score) + "-" + std::to_string(p + 1) + ".svg");
        EXPECT_EQ(engravedSystems(pages[p]), wanted[p]) << pages[p];
    }
}

// The small score restarts its numbers at a system start (measure 7 is "1"),
// which is what a new piece looks like.
TEST(Render, VerovioKeepsPagesSystemsAndNumbersOfTheSmallScore) {
    const PageSystems wanted = fileSystems(fixture());
    ASSERT_EQ(wanted, (PageSystems{{"", "4"}, {"1"}}));
    expectVerovioKeepsTheLayout(fixture());
}

TEST(Render, VerovioKeepsPagesSystemsAndNumbersOfEveryDemo) {
    ASSERT_FALSE(demoScores().empty()) << "MuseScore's demos are not installed";
    for (const std::string& demo : demoScores()) {
        SCOPED_TRACE(demo);
        expectVerovioKeepsTheLayout(demo);
    }
}

bool isPng(const std::string& path) {
    return fileText(path).compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

TEST(Render, PngAndSvgPagesTogetherAndAnEarlierLongerEngravingGoes) {
    const std::string folder = scratch("verovio-both");
    std::filesystem::create_directories(folder);
    // Left from an engraving with more pages.
    for (const char* old : {"/twoparts-3.png", "/twoparts-3.svg"})
        std::ofstream(folder + old) << "x";
    Outcome o = runKxhost({"render", fixture(), "--png", folder, "--svg", folder});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> png = pagesListed(o.out, ".png"),
                                   svg = pagesListed(o.out, ".svg");
    ASSERT_EQ(png.size(), 2u) << o.out;
    ASSERT_EQ(svg.size(), 2u) << o.out;
    for (const std::string& page : png) EXPECT_TRUE(isPng(page)) << page;
    EXPECT_FALSE(std::filesystem::exists(folder + "/twoparts-3.png"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/twoparts-3.svg"));
}

TEST(Render, MuseScoreEngravesWhenAsked) {
    const std::string folder = scratch("musescore-pages");
    Outcome o = runKxhost({"render", fixture(), "--png", folder, "--engine", "musescore"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> png = pagesListed(o.out, ".png");
    ASSERT_FALSE(png.empty()) << o.out;
    EXPECT_EQ(png.front(), folder + "/twoparts-1.png");
    EXPECT_TRUE(isPng(png.front()));
}

TEST(Render, RefusesWhatItCannotEngrave) {
    const std::string notAScore = scratch("not-a-score.musicxml");
    std::ofstream(notAScore) << "<html/>";
    const std::string folder = scratch("refused");
    struct Case {
        std::vector<std::string> args;
        int32_t status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"render", fixture()}, 2, "--png DIR or --svg DIR"},
        {{"render", fixture(), "--svg", folder, "--engine", "lilypond"},
         2,
         "verovio and musescore"},
        {{"render", notAScore, "--svg", folder}, 1, "not a MusicXML score"},
    };
    for (const Case& c : cases) {
        Outcome o = runKxhost(c.args);
        EXPECT_EQ(o.status, c.status) << c.args.back() << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/not-a-score-1.svg"));
}

// The page folders are checked with the scores before anything is engraved:
// no page folder is a score the command reads, no page it writes or removes
// as left from an earlier engraving is one, and no score's pages replace
// another's.
// A folder of that name in the scratch folder, empty; `made` says whether it is there.
std::string freshFolder(const std::string& name, bool made) {
    const std::string folder = scratch(name);
    std::filesystem::remove_all(folder);
    if (made) std::filesystem::create_directories(folder);
    return folder;
}

TEST(Render, NoPageFolderOrPageIsAScoreItReads) {
    const std::string score = scratch("kept.musicxml");
    std::filesystem::copy_file(fixture(), score);
    const std::string otherSpelling =
        (std::filesystem::path(score).parent_path() / "." / "kept.musicxml").string();
    const std::string folder = freshFolder("pages-with-a-score", true);
    // A score stored under the name of one of the fixture's pages.
    const std::string asPage = folder + "/twoparts-1.svg";
    std::filesystem::copy_file(fixture(), asPage);
    const std::string sameName = freshFolder("other", true) + "/twoparts.musicxml";
    std::filesystem::copy_file(fixture(), sameName);
    const std::string plainFile = scratch("plain-file");
    std::ofstream(plainFile) << "x";
    const std::string untouched = freshFolder("untouched", false);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"render", score, "--svg", score},
         score + ": is the score this command reads; --svg must name a folder"},
        {{"render", score, "--png", untouched, "--svg", otherSpelling},
         otherSpelling + ": is the score this command reads (" + score +
             "); --svg must name a folder"},
        {{"render", fixture(), asPage, "--svg", folder},
         folder + ": holds " + asPage +
             ", the score this command reads, where it writes twoparts-N.svg; --svg must name "
             "another folder"},
        {{"render", fixture(), sameName, "--png", untouched},
         sameName + ": its pages twoparts-N would replace those of " + fixture() +
             "; render the two one at a time"},
        {{"render", score, "--svg", plainFile},
         plainFile + ": is not a folder; --svg names the folder to write into"},
    };
    for (const Case& c : cases) {
        Outcome o = runKxhost(c.args);
        EXPECT_EQ(o.status, 1) << c.args.back() << o.err;
        EXPECT_EQ(o.err, "kxhost: " + c.message + "\n");
        EXPECT_EQ(o.out, "") << "engraved all the same";
    }
    for (const std::string& kept : {score, asPage, sameName})
        EXPECT_EQ(fileText(kept), fileText(fixture())) << kept;
    EXPECT_EQ(fileText(plainFile), "x");
    EXPECT_FALSE(std::filesystem::exists(untouched));
}

} // namespace
