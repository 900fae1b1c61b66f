// A key: its tonic, its accidentals and its English name.
#pragma once

#include <cstdint>

#include "framework/core/fcbase.h"

class FCString;

// Holds the host's 16-bit key value: high byte the mode (0 major, 1 minor),
// low byte the signed accidental count (sharps positive, flats negative).
// Only 0x0000-0x01FF are standard keys; every other value, those with bits
// 0xC000 among them, is a key this class cannot name, and every operation
// answers it with -1, false or an empty text instead of guessing.
//
// Letters are counted two ways: the scale root index from A (0 = A .. 6 = G)
// and the root relation index in major-scale steps above C (0 = C .. 6 = B,
// and 7 for seven flats, C flat one octave up).
class FCKeySignature : public __FCBase {
public:
    FCKeySignature();
    const char* ClassName() override;

    uint16_t GetKeyValue() const;
    void SetKeyValue(uint16_t key);
    bool IsStandard() const;

    // -1 for a non-standard key, else the count of that kind (0 for none).
    int32_t CalcSharps();
    int32_t CalcFlats();
    // -1 for a non-standard key; else the tonic's scale root index.
    int32_t CalcScaleRootIndex();
    // -1 for a non-standard key; else the root relation index of the major key
    // with these accidentals (the mode takes no part).
    int32_t CalcRootRelationIndex();
    // -1 for a non-standard key; else the root relation index of this key's tonic.
    int32_t CalcRootRelationAbsoluteIndex();
    // Whether the key raises (lowers) the letter of scale root index letter;
    // false outside 0..6 and for a non-standard key.
    bool IsSharpNote(int32_t letter);
    bool IsFlatNote(int32_t letter);
    // Standard keys are the same exactly when their values are; all
    // non-standard keys count as one another's equal.
    using __FCBase::IsIdentical;
    bool IsIdentical(FCKeySignature* other);
    // "B flat major", "f sharp minor"; empty for a non-standard key. A null
    // string is left alone.
    void MakeString(FCString* out);

private:
    // The mode the comparison sees: -1 when bits 0xC000 are set, else the high byte.
    int32_t _ComparedMode() const;
    bool _IsMinor() const;
    int8_t _Accidentals() const;

    uint8_t _record[2];
};
