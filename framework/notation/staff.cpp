#include "framework/notation/staff.h"

#include "abi/lebytes.h"
#include "framework/core/fcstring.h"
#include "framework/text/textblock.h"

namespace {

const int32_t kTransposition = 20;
const int32_t kFullNameBlock = 30;
const int32_t kAbbreviatedNameBlock = 32;
const uint16_t kShortAlterationPacking = 0x2000;
// Staff records keep the older version word of the host's record calls.
const uint32_t kStaffVersion = 0x0F000000;

// The field of `bits` bits at `shift` in word, read as a two's complement number.
int32_t SignedField(uint16_t word, int32_t shift, int32_t bits) {
    const int32_t field = (word >> shift) & ((1 << bits) - 1);
    return field >= (1 << (bits - 1)) ? field - (1 << bits) : field;
}

} // namespace

const char* FCStaff::ClassName() { return "FCStaff"; }
uint32_t FCStaff::Tag() { return kTag; }
uint32_t FCStaff::EnigmaVersion() { return kStaffVersion; }
__FCBaseData* FCStaff::CreateObject() { return new FCStaff; }

uint16_t FCStaff::GetTranspositionWord() const { return le::u16(_record, kTransposition); }
void FCStaff::SetTranspositionWord(uint16_t word) { le::put16(_record, kTransposition, word); }
int16_t FCStaff::GetFullNameBlock() const { return le::i16(_record, kFullNameBlock); }
void FCStaff::SetFullNameBlock(int16_t block) {
    le::put16(_record, kFullNameBlock, static_cast<uint16_t>(block));
}
int16_t FCStaff::GetAbbreviatedNameBlock() const { return le::i16(_record, kAbbreviatedNameBlock); }
void FCStaff::SetAbbreviatedNameBlock(int16_t block) {
    le::put16(_record, kAbbreviatedNameBlock, static_cast<uint16_t>(block));
}

int32_t FCStaff::GetTransposeAlteration() {
    const uint16_t word = GetTranspositionWord();
    if (word & kShortAlterationPacking) return SignedField(word, 8, 4);
    return SignedField(word, 0, 6);
}

int32_t FCStaff::GetTransposeInterval() {
    const uint16_t word = GetTranspositionWord();
    if (word & kShortAlterationPacking) return SignedField(word, 0, 8);
    return SignedField(word, 6, 6);
}

FCString* FCStaff::CreateNameString(int16_t number) {
    FCTextBlock block;
    // A block that is not there would still name block text 0 from its
    // defaults, and that text belongs to no staff.
    if (!block.Load(static_cast<uint16_t>(number))) return new FCString;
    return block.CreateRawTextString();
}

FCString* FCStaff::CreateFullNameString() { return CreateNameString(GetFullNameBlock()); }

FCString* FCStaff::CreateTrimmedFullNameString() {
    FCString* name = CreateFullNameString();
    name->TrimEnigmaFontTags();
    return name;
}

FCString* FCStaff::CreateAbbreviatedNameString() {
    return CreateNameString(GetAbbreviatedNameBlock());
}

FCString* FCStaff::CreateTrimmedAbbreviatedNameString() {
    FCString* name = CreateAbbreviatedNameString();
    name->TrimEnigmaFontTags();
    return name;
}
