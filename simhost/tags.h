// The record tags the host itself gives meaning to.
//
// The plug-in side names its tags in hostbinding/recordtags.h; this list
// shares none of them on purpose. The substitute host is an independent
// implementation of the host, so both lists are written against the host's
// numbers separately, and a wrong tag on either side fails a test instead of
// agreeing with itself. Only the tag type is common (abi/fxtag.h).
#pragma once

#include <cstdint>

#include "abi/fxtag.h"

namespace sim::tags {

constexpr uint32_t kMeasure = fxtag('S', 'O', 'M', 'S');
constexpr uint32_t kStaff = fxtag('S', 'O', 'I', 'S');
constexpr uint32_t kNumberRegion = fxtag('S', 'O', 'M', 'N');
constexpr uint32_t kSystem = fxtag('S', 'O', 'S', 'S');
constexpr uint32_t kSystemStaff = fxtag('S', 'O', 'I', 'u');
constexpr uint32_t kFreeze = fxtag('o', 't', 'F', 'M');
constexpr uint32_t kPage = fxtag('S', 'O', 'P', 'S');
constexpr uint32_t kRest = fxtag('O', '\x02', 'X', 'I');
constexpr uint32_t kBlockText = fxtag('t', 'x', 'b', 'l');
constexpr uint32_t kExpressionText = fxtag('t', 'x', 'x', 'p');
constexpr uint32_t kTextBlock = fxtag('S', 'O', 'T', 'X');
constexpr uint32_t kMidiExpression = fxtag('d', 't', 'M', 'E');
constexpr uint32_t kTextExpressionDef = fxtag('S', 'O', 'D', 'T');
constexpr uint32_t kExpression = fxtag('S', 'O', 'D', 'Y');
constexpr uint32_t kCategory = fxtag('S', 'O', 'C', 'D');
constexpr uint32_t kArticulationDef = fxtag('S', 'O', 'A', 'D');
// Raw preference records are 'o','t',c1,c2.
constexpr uint32_t kPrefsHigh = fxtag('o', 't', 0, 0);

} // namespace sim::tags
