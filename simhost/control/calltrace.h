// The trace of every FX_ call the host received, and the faults it can inject.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "simhost/control/simapi.h"

namespace sim {

// One FX_ call as it arrived. args are the arguments in order, widened to 64 bits;
// an addressing block is recorded as its three first words (as on entry), a size
// in/out as the capacity on entry, a region record as its eight fields, any other
// address as its value. text holds a
// string argument (alert text, undo text, font name), "" when there is none.
// part is the current part when the call arrived.
struct Call {
    std::string fn;
    std::vector<int64_t> args;
    uint32_t version;
    int16_t part;
    std::string text;
};
SIM_API const std::vector<Call>& trace();
SIM_API void clearTrace();
SIM_API int32_t countCalls(const std::string& fn);

// Keeps only the first `calls` calls in the trace from now on (0: none), so a
// long benchmark holds its memory; every call is still counted, and faults
// still fire. reset() keeps every call again.
SIM_API void setTraceBound(size_t calls);
// The calls that arrived since the trace was last cleared, kept or not.
SIM_API uint64_t callsArrived();
// While on (off after reset), the trace also keeps the bytes each FX_SaveEData
// and FX_CreateEData call hands in, so the calls can be made again as they came.
SIM_API void keepWrittenRecords(bool on);
// The bytes the traced call at that position handed in, or null when none were kept.
SIM_API const std::vector<uint8_t>* writtenRecord(size_t traceIndex);

// The nth call of fn from now on (1 = the next one) returns the host's failure
// result and has no effect; it is still traced. The failure result is 0 (or null,
// or nothing), except -1 for FX_GetCurrentPartID and FX_GetNextPartID and "" for
// FX_GetPartName.
SIM_API void failCall(const std::string& fn, int32_t nth);
// The nth call of fn from now on fails as failCall's does, and so does the
// call the host receives right after it, whatever its function.
SIM_API void failCallAndTheNext(const std::string& fn, int32_t nth);
// The nth call of fn from now on and every later one fail as failCall's do:
// a host that has begun to refuse for good.
SIM_API void failCallsFrom(const std::string& fn, int32_t nth);
SIM_API void clearFaults();

} // namespace sim
