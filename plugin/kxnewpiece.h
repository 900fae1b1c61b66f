// The plug-in: its two commands and the workers they run per part and per
// region. The six entry points the host calls are declared once, with the
// rest of the host contract, in abi/entrypoints.h; what this plug-in does in
// each is said where it is defined (kxnewpiece.cpp).
#pragma once

#include <cstdint>

#include "abi/entrypoints.h"
#include "abi/itemrecord.h"
#include "framework/core/collection.h"
#include "hostbinding/finalepdk.h"

// ---- commands ------------------------------------------------------------

class FCMusicRegion;

// Start Rar Aveda: makes the first measure of the selection the first
// measure of a new piece; only that measure of the selection counts. False,
// with nothing loaded or changed, for a selection that starts at the first
// measure or before it, and for an empty one. False too, with nothing more
// written, when a part's layout could be neither split nor put back.
bool NewPiece(FCMusicRegion* region);

// Fix Indent: gives the systems that begin a new piece inside the selection
// the first system's indent and every other system beginning there indent 0,
// in every part. Always true.
bool FixIndent(FCMusicRegion* region);

// ---- per-part and per-region workers ---------------------------------------
// The part workers ignore the element they are handed and work on whatever
// part the host has current (FCParts::ForEachWithScope switches parts). Each
// Iterate returns true, so a walk visits every element; only the system
// splitter may end one (below). A start measure outside 2..32767 changes
// nothing: no 16-bit measure field could hold it.

// The workers that cut something at the first measure of a new piece.
class __FCStartMeasureHandler : public FCIteratorHandler {
protected:
    explicit __FCStartMeasureHandler(int32_t startMeasure) : _startmeasure(startMeasure) {}
    // The start measure as the 16-bit value measure fields hold; false for a
    // start outside 2..32767, on which no worker acts.
    bool _GetStart(int16_t* start) const;

private:
    int32_t _startmeasure;
};

// Cuts the current part's staff system at the start measure, so that a system
// begins there, and gives that system the first system's indent. A split the
// host refuses midway is undone; when the undoing is refused too, Iterate
// returns false, so the walk ends in that part.
class FCPartSystemSplitter : public __FCStartMeasureHandler {
public:
    explicit FCPartSystemSplitter(int32_t startMeasure) : __FCStartMeasureHandler(startMeasure) {}
    bool Iterate(__FCBase* part) override;
    // Whether a part's layout is left neither split nor as it was read.
    bool LostLayout() const { return _layoutlost; }

private:
    bool _layoutlost = false;
};

// Cuts the current part's multimeasure rest that runs across the start measure.
class FCPartMMRestSplitter : public __FCStartMeasureHandler {
public:
    explicit FCPartMMRestSplitter(int32_t startMeasure) : __FCStartMeasureHandler(startMeasure) {}
    bool Iterate(__FCBase* part) override;
};

// Splits a measure-number region (the element handed over) that contains the
// start measure, so that numbering starts again at 1 there.
class FCMeasureNumberRegionSplitter : public __FCStartMeasureHandler {
public:
    explicit FCMeasureNumberRegionSplitter(int32_t startMeasure)
        : __FCStartMeasureHandler(startMeasure) {}
    bool Iterate(__FCBase* region) override;
};

// Repairs the indent of the current part's systems that begin inside the region.
class FCPartIndentFixer : public FCIteratorHandler {
public:
    // The region stays owned by the caller and must outlive the fixer.
    explicit FCPartIndentFixer(FCMusicRegion* region) : _region(region) {}
    bool Iterate(__FCBase* part) override;

private:
    FCMusicRegion* _region;
};
