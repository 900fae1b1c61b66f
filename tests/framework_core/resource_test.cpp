// String resources: the module LoadResource reads from is remembered across
// calls and strings, texts are cut at 499 bytes, and a missing string gives
// the fixed error text. The strings live in FINALE.EXE: on Windows in the
// suite executable's resources (strings.rc), natively in the scripted table.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/fcstring.h"
#include "platform/platform.h"
#if !defined(_WIN32)
#include "platform/posix_script.h"
#endif

namespace {

const std::string kLong(600, 'x');

// What the process executable holds as string 102.
std::string ExecutableString102() {
#if defined(_WIN32)
    return "Rallentando"; // the executable is FINALE.EXE
#else
    return "from the executable";
#endif
}

class Resources : public ::testing::Test {
protected:
    void SetUp() override {
#if !defined(_WIN32)
        platform::script::reset();
        platform::ModuleHandle host = platform::FindLoadedModule("FINALE.EXE");
        ASSERT_NE(host, nullptr);
        platform::script::setString(host, 101, "Andante");
        platform::script::setString(host, 102, "Rallentando");
        platform::script::setString(host, 103, kLong);
        platform::script::setString(nullptr, 102, ExecutableString102());
#endif
    }
};

TEST_F(Resources, NamedModuleIsRememberedForLaterCalls) {
    FCString s;
    ASSERT_TRUE(s.LoadResource(101, "finale.exe"));
    EXPECT_EQ(std::string(s.GetCString()), "Andante");
    FCString other;
    ASSERT_TRUE(other.LoadResource(102, nullptr));
    EXPECT_EQ(std::string(other.GetCString()), "Rallentando");
}

TEST_F(Resources, TextIsCutToTheBuffer) {
    FCString s;
    ASSERT_TRUE(s.LoadResource(103, "FINALE.EXE"));
    EXPECT_EQ(s.GetLength(), 499);
    EXPECT_EQ(std::string(s.GetCString()), kLong.substr(0, 499));
}

TEST_F(Resources, MissingStringGivesTheErrorText) {
    FCString s;
    s.SetCString("before");
    EXPECT_FALSE(s.LoadResource(999, "FINALE.EXE"));
    EXPECT_EQ(std::string(s.GetCString()), "Resource String Error");
}

TEST_F(Resources, UnknownModuleFallsBackToTheExecutable) {
    FCString s;
    ASSERT_TRUE(s.LoadResource(102, "NO-SUCH-MODULE.DLL"));
    EXPECT_EQ(std::string(s.GetCString()), ExecutableString102());
}

} // namespace
