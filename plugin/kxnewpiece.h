// The plug-in: its two commands and the workers they run per part and per
// region. The six entry points the host calls are declared once, with the
// rest of the host contract, in abi/entrypoints.h; what this plug-in does in
// each is said where it is defined (kxnewpiece.cpp).
#pragma once

#include <cstdint>
#include <memory>

#include "abi/entrypoints.h"
#include "abi/itemrecord.h"
#include "framework/core/collection.h"
#include "hostbinding/finalepdk.h"

// ---- commands ------------------------------------------------------------

class FCMusicRegion;

// Start Rar Aveda: makes the first measure of the selection the first
// measure of a new piece; only that measure of the selection counts. True
// only when all of it is done, in every part. False, with nothing loaded or
// changed, for a selection that starts at the first measure or before it,
// and for an empty one. False, with every write put back, when any part
// cannot be brought there: a layout the host does not deliver whole, a
// write it refuses. False too, with nothing more written, when the host
// refuses even a put-back.
bool NewPiece(FCMusicRegion* region);

// Fix Indent: gives the systems that begin a new piece inside the selection
// the first system's indent and every other system beginning there indent 0,
// in every part. True when every system that needed another indent got it;
// otherwise false, with every indent it changed put back.
bool FixIndent(FCMusicRegion* region);

// What one command has written, each record with what it replaced, so that a
// command that cannot finish puts the document back as it was (kxnewpiece.cpp).
class CommandWrites;

// ---- per-part and per-region workers ---------------------------------------
// The part workers ignore the element they are handed and work on whatever
// part the host has current (FCParts::ForEachWithScope switches parts). Each
// Iterate returns true, so a walk visits every element; only the system
// splitter may end one (below). A start measure outside 2..32767 changes
// nothing: no 16-bit measure field could hold it.

// A worker whose writes are remembered, for the command to put back: in the
// caller's CommandWrites, or, where the caller keeps none, in the worker's own.
// Failed() says whether the worker could not bring some element to its result
// (a record not delivered whole, a walk the host cut short, a write refused);
// a failed Iterate returns false, so a walk ends there.
class __FCRecordingHandler : public FCIteratorHandler {
public:
    bool Failed() const { return _failed; }

protected:
    explicit __FCRecordingHandler(CommandWrites* writes);
    CommandWrites& _Writes() const { return *_writes; }
    // Marks the worker failed; false, for Iterate to return.
    bool _Fail() {
        _failed = true;
        return false;
    }

private:
    std::shared_ptr<CommandWrites> _ownwrites;
    CommandWrites* _writes;
    bool _failed = false;
};

// The workers that cut something at the first measure of a new piece.
class __FCStartMeasureHandler : public __FCRecordingHandler {
protected:
    __FCStartMeasureHandler(int32_t startMeasure, CommandWrites* writes)
        : __FCRecordingHandler(writes), _startmeasure(startMeasure) {}
    // The start measure as the 16-bit value measure fields hold; false for a
    // start outside 2..32767, on which no worker acts.
    bool _GetStart(int16_t* start) const;

private:
    int32_t _startmeasure;
};

// Cuts the current part's staff system at the start measure, so that a system
// begins there, and gives that system the first system's indent. It splits
// only a layout it has read whole: systems following on from measure 1 to the
// document's last measure. A split the host refuses midway is undone at once;
// when the undoing is refused too, the layout is lost.
class FCPartSystemSplitter : public __FCStartMeasureHandler {
public:
    explicit FCPartSystemSplitter(int32_t startMeasure, CommandWrites* writes = nullptr)
        : __FCStartMeasureHandler(startMeasure, writes) {}
    bool Iterate(__FCBase* part) override;
    // Whether a part's layout is left neither split nor as it was read.
    bool LostLayout() const { return _layoutlost; }

private:
    bool _layoutlost = false;
};

// Cuts the current part's multimeasure rests that run across the start measure.
class FCPartMMRestSplitter : public __FCStartMeasureHandler {
public:
    explicit FCPartMMRestSplitter(int32_t startMeasure, CommandWrites* writes = nullptr)
        : __FCStartMeasureHandler(startMeasure, writes) {}
    bool Iterate(__FCBase* part) override;
};

// Splits a measure-number region (the element handed over) that contains the
// start measure, so that numbering starts again at 1 there.
class FCMeasureNumberRegionSplitter : public __FCStartMeasureHandler {
public:
    explicit FCMeasureNumberRegionSplitter(int32_t startMeasure, CommandWrites* writes = nullptr)
        : __FCStartMeasureHandler(startMeasure, writes) {}
    bool Iterate(__FCBase* region) override;
};

// Repairs the indent of the current part's systems that begin inside the region.
class FCPartIndentFixer : public __FCRecordingHandler {
public:
    // The region stays owned by the caller and must outlive the fixer.
    explicit FCPartIndentFixer(FCMusicRegion* region, CommandWrites* writes = nullptr)
        : __FCRecordingHandler(writes), _region(region) {}
    bool Iterate(__FCBase* part) override;

private:
    FCMusicRegion* _region;
};
