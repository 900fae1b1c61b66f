// Starting a plug-in the way the host does when it loads one: the version
// handshake, Init, and the walk over its menu items.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/kxhost/loading/loadedentrypoints.h"

namespace kxhost {

struct MenuItem {
    int16_t index = 0;
    std::string fullName, description, shortName; // as filled, at most 64 bytes each
    uint16_t word1 = 0, word2 = 0;                // the two words after the texts
};

struct Handshake {
    uint32_t hostVersion = 0;
    uint32_t pluginVersion = 0; // FinaleExtensionVersion's answer
    int32_t initResult = 0;
    uint32_t initFlags = 0; // the flags word after Init (it starts at 0)
    std::vector<MenuItem> items;
    bool gaveUp = false; // Enumerate answered for more items than a menu holds
    // The first write Enumerate made outside the item record kxhost handed it
    // ("Enumerate of item 0 wrote byte 196, past the record"); empty for none.
    std::string strayWrite;
};

// The version a host reports unless told otherwise: that of a current release.
constexpr uint32_t kCurrentHostVersion = 0x1A000000;

// More items than this and the plug-in is taken to enumerate forever.
constexpr int16_t kMaxMenuItems = 64;

// Calls FinaleExtensionVersion with the host version, FinaleExtensionInit, and
// FinaleExtensionEnumerate from index 0 up until it returns 0.
Handshake startPlugin(const EntryPoints& entry, uint32_t hostVersion);

// The handshake as a person reads it: versions, Init, then each item with its
// short and full name and its description.
void printHandshake(const Handshake& handshake, std::ostream& out);

} // namespace kxhost
