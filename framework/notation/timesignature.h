// A meter, named the way musicians write it: "6/8".
#pragma once

#include <cstdint>

#include "framework/core/fcbase.h"

class FCString;

// Holds a beat count and a beat duration in duration units (4096 = a whole
// note, 1024 a quarter, 1536 a dotted quarter).
class FCTimeSignature : public __FCBase {
public:
    FCTimeSignature();
    const char* ClassName() override;

    int16_t GetBeats() const;
    void SetBeats(int16_t beats);
    int16_t GetBeatDuration() const;
    void SetBeatDuration(int16_t units);

    // Beats "/" note value. A beat divisible by three is a dotted one and is
    // written as three beats of a third of it ("2 of 1536" reads "6/8"). A
    // meter that has no beats, or whose beat lasts nothing, reads "???". A null
    // string is left alone.
    void MakeString(FCString* out);

private:
    uint8_t _record[4];
};
