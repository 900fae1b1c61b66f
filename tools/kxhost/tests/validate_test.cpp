// `kxhost validate` on the real plug-in and on the real plug-in with one fault
// put in: it must pass the one and fail each other, naming the check that
// caught the fault, and go on with the rest of its checks.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tools/kxhost/tests/kxhostrun.h"

namespace {

// The validate command line, with the check processes started from the kxhost
// program where a process cannot copy itself.
Outcome validate(const std::string& plugin, std::vector<std::string> more) {
    std::vector<std::string> args{"validate", plugin};
#if defined(_WIN32)
    args.insert(args.end(), {"--check-program", KXHOST_TEST_HOST_PROGRAM});
#endif
    args.insert(args.end(), more.begin(), more.end());
    return runKxhost(args);
}

// What the report says of one check: its line and the indented lines under
// it; "" when the report has no such check.
std::string blockOf(const std::string& report, const std::string& check) {
    std::string block;
    bool inside = false;
    for (size_t at = 0; at < report.size();) {
        const size_t end = report.find('\n', at);
        const std::string line = report.substr(at, end - at);
        at = end == std::string::npos ? report.size() : end + 1;
        if (inside && line.compare(0, 6, "      ") != 0) break;
        if (!inside && line.size() > 6 && line.compare(6, check.size() + 1, check + " ") == 0)
            inside = true;
        if (inside) block += line + "\n";
    }
    return block;
}

bool passed(const std::string& report, const std::string& check) {
    return blockOf(report, check).compare(0, 6, "pass  ") == 0;
}

bool failed(const std::string& report, const std::string& check) {
    return blockOf(report, check).compare(0, 6, "FAIL  ") == 0;
}

TEST(Validate, PassesEveryCheckOnTheRealPlugin) {
    const Outcome o = validate(realPlugin(), {"--doc", testData("small.json")});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(o.out.find("FAIL"), std::string::npos) << o.out;
    for (const char* check : {"binary-format",
                              "binary-exports",
                              "binary-imports",
                              "binary-hardening",
                              "handshake",
                              "enumerate",
                              "menu-status",
                              "invoke-indexes",
                              "sweep",
                              "piece-system",
                              "piece-rests",
                              "piece-number",
                              "piece-part",
                              "piece-edits",
                              "piece-second-run",
                              "piece-fix-indent"})
        EXPECT_TRUE(passed(o.out, check)) << check << "\n" << o.out;
#if defined(_WIN32)
    EXPECT_TRUE(passed(o.out, "binary-version")) << o.out;
#endif
    EXPECT_NE(o.out.find(" passed, 0 failed\n"), std::string::npos) << o.out;
}

TEST(Validate, SaysWhatTheBinaryChecksLookedAtInTheFormatAtHand) {
    // Export ordinals and the ASLR/DEP marks exist in the Windows format only.
    const Outcome o =
        validate(realPlugin(), {"--check", "binary-exports", "--check", "binary-hardening"});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
#if defined(_WIN32)
    EXPECT_NE(blockOf(o.out, "binary-exports").find("(ordinals 1-6)"), std::string::npos) << o.out;
    EXPECT_NE(blockOf(o.out, "binary-hardening").find("(ASLR)"), std::string::npos) << o.out;
#else
    EXPECT_NE(blockOf(o.out, "binary-exports").find("(dynamic symbols)"), std::string::npos)
        << o.out;
    EXPECT_EQ(o.out.find("ordinal"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("ASLR"), std::string::npos) << o.out;
#endif
}

struct Fault {
    const char* plugin;
    std::vector<std::string> options; // besides the two checks
    const char* caughtBy;             // the check that must fail
    const char* because;              // in what it says
    const char* stillPasses;          // a check the fault does not touch
};

TEST(Validate, FailsAFaultyPluginNamingTheCheck) {
    // Each run keeps to the check that must catch the fault and one it does not
    // touch, which must still pass in its own process.
    const Fault faults[] = {
        {KXHOST_TEST_FAULTY_CRASH, {}, "piece-system", "crashed", "handshake"},
        {KXHOST_TEST_FAULTY_HANG,
         {"--time-limit", "2"},
         "piece-part",
         "did not finish within the time limit of 2 s",
         "enumerate"},
        {KXHOST_TEST_FAULTY_PART, {}, "piece-part", "left part 1 current", "piece-edits"},
        {KXHOST_TEST_FAULTY_EDIT, {}, "piece-edits", "1 edit bracket(s) open", "piece-part"},
        {KXHOST_TEST_FAULTY_LACKING,
         {},
         "binary-exports",
         "does not export FinaleExtensionGetMenuStatus",
         "binary-imports"},
        {KXHOST_TEST_FAULTY_STRAY,
         {},
         "piece-system",
         "changed record SOMS 1.0.0 of part 0, which Start Rar Aveda does not write",
         "handshake"},
        {KXHOST_TEST_FAULTY_STRAY,
         {},
         "sweep",
         "changed record SOMS 1.0.0 of part 0, which the command does not write",
         "enumerate"},
        {KXHOST_TEST_FAULTY_OVERRUN,
         {},
         "handshake",
         "Enumerate of item 0 wrote byte 196, past the record",
         "binary-format"},
        {KXHOST_TEST_FAULTY_OVERRUN,
         {},
         "piece-rests",
         "Enumerate of item 0 wrote byte 196, past the record",
         "binary-imports"},
    };
    for (const Fault& f : faults) {
        std::vector<std::string> options = f.options;
        options.insert(options.end(), {"--check", f.caughtBy, "--check", f.stillPasses});
        const Outcome o = validate(f.plugin, options);
        EXPECT_EQ(o.status, 1) << f.plugin << "\n" << o.out << o.err;
        EXPECT_TRUE(failed(o.out, f.caughtBy)) << f.caughtBy << "\n" << o.out;
        EXPECT_NE(blockOf(o.out, f.caughtBy).find(f.because), std::string::npos)
            << f.caughtBy << " should say \"" << f.because << "\"\n"
            << o.out;
        EXPECT_TRUE(passed(o.out, f.stillPasses)) << f.stillPasses << "\n" << o.out;
        EXPECT_EQ(o.out.find(" passed, 0 failed\n"), std::string::npos) << o.out;
    }
}

// Values and files that make no sense are the user's to mend: refused before
// any check runs, not reported as the plug-in's failures.
TEST(Validate, RefusesAMeaninglessLimitAndADocumentItCannotUse) {
    const std::string missing = testData("missing.json");
    const std::string malformed = testData("malformed.json");
    const std::tuple<std::vector<std::string>, int32_t, std::string> cases[] = {
        {{"--time-limit", "0"},
         2,
         "kxhost: --time-limit \"0\": expected a whole number of seconds from 1 to 86400\n"},
        {{"--time-limit", "-1"},
         2,
         "kxhost: --time-limit \"-1\": expected a whole number of seconds from 1 to 86400\n"},
        {{"--doc", missing},
         1,
         "kxhost: " + missing + ": cannot open: No such file or directory\n"},
        {{"--doc", malformed}, 1, "kxhost: " + malformed + ": line "},
    };
    for (const auto& [more, status, message] : cases) {
        const Outcome o = validate(realPlugin(), more);
        EXPECT_EQ(o.status, status) << more.at(1) << "\n" << o.out << o.err;
        EXPECT_EQ(o.err.substr(0, message.size()), message);
        EXPECT_EQ(o.out, "") << more.at(1) << ": checks ran";
    }
}

#if !defined(_WIN32)
// A process the plug-in leaves behind holds the check's output open for two
// minutes; the verdict comes when the check's own process ends. The limit
// leaves a sanitizer build on a loaded machine time for the check itself.
TEST(Validate, ACheckEndsWithItsOwnProcessNotWithThePluginsChildren) {
    const Outcome o =
        validate(KXHOST_TEST_FAULTY_CHILD, {"--time-limit", "60", "--check", "piece-system"});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_TRUE(passed(o.out, "piece-system")) << o.out;
}
#endif

} // namespace
