// Any 16-bit text through every caret-tag operation of FCString, directly or
// as a raw text the host hands over with size answers of its own choosing.
// Every operation stays inside its buffers (the sanitizers watch that) and
// gives results no bigger than the text they came from.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/core/collection.h"
#include "framework/core/fcstring.h"
#include "framework/text/fontinfo.h"
#include "framework/text/rawtext.h"
#include "framework/text/textblock.h"
#include "fuzz/fuzzinput.h"
#include "fuzz/invariant.h"
#include "simhost/simhost.h"

namespace {

// Typed as a 16-bit unit, so comparing it with GetItemAt stays between equal types.
constexpr int16_t kCaret = '^';
constexpr uint32_t kBlockText = 0x7478626C; // 'txbl'
constexpr uint32_t kTextBlock = 0x534F5458; // 'SOTX'

bool HasCaret(FCString& s) {
    for (int32_t i = 0; i < s.GetLength(); ++i)
        if (s.GetItemAt(i) == kCaret) return true;
    return false;
}

// Equality is unit by unit after the lengths match, so two empty texts are the same.
bool SameUnits(FCString& a, FCString& b) {
    if (a.GetLength() != b.GetLength()) return false;
    for (int32_t i = 0; i < a.GetLength(); ++i)
        if (a.GetItemAt(i) != b.GetItemAt(i)) return false;
    return true;
}

FCString* At(FCStrings& strings, int32_t i) { return static_cast<FCString*>(strings.GetItemAt(i)); }

// Both trims run on copies of their own: neither sees the other's result, and text stays unchanged
// for the checks that follow.
void CheckTrims(FCString& text) {
    const bool plain = !HasCaret(text);
    FCString all;
    all.SetString(&text);
    const bool metTag = all.TrimEnigmaTags();
    require(all.GetLength() <= text.GetLength(), "trimming tags never lengthens a text");
    require(!plain || (!metTag && SameUnits(all, text)), "a text without carets is left alone");
    FCString fonts;
    fonts.SetString(&text);
    const bool removed = fonts.TrimEnigmaFontTags();
    require(fonts.GetLength() <= text.GetLength(), "trimming font tags never lengthens a text");
    require(!plain || (!removed && SameUnits(fonts, text)), "no carets, no font tags");
    // This holds in one direction only, as a text may carry tags of which none is a font tag.
    require(!removed || metTag, "a removed font tag is a tag");
    // The results are dropped; the calls are here so that the sanitizers also watch the conversion
    // of trimmed texts.
    all.GetCString();
    fonts.GetCString();
}

void CheckComponents(FCString& tag) {
    std::unique_ptr<FCStrings> components(tag.CreateEnigmaComponents());
    // A lone caret is too short to count, so for "^" the expected answer is null.
    const bool tagShaped = tag.GetLength() > 1 && tag.GetItemAt(0) == kCaret;
    require((components != nullptr) == tagShaped, "components exist for caret texts only");
    if (!components) return;
    int64_t units = 0;
    for (int32_t i = 0; i < components->GetCount(); ++i) {
        FCString* piece = At(*components, i);
        require(piece->GetLength() > 0, "no component is empty");
        for (int32_t k = 0; k < piece->GetLength(); ++k) {
            const int16_t u = piece->GetItemAt(k);
            require(u != ',' && u != '(' && u != ')', "a component holds no separator");
        }
        units += piece->GetLength();
    }
    // The comparison is strict because the caret belongs to no component. For "^a(b)" the pieces a
    // and b count 2 units against 5.
    require(units < tag.GetLength(), "components are pieces of the tag after its caret");
}

void CheckTags(FCString& text) {
    std::unique_ptr<FCStrings> tags(text.CreateEnigmaStrings());
    require(tags != nullptr, "the tag list always exists");
    int64_t units = 0;
    for (int32_t i = 0; i < tags->GetCount(); ++i) {
        FCString* tag = At(*tags, i);
        require(tag->GetLength() >= 1 && tag->GetItemAt(0) == kCaret,
                "a tag begins with its caret");
        // The loop stops one unit before the end, because the last unit is the one place where ')'
        // may stand.
        for (int32_t k = 0; k + 1 < tag->GetLength(); ++k)
            require(tag->GetItemAt(k) != ')', "a tag ends at its first ')'");
        const bool closed = tag->GetItemAt(tag->GetLength() - 1) == ')';
        require(closed || i == tags->GetCount() - 1, "only the last tag can be unclosed");
        units += tag->GetLength();
        CheckComponents(*tag);
    }
    require(units <= text.GetLength(), "tags are pieces of the text");
    // The whole text is tried as a tag as well, which brings in texts without a leading caret and
    // texts that go on after a ')'.
    CheckComponents(text);
}

void CheckLastFont(FCString& text) {
    std::unique_ptr<FCFontInfo> font(text.CreateLastFontInfo());
    require(font != nullptr, "a last font always exists");
    require(std::strlen(font->GetName()) <= 255, "a font name fits its field");
}

// The copy is taken before the first check, so the closing comparison catches a change made by any
// of the checks in between.
void CheckEverything(FCString& text) {
    FCString before;
    before.SetString(&text);
    CheckTrims(text);
    CheckTags(text);
    CheckLastFont(text);
    require(SameUnits(before, text), "only the trims change the text they work on");
}

// The host holds the bytes as block text 1 behind text block 1 and answers
// the two size queries of the load as the input says.
void CheckThroughTheHost(FuzzInput& in, const uint8_t* rest, size_t size) {
    // These two reads use up the 8 header bytes in front of rest, and their order decides which
    // answer the first query gets.
    const uint32_t first = in.u32();
    const uint32_t second = in.u32();
    sim::put(kBlockText, 1, 0, std::vector<uint8_t>(rest, rest + size));
    std::vector<uint8_t> block(26, 0);
    block[0] = 1;
    sim::put(kTextBlock, 1, 0, block);
    // The answers must be in place before Load runs, since Load is what asks for the sizes.
    sim::scriptSizeQueries(kBlockText, {first, second});
    FCTextBlock textBlock;
    textBlock.Load(1);
    std::unique_ptr<FCString> text(textBlock.CreateRawTextString());
    require(text->GetLength() <= static_cast<int32_t>(size),
            "a raw text is no longer than its record");
    CheckEverything(*text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The simulated host outlives a single input, so records and scripted answers of the previous
    // one are cleared first.
    sim::reset();
    sim::setFont(0, "Times New Roman");
    sim::setFont(3, "Arial");
    FuzzInput in(data, size);
    if (in.u8() & 1) {
        // One byte picks the mode and two 4-byte answers follow. An input below 9 bytes stops
        // here, before size - kHeader could wrap around.
        constexpr size_t kHeader = 1 + 8;
        if (size < kHeader) return 0;
        CheckThroughTheHost(in, data + kHeader, size - kHeader);
        return 0;
    }
    FCString text;
    // Units start after the mode byte, and an odd byte at the end is left out: 6 bytes give the
    // units at 1 and 3, and byte 5 is dropped.
    for (size_t at = 1; at + 1 < size; at += 2) text.Append(in.i16());
    CheckEverything(text);
    return 0;
}
