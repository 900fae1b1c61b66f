#include <string>

#include "framework/core/fcstring.h"
#include "framework/notation/timesignature.h"
#include "tests/framework_layout/layoutfixture.h"

namespace {

struct MeterCase {
    const char* name;
    int16_t beats, duration;
    const char* text;
};

class Meter : public ::testing::TestWithParam<MeterCase> {};

TEST_P(Meter, IsWrittenAsBeatsOverNoteValue) {
    const MeterCase& c = GetParam();
    FCTimeSignature meter;
    meter.SetBeats(c.beats);
    meter.SetBeatDuration(c.duration);
    FCString text;
    text.SetCString("left over");
    meter.MakeString(&text);
    EXPECT_STREQ(text.GetCString(), c.text);
}

// A plain 1024 gives 4096 / 1024 = 4. For 1536 the beats are tripled and the duration is cut to a
// third: 2 * 3 = 6 over 4096 / 512 = 8.
const MeterCase kMeters[] = {
    {"fourFour", 4, 1024, "4/4"},
    {"sixEight", 2, 1536, "6/8"},
    {"threeTwo", 3, 2048, "3/2"},
    {"threeFourFromOneDottedHalf", 1, 3072, "3/4"},
    {"twelveEight", 4, 1536, "12/8"},
    {"truncatingNoteValue", 4, 1000, "4/4"},
    {"zeroBeats", 0, 1024, "???"},
    {"zeroDuration", 4, 0, "???"},
    {"nothingAtAll", 0, 0, "???"},
    // Tripling is done in 32 bits, so the largest beat count does not wrap.
    {"largestBeatsDotted", 32767, 1536, "98301/8"},
    {"negativeDuration", 2, -1024, "2/-4"},
    {"beatLongerThanAWhole", 1, 8192, "1/0"},
};

INSTANTIATE_TEST_SUITE_P(Meters, Meter, ::testing::ValuesIn(kMeters), ByName{});

} // namespace
