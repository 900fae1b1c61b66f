#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/posix_script.h"

namespace {

using platform::WindowHandle;
namespace script = platform::script;

// The number serves only as an identity to compare; no window stands behind it, so the handle must
// not be dereferenced.
WindowHandle window(uintptr_t value) { return reinterpret_cast<WindowHandle>(value); }

class Script : public ::testing::Test {
protected:
    void SetUp() override { script::reset(); }
};

TEST_F(Script, MessageBoxesGetTheQueuedAnswersThenOk) {
    script::queueMessageBoxAnswer(6);
    script::queueMessageBoxAnswer(7);
    EXPECT_EQ(platform::MessageBox(window(0x10), "first", "Caption", 4), 6);
    EXPECT_EQ(platform::MessageBox(window(0x10), "second", nullptr, 0x10), 7);
    // Both queued answers are used up by now, so the default 1 comes back.
    EXPECT_EQ(platform::MessageBox(nullptr, nullptr, "", 0), 1);

    const auto& shown = script::shownMessages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].owner, window(0x10));
    EXPECT_EQ(shown[0].text, "first");
    EXPECT_EQ(shown[0].caption, "Caption");
    EXPECT_EQ(shown[0].type, 4u);
    // A null caption is recorded as "Error", while the empty caption of the third call stays
    // empty. Null text is recorded as empty.
    EXPECT_EQ(shown[1].caption, "Error");
    EXPECT_EQ(shown[1].type, 0x10u);
    EXPECT_EQ(shown[2].owner, nullptr);
    EXPECT_EQ(shown[2].text, "");
    EXPECT_EQ(shown[2].caption, "");
}

TEST_F(Script, BeepsAreRecordedAndFailOnlyWhenQueued) {
    script::queueBeepResult(false);
    EXPECT_FALSE(platform::MessageBeep(0x30));
    EXPECT_TRUE(platform::MessageBeep(0xFFFFFFFF));
    // The beep that was told to fail is recorded too.
    EXPECT_EQ(script::beeps(), (std::vector<uint32_t>{0x30, 0xFFFFFFFF}));
}

TEST_F(Script, ActiveWindowIsWhatTheScriptSays) {
    EXPECT_EQ(platform::GetActiveWindow(), nullptr);
    script::setActiveWindow(window(0x20));
    EXPECT_EQ(platform::GetActiveWindow(), window(0x20));
}

TEST_F(Script, ControlsAreFoundByDialogAndItemAndRememberTheirVisibility) {
    script::setDlgItem(window(0x30), 5, window(0x31));
    EXPECT_EQ(platform::GetDlgItem(window(0x30), 5), window(0x31));
    EXPECT_EQ(platform::GetDlgItem(window(0x30), 6), nullptr);
    EXPECT_EQ(platform::GetDlgItem(window(0x32), 5), nullptr);

    // The result is the visibility before the call, not success: a control starts hidden, so
    // showing it gives false, hiding it then gives true, and hiding it again gives false.
    EXPECT_FALSE(platform::ShowWindow(window(0x31), 1));
    EXPECT_TRUE(platform::ShowWindow(window(0x31), 0));
    EXPECT_FALSE(platform::ShowWindow(window(0x31), 0));

    const auto& calls = script::showWindowCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].window, window(0x31));
    EXPECT_EQ(calls[0].command, 1);
    EXPECT_EQ(calls[1].command, 0);
}

TEST_F(Script, StringsBelongToTheModuleTheyWereGivenFor) {
    const platform::ModuleHandle library = platform::FindLoadedModule("libc.so.6");
    ASSERT_NE(library, nullptr);
    script::setString(library, 7, "library text");
    char buffer[32];
    EXPECT_EQ(platform::LoadString(nullptr, 7, buffer, sizeof buffer), 0);
    // The count leaves out the terminating zero: "library text" is 12 characters.
    EXPECT_EQ(platform::LoadString(library, 7, buffer, sizeof buffer), 12);
    EXPECT_EQ(std::string(buffer), "library text");
}

TEST_F(Script, ResetForgetsEverything) {
    script::queueMessageBoxAnswer(7);
    // The message box below takes one of the two answers, so one is still waiting when reset runs;
    // if it survived, the last box would give 7 instead of 1.
    script::queueMessageBoxAnswer(7);
    script::queueBeepResult(false);
    script::setActiveWindow(window(0x40));
    script::setDlgItem(window(0x41), 1, window(0x42));
    platform::ShowWindow(window(0x42), 1);
    script::setString(nullptr, 9, "text");
    platform::MessageBox(nullptr, "shown", nullptr, 0);

    script::reset();

    // The records are checked first, because the calls further down add new ones.
    EXPECT_TRUE(script::shownMessages().empty());
    EXPECT_TRUE(script::beeps().empty());
    EXPECT_TRUE(script::showWindowCalls().empty());
    EXPECT_EQ(platform::GetActiveWindow(), nullptr);
    EXPECT_EQ(platform::GetDlgItem(window(0x41), 1), nullptr);
    EXPECT_FALSE(platform::ShowWindow(window(0x42), 0));
    char buffer[8];
    EXPECT_EQ(platform::LoadString(nullptr, 9, buffer, sizeof buffer), 0);
    EXPECT_EQ(platform::MessageBox(nullptr, "again", nullptr, 0), 1);
    EXPECT_TRUE(platform::MessageBeep(0));
}

} // namespace
