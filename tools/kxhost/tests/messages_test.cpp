// What kxhost says when a command line goes wrong, or a command does nothing:
// each message names the problem in the user's own words and, where it can,
// the way out.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/kxhost/loading/hostpaths.h"
#include "tools/kxhost/report/flagwords.h"
#include "tools/kxhost/optionhints.h"
#include "tools/kxhost/tests/kxhostrun.h"

namespace {

// One command line and the complete text it must print on one of the two streams.
struct Said {
    std::vector<std::string> args;
    int32_t status;
    bool onError; // on standard error, else on standard output
    std::string text;
};

// The texts are compared whole, including the newline, so nothing else may be printed beside the
// message. In the first two cases the mistyped option leaves a required one unset, and the typo
// must still be what is reported.
TEST(Messages, NameTheProblemAndTheWayOut) {
    const std::string probe = probePlugin();
    const std::string doc = testData("small.json");
    const Said cases[] = {
        // A mistyped option is named, with the one meant, also when a
        // required option now looks missing.
        {{"run", probe, doc, "--itme", "0", "--measures", "2"},
         2,
         true,
         "kxhost: unknown option --itme; did you mean --item?\n"},
        {{"run", probe, doc, "--item", "0", "--measurs=2"},
         2,
         true,
         "kxhost: unknown option --measurs; did you mean --measures?\n"},
        {{"validate", probe, "--only-faild"},
         2,
         true,
         "kxhost: unknown option --only-faild; did you mean --only-failed?\n"},
        {{"menu", probe, "--frobnicate"},
         2,
         true,
         "kxhost: unknown option --frobnicate; run 'kxhost menu --help' for the options\n"},
        // A negative value is a value, not an unknown option.
        {{"run", probe, doc, "--item", "-1", "--measures", "2"},
         2,
         true,
         "kxhost: --item -1: the plug-in has items 0 to 2\n"},
        {{"--version"}, 0, false, std::string("kxhost ") + KXHOST_TEST_VERSION + "\n"},
    };
    for (const Said& c : cases) {
        const Outcome o = runKxhost(c.args);
        std::string line;
        // The arguments are joined only to label a failure with the command line that caused it.
        for (const std::string& a : c.args) line += a + " ";
        EXPECT_EQ(o.status, c.status) << line << "\n" << o.out << o.err;
        // Only the stream named by the case is compared; the status check above prints both when
        // it fails.
        EXPECT_EQ(c.onError ? o.err : o.out, c.text) << line;
    }
}

TEST(Messages, RunHelpListsTheRunOptions) {
    const Outcome o = runKxhost({"run", "--help"});
    EXPECT_EQ(o.status, 0) << o.err;
    for (const char* option : {"--item", "--measures", "--slots", "--part", "--host-version", "-o"})
        EXPECT_NE(o.out.find(option), std::string::npos) << option << "\n" << o.out;
    // --only-failed belongs to validate, so finding it here would mean the help mixes the
    // commands' options.
    EXPECT_EQ(o.out.find("--only-failed"), std::string::npos) << "lists another command's options";
}

// The probe plug-in's item 0 at measure 2 of the small document, written to
// output.
Outcome runProbeWritingTo(const std::string& output) {
    return runKxhost({"run",
                      probePlugin(),
                      testData("small.json"),
                      "--item",
                      "0",
                      "--measures",
                      "2",
                      "-o",
                      output});
}

TEST(Messages, AnOutputThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    const std::string inMissingFolder = scratch("no-such-folder") + "/out.json";
    const std::string folder = testData("");
    const std::pair<std::string, std::string> cases[] = {
        {inMissingFolder,
         "kxhost: " + inMissingFolder + ": cannot be written, the folder " +
             scratch("no-such-folder") + " does not exist\n"},
        {folder, "kxhost: " + folder + ": is a folder; -o names the file to write\n"},
    };
    for (const auto& [output, message] : cases) {
        const Outcome o = runProbeWritingTo(output);
        EXPECT_EQ(o.status, 1) << o.out << o.err;
        EXPECT_EQ(o.err, message);
        EXPECT_EQ(o.out, "") << "the run went ahead";
    }
}

// The table pins the rule: only the last path component counts, cut at its first dot and compared
// without regard to case. So folder/Aux.txt.bak is judged by Aux and is a device, while
// nul/score.json is judged by score and is not. COM and LPT need exactly one digit, and com0 does
// not count.
TEST(Messages, WindowsDeviceNamesAreToldApart) {
    const std::pair<const char*, bool> cases[] = {
        {"nul.json", true},
        {"NUL", true},
        {"folder/Aux.txt.bak", true},
        {"C:\\scores\\com1.json", true},
        {"lpt9.x", true},
        {"prn.", true},
        {"CON.json", true},
        {"com0.json", false},
        {"com10.json", false},
        {"nulx.json", false},
        {"xnul.json", false},
        {"nul/score.json", false},
        {"console.json", false},
        {"", false},
    };
    for (const auto& [path, device] : cases)
        EXPECT_EQ(kxhost::namesAWindowsDevice(path), device) << path;
}

// Windows opens the device for such a name in any folder, so the file would
// read as empty and refuse writes; the name is refused for what it is before
// anything is read or run.
TEST(Messages, AFileNamedLikeAWindowsDeviceIsRefusedForThatReason) {
#if !defined(_WIN32)
    // The skip returns from the test, so nothing below runs on other systems.
    GTEST_SKIP() << "elsewhere such a name is an ordinary file's";
#endif
    // The folder is joined by hand, because scratch reports a test failure for a name like these.
    const std::string folder = KXHOST_TEST_SCRATCH;
    const std::string probe = probePlugin();
    const std::string doc = testData("small.json");
    const std::string device = ": names a device on Windows, not a file";
    // The reason is the same in each message, and what surrounds it tells the role of the path: a
    // plug-in gets the loading prefix, an output gets the reminder about -o, and a document gets
    // neither.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"run", probe, folder + "/nul.json", "--item", "0", "--measures", "2"},
         folder + "/nul.json" + device},
        {{"show", folder + "/Con.json"}, folder + "/Con.json" + device},
        {{"run", probe, doc, "--item", "0", "--measures", "2", "-o", folder + "/NUL.json"},
         folder + "/NUL.json" + device + "; -o names the file to write"},
        {{"menu", folder + "/lpt1.fxt"}, "cannot load plug-in " + folder + "/lpt1.fxt" + device},
        {{"run", folder + "/com9", doc, "--item", "0", "--measures", "2"},
         "cannot load plug-in " + folder + "/com9" + device},
    };
    for (const auto& [args, message] : cases) {
        const Outcome o = runKxhost(args);
        EXPECT_EQ(o.status, 1) << args.at(0) << ": " << o.out << o.err;
        EXPECT_EQ(o.err, "kxhost: " + message + "\n");
        EXPECT_EQ(o.out, "") << args.at(0) << ": the command went ahead";
    }
}

TEST(Messages, ANameOfAWindowsDeviceIsAnOrdinaryFileElsewhere) {
#if defined(_WIN32)
    GTEST_SKIP() << "on Windows the name is the device's";
#endif
    const std::string output = std::string(KXHOST_TEST_SCRATCH) + "/nul.json";
    std::remove(output.c_str());
    const Outcome o = runProbeWritingTo(output);
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(fileText(output).rfind("{\n  \"format\": \"kx-document\"", 0), 0u);
    std::remove(output.c_str());
}

TEST(Messages, SuggestionsAreAFewEditsAway) {
    // A swap of neighbours costs two edits, not one: --itme becomes --item by changing m to e and
    // e to m. From the empty string the distance is the length of the other, 6 for --part.
    const std::tuple<const char*, const char*, size_t> cases[] = {
        {"--itme", "--item", 2},
        {"--item", "--item", 0},
        {"--measurs", "--measures", 1},
        {"", "--part", 6},
        {"--part", "--port", 1},
    };
    for (const auto& [a, b, distance] : cases)
        EXPECT_EQ(kxhost::editDistance(a, b), distance) << a << " / " << b;
}

TEST(Messages, MeasureFlagsAreShownInWords) {
    struct Case {
        uint16_t aux, me;
        const char* words;
    };
    // The second row adds up from single marks: 0x8C00 is 0x8000 for the new piece, 0x0800 for the
    // key and 0x0400 for the time, while 0x0800 in the aux word stands for full names. In the
    // third row the 5 in 0x2050 is the final barline, as 3 in 0x0030 is barline 3.
    const Case cases[] = {
        {0x0000, 0x0000, "no marks"},
        // What Start Rar Aveda sets on the first measure of a piece on a
        // current host, and on the measure before it.
        {0x8800, 0x8C00, "new piece, full names, key, time shown"},
        {0x4000, 0x2050, "end of piece, final barline"},
        {0x0000, 0x0800, "key shown"},
        {0x0010, 0x0000, "time state 2"},
        {0x0000, 0x0030, "barline 3"},
        // Either word's mark alone still marks the piece.
        {0x0000, 0x8000, "new piece"},
        {0x4000, 0x0000, "end of piece"},
    };
    for (const Case& c : cases) {
        // The third flag word keeps its default of 0, so the words come from aux and me alone.
        kxhost::MeasureFlags flags;
        flags.aux = c.aux;
        flags.me = c.me;
        EXPECT_EQ(kxhost::flagWords(flags), c.words) << std::hex << c.aux << " " << c.me;
    }
}

// Both runs start the piece at measure 4, so the marks appear on measure 3, which ends the old
// piece, and on measure 4. The hex line for measure 3 shows the same values as the words: me 2050
// carries bar 5, the final barline.
TEST(Messages, TheRunShowsFlagsInWordsAndInHexOnRequest) {
    const std::vector<std::string> run{
        "run", realPlugin(), testData("small.json"), "--item", "0", "--measures", "4"};
    const Outcome words = runKxhost(run);
    std::vector<std::string> hexRun = run;
    hexRun.push_back("--hex");
    const Outcome hex = runKxhost(hexRun);
    ASSERT_EQ(words.status, 0) << words.err;
    ASSERT_EQ(hex.status, 0) << hex.err;
    EXPECT_NE(words.out.find("| m 3    end of piece, final barline\n"), std::string::npos)
        << words.out;
    EXPECT_NE(words.out.find("| m 4    new piece, full names, key, time shown\n"),
              std::string::npos)
        << words.out;
    // The word form must replace the hex form, not stand beside it.
    EXPECT_EQ(words.out.find("aux "), std::string::npos) << words.out;
    EXPECT_NE(hex.out.find("| m 3    aux 4000 me 2050 new 0000 bar 5\n"), std::string::npos)
        << hex.out;
}

TEST(Messages, ADocumentRunsAtTheHostVersionItRecordsUnlessOneIsGiven) {
    std::string text = fileText(testData("small.json"));
    const std::string version = "\"version\": 1,";
    // This has to stop the test: a search that fails gives npos, and adding the 13 characters of
    // the text would wrap round to position 12 and insert in the wrong place.
    ASSERT_NE(text.find(version), std::string::npos);
    text.insert(text.find(version) + version.size(), "\n  \"hostVersion\": \"0x0E000000\",");
    const std::string doc = scratch("older-host.json");
    std::ofstream(kxhost::nativePath(doc), std::ios::binary) << text;

    // Both cases use the same document. The remark that the version is the document's must go once
    // the option overrides it, which the second line checks by having the comma directly after the
    // number.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "\nversion   host 0x0E000000 (the document's), plug-in answered 0x10000000\n"},
        {{"--host-version", "0x11000000"}, "\nversion   host 0x11000000, plug-in answered"},
    };
    for (const auto& [more, line] : cases) {
        // Item 1 is the probe's Idle, which changes nothing, so the version line is all that
        // matters here.
        std::vector<std::string> args{"run", probePlugin(), doc, "--item", "1", "--measures", "2"};
        args.insert(args.end(), more.begin(), more.end());
        const Outcome o = runKxhost(args);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_NE(o.out.find(line), std::string::npos) << o.out;
    }
}

} // namespace
