#include "framework/notation/keysignature.h"

#include "framework/core/fcstring.h"
#include "abi/lebytes.h"

namespace {

const uint16_t kNonStandardBits = 0xC000;
const uint16_t kHighestStandardKey = 0x01FF;
const int32_t kLetters = 7;

// Scale root index of the tonic, by position in the circle of fifths: index
// 0 is the key without accidentals, 1..7 sharps counted up, 7 - (flats mod 7)
// for flats.
const int32_t kMajorRoots[8] = {2, 6, 3, 0, 4, 1, 5, 2};
const int32_t kMinorRoots[8] = {0, 4, 1, 5, 2, 6, 3, 0};

// Position (1..7) of a letter in a sequence that steps by fifths, where
// 0 would mean the seventh place.
int32_t PlaceOf(int32_t remainder) { return remainder == 0 ? kLetters : remainder; }

} // namespace

FCKeySignature::FCKeySignature() : _record{} {}

const char* FCKeySignature::ClassName() { return "FCKeySignature"; }

uint16_t FCKeySignature::GetKeyValue() const { return le::u16(_record, 0); }
void FCKeySignature::SetKeyValue(uint16_t key) { le::put16(_record, 0, key); }

bool FCKeySignature::IsStandard() const { return GetKeyValue() <= kHighestStandardKey; }

bool FCKeySignature::_IsMinor() const { return (GetKeyValue() >> 8) == 1; }

int8_t FCKeySignature::_Accidentals() const { return static_cast<int8_t>(GetKeyValue() & 0xFF); }

int32_t FCKeySignature::_ComparedMode() const {
    if (GetKeyValue() & kNonStandardBits) return -1;
    return GetKeyValue() >> 8;
}

int32_t FCKeySignature::CalcSharps() {
    if (!IsStandard()) return -1;
    return _Accidentals() > 0 ? _Accidentals() : 0;
}

int32_t FCKeySignature::CalcFlats() {
    if (!IsStandard()) return -1;
    return _Accidentals() < 0 ? -_Accidentals() : 0;
}

int32_t FCKeySignature::CalcScaleRootIndex() {
    if (!IsStandard()) return -1;
    const int32_t flats = CalcFlats();
    const int32_t place = flats != 0 ? kLetters - flats % kLetters : CalcSharps() % kLetters;
    return (_IsMinor() ? kMinorRoots : kMajorRoots)[place];
}

int32_t FCKeySignature::CalcRootRelationIndex() {
    if (!IsStandard()) return -1;
    const int32_t sharps = CalcSharps();
    const int32_t flats = CalcFlats();
    // A fifth up is four scale steps up, a fifth down four steps down.
    if (sharps > 0) return 4 * sharps % kLetters;
    if (flats > 0) return kLetters - 4 * flats % kLetters;
    return 0;
}

int32_t FCKeySignature::CalcRootRelationAbsoluteIndex() {
    if (!IsStandard()) return -1;
    // The relative minor's tonic lies two scale steps below the major's.
    int32_t index = CalcRootRelationIndex() - (_IsMinor() ? 2 : 0);
    if (index < 0) index += kLetters;
    return index;
}

bool FCKeySignature::IsSharpNote(int32_t letter) {
    const int32_t sharps = CalcSharps();
    if (sharps <= 0 || letter < 0 || letter >= kLetters) return false;
    // F, C, G, D, A, E, B
    return sharps >= PlaceOf((2 * letter + 5) % kLetters);
}

bool FCKeySignature::IsFlatNote(int32_t letter) {
    const int32_t flats = CalcFlats();
    if (flats <= 0 || letter < 0 || letter >= kLetters) return false;
    // B, E, A, D, G, C, F
    return flats >= PlaceOf((17 - 2 * letter) % kLetters);
}

bool FCKeySignature::IsIdentical(FCKeySignature* other) {
    if (!other) return false;
    const int32_t mine = _ComparedMode();
    const int32_t theirs = other->_ComparedMode();
    if ((mine == 1) != (theirs == 1)) return false;
    if ((mine == 0) != (theirs == 0)) return false;
    return CalcScaleRootIndex() == other->CalcScaleRootIndex() &&
           CalcFlats() == other->CalcFlats() && CalcSharps() == other->CalcSharps();
}

void FCKeySignature::MakeString(FCString* out) {
    if (!out) return;
    out->SetCString("");
    if (!IsStandard()) return;
    const int32_t root = CalcScaleRootIndex();
    out->Append(static_cast<int16_t>((_IsMinor() ? 'a' : 'A') + root));
    if (IsSharpNote(root)) out->Append(" sharp");
    if (IsFlatNote(root)) out->Append(" flat");
    out->Append(_IsMinor() ? " minor" : " major");
}
