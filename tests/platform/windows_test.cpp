#include <gtest/gtest.h>

#include "platform/platform.h"
#ifndef _WIN32
#include "platform/posix_script.h"
#endif

namespace {

// The stand-in must fail where Windows fails, so code that copes with one
// copes with the other.
TEST(Windows, NoDialogMeansNoControlAndNothingToShow) {
#ifndef _WIN32
    platform::script::reset();
#endif
    EXPECT_EQ(platform::GetDlgItem(nullptr, 1), nullptr);
    EXPECT_FALSE(platform::ShowWindow(nullptr, 1));
    EXPECT_FALSE(platform::ShowWindow(platform::GetDlgItem(nullptr, 1), 0));
}

} // namespace
