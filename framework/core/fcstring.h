// The framework's text value: 16-bit units, converted on demand to and from
// the 8-bit zero-terminated text the host's functions take.
#pragma once

#include <cstdint>

#include "framework/core/fcbase.h"
#include "platform/platform.h"

class FCFontInfo;
class FCStrings;

// Units are signed 16-bit. Bytes widen with their sign (0xE9 -> 0xFFE9) and
// narrow to the unit's low byte, so 8-bit text round-trips unchanged. The
// unit buffer grows in steps of ten and always has one spare unit. Not
// copyable: use SetString. A null text argument counts as empty text.
class FCString : public __FCBase {
public:
    FCString();
    ~FCString() override;
    FCString(const FCString&) = delete;
    FCString& operator=(const FCString&) = delete;

    const char* ClassName() override;

    int32_t GetLength() const { return _length; }
    // Units the buffer holds; 0 when there is no buffer.
    int32_t GetCapacity() const { return _capacity; }

    // --- setting and appending --------------------------------------------
    // Empty text releases the buffer.
    void SetCString(const char* text);
    // Units up to the first 0 unit, as they are; empty text releases the buffer.
    void SetUnicodeString(const int16_t* text);
    void SetString(FCString* other);
    void Append(int16_t unit);
    // Appending a string to itself doubles it.
    void Append(FCString* other);
    void Append(const char* text);
    // Inserts before the unit at pos; pos is clamped to 0..length.
    void Insert(const char* text, int32_t pos);
    void SetInteger(int32_t value);
    void AppendInteger(int32_t value);
    // Sets the content to the string resource id of the named loaded module,
    // or of the module named last when moduleName is null (the process
    // executable until a module is named). When there is no such resource
    // the content becomes "Resource String Error" and the result is false.
    bool LoadResource(int32_t id, const char* moduleName);

    // --- reading ----------------------------------------------------------
    // A zero-terminated 8-bit snapshot of the content, owned by the string and
    // valid until the next GetCString() on it or its destruction.
    char* GetCString();
    // Writes the length units and a 0 unit: the caller's buffer must hold
    // GetLength() + 1 units. A null buffer is left alone.
    void GetUnicodeString(int16_t* buffer);
    // 0 outside 0..length-1.
    int16_t GetItemAt(int32_t index);
    bool IsCharacter(int32_t index, int16_t unit);
    // Whether the unit at index equals any byte of the set (widened).
    bool IsCharacter(int32_t index, const char* set);
    // The comparisons below see the 8-bit form (low bytes, up to the first
    // zero byte); they leave the GetCString() snapshot alone.
    bool IsEqual(const char* text);
    bool IsEqual(FCString* other);
    bool StartsWith(const char* text);
    // Whether other's units occur as one run here, compared as full units.
    bool Contains(FCString* other);
    // The decimal number at pos of the 8-bit form (leading white space and
    // one sign allowed), saturated to the 32-bit range; 0 without digits or
    // for a pos outside 0..length.
    int32_t GetInteger(int32_t pos);

    // --- text tags (texttags.cpp) -----------------------------------------
    // Host text embeds formatting as caret tags: '^' opens a tag that runs
    // through the next ')' (or to the end of the text when there is none);
    // '^^' is one literal caret. Units are compared as full 16-bit values.
    //
    // Removes every tag in place and unescapes carets; true when a tag was
    // met. The buffer is kept as it is.
    bool TrimEnigmaTags();
    // Removes the font tags (those beginning "^font", "^Font", "^nfx" or
    // "^size"), keeps every other tag as it stands and unescapes carets. An
    // unclosed tag at the end is dropped whatever it is. True when a closed
    // font tag was removed.
    bool TrimEnigmaFontTags();
    // One new string per tag, caret through ')', in text order; an unclosed
    // tag as far as it goes. Never null; the caller owns the collection.
    FCStrings* CreateEnigmaStrings();
    // Of one tag text: its name and arguments, cut at every ',', '(' and
    // ')', empty pieces dropped. Null unless the text begins with a caret
    // and is longer than it. The caller owns the collection.
    FCStrings* CreateEnigmaComponents();
    // The font in effect at the end of the text: "Times New Roman" 12 plain,
    // changed by each "font", "fontMus", "fontTxt", "fontNum" (a name, or
    // "Font" and the host's font number), "size" and "nfx" tag in turn. A
    // name argument longer than a font name holds is cut at 255 characters.
    // Never null; the caller owns it.
    FCFontInfo* CreateLastFontInfo();

    // Room for n units; grows to the next multiple of ten above n.
    void _ExpandStorageIfNecessary(int32_t n);

private:
    void _Release();
    // The length of the 8-bit form: up to the first unit whose low byte is 0.
    int32_t _NarrowLength() const;
    void _AppendWidened(const char* text, int32_t count);

    int32_t _length;
    int32_t _capacity;
    int16_t* _units;
    char* _narrow;

    // The module LoadResource reads from, shared by every string.
    static platform::ModuleHandle _ResInstance;
};
