// The named fields of the records a document file shows in readable form.
//
// A layout names some bytes of a record of one exact size; every other byte is
// carried as it is. Flag words may give some of their bits to small numbered
// fields (a barline style), and then keep only the remaining bits themselves.
#pragma once

#include <cstdint>
#include <vector>

namespace sim {

enum class FieldKind {
    Int16, // signed 16-bit number; shown = stored - bias
    Int32, // signed 32-bit number
    Flags, // 16-bit word shown as a hex string, only the bits of `mask`
    Bits,  // the bits of `mask` of a 16-bit word, shown as a number
    Text,  // 24-byte text ending at the first zero byte
    Font,  // three 16-bit words: font number, size, effects
};

struct Field {
    const char* name;
    uint32_t offset;
    FieldKind kind;
    uint16_t mask = 0xFFFF;
    int16_t bias = 0;
    // A name older files gave this field, read with its own bias, so they
    // still read to the same bytes; it is never written.
    const char* formerName = nullptr;
    int16_t formerBias = 0;
};

// Every measure range is shown first to last, both inclusive, as
// `lastMeasure`; the host stores the measure after the range. Before this
// rule, systems, freezes and rests showed the stored value as `endMeasure`
// and number regions showed the last measure as `endMeasure`.
Field lastMeasureField(uint32_t offset, int16_t formerBias);

// Bytes the field occupies in the record.
uint32_t fieldWidth(FieldKind kind);

struct Layout {
    uint32_t size;
    std::vector<Field> fields;
};

// By record: measure, staff, staff system, system staff, freeze record,
// multimeasure rest, page, text block, and the two layouts of a
// measure-number region.
extern const Layout kMeasureLayout;
extern const Layout kStaffLayout;
extern const Layout kSystemLayout;
extern const Layout kSystemStaffLayout;
extern const Layout kFreezeLayout;
extern const Layout kRestLayout;
extern const Layout kPageLayout;
extern const Layout kTextBlockLayout;
extern const Layout kNumberRegionLayout;
extern const Layout kLegacyNumberRegionLayout;
// The fixed part of a text expression definition (its description follows),
// an expression assignment, a category, an articulation definition.
extern const Layout kTextExpressionDefLayout;
extern const Layout kExpressionLayout;
extern const Layout kCategoryLayout;
extern const Layout kArticulationDefLayout;

} // namespace sim
