// `kxhost menu`: the handshake and the menu as the host shows it, and the
// plug-ins it must refuse.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tools/kxhost/loading/hostpaths.h"
#include "tools/kxhost/tests/kxhostrun.h"

namespace {

// The whole output is compared, so a change in the spacing, order or wording of the listing fails
// here.
TEST(Menu, ListsEveryItemTheProbeEnumerates) {
    Outcome r = runKxhost({"menu", probePlugin(), "--host-version", "0x11000000"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string expected = "plug-in   " + probePlugin() + "\n" +
                                 "version   host 0x11000000, plug-in answered 0x10000000\n"
                                 "init      result 1, flags 0x00000001\n"
                                 "menu      3 items\n"
                                 "  [0] Probe / KX Probe   (words 1 0)\n"
                                 "      Changes what the report shows.\n"
                                 "  [1] Idle / KX Idle   (words 1 0)\n"
                                 "      Does nothing.\n"
                                 "  [2] Rogue / KX Rogue   (words 1 0)\n"
                                 "      Leaves the host in disorder.\n"
                                 "status    1\n"
                                 "terminate done\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");

    // A version may be typed in decimal too: 26 is 16 + 10 and comes back as 0x0000001A.
    Outcome decimal = runKxhost({"menu", probePlugin(), "--host-version", "26"});
    EXPECT_NE(decimal.out.find("version   host 0x0000001A,"), std::string::npos) << decimal.out;
}

// The report shows how far the menu was read; the exit status says that the
// plug-in is at fault.
TEST(Menu, AMenuThatNeverEndsIsAFinding) {
    const std::string plugin = KXHOST_TEST_FAULTY_MENU;
    const Outcome r = runKxhost({"menu", plugin});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("\nmenu      64 items\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  ... the plug-in still answered at index 64; kxhost stopped asking\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.err,
              "kxhost: plug-in " + plugin +
                  ": its menu does not end; FinaleExtensionEnumerate still answered at index 64\n");
}

TEST(Menu, ShowsTheRealPluginsTwoItems) {
    Outcome r = runKxhost({"menu", realPlugin()});
    ASSERT_EQ(r.status, 0) << r.err;
    // No --host-version is given, so this line also pins the default host version.
    EXPECT_NE(r.out.find("version   host 0x1A000000, plug-in answered 0x10000000\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("menu      2 items\n"
                         "  [0] Start Rar Aveda / KX Start Rar Aveda   (words 1 0)\n"
                         "      Starts a new piece at beginning of the selection.\n"
                         "  [1] Fix Indent / Fix Indent (KX Start Rar Aveda)   (words 1 0)\n"
                         "      Fixes indentation within the selected measure span.\n"),
              std::string::npos)
        << r.out;
}

// The real plug-in cut to half its size: its headers describe more than is
// there, and a loader mapping it would fault reading the rest.
std::string truncatedPlugin() {
    // The static makes the file on the first call and hands out the same path afterwards; the case
    // table below asks for it twice, once to load and once for the message.
    static const std::string path = [] {
        const std::string whole = fileText(realPlugin());
        const std::string cut = scratch("truncated-plugin");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(kxhost::nativePath(cut), std::ios::binary)
            << whole.substr(0, whole.size() / 2);
        return cut;
    }();
    return path;
}

// The real plug-in cut inside its first header, which is 64 bytes in both
// formats: what the headers describe is read from the file itself (the
// class and byte order of an ELF file among it).
TEST(Menu, NamesWhatACutPluginsHeaderDescribes) {
    const std::string cut = scratch("plugin-of-40-bytes");
    std::ofstream(kxhost::nativePath(cut), std::ios::binary)
        << fileText(realPlugin()).substr(0, 40);
    Outcome r = runKxhost({"menu", cut});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "kxhost: cannot load plug-in " + cut +
                  ": the file is truncated: its headers describe 64 bytes, it has 40\n");
}

// Status 1 goes with a plug-in that cannot be loaded or used, status 2 with a command line that is
// wrong in itself.
TEST(Menu, RefusesWhatIsNotAUsablePlugin) {
    struct Case {
        std::vector<std::string> args;
        int32_t status;
        std::string message;
    };
    // 0x1G fails on its last digit, and 0x100000000 is 2^32, one more than 32 bits can hold. Some
    // messages stop after the path, which leaves the wording of the reason open.
    const Case cases[] = {
        {{"menu", probeWithoutTerminate()},
         1,
         "kxhost: plug-in " + probeWithoutTerminate() +
             " does not export the entry point FinaleExtensionTerminate\n"},
        {{"menu", testData("missing.fxt")},
         1,
         "kxhost: cannot load plug-in " + testData("missing.fxt")},
        {{"menu", testData("small.json")},
         1,
         "kxhost: cannot load plug-in " + testData("small.json")},
        {{"menu", probePlugin(), "--host-version", "0x1G"},
         2,
         "kxhost: --host-version \"0x1G\": expected a 32-bit number"},
        {{"menu", probePlugin(), "--host-version", "0x100000000"}, 2, "kxhost: --host-version"},
        {{"menu", probePlugin(), "extra"},
         2,
         "kxhost: The following argument was not expected: extra"},
        {{}, 2, "kxhost: A subcommand is required"},
        {{"menu", truncatedPlugin()},
         1,
         "kxhost: cannot load plug-in " + truncatedPlugin() + ": the file is truncated"},
    };
    for (const Case& c : cases) {
        Outcome r = runKxhost(c.args);
        EXPECT_EQ(r.status, c.status) << c.message << "\n" << r.err;
        // Searching backwards from position 0 can match only at the start, so this is a
        // begins-with test and more text may follow the expected part.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << "got: " << r.err;
        // A refusal must leave standard output empty, so no part of a handshake may be printed
        // before it.
        if (c.status != 0) {
            EXPECT_EQ(r.out, "");
        }
    }
}

} // namespace
