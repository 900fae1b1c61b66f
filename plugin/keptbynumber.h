// A dense table of records keyed by their 16-bit item number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Records a split keeps, by their 16-bit number. A table indexed by number
// takes one allocation where a map takes a heap node and a tree insert for
// every record; the numbers of one split run only to just above its last
// system (its start measure, for the freeze records), so the table stays
// small.
template <typename Record>
class KeptByNumber {
public:
    std::unique_ptr<Record>& operator[](uint16_t number) {
        if (number >= _kept.size()) _kept.resize(size_t{number} + 1);
        return _kept[number];
    }
    // Room for every number up to highest at once, where records kept in
    // ascending order would grow the table step by step.
    void Cover(uint16_t highest) {
        if (highest >= _kept.size()) _kept.resize(size_t{highest} + 1);
    }
    // The record kept under number, or null.
    Record* Find(uint16_t number) const {
        return number < _kept.size() ? _kept[number].get() : nullptr;
    }
    // The record kept under number. Precondition: one is kept there (Find
    // asks). Like every precondition of the plug-in it is the caller's to
    // keep and is not tested again here; the sanitizer build stops at the
    // null reference a broken one makes.
    Record& At(uint16_t number) const { return *Find(number); }

private:
    std::vector<std::unique_ptr<Record>> _kept;
};
