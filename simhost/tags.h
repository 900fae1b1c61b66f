// The record tags the host itself gives meaning to, first character in the most
// significant byte.
#pragma once

#include <cstdint>

namespace sim::tags {

constexpr uint32_t four(char a, char b, char c, char d) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) | static_cast<uint8_t>(d);
}

constexpr uint32_t kMeasure = four('S', 'O', 'M', 'S');
constexpr uint32_t kStaff = four('S', 'O', 'I', 'S');
constexpr uint32_t kNumberRegion = four('S', 'O', 'M', 'N');
constexpr uint32_t kSystem = four('S', 'O', 'S', 'S');
constexpr uint32_t kSystemStaff = four('S', 'O', 'I', 'u');
constexpr uint32_t kFreeze = four('o', 't', 'F', 'M');
constexpr uint32_t kPage = four('S', 'O', 'P', 'S');
constexpr uint32_t kRest = 0x4F025849; // 'O', 0x02, 'X', 'I'
constexpr uint32_t kBlockText = four('t', 'x', 'b', 'l');
constexpr uint32_t kExpressionText = four('t', 'x', 'x', 'p');
constexpr uint32_t kTextBlock = four('S', 'O', 'T', 'X');
constexpr uint32_t kMidiExpression = four('d', 't', 'M', 'E');
constexpr uint32_t kTextExpressionDef = four('S', 'O', 'D', 'T');
constexpr uint32_t kExpression = four('S', 'O', 'D', 'Y');
constexpr uint32_t kCategory = four('S', 'O', 'C', 'D');
constexpr uint32_t kArticulationDef = four('S', 'O', 'A', 'D');
// Raw preference records are 'o','t',c1,c2.
constexpr uint32_t kPrefsHigh = four('o', 't', 0, 0);

} // namespace sim::tags
