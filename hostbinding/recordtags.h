// The record tags the plug-in side names: the binding's version fitting,
// preference maps and record checks, and the framework's record classes.
//
// The substitute host keeps its own list (simhost/tags.h) and shares none of
// these on purpose: both sides are written against the host's numbers
// independently, so a wrong tag on one side fails a test instead of agreeing
// with itself. Add a record class's tag here, next to its kind.
#pragma once

#include "abi/fxtag.h"

// ---- score layout ------------------------------------------------------------
constexpr fxtag kMeasureTag{'S', 'O', 'M', 'S'};
constexpr fxtag kStaffSystemTag{'S', 'O', 'S', 'S'};
// A second staff-system tag, fitted to the caller's version as 'SOSS' is.
constexpr fxtag kStaffSystemTwinTag{'O', '\x02', 'S', 'S'};
constexpr fxtag kSystemStaffTag{'S', 'O', 'I', 'u'};
constexpr fxtag kFreezeSystemTag{'o', 't', 'F', 'M'};
constexpr fxtag kPageTag{'S', 'O', 'P', 'S'};
constexpr fxtag kMultiMeasureRestTag{'O', '\x02', 'X', 'I'};
constexpr fxtag kMultiMeasureRestPrefsTag{'p', 'f', 'M', 'M'};
constexpr fxtag kMeasureNumberRegionTag{'S', 'O', 'M', 'N'};

// ---- staves, texts and notation definitions ------------------------------------
constexpr fxtag kStaffTag{'S', 'O', 'I', 'S'};
constexpr fxtag kTextBlockTag{'S', 'O', 'T', 'X'};
// Raw texts: the characters of a text block, and of an expression.
constexpr fxtag kBlockTextTag{'t', 'x', 'b', 'l'};
constexpr fxtag kExpressionTextTag{'t', 'x', 'x', 'p'};
constexpr fxtag kTextExpressionDefTag{'S', 'O', 'D', 'T'};
constexpr fxtag kExpressionTag{'S', 'O', 'D', 'Y'};
constexpr fxtag kMidiExpressionTag{'d', 't', 'M', 'E'};
constexpr fxtag kArticulationDefTag{'S', 'O', 'A', 'D'};
constexpr fxtag kCategoryDefTag{'S', 'O', 'C', 'D'};
// The record of the EDTShapeExpression2004 layout.
constexpr fxtag kShapeExpressionTag{'o', 't', 'D', 'O'};
// The record of the EDTGfhold2004 layout.
constexpr fxtag kGfholdTag{'S', 'D', 'G', 'F'};
// The four families of staff-list element records; what sets them apart is
// the host's own.
constexpr fxtag kStaffListDCTag{'o', 't', 'D', 'C'};
constexpr fxtag kStaffListDcTag{'o', 't', 'd', 'c'};
constexpr fxtag kStaffListIOTag{'o', 't', 'I', 'O'};
constexpr fxtag kStaffListIoTag{'o', 't', 'i', 'o'};

// ---- records whose loads the binding checks itself ----------------------------
// Known only by their sizes: 48 and 108 bytes.
constexpr fxtag kO4IXTag{'O', '\x04', 'I', 'X'};
constexpr fxtag kO9fITag{'O', '\x09', 'f', 'I'};
// A 66-byte record, and the 12-byte record looked for when it is missing.
constexpr fxtag kSOSDTag{'S', 'O', 'S', 'D'};
constexpr fxtag kSOSDStandInTag{'o', 't', 'S', 'D'};
// The tags whose loads the host may get wrong.
constexpr uint32_t kQuirkyLoadTags[] = {kO4IXTag, kO9fITag, kSOSDTag};
