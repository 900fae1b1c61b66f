#include "framework/notation/textexpressiondef.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "abi/lebytes.h"
#include "framework/notation/categorydef.h"
#include "framework/core/fcstring.h"
#include "framework/layout/measurenumberregions.h"
#include "framework/text/rawtext.h"
#include "framework/text/textblock.h"

namespace {

// Definitions keep the older version word of the host's record calls.
const uint32_t kDefinitionVersion = 0x0F000000;

const int32_t kTextBlock = 0;
const int32_t kRehearsalStyle = 2;
const int32_t kCategoryWord = 26;
const uint16_t kCategoryBits = 0x3FFF;
const int32_t kFixedPart = 34;
// The fixed part, the description's zero and one spare byte.
const int32_t kEmptyRecord = kFixedPart + 2;

// Definition word <- category word, in the order they are copied.
const struct {
    int32_t definition, category;
} kCategorySettings[] = {{24, 92}, {30, 96}, {32, 94}, {14, 86}, {12, 88}, {16, 90}};

const int32_t kAlphabet = 26;

void AppendLetterMark(FCString* out, char first, int32_t k, bool repeat) {
    const int32_t cycle = k / kAlphabet;
    const auto letter = static_cast<int16_t>(first + k % kAlphabet);
    if (repeat) {
        for (int32_t i = 0; i <= cycle; ++i) out->Append(letter);
    } else {
        out->Append(letter);
        if (k >= kAlphabet) out->AppendInteger(cycle);
    }
}

} // namespace

FCTextExpressionDef::FCTextExpressionDef() { _AllocateMemory(kEmptyRecord); }

const char* FCTextExpressionDef::ClassName() { return "FCTextExpressionDef"; }
uint32_t FCTextExpressionDef::Tag() { return kTag; }
uint32_t FCTextExpressionDef::EnigmaVersion() { return kDefinitionVersion; }
__FCBaseData* FCTextExpressionDef::CreateObject() { return new FCTextExpressionDef; }

void FCTextExpressionDef::_AllocateMemory(int32_t size) {
    if (size == 0) {
        const int32_t kept = _loadedsize;
        ClearData();
        _loadedsize = kept;
        return;
    }
    if (_NewBuffer(size)) _loadedsize = size;
}

uint16_t FCTextExpressionDef::GetWord(int32_t offset) const {
    if (!_datablock || offset < 0 || offset > _loadedsize - 2) return 0;
    return le::u16(_datablock, offset);
}

void FCTextExpressionDef::SetWord(int32_t offset, uint16_t value) {
    if (!_datablock || offset < 0 || offset > _loadedsize - 2) return;
    le::put16(_datablock, offset, value);
}

uint16_t FCTextExpressionDef::GetTextBlockNumber() const { return GetWord(kTextBlock); }
void FCTextExpressionDef::SetTextBlockNumber(uint16_t block) { SetWord(kTextBlock, block); }

int16_t FCTextExpressionDef::GetRehearsalMarkStyle() const {
    return static_cast<int16_t>(GetWord(kRehearsalStyle));
}
void FCTextExpressionDef::SetRehearsalMarkStyle(int16_t style) {
    SetWord(kRehearsalStyle, static_cast<uint16_t>(style));
}

int16_t FCTextExpressionDef::GetCategoryNumber() const {
    return static_cast<int16_t>(GetWord(kCategoryWord) & kCategoryBits);
}

FCString* FCTextExpressionDef::CreateTextString() {
    FCTextBlock block;
    // A block that is not there would still name expression text 0 from its
    // defaults, and that text belongs to another definition.
    if (!block.Load(GetTextBlockNumber())) return new FCString;
    FCRawText text;
    text.SetCustomTag(FCRawText::kExpressionTextTag);
    text.Load(block.GetRawTextNumber());
    return text.CreateString();
}

bool FCTextExpressionDef::SaveNewTextBlock(FCString* text) {
    FCRawText raw;
    raw.SetCustomTag(FCRawText::kExpressionTextTag);
    raw.SetText(text);
    if (!raw.SaveNew()) return false;
    FCTextBlock block;
    block.SetRawTextNumber(static_cast<int16_t>(raw.GetBlockWord(0)));
    block.SetTextKind(FCTextBlock::kExpressionTextKind);
    if (!block.SaveNew()) return false;
    SetTextBlockNumber(block.GetItemNo());
    return true;
}

void FCTextExpressionDef::GetDescription(FCString* out) {
    if (!out) return;
    std::string text;
    if (_datablock) {
        const auto* bytes = static_cast<const char*>(_datablock);
        for (int32_t at = kFixedPart; at < _loadedsize && bytes[at] != '\0'; ++at)
            text += bytes[at];
    }
    out->SetCString(text.c_str());
}

void FCTextExpressionDef::SetDescription(FCString* description) {
    if (!description) return;
    const char* text = description->GetCString();
    const auto length = static_cast<int32_t>(std::strlen(text));
    // The new buffer replaces the old one, so what is kept is copied out first.
    std::vector<uint8_t> record(static_cast<size_t>(length + kEmptyRecord), 0);
    if (_datablock)
        std::memcpy(
            record.data(), _datablock, static_cast<size_t>(std::clamp(_loadedsize, 0, kFixedPart)));
    std::memcpy(record.data() + kFixedPart, text, static_cast<size_t>(length));
    uint8_t* fresh = _NewBuffer(static_cast<int32_t>(record.size()));
    if (!fresh) return;
    std::memcpy(fresh, record.data(), record.size());
    _loadedsize = static_cast<int32_t>(record.size());
}

bool FCTextExpressionDef::AssignToCategory(FCCategoryDef* category) {
    if (!category || category->GetNumber() <= 0 || _loadedsize < kFixedPart) return false;
    const uint16_t kept = GetWord(kCategoryWord) & ~kCategoryBits;
    SetWord(kCategoryWord,
            static_cast<uint16_t>(kept |
                                  (static_cast<uint16_t>(category->GetNumber()) & kCategoryBits)));
    for (const auto& setting : kCategorySettings)
        SetWord(setting.definition, category->GetWord(setting.category));
    return true;
}

void FCTextExpressionDef::SetCategoryFontUse(bool) {}
void FCTextExpressionDef::SetCategoryPosUse(bool) {}

bool FCTextExpressionDef::MakeRehearsalMark(int32_t n, FCString* out) {
    if (!out || n < 1) return false;
    const int32_t k = n - 1;
    switch (GetRehearsalMarkStyle()) {
    case 1:
    case 2:
    case 3:
    case 4: {
        const int16_t style = GetRehearsalMarkStyle();
        out->SetCString("");
        AppendLetterMark(out, style <= 2 ? 'A' : 'a', k, style % 2 == 1);
        return true;
    }
    case 5: out->SetInteger(n); return true;
    case 6: {
        // Beyond the host's measure numbers no region can hold n.
        if (n > INT16_MAX) {
            out->SetInteger(n);
            return true;
        }
        FCMeasureNumberRegions regions;
        regions.LoadAll();
        regions.CalcMeasureNumber(static_cast<int16_t>(n), out);
        return true;
    }
    default: return false;
    }
}
