// The characters of a text, kept by the host apart from the record that places
// and formats them.
#pragma once

#include <cstdint>

#include "hostbinding/recordtags.h"
#include "framework/core/basedata.h"
#include "framework/core/dynamicrecord.h"

class FCString;

// One zero-terminated 8-bit text, possibly with text tags, of up to
// kLargestRecord bytes with its zero (see __FCDynamicRecord). The
// custom tag picks the kind: 0 for block text ('txbl'), 'txxp' for expression
// text. The raw text's number is the item number of the record address. Not
// clonable (CreateObject gives null).
class FCRawText : public __FCDynamicRecord<__FCBaseData> {
public:
    static constexpr uint32_t kBlockTextTag = ::kBlockTextTag;
    static constexpr uint32_t kExpressionTextTag = ::kExpressionTextTag;

    const char* ClassName() override;
    // The custom tag when it is set, else 'txbl'.
    uint32_t Tag() override;
    __FCBaseData* CreateObject() override;
    // The first raw text after number 0.
    bool LoadFirst() override;

    // True when the host delivered the record.
    bool Load(int16_t number);
    bool SaveAs(int16_t number);
    // Creates a new raw text from the data buffer with a number the host
    // assigns (read it from block word 0); false without data, and then the
    // host is not called.
    bool SaveNew();
    // The data becomes the string's 8-bit text and a terminating zero (up to
    // its first unit whose low byte is 0). A null string is the empty text.
    // A text of kLargestRecord bytes or more leaves no data, so SaveNew and
    // Save say false.
    void SetText(FCString* text);
    // A new string with the loaded text, empty when nothing is loaded; the
    // caller owns it. The text ends at the first zero byte or at the end of
    // the data, whichever comes first, so a record without its zero is read
    // whole and no further.
    FCString* CreateString();
};
