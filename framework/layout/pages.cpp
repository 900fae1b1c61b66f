#include "framework/layout/pages.h"

#include "framework/layout/staffsystems.h"
#include "hostbinding/finalepdk.h"
#include "abi/lebytes.h"
#include "framework/core/hostarithmetic.h"

using hostarithmetic::Negate16;
using hostarithmetic::Wrap32;

namespace {

const int kHeight = 0x00;
const int kFirstSystem = 0x08;
const int kPageFlags = 0x0A;
const int kMarginA = 0x0C;
const int kMarginB = 0x10;
const int kScalePercent = 0x14;

const uint16_t kScaledFlag = 0x0002;
// A following page with this first system shows only what runs over from before.
const int16_t kContinuedPage = -1;
const uint16_t kLastPageNumber = 0xFFFF;
const uint16_t kLastSystemNumber = 0xFFFF;

} // namespace

const char* FCPage::ClassName() { return "FCPage"; }
uint32_t FCPage::Tag() { return kTag; }
__FCBaseData* FCPage::CreateObject() { return new FCPage; }

int16_t FCPage::GetFirstSystem() const { return le::i16(_record, kFirstSystem); }
void FCPage::SetFirstSystem(int16_t system) {
    le::put16(_record, kFirstSystem, static_cast<uint16_t>(system));
}
int32_t FCPage::GetHeight() const { return le::i32(_record, kHeight); }
void FCPage::SetHeight(int32_t height) {
    le::put32(_record, kHeight, static_cast<uint32_t>(height));
}

bool FCPage::UpdateLayout(bool flag) {
    const uint16_t page = GetItemNo();
    FX_UpdateLayout(static_cast<int16_t>(page), flag ? 1 : 0, FRAMEWORK_VERSION);
    return Load(page);
}

int16_t FCPage::CalcLastSystem() {
    const int16_t first = GetFirstSystem();
    if (first <= 0) return first;
    UpdateLayout(false);
    // Page and system numbers are 16-bit, so both probes end at the last
    // number there is even on a host that answers every load.
    FCPage next;
    for (uint32_t page = GetItemNo() + 1u; page <= kLastPageNumber; ++page) {
        if (!next.Load(static_cast<uint16_t>(page))) break;
        const int16_t system = next.GetFirstSystem();
        if (system == 0) return 0;
        if (system != kContinuedPage) return static_cast<int16_t>(system - 1);
    }
    FCStaffSystem probe;
    uint32_t last = static_cast<uint16_t>(first);
    while (last < kLastSystemNumber && probe.Load(static_cast<uint16_t>(last + 1))) ++last;
    return static_cast<int16_t>(last);
}

int16_t FCPage::CalcFirstMeasure() {
    FCStaffSystem system;
    if (!system.Load(static_cast<uint16_t>(GetFirstSystem()))) return -1;
    return system.GetFirstMeasure();
}

int16_t FCPage::CalcLastMeasure() {
    FCStaffSystem system;
    if (!system.Load(static_cast<uint16_t>(CalcLastSystem()))) return -1;
    return static_cast<int16_t>(system.GetEndMeasure() - 1);
}

int32_t FCPage::CalcInteriorHeight(bool scaled) {
    const int64_t interior = static_cast<int64_t>(le::i32(_record, kHeight)) -
                             Negate16(le::i16(_record, kMarginA)) - le::i16(_record, kMarginB);
    const int16_t percent = le::i16(_record, kScalePercent);
    if (!scaled || (le::u16(_record, kPageFlags) & kScaledFlag) == 0 || percent == 0) {
        return Wrap32(interior);
    }
    return Wrap32(interior * 100 / percent);
}
