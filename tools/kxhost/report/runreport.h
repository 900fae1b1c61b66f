// The report of one `run` on a score, as one HTML file that stands alone: no
// script, nothing fetched, every picture inline. It says in words what was
// done, shows the engraved pages around the measure before and after with
// the changed measures marked, each part's systems as drawn boxes, and the
// side-by-side table the command printed.
#pragma once

#include <string>

#include "tools/kxhost/report/engravedchange.h"
#include "tools/kxhost/commands/runcommand.h"

namespace kxhost {

struct RunReport {
    std::string score; // the score's file, as the command line named it
    const RunOutcome* run = nullptr;
    EngravedChange engraving;
    std::string layoutPicture; // SVG: every part's systems, before and after
    std::string comparison;    // the side-by-side table, plain text
};

std::string runReportHtml(const RunReport& report);

} // namespace kxhost
