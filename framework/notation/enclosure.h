// A view of a 12-byte enclosure area inside a host record.
#pragma once

#include <cstdint>

#include "framework/core/fcbase.h"

// Does not own the area; the record that holds it keeps it pointed right.
class FCEnclosure : public __FCBase {
public:
    FCEnclosure() : _area(nullptr) {}
    const char* ClassName() override { return "FCEnclosure"; }

    static constexpr int kAreaSize = 12;
    // Null until the owning record points the view at its area.
    uint8_t* GetArea() const { return _area; }
    void _SetArea(uint8_t* area) { _area = area; }

private:
    uint8_t* _area;
};
