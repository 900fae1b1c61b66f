// The plug-in's face to the host: the six functions the notation application
// finds by name in the loaded module and calls on its own thread.
//
// Every entry point but FinaleExtensionVersion gets a first argument from the
// host whose meaning the plug-in does not rely on. Blocks the host passes by
// address stay the host's; the plug-in writes them only during the call.
#pragma once

#include <cstdint>

#include "abi/fxcall.h"
#include "framework/collection.h"
#include "hostbinding/finalepdk.h"

// On Windows KXRarAveda.def names the exports and fixes their ordinals;
// elsewhere the six are the only symbols the module makes visible.
#if defined(_WIN32)
#define KX_ENTRY_POINT extern "C"
#else
#define KX_ENTRY_POINT extern "C" __attribute__((visibility("default")))
#endif

// The item description record FinaleExtensionEnumerate fills: three 64-byte
// text fields, then two 16-bit words.
constexpr uint32_t kItemTextSize = 64;
constexpr uint32_t kItemFullNameAt = 0;
constexpr uint32_t kItemDescriptionAt = 64;
constexpr uint32_t kItemShortNameAt = 128;
constexpr uint32_t kItemFirstWordAt = 192;
constexpr uint32_t kItemSecondWordAt = 194;

// The version handshake: hands the host's version to the binding layer and
// answers the plug-in interface version 0x10000000.
KX_ENTRY_POINT uint32_t FXCALL FinaleExtensionVersion(uint32_t hostVersion);

// Sets bit 0 of the host's flags word and returns 1; 0 for a null word.
KX_ENTRY_POINT int32_t FXCALL FinaleExtensionInit(fxword ignored, uint32_t* flags);

// Fills itemRecord for menu item index (every index below 0 means item 0) and
// returns 1; returns 0 and writes nothing for an index past the last item or
// a null record.
KX_ENTRY_POINT int32_t FXCALL FinaleExtensionEnumerate(fxword ignored,
                                                       int16_t index,
                                                       void* itemRecord);

// Runs menu item index (low 16 bits, signed) on the host's selection record
// region; 1 when the command ran and succeeded, 0 otherwise. Without a
// region record nothing runs and the result is 0. Nothing is thrown: a
// command that fails to allocate stops and answers 0. The other five entry
// points allocate nothing and call nothing that throws.
KX_ENTRY_POINT int32_t FXCALL FinaleExtensionInvoke(fxword ignored,
                                                    int32_t index,
                                                    void* region,
                                                    fxword ignored2);

KX_ENTRY_POINT void FXCALL FinaleExtensionTerminate(fxword ignored);

// Every menu item is always available: 1.
KX_ENTRY_POINT int32_t FXCALL FinaleExtensionGetMenuStatus(fxword ignored);

// ---- commands ------------------------------------------------------------

class FCMusicRegion;

// Start Rar Aveda: makes the first measure of the selection the first
// measure of a new piece; only that measure of the selection counts. False,
// with nothing loaded or changed, for a selection that starts at the first
// measure or before it, and for an empty one.
bool NewPiece(FCMusicRegion* region);

// Fix Indent: gives the systems that begin a new piece inside the selection
// the first system's indent and every other system beginning there indent 0,
// in every part. Always true.
bool FixIndent(FCMusicRegion* region);

// ---- per-part and per-region workers ---------------------------------------
// The part workers ignore the element they are handed and work on whatever
// part the host has current (FCParts::ForEachWithScope switches parts). Every
// Iterate returns true, so a walk visits every element. A start measure
// outside 2..32767 changes nothing: no 16-bit measure field could hold it.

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
// begins there, and gives that system the first system's indent.
class FCPartSystemSplitter : public __FCStartMeasureHandler {
public:
    explicit FCPartSystemSplitter(int32_t startMeasure) : __FCStartMeasureHandler(startMeasure) {}
    bool Iterate(__FCBase* part) override;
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
