// Indexing a walk's staff systems by their own class.
#pragma once

#include "framework/layout/staffsystems.h"

// The system at index of the walk, or null past either end.
inline FCStaffSystem* SystemAt(const FCStaffSystems& systems, int index) {
    return static_cast<FCStaffSystem*>(systems.GetItemAt(index));
}
