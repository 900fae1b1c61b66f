// The plug-in inside a check: loaded once, then run again and again on fresh
// copies of a document, the way a user runs it on a file just opened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/kxhost/checks/checks.h"
#include "tools/kxhost/loading/handshake.h"
#include "tools/kxhost/optionvalues.h"
#include "tools/kxhost/loading/pluginmodule.h"

namespace kxhost {

// What one call of FinaleExtensionInvoke left behind in the host.
struct InvokeResult {
    int32_t result = 0;
    int16_t partBefore = 0, partAfter = 0;
    int32_t editsLeftOpen = 0;
    size_t framesLeft = 0;
    // The first write the plug-in made outside the region record it was
    // handed ("wrote byte 20, past the record"); empty for none.
    std::string strayWrite;
};

class PluginSession {
public:
    // Throws Failure when the plug-in cannot be loaded.
    explicit PluginSession(const CheckContext& context);
    ~PluginSession();
    PluginSession(const PluginSession&) = delete;
    PluginSession& operator=(const PluginSession&) = delete;

    const EntryPoints& entry() const { return module_.entry(); }

    // A fresh host holding the document, and the handshake done again at the
    // version the document belongs to. False, with the problem told, when the
    // document cannot be read; a write Enumerate made outside its record is
    // told too.
    bool open(const std::string& document, Findings& findings);
    const Handshake& handshake() const { return handshake_; }
    uint32_t hostVersion() const { return handshake_.hostVersion; }
    int16_t lastMeasure() const { return lastMeasure_; }

    // The index of the menu item with this short name, or -1.
    int16_t itemNamed(const std::string& shortName) const;

    // Selects measures `measures` of every staff and makes `part` current, as
    // the user does before choosing an item; returns the record
    // FinaleExtensionInvoke gets.
    std::vector<uint8_t> select(Range measures, int16_t part);

    // Selects, then invokes the item.
    InvokeResult invoke(int32_t item, Range measures, int16_t part);

private:
    const CheckContext& context_;
    PluginModule module_;
    Handshake handshake_;
    int16_t lastMeasure_ = 0;
};

// A document as the report names it: its file name without the folder.
std::string documentName(const std::string& path);

// "Start Rar Aveda at measure 25 of song.json (measures 25-30, part 2)".
std::string
placeText(const std::string& what, const std::string& document, Range measures, int16_t part);

// A small, fixed pseudo-random sequence, so a seed repeats a sweep exactly on
// every platform.
class SweepRandom {
public:
    explicit SweepRandom(uint32_t seed) : state_((seed * 2654435761u) | 1u) {}
    // A number from 0 to n - 1 (n >= 1).
    uint32_t below(uint32_t n);

private:
    uint32_t state_;
};

} // namespace kxhost
