#include "framework/text/textblock.h"

#include "framework/core/fcstring.h"
#include "framework/text/rawtext.h"
#include "abi/lebytes.h"

namespace {

constexpr int kRawTextNumberOffset = 0;
// The host's own block settings; a new block gets the host's defaults.
constexpr int kSettingOffset = 8;
constexpr int kFlagsOffset = 14;
constexpr int kTextKindOffset = 24;
constexpr uint16_t kNewBlockSetting = 100;
constexpr uint16_t kNewBlockFlags = 0x1A08;

} // namespace

FCTextBlock::FCTextBlock() {
    le::put16(_record, kSettingOffset, kNewBlockSetting);
    le::put16(_record, kFlagsOffset, kNewBlockFlags);
    _HoldRecord();
}

const char* FCTextBlock::ClassName() { return "FCTextBlock"; }

uint32_t FCTextBlock::Tag() { return kTag; }

__FCBaseData* FCTextBlock::CreateObject() { return new FCTextBlock; }

int16_t FCTextBlock::GetRawTextNumber() const { return le::i16(_record, kRawTextNumberOffset); }

void FCTextBlock::SetRawTextNumber(int16_t number) {
    le::put16(_record, kRawTextNumberOffset, static_cast<uint16_t>(number));
}

uint16_t FCTextBlock::GetTextKind() const { return le::u16(_record, kTextKindOffset); }

void FCTextBlock::SetTextKind(uint16_t kind) { le::put16(_record, kTextKindOffset, kind); }

FCString* FCTextBlock::CreateRawTextString() {
    FCRawText text;
    text.Load(GetRawTextNumber());
    return text.CreateString();
}
