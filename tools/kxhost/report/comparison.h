// The before-and-after part of the `run` report.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "tools/kxhost/optionvalues.h"
#include "tools/kxhost/report/snapshot.h"

namespace kxhost {

// Prints, side by side, each part's staff systems and multimeasure rests, the
// measure-number regions, the numbers shown around each selection and
// the flags of every measure whose record changed, in words or, with
// `hexFlags`, as the hexadecimal flag words. Returns how many rows differ.
int32_t printComparison(const Snapshot& before,
                        const Snapshot& after,
                        const std::vector<Range>& selections,
                        bool hexFlags,
                        std::ostream& out);

} // namespace kxhost
