#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/platform.h"
#include "tests/platform/strings.h"
#ifndef _WIN32
#include "platform/posix_script.h"
#endif

namespace {

class LoadString : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef _WIN32
        platform::script::reset();
        platform::script::setString(nullptr, KX_STRING_GREETING, KX_STRING_GREETING_TEXT);
#endif
        // The filler lets a test tell bytes that were written from bytes left alone.
        std::memset(buffer, 'x', sizeof buffer);
    }

    char buffer[64];
};

TEST_F(LoadString, ReadsTheExecutablesStringByNullOrByItsHandle) {
    const std::string expected = KX_STRING_GREETING_TEXT;
    for (platform::ModuleHandle module :
         {platform::ModuleHandle(nullptr), platform::FindLoadedModule(KX_SUITE_FILE_NAME)}) {
        // Refilled so the second module cannot pass on text left by the first.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(platform::LoadString(module, KX_STRING_GREETING, buffer, sizeof buffer),
                  static_cast<int32_t>(expected.size()));
        EXPECT_EQ(std::string(buffer), expected);
    }
}

TEST_F(LoadString, CutsTheTextToTheBufferAndTerminatesIt) {
    // A size of 5 leaves room for four characters and the zero at index 4, so index 5 keeps its
    // filler.
    EXPECT_EQ(platform::LoadString(nullptr, KX_STRING_GREETING, buffer, 5), 4);
    EXPECT_EQ(std::string(buffer), "Reso");
    EXPECT_EQ(buffer[5], 'x');
}

TEST_F(LoadString, AMissingStringGivesZeroAndAnEmptyText) {
    EXPECT_EQ(platform::LoadString(nullptr, KX_STRING_MISSING, buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(LoadString, NoRoomMeansNothingIsWritten) {
    EXPECT_EQ(platform::LoadString(nullptr, KX_STRING_GREETING, buffer, 0), 0);
    EXPECT_EQ(platform::LoadString(nullptr, KX_STRING_GREETING, buffer, -1), 0);
    // Unlike a missing string, which still writes an empty text, a size of zero or less leaves
    // even the first byte untouched.
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(platform::LoadString(nullptr, KX_STRING_GREETING, nullptr, 10), 0);
}

} // namespace
