// A font setting as the framework passes it around: name, point size, effects.
#pragma once

#include <cstdint>

#include "framework/core/fcbase.h"

class FCString;

// Host records keep fonts as (number, size, effects); this class keeps the
// name instead and translates through the host when asked. Owns nothing
// outside itself.
class FCFontInfo : public __FCBase {
public:
    // A new description is "Times New Roman", size 12, no effects.
    FCFontInfo();

    // Zero-terminated; owned by the object, valid while it lives.
    const char* GetName() const { return _name; }
    // Longer names are cut at 255 characters; null sets the empty name.
    void SetName(const char* name);
    int16_t GetSize() const { return _size; }
    void SetSize(int16_t size) { _size = size; }
    uint16_t GetEffects() const { return _effects; }
    void SetEffects(uint16_t effects) { _effects = effects; }

    // Replaces text's content with the description in host text tags.
    void MakeEnigmaString(FCString* text);
    // The host's font number for the name (the name reads as if it were the
    // other way round; callers rely on this direction). Passed through as is.
    int16_t GetNameByID();
    // Takes the name of the host's font number; "Times New Roman" when the
    // host cannot name it.
    void SetNameByID(int16_t font);
    // Same name (case-sensitive), same size, same effect bits 0x01 0x02 0x04
    // 0x20 0x40 0x80; the other effect bits take no part.
    bool IsIdenticalTo(FCFontInfo* other);

private:
    static constexpr int kNameCapacity = 256;
    char _name[kNameCapacity];
    int16_t _size;
    uint16_t _effects;
};
