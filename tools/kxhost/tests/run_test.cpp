// `kxhost run`: what the plug-in receives, what the report says it changed, the
// document it writes, and the inputs it must refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tools/kxhost/tests/kxhostrun.h"
#include "abi/lebytes.h"
#include "simhost/simhost.h"
#include "simhost/tags.h"
#include "tools/kxhost/loading/hostpaths.h"

namespace {

// These tags repeat the values defined in the probe plug-in, which shares no header with this test
// for them. Change both places together, or the lookups below will miss the records.
constexpr uint32_t kProbeTag = 0x6B785052; // where the probe keeps what it received
constexpr uint32_t kSystemTag = 0x534F5353;
constexpr uint32_t kMeasureTag = 0x534F4D53;

// Puts the subcommand, the plug-in and the document first and the given options after them, so a
// test spells out just the options it is about.
std::vector<std::string> probeRun(std::vector<std::string> options) {
    std::vector<std::string> args{"run", probePlugin(), testData("small.json")};
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

// The report without its first two lines, which name the files as given.
std::string withoutFileLines(const std::string& report) {
    // Each pass moves cut just beyond the next newline, so after two passes it stands at the start
    // of the third line.
    size_t cut = 0;
    for (int32_t line = 0; line < 2 && cut != std::string::npos; ++line)
        cut = report.find('\n', cut) + 1;
    return report.substr(cut);
}

// Compares the whole report with a stored text, so a change to the report's wording or to what
// item 0 does needs probe_run.txt updated too. The first two lines are checked apart because they
// contain paths that differ between machines.
TEST(Run, ReportsExactlyWhatTheProbeChanged) {
    Outcome r =
        runKxhost(probeRun({"--item", "0", "--measures", "5-6", "--host-version", "0x11000000"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // "begins with" test. The same idiom is used for the messages further down.
    EXPECT_EQ(r.out.rfind(
                  "plug-in   " + probePlugin() + "\ndocument  " + testData("small.json") + "\n", 0),
              0u);
    EXPECT_EQ(withoutFileLines(r.out), fileText(testData("probe_run.txt")));
}

// Follows the selection through the whole chain: options become a region record, the probe copies
// its first 20 bytes into a record of its own and appends the host version and the current part,
// and the test reads that record back. The offsets below are therefore those of the probe's
// record.
TEST(Run, HandsTheSelectionTheVersionAndThePartToThePlugin) {
    struct Case {
        std::vector<std::string> options;
        int16_t slotFirst, slotLast, measureFirst, measureLast, part;
    };
    // Without --slots the selection covers all slots of the chosen part: 1 to 3 in part 0, but 1
    // to 1 in part 1. A single measure such as "2" is both first and last.
    const Case cases[] = {
        {{"--measures", "5-6"}, 1, 3, 5, 6, 0},
        {{"--measures", "2", "--slots", "2-3"}, 2, 3, 2, 2, 0},
        {{"--measures", "3-8", "--part", "1"}, 1, 1, 3, 8, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> options{"--item", "0", "--host-version", "0x10000001"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        Outcome r = runKxhost(probeRun(options));
        ASSERT_EQ(r.status, 0) << r.err;
        // The simulated host still holds the document after runKxhost returns, so its records can
        // be read here directly. The probe stores its record under item 1.
        auto got = sim::get(kProbeTag, 1, 0);
        ASSERT_TRUE(got);
        const uint8_t* b = got->data();
        EXPECT_EQ(le::u16(b, 0), 0); // both slots in the document's own list
        EXPECT_EQ(le::u16(b, 2), c.slotFirst);
        EXPECT_EQ(le::u16(b, 4), c.measureFirst);
        EXPECT_EQ(le::u32(b, 6), 0u);
        EXPECT_EQ(le::u16(b, 10), 0);
        EXPECT_EQ(le::u16(b, 12), c.slotLast);
        EXPECT_EQ(le::u16(b, 14), c.measureLast);
        EXPECT_EQ(le::u32(b, 16), 0x7FFFFFFFu);
        // Passed to FinaleExtensionVersion, kept there by the plug-in and written at offset 20
        // when item 0 runs.
        EXPECT_EQ(le::u32(b, 20), 0x10000001u);
        // Offset 24 holds what the plug-in was told when it asked for the current part; the next
        // check asks the simulated host itself after the run.
        EXPECT_EQ(static_cast<int16_t>(le::u16(b, 24)), c.part);
        EXPECT_EQ(sim::currentPart(), c.part);
        // The host's own selection must agree with the region record that the plug-in received.
        sim::Region selection = sim::selection();
        EXPECT_EQ(selection.startMeasure, c.measureFirst);
        EXPECT_EQ(selection.endSlot, c.slotLast);
    }
}

// Item 1 returns 0 and raises no alert, so the report has to supply its own wording for the
// missing reason. The exit status is still 0, since the run itself worked.
TEST(Run, AnItemThatChangesNothingSaysSo) {
    Outcome r = runKxhost(probeRun({"--item", "1", "--measures", "2-3"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nresult    0\nrefused   the plug-in did nothing and gave no reason\n"
                         "layout    0 requests (part 0: 0, part 1: 0)\n"),
              std::string::npos)
        << r.out;
    // A line starting with an asterisk marks something changed, so none may appear.
    EXPECT_EQ(r.out.find("\n* "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nno change in what is shown above\n"), std::string::npos);
    // No probe record may exist, which also requires that nothing from an earlier run in this
    // process carries over.
    EXPECT_FALSE(sim::get(kProbeTag, 1, 0));
}

// Item 2 returns 1 but leaves part 1 current, an edit open and an entry frame loaded. The host
// must report these as warnings and a leak while still exiting with 0. The expected text is one
// unbroken string, so the order of the lines counts as well.
TEST(Run, TellsWhatAPluginLeftBehind) {
    Outcome r = runKxhost(probeRun({"--item", "2", "--measures", "2"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nresult    1\n"
                         "layout    0 requests (part 0: 0, part 1: 0)\n"
                         "alert     rogue was here\n"
                         "warning   the plug-in left part 1 current (was 0)\n"
                         "warning   1 edit bracket(s) left open\n"
                         "leak      entry frame of staff 2 (slot 2), measure 2, layer 0 never "
                         "freed\n"),
              std::string::npos)
        << r.out;
}

// Runs the same change twice into two files, which must match byte for byte, then loads the first
// as input to show that the change survives writing and reading.
TEST(Run, WritesTheResultingDocumentTheSameWayEachTime) {
    const std::string first = scratch("probe-first.json");
    const std::string second = scratch("probe-second.json");
    for (const std::string& out : {first, second}) {
        Outcome r = runKxhost(probeRun({"--item", "0", "--measures", "5", "-o", out}));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("\nwritten   " + out + "\n"), std::string::npos);
    }
    // Without this check, two empty texts would compare equal and the next line would prove
    // nothing.
    ASSERT_NE(fileText(first), "");
    EXPECT_EQ(fileText(first), fileText(second));

    // The written file is a document again, holding the change.
    Outcome again = runKxhost({"run", probePlugin(), first, "--item", "1", "--measures", "1"});
    ASSERT_EQ(again.status, 0) << again.err;
    // The second run used item 1, which changes nothing, so an indent of 77 can only have come
    // from the written file.
    auto system = sim::get(kSystemTag, 1, 0);
    ASSERT_TRUE(system);
    EXPECT_EQ(le::u16(system->data(), 0x02), 77);
    EXPECT_NE(again.out.find("#1  m 1-4      indent 77"), std::string::npos) << again.out;
}

// The real plug-in through the same door: a new piece at measure 4 of the small
// document, and a selection at measure 1, which Start Rar Aveda refuses.
TEST(Run, DrivesTheRealPlugin) {
    Outcome piece =
        runKxhost({"run", realPlugin(), testData("small.json"), "--item", "0", "--measures", "4"});
    ASSERT_EQ(piece.status, 0) << piece.err;
    // Each fragment is sought by itself, so their order and the lines between them are not
    // checked. A leading newline ties a fragment to the start of a line, and a trailing one to its
    // end.
    for (const char* line : {
             "\nresult    1\n",
             "\n+ -                                              | #2  m 4-4      indent 120",
             "\n+ -                                              | m 4-6\n",
             "\n+ -                                              | #2  m 4-8      from 1 pre "
             "\"m\"\n",
             "\n* after    \"m3\"  \"m1\"  \"m2\"\n",
             "| m 3    end of piece, final barline\n",
         })
        EXPECT_NE(piece.out.find(line), std::string::npos) << "missing: " << line << "\n"
                                                           << piece.out;

    // A refusal by the plug-in is a valid outcome: the exit status stays 0, and the report carries
    // result 0 with the plug-in's reason.
    Outcome refused = runKxhost(
        {"run", realPlugin(), testData("small.json"), "--item", "0", "--measures", "1-2"});
    ASSERT_EQ(refused.status, 0) << refused.err;
    EXPECT_NE(refused.out.find("\nresult    0\nrefused   a new piece cannot start at the first "
                               "measure; select from measure 2 on\nlayout    0 requests"),
              std::string::npos)
        << refused.out;
    EXPECT_NE(refused.out.find("\nno change in what is shown above\n"), std::string::npos);
}

// Each --measures is one more call of the item, in order, on what the calls
// before it left: two new pieces in one run.
TEST(Run, RepeatedMeasuresInvokeTheItemOncePerSelectionInOrder) {
    const std::string out = scratch("two-pieces.json");
    Outcome r = runKxhost({"run",
                           realPlugin(),
                           testData("small.json"),
                           "--item",
                           "0",
                           "--measures",
                           "7",
                           "--measures",
                           "4",
                           "-o",
                           out});
    ASSERT_EQ(r.status, 0) << r.err;
    const size_t first = r.out.find("\ninvoke    item 0 \"Start Rar Aveda\", measures 7-7");
    const size_t second = r.out.find("\ninvoke    item 0 \"Start Rar Aveda\", measures 4-4");
    ASSERT_NE(first, std::string::npos) << r.out;
    ASSERT_NE(second, std::string::npos) << r.out;
    EXPECT_LT(first, second);
    EXPECT_EQ(r.out.find("result    0"), std::string::npos) << r.out;
    for (const char* line : {
             "| #2  m 4-4      indent 120",
             "| #4  m 7-8      indent 120",
             // The region split off first takes the next number.
             "| #2  m 7-8      from 1 pre \"m\"\n",
             "| #3  m 4-6      from 1 pre \"m\"\n",
             "\n* after    \"m3\"  \"m1\"  \"m2\"  \"m3\"  \"m1\"  \"m2\"\n",
         })
        EXPECT_NE(r.out.find(line), std::string::npos) << "missing: " << line << "\n" << r.out;

    // The written document holds both: a number region for each piece.
    sim::reset();
    ASSERT_TRUE(sim::openDocument(kxhost::nativePath(out)).ok);
    EXPECT_EQ(sim::keys(sim::tags::kNumberRegion).size(), 3u);

    // A selection that the document lacks stops the run before the first call.
    const std::string refused = scratch("refused-second.json");
    Outcome bad = runKxhost({"run",
                             realPlugin(),
                             testData("small.json"),
                             "--item",
                             "0",
                             "--measures",
                             "4",
                             "--measures",
                             "9",
                             "-o",
                             refused});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err.rfind("kxhost: --measures 9-9: ", 0), 0u) << bad.err;
    EXPECT_EQ(bad.out.find("invoke"), std::string::npos) << bad.out;
    EXPECT_FALSE(std::filesystem::exists(kxhost::nativePath(refused)));
}

// Status 1 stands for a document, plug-in or output file that cannot be used, and status 2 for a
// command line that is wrong in itself or does not fit the document or plug-in, such as measure 9
// in a document of 8.
TEST(Run, RefusesBadInputWithAMessageAndAStatus) {
    const std::string doc = testData("small.json");
    const std::string malformed = testData("malformed.json");
    struct Case {
        std::vector<std::string> args;
        int32_t status;
        // Compared with the beginning of the error text. A message here that ends in a newline
        // also fixes where its line ends; the others leave the rest of the line open.
        std::string message;
    };
    const Case cases[] = {
        {{"run", probePlugin(), testData("missing.json"), "--item", "0", "--measures", "2"},
         1,
         "kxhost: " + testData("missing.json") + ": cannot open"},
        {{"run", probePlugin(), malformed, "--item", "0", "--measures", "2"},
         1,
         "kxhost: " + malformed + ": line 5, column 1: syntax error"},
        {{"run", probePlugin(), testData("badfield.json"), "--item", "0", "--measures", "2"},
         1,
         "kxhost: " + testData("badfield.json") + ": /measures/1/barline: 16 is out of range"},
        {{"run", probeWithoutTerminate(), doc, "--item", "0", "--measures", "2"},
         1,
         "kxhost: plug-in " + probeWithoutTerminate() + " does not export the entry point"},
        {{"run", probePlugin(), doc, "--item", "3", "--measures", "2"},
         2,
         "kxhost: --item 3: the plug-in has items 0 to 2\n"},
        {{"run", probePlugin(), doc, "--item", "-1", "--measures", "2"},
         2,
         "kxhost: --item -1: the plug-in has items 0 to 2\n"},
        {{"run", probePlugin(), doc, "--item", "one", "--measures", "2"},
         2,
         "kxhost: --item \"one\""},
        {{"run", probePlugin(), doc, "--item", "0", "--measures", "5-2"},
         2,
         "kxhost: --measures \"5-2\": starts at 5 but ends before it, at 2\n"},
        {{"run", probePlugin(), doc, "--item", "0", "--measures", "x"},
         2,
         "kxhost: --measures \"x\": expected A-B or A"},
        {{"run", probePlugin(), doc, "--item", "0", "--measures", "0-3"},
         2,
         "kxhost: --measures \"0-3\""},
        {{"run", probePlugin(), doc, "--item", "0", "--measures", "3-"},
         2,
         "kxhost: --measures \"3-\""},
        {{"run", probePlugin(), doc, "--item", "0", "--measures", "7-9"},
         2,
         "kxhost: --measures 7-9: " + doc + " has no measure 9 (its measures: 1 to 8)\n"},
        {{"run", probePlugin(), doc, "--item", "0", "--measures", "2", "--slots", "2-4"},
         2,
         "kxhost: --slots 2-4: " + doc + " has slots 1 to 3\n"},
        // Given but empty is not the same as not given.
        {{"run", probePlugin(), doc, "--item", "0", "--measures", "2", "--slots", ""},
         2,
         "kxhost: --slots \"\": expected A-B or A"},
        {{"run", probePlugin(), doc, "--item", "0", "--measures", "2", "-o", ""},
         2,
         "kxhost: -o \"\": expected the name of the file to write\n"},
        {{"run", probePlugin(), doc, "--item", "0", "--measures", "2", "--part", "-1"},
         2,
         "kxhost: --part -1: part ids are 0 or more"},
        {{"run", probePlugin(), testData(""), "--item", "0", "--measures", "2"},
         1,
         "kxhost: " + testData("") + ": is a folder, not a document file\n"},
        {{"frobnicate", probePlugin()},
         2,
         "kxhost: unknown subcommand 'frobnicate' (known: menu, run"},
        {{"run", probePlugin(), doc, "--item", "0", "--measures", "2", "--part", "3"},
         2,
         "kxhost: --part 3: the document has no such part (parts: 0, 1)\n"},
        {{"run",
          probePlugin(),
          doc,
          "--item",
          "0",
          "--measures",
          "2",
          "-o",
          testData("no/dir/out.json")},
         1,
         "kxhost: " + testData("no/dir/out.json")},
        {{"run", probePlugin(), doc, "--measures", "2"}, 2, "kxhost: --item is required"},
    };
    for (const Case& c : cases) {
        Outcome r = runKxhost(c.args);
        EXPECT_EQ(r.status, c.status) << c.message << "\n" << r.err;
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << "want: " << c.message << "\ngot:  " << r.err;
    }
}

// Measure records with a gap, and with a stray record far above the rest:
// a selection must find every one of its measures.
TEST(Run, EverySelectedMeasureMustBeThere) {
    // Prepares the document in the simulated host and saves it to a scratch file, because the runs
    // below load their document from disk. The save must come after both edits.
    sim::reset();
    ASSERT_TRUE(sim::openDocument(kxhost::nativePath(testData("small.json"))).ok);
    ASSERT_TRUE(sim::erase(kMeasureTag, 4, 0));
    // Copies measure 1 to the highest number a 16-bit item can hold, so the largest measure number
    // says nothing about which measures exist.
    sim::put(kMeasureTag, 65535, 0, *sim::get(kMeasureTag, 1, 0));
    const std::string gapped = scratch("gapped.json");
    ASSERT_TRUE(sim::saveDocument(kxhost::nativePath(gapped)).ok);

    // The range 3-5 has both ends present but spans the gap at 4. In 8-9, measure 9 is missing
    // although a higher record exists. The range 5-8 lies wholly above the gap and must be
    // accepted.
    const struct {
        const char* measures;
        int32_t status;
        std::string message;
    } cases[] = {
        {"3-5",
         2,
         "kxhost: --measures 3-5: " + gapped +
             " has no measure 4 (its measures: 1 to 3, 5 to 8, 65535)\n"},
        {"8-9", 2, "kxhost: --measures 8-9: " + gapped + " has no measure 9"},
        {"5-8", 0, ""},
    };
    for (const auto& c : cases) {
        Outcome r =
            runKxhost({"run", probePlugin(), gapped, "--item", "0", "--measures", c.measures});
        EXPECT_EQ(r.status, c.status) << c.measures << "\n" << r.err;
        // An empty message matches any text, so for 5-8 the status alone decides.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << "want: " << c.message << "\ngot:  " << r.err;
    }
}

// Text after a NUL byte is not ignored: the file is refused at the byte,
// here right after the closing brace of the last line.
TEST(Run, ADocumentWithANulByteIsRefusedAtTheByte) {
    std::string text = fileText(testData("small.json"));
    // The position expected below depends on the shape of small.json: 36 newlines, with a closing
    // brace alone on the last line. These two checks make an edit to that file show up here and
    // not as a puzzling wrong position.
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 36) << "small.json changed";
    ASSERT_EQ(text.substr(text.size() - 3), "\n}\n") << "small.json changed";
    text.pop_back();
    const std::string padded = scratch("with-nul-byte.json");
    {
        // Binary mode keeps newlines untranslated, so the size checked below holds on Windows too.
        // The enclosing block closes the stream, and so flushes it, before the file is read.
        std::ofstream out(kxhost::nativePath(padded), std::ios::binary);
        out << text << '\0' << "garbage";
    }
    // One NUL byte and the seven letters after it make 8. A shorter file would mean that the text
    // was cut at the NUL and the run below tested something else.
    ASSERT_EQ(fileText(padded).size(), text.size() + 8) << "the file was not written";
    Outcome r = runKxhost({"run", probePlugin(), padded, "--item", "0", "--measures", "2"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "kxhost: " + padded + ": line 36, column 2: a NUL byte, which no document holds\n");
    EXPECT_EQ(r.out, "");
}

// A document the host refuses is never run, so no result file appears, not
// even a partly written one.
TEST(Run, RefusedDocumentLeavesNoResultFile) {
    // One document fails as syntax and the other on a field value, so both kinds of refusal are
    // covered.
    for (const char* bad : {"malformed.json", "badfield.json"}) {
        const std::string out = scratch("refused.json");
        Outcome r = runKxhost(
            {"run", probePlugin(), testData(bad), "--item", "0", "--measures", "2", "-o", out});
        EXPECT_EQ(r.status, 1) << bad << "\n" << r.err;
        // The report must not mention an invocation, which shows that the refusal came before the
        // plug-in's item was called.
        EXPECT_EQ(r.out.find("invoke"), std::string::npos) << bad << "\n" << r.out;
        EXPECT_FALSE(std::filesystem::exists(kxhost::nativePath(out))) << bad;
        // Checks the name with ".partial" added as well, so that an unfinished output file would
        // also be noticed.
        EXPECT_FALSE(std::filesystem::exists(kxhost::nativePath(out + ".partial"))) << bad;
    }
}

} // namespace
