// A generated MusicXML score for the benchmarks: whole-measure rests in every
// part, a new system every four measures.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

std::string generatedScore(int32_t parts, int32_t measures);

} // namespace bench
