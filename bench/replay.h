// The floor a benchmarked run is measured against: the host calls the run
// made, recorded from the host's trace, made again on an identical fresh
// document with no plug-in or framework code between them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/simhost.h"

namespace bench {

class Replay {
public:
    // Takes the calls now in the host's trace, with the records they wrote
    // (sim::keepWrittenRecords must have been on). "" when every call can be
    // made again, else what stands in the way.
    std::string record();
    // Makes the recorded calls, in order, each with its recorded arguments.
    void run();
    // What differs between the calls now in the host's trace and the
    // recorded ones; "" when they match. Buffer addresses are compared as
    // given or not given, since a replay has buffers of its own.
    std::string differences() const;
    size_t size() const { return steps_.size(); }

private:
    struct Step {
        int fn;
        std::vector<int64_t> args;
        uint32_t version;
        std::vector<uint8_t> written;
        std::string text;
    };
    std::vector<Step> steps_;
    std::vector<sim::Call> recorded_;
    std::vector<uint8_t> scratch_;
};

} // namespace bench
