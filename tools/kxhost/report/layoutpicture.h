// A picture of a document's layout: each part as rows of measure boxes, one row
// per system, as SVG.
#pragma once

#include <optional>
#include <string>

#include "tools/kxhost/report/snapshot.h"

namespace kxhost {

// Rows start at the system's indent; boxes take the measure's width where the
// document has one, show the number displayed there and the final barline, and a
// multimeasure rest is one box across its measures. With `before`, the two are
// drawn side by side and the measures that differ are marked in the second.
std::string layoutPicture(const std::optional<Snapshot>& before, const Snapshot& after);

} // namespace kxhost
