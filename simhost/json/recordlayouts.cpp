#include "simhost/json/recordlayouts.h"

namespace sim {

uint32_t fieldWidth(FieldKind kind) {
    switch (kind) {
    case FieldKind::Int32: return 4;
    case FieldKind::Text: return 24;
    case FieldKind::Font: return 6;
    default: return 2;
    }
}

Field lastMeasureField(uint32_t offset, int16_t formerBias) {
    return {"lastMeasure", offset, FieldKind::Int16, 0xFFFF, 1, "endMeasure", formerBias};
}

using K = FieldKind;

const Layout kMeasureLayout{26,
                            {
                                {"aux", 0x08, K::Flags},
                                {"me", 0x0A, K::Flags, 0xFF0F},
                                {"barline", 0x0A, K::Bits, 0x00F0},
                                {"new", 0x10, K::Flags, 0xFF0F},
                                {"leftBarline", 0x10, K::Bits, 0x00F0},
                            }};

const Layout kStaffLayout{114,
                          {
                              {"transposition", 20, K::Flags},
                              {"fullNameBlock", 30, K::Int16},
                              {"abbreviatedNameBlock", 32, K::Int16},
                          }};

const Layout kSystemLayout{28,
                           {
                               {"top", 0x00, K::Int16},
                               {"indent", 0x02, K::Int16},
                               {"bottom", 0x06, K::Int16},
                               {"firstMeasure", 0x08, K::Int16},
                               {"flags", 0x0A, K::Flags},
                               lastMeasureField(0x0C, 0),
                               {"scaleA", 0x12, K::Int16},
                               {"scaleB", 0x16, K::Int16},
                           }};

const Layout kSystemStaffLayout{24,
                                {
                                    {"staff", 0x00, K::Int16},
                                    {"position", 0x08, K::Int32},
                                }};

const Layout kFreezeLayout{12,
                           {
                               lastMeasureField(0x00, 0),
                               {"word1", 0x02, K::Int16},
                           }};

const Layout kRestLayout{24,
                         {
                             lastMeasureField(0x02, 0),
                         }};

const Layout kPageLayout{22,
                         {
                             {"height", 0x00, K::Int32},
                             {"firstSystem", 0x08, K::Int16},
                             {"flags", 0x0A, K::Flags},
                             {"marginA", 0x0C, K::Int16},
                             {"marginB", 0x10, K::Int16},
                             {"scale", 0x14, K::Int16},
                         }};

const Layout kTextBlockLayout{26,
                              {
                                  {"rawText", 0x00, K::Int16},
                                  {"setting", 0x08, K::Int16},
                                  {"flags", 0x0E, K::Flags},
                                  {"textKind", 0x18, K::Flags},
                              }};
const Layout kTextExpressionDefLayout{34,
                                      {
                                          {"textBlock", 0, K::Int16},
                                          {"rehearsalStyle", 2, K::Int16},
                                          {"category", 26, K::Bits, 0x3FFF},
                                          {"categoryFlags", 26, K::Flags, 0xC000},
                                      }};

const Layout kExpressionLayout{24,
                               {
                                   {"definition", 0, K::Int16},
                                   {"staff", 8, K::Int16},
                                   {"flags", 10, K::Flags},
                                   {"staffList", 14, K::Int16},
                               }};

const Layout kCategoryLayout{98,
                             {
                                 {"number", 0, K::Int16},
                             }};

const Layout kArticulationDefLayout{48,
                                    {
                                        {"mainSymbol", 0, K::Bits, 0x00FF},
                                        {"mainEffects", 0, K::Bits, 0xFF00},
                                        {"mainFont", 2, K::Bits, 0x00FF},
                                        {"mainSize", 2, K::Bits, 0xFF00},
                                        {"placement", 10, K::Flags},
                                        {"flippedSymbol", 12, K::Bits, 0x00FF},
                                        {"flippedEffects", 12, K::Bits, 0xFF00},
                                        {"flippedFont", 14, K::Bits, 0x00FF},
                                        {"flippedSize", 14, K::Bits, 0xFF00},
                                        {"kinds", 22, K::Flags},
                                    }};

namespace {

// The score and the parts settings blocks of the current region layout.
std::vector<Field> currentRegionFields() {
    std::vector<Field> fields{
        {"startMeasure", 0x84, K::Int16},
        lastMeasureField(0x86, 1),
        {"startChar", 0x88, K::Int16},
        {"base", 0x8A, K::Int16},
        {"startNumber", 0x8C, K::Int16, 0xFFFF, -1},
        {"prefix", 0x8E, K::Text},
        {"suffix", 0xA6, K::Text},
        {"flags", 0xBE, K::Flags},
        {"id", 0xC0, K::Int16},
    };
    const struct {
        uint32_t at;
        const char* names[6];
    } blocks[] = {
        {0x00,
         {"scoreStartFont",
          "scoreMultipleFont",
          "scoreRestFont",
          "scoreStartVertical",
          "scoreMultipleVertical",
          "scoreFlags"}},
        {0x42,
         {"partsStartFont",
          "partsMultipleFont",
          "partsRestFont",
          "partsStartVertical",
          "partsMultipleVertical",
          "partsFlags"}},
    };
    for (const auto& b : blocks) {
        fields.push_back({b.names[0], b.at + 0x00, K::Font});
        fields.push_back({b.names[1], b.at + 0x06, K::Font});
        fields.push_back({b.names[2], b.at + 0x0C, K::Font});
        fields.push_back({b.names[3], b.at + 0x2C, K::Int16});
        fields.push_back({b.names[4], b.at + 0x30, K::Int16});
        fields.push_back({b.names[5], b.at + 0x3E, K::Flags});
    }
    return fields;
}

} // namespace

const Layout kNumberRegionLayout{196, currentRegionFields()};

const Layout kLegacyNumberRegionLayout{88,
                                       {
                                           {"startFont", 0x00, K::Font},
                                           {"startMeasure", 0x06, K::Int16},
                                           lastMeasureField(0x08, 1),
                                           {"startChar", 0x0C, K::Int16},
                                           {"base", 0x0E, K::Int16},
                                           {"startNumber", 0x10, K::Int16, 0xFFFF, -1},
                                           {"vertical", 0x14, K::Int16},
                                           {"prefix", 0x16, K::Text},
                                           {"suffix", 0x2E, K::Text},
                                           {"flags", 0x52, K::Flags},
                                           {"id", 0x56, K::Int16},
                                       }};

} // namespace sim
