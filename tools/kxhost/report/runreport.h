// The report of one `run` on a score, as one HTML file that stands alone: no
// script, nothing fetched, every picture inline. It says in words what was
// done, shows the engraved pages around the measure before and after with
// the changed measures marked, each part's systems as drawn boxes, and the
// side-by-side table the command printed.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/kxhost/commands/runcommand.h"

namespace kxhost {

// The report of `run` on `score` (the file, as the command line named it):
// `before` and `after` are the score's MusicXML before the first call and
// after the last, which Verovio engraves. Each line of `preface` opens the
// account of what was done, as a paragraph of plain text. Throws Failure.
std::string runReport(const std::string& score,
                      const std::string& before,
                      const std::string& after,
                      const RunOutcome& run,
                      const std::vector<std::string>& preface = {});

// The measures of the score (part 0) that a reader sees otherwise after the run.
std::set<int32_t> changedScoreMeasures(const RunOutcome& run);

// What the run did, in words, as the report opens with it: HTML paragraphs
// and lists, every text of the document escaped.
std::string whatWasDone(const RunOutcome& run);

} // namespace kxhost
