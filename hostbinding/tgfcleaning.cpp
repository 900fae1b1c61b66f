#include "hostbinding/tgfcleaning.h"

#include <cstdint>

#include "hostbinding/hostfunctions.h"
#include "abi/lebytes.h"

namespace {

// The frame: a 32-bit address of its first entry and the entry count.
const size_t FRAME_ENTRIES_AT = 14;
const size_t FRAME_COUNT_AT = 18;

// An entry, 146 bytes: flags, the number of notes and twelve note slots.
const size_t ENTRY_SIZE = 146;
const size_t ENTRY_FLAGS_AT = 8;
const size_t ENTRY_NOTE_COUNT_AT = 14;
const size_t ENTRY_SLOTS_AT = 16;
const int16_t SLOTS_PER_ENTRY = 12;
const uint32_t REST_WITH_NOTE_RECORD = 0x01000000;

// A note slot, 10 bytes; its flags keep a copy of the note number's low bits.
const size_t SLOT_SIZE = 10;
const size_t SLOT_NUMBER_AT = 4;
const size_t SLOT_FLAGS_AT = 6;
const uint32_t FLAGS_NUMBER_MASK = 0x001F0000;
const uint32_t REST_NOTE_FLAGS = 0x80000000;

uint8_t* slotOf(uint8_t* entry, int16_t slot) {
    return entry + ENTRY_SLOTS_AT + SLOT_SIZE * static_cast<size_t>(slot);
}

int16_t numberOf(uint8_t* entry, int16_t slot) {
    return le::i16(slotOf(entry, slot), SLOT_NUMBER_AT);
}

bool numberUsedElsewhere(uint8_t* entry, int16_t notes, int16_t slot) {
    for (int16_t other = 0; other < notes; ++other) {
        if (other != slot && numberOf(entry, other) == numberOf(entry, slot)) return true;
    }
    return false;
}

// A note numbered 0, or sharing its number with another note of the entry,
// gets the number above the highest so far; of two notes with one number the
// earlier is renumbered and the later keeps it.
void renumberNotes(uint8_t* entry, int16_t notes) {
    int16_t highest = 0;
    for (int16_t slot = 0; slot < notes; ++slot) {
        if (numberOf(entry, slot) > highest) highest = numberOf(entry, slot);
    }
    for (int16_t slot = 0; slot < notes; ++slot) {
        if (numberOf(entry, slot) == 0 || numberUsedElsewhere(entry, notes, slot)) {
            highest = static_cast<int16_t>(highest + 1);
            le::put16(slotOf(entry, slot), SLOT_NUMBER_AT, static_cast<uint16_t>(highest));
        }
    }
}

void cleanEntry(uint8_t* entry) {
    const int16_t notes = le::i16(entry, ENTRY_NOTE_COUNT_AT);
    if (notes < 0 || notes > SLOTS_PER_ENTRY) return;
    renumberNotes(entry, notes);
    for (int16_t slot = 0; slot < notes; ++slot) {
        uint8_t* note = slotOf(entry, slot);
        const uint32_t numberBits = (static_cast<uint32_t>(numberOf(entry, slot)) & 0x1F) << 16;
        le::put32(
            note, SLOT_FLAGS_AT, (le::u32(note, SLOT_FLAGS_AT) & ~FLAGS_NUMBER_MASK) | numberBits);
    }
    for (int16_t slot = notes; slot < SLOTS_PER_ENTRY; ++slot) {
        uint8_t* unused = slotOf(entry, slot);
        for (size_t byte = 0; byte < SLOT_SIZE; ++byte) unused[byte] = 0;
    }
    if (notes == 0 && CanAddNoteRecordToRests) {
        le::put32(entry, ENTRY_FLAGS_AT, le::u32(entry, ENTRY_FLAGS_AT) | REST_WITH_NOTE_RECORD);
        le::put16(entry, ENTRY_NOTE_COUNT_AT, 1);
        le::put32(slotOf(entry, 0), SLOT_FLAGS_AT, REST_NOTE_FLAGS);
    }
}

} // namespace

void CleanTGF(void* frame) {
    if (frame == nullptr) return;
    const int16_t count = le::i16(frame, FRAME_COUNT_AT);
    uint8_t* entries =
        reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(le::u32(frame, FRAME_ENTRIES_AT)));
    if (entries == nullptr) return;
    for (int16_t index = 0; index < count; ++index) {
        cleanEntry(entries + ENTRY_SIZE * static_cast<size_t>(index));
    }
}
