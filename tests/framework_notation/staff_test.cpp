#include <memory>

#include "framework/staff.h"
#include "tests/framework_layout/layoutfixture.h"

namespace {

struct TranspositionCase {
    const char* name;
    uint16_t word;
    int32_t alteration, interval;
};

class Transposition : public LayoutTest, public ::testing::WithParamInterface<TranspositionCase> {};

TEST_P(Transposition, UnpacksBothPackings) {
    const TranspositionCase& c = GetParam();
    Bytes record = Pattern(114);
    Put16(record, 20, c.word);
    sim::put(FCStaff::kTag, 3, 0, record);
    FCStaff staff;
    ASSERT_TRUE(staff.Load(3));
    EXPECT_EQ(staff.GetTransposeAlteration(), c.alteration);
    EXPECT_EQ(staff.GetTransposeInterval(), c.interval);
}

const TranspositionCase kTranspositions[] = {
    {"none", 0x0000, 0, 0},
    // Bit 0x2000: alteration in bits 8-11, interval in bits 0-7.
    {"shortAlterationMinusOne", 0x2F05, -1, 5},
    {"shortAlterationSeven", 0x2705, 7, 5},
    {"shortAlterationMinusEight", 0x2880, -8, -128},
    {"shortIntervalMax", 0x207F, 0, 127},
    {"shortIgnoresHighBits", 0xF301, 3, 1},
    // Otherwise: alteration in bits 0-5, interval in bits 6-11.
    {"longAllOnes", 0x0FFF, -1, -1},
    {"longAlterationMinus32", 0x0020, -32, 0},
    {"longAlteration31", 0x001F, 31, 0},
    {"longIntervalMinusTwo", 0x0F80, 0, -2},
    {"longIntervalFive", 0x0143, 3, 5},
    {"longIgnoresBitsAbove11", 0xD041, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Words, Transposition, ::testing::ValuesIn(kTranspositions), ByName{});

using StaffTest = LayoutTest;

TEST_F(StaffTest, StaffKeepsEveryByteAndUsesTheOlderVersionWord) {
    Bytes record = Pattern(114);
    sim::put(FCStaff::kTag, 2, 0, record);
    FCStaff staff;
    ASSERT_TRUE(staff.Load(2));
    EXPECT_STREQ(staff.ClassName(), "FCStaff");
    EXPECT_EQ(staff.GetFullNameBlock(), static_cast<int16_t>(0xBFBE));
    staff.SetFullNameBlock(9);
    ASSERT_TRUE(staff.SaveAs(5));
    Put16(record, 30, 9);
    EXPECT_EQ(Stored(FCStaff::kTag, 5), record);
    for (const sim::Call& call : sim::trace()) {
        if (call.fn == "FX_LoadEData" || call.fn == "FX_SaveEData") {
            EXPECT_EQ(call.version, 0x0F000000u) << call.fn;
        }
    }

    std::unique_ptr<__FCBaseData> clone(staff.CreateClone());
    auto* copy = static_cast<FCStaff*>(clone.get());
    EXPECT_EQ(copy->GetFullNameBlock(), 9);
    EXPECT_NE(copy->GetDataPtr(), staff.GetDataPtr());
}

} // namespace
