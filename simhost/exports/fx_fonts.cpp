// The document's font table: numbers the records use, names the plug-in sees.
#include <algorithm>
#include <cstring>

#include "simhost/exports/fxexports.h"
#include "simhost/internal/host.h"

using namespace sim;

namespace {

// The name buffer FX_FontNumToName fills holds 256 characters.
constexpr size_t kNameCapacity = 256;

} // namespace

// A name the document does not know yet joins its table under the next free number,
// as a font does when it is first used in a document.
FX_EXPORT int16_t FXCALL FX_FontNameToNum(const char* name, uint32_t ver) {
    const std::string wanted = name ? name : "";
    if (enterCall("FX_FontNameToNum", {}, ver, wanted) || !name) return 0;
    auto& fonts = host().doc().fonts;
    for (const auto& [number, known] : fonts)
        if (known == wanted) return number;
    const int16_t number = fonts.empty() ? 0 : static_cast<int16_t>(fonts.rbegin()->first + 1);
    fonts[number] = wanted;
    return number;
}

FX_EXPORT int16_t FXCALL FX_FontNumToName(int16_t font, char* name256, uint32_t ver) {
    if (enterCall("FX_FontNumToName", {font}, ver) || !name256) return 0;
    const auto& fonts = host().doc().fonts;
    auto it = fonts.find(font);
    if (it == fonts.end()) return 0;
    const size_t n = std::min(it->second.size(), kNameCapacity - 1);
    std::memcpy(name256, it->second.data(), n);
    name256[n] = '\0';
    return 1;
}
