// The members of FCString that read the host's caret text tags.
#include <cstring>
#include <memory>

#include "framework/core/collection.h"
#include "framework/core/fcstring.h"
#include "framework/text/fontinfo.h"

namespace {

constexpr int16_t kCaret = '^';
constexpr int16_t kTagEnd = ')';

bool IsSeparator(int16_t unit) { return unit == ',' || unit == '(' || unit == ')'; }

// Unit by unit, so a unit whose low byte only looks like the letter does not
// match it.
bool BeginsWith(FCString* text, const char* prefix) {
    int32_t i = 0;
    for (; prefix[i] != '\0'; ++i)
        if (i >= text->GetLength() || text->GetItemAt(i) != prefix[i]) return false;
    return true;
}

bool Is(FCString* text, const char* name) {
    return BeginsWith(text, name) && text->GetLength() == static_cast<int32_t>(std::strlen(name));
}

bool IsFontTag(FCString* tag) {
    return BeginsWith(tag, "^font") || BeginsWith(tag, "^Font") || BeginsWith(tag, "^nfx") ||
           BeginsWith(tag, "^size");
}

bool NamesTheFont(FCString* name) {
    return Is(name, "font") || Is(name, "fontMus") || Is(name, "fontTxt") || Is(name, "fontNum");
}

// The setting is a 16-bit field; a larger number keeps its low 16 bits.
uint16_t Low16(int32_t value) { return static_cast<uint16_t>(static_cast<uint32_t>(value)); }

} // namespace

bool FCString::TrimEnigmaTags() {
    if (_length <= 0) {
        _length = 0;
        return false;
    }
    bool inside = false;
    bool met = false;
    int32_t write = 0;
    for (int32_t read = 0; read < _length; ++read) {
        const int16_t unit = _units[read];
        if (inside) {
            if (unit == kTagEnd) inside = false;
        } else if (unit == kCaret && read + 1 < _length && _units[read + 1] == kCaret) {
            _units[write++] = kCaret;
            ++read;
        } else if (unit == kCaret) {
            inside = true;
            met = true;
        } else {
            _units[write++] = unit;
        }
    }
    _length = write;
    return met;
}

bool FCString::TrimEnigmaFontTags() {
    FCString result;
    FCString tag;
    bool inside = false;
    bool removed = false;
    for (int32_t read = 0; read < _length; ++read) {
        const int16_t unit = _units[read];
        if (inside) {
            tag.Append(unit);
            if (unit != kTagEnd) continue;
            inside = false;
            if (IsFontTag(&tag)) {
                removed = true;
            } else {
                result.Append(&tag);
            }
        } else if (unit == kCaret && read + 1 < _length && _units[read + 1] == kCaret) {
            result.Append(kCaret);
            ++read;
        } else if (unit == kCaret) {
            tag.SetCString("^");
            inside = true;
        } else {
            result.Append(unit);
        }
    }
    SetString(&result);
    return removed;
}

FCStrings* FCString::CreateEnigmaStrings() {
    FCStrings* tags = new FCStrings;
    FCString* tag = nullptr; // the open tag, owned by the collection
    for (int32_t read = 0; read < _length; ++read) {
        const int16_t unit = _units[read];
        if (tag) {
            tag->Append(unit);
            if (unit == kTagEnd) tag = nullptr;
        } else if (unit == kCaret && read + 1 < _length && _units[read + 1] == kCaret) {
            ++read;
        } else if (unit == kCaret) {
            tag = new FCString;
            tag->Append(kCaret);
            tags->Add(tag);
        }
    }
    return tags;
}

FCStrings* FCString::CreateEnigmaComponents() {
    if (_length <= 1 || _units[0] != kCaret) return nullptr;
    FCStrings* components = new FCStrings;
    FCString* component = nullptr; // the open piece, owned by the collection
    for (int32_t read = 1; read < _length; ++read) {
        const int16_t unit = _units[read];
        if (IsSeparator(unit)) {
            component = nullptr;
            continue;
        }
        if (!component) {
            component = new FCString;
            components->Add(component);
        }
        component->Append(unit);
    }
    return components;
}

FCFontInfo* FCString::CreateLastFontInfo() {
    FCFontInfo* font = new FCFontInfo;
    std::unique_ptr<FCStrings> tags(CreateEnigmaStrings());
    for (int32_t i = 0; i < tags->GetCount(); ++i) {
        auto* tag = static_cast<FCString*>(tags->GetItemAt(i));
        std::unique_ptr<FCStrings> components(tag->CreateEnigmaComponents());
        if (!components || components->GetCount() < 2) continue;
        auto* name = static_cast<FCString*>(components->GetItemAt(0));
        auto* argument = static_cast<FCString*>(components->GetItemAt(1));
        if (NamesTheFont(name)) {
            if (BeginsWith(argument, "Font")) {
                font->SetNameByID(static_cast<int16_t>(Low16(argument->GetInteger(4))));
            } else {
                font->SetName(argument->GetCString());
            }
        } else if (Is(name, "size")) {
            font->SetSize(static_cast<int16_t>(Low16(argument->GetInteger(0))));
        } else if (Is(name, "nfx")) {
            font->SetEffects(Low16(argument->GetInteger(0)));
        }
    }
    return font;
}
