// The host's record of the calls it received, kept cheaply enough that a
// benchmark of the plug-in measures the plug-in and not this record.
//
// Calls are appended into a few growing arrays, so a call costs no heap
// allocation once they have grown; the sim::Call objects tests read are made
// from them only when asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "simhost/control/calltrace.h"

namespace sim {

// The arguments of one call as an export hands them to enterCall: a braced
// list, a vector or a fixed array. Only a view, valid while the call is entered.
class TraceArgs {
public:
    TraceArgs() = default;
    // The list's elements live to the end of the call's full expression,
    // which is as long as the view is read.
    TraceArgs(std::initializer_list<int64_t> list) {
        data_ = list.begin();
        size_ = list.size();
    }
    TraceArgs(const std::vector<int64_t>& args) : data_(args.data()), size_(args.size()) {}
    TraceArgs(const int64_t* data, size_t size) : data_(data), size_(size) {}

    const int64_t* begin() const { return data_; }
    const int64_t* end() const { return data_ + size_; }
    size_t size() const { return size_; }

private:
    const int64_t* data_ = nullptr;
    size_t size_ = 0;
};

class Trace {
public:
    // Appends a call unless the bound is reached; `fn` must outlive the trace
    // (every export passes its name as a literal).
    void
    record(const char* fn, TraceArgs args, uint32_t version, int16_t part, std::string_view text);
    // Keeps a copy of the record the last call handed in, while written records are kept.
    void recordWritten(const void* data, uint32_t size);

    // The kept calls, in order.
    const std::vector<Call>& calls();
    // Kept calls of that function.
    int32_t count(std::string_view fn) const;
    // Calls that arrived since the last clear, kept or not.
    uint64_t arrived() const { return arrived_; }
    // Forgets every call; the bound and the keeping of written records stay.
    void clear();

    void setBound(size_t calls) { bound_ = calls; }
    void keepWritten(bool on) { keepWritten_ = on; }
    // The record the kept call at `index` handed in, or null.
    const std::vector<uint8_t>* written(size_t index) const;

private:
    struct Entry {
        const char* fn;
        uint32_t version;
        int16_t part;
        uint32_t firstArg, argCount;
        uint32_t firstText, textLength;
    };

    std::vector<Entry> entries_;
    std::vector<int64_t> args_;
    std::string texts_;
    std::vector<Call> calls_; // entries_ made into calls, up to its size
    std::vector<std::pair<size_t, std::vector<uint8_t>>> written_; // by entry index, ascending
    size_t bound_ = std::numeric_limits<size_t>::max();
    uint64_t arrived_ = 0;
    bool lastKept_ = false;
    bool keepWritten_ = false;
};

} // namespace sim
