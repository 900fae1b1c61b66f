/*
 * Walks the program headers and then the section headers of a 64-bit ELF file and copies what it
 * finds into the image. Reads go through one ByteReader, so the loops stop after the first read
 * past the end and the check comes once, after both tables. A file needs a dynamic symbol table to
 * pass, while the stack header and the dynamic section may be absent. On false the image may be
 * partly filled.
 */
#include "tools/binimage/elfimage.h"

#include "tools/binimage/bytereader.h"

namespace {

constexpr uint32_t kDynamicSymbols = 11;      // SHT_DYNSYM
constexpr uint32_t kDynamicSection = 6;       // SHT_DYNAMIC
constexpr uint32_t kStackHeader = 0x6474E551; // PT_GNU_STACK
constexpr uint64_t kNeeded = 1;               // DT_NEEDED
constexpr uint64_t kFlags = 30;               // DT_FLAGS
constexpr uint64_t kFlags1 = 0x6FFFFFFB;      // DT_FLAGS_1
constexpr size_t kProgramHeaderSize = 56;
constexpr size_t kDynamicEntrySize = 16;
constexpr size_t kSectionHeaderSize = 64;
constexpr size_t kSymbolSize = 24;

} // namespace

bool ReadElfImage(const std::vector<uint8_t>& bytes, ElfImage& image, std::string& error) {
    ByteReader in(bytes);
    // The bytes 7F 'E' 'L' 'F' read as a little-endian word; a file under four bytes reads as 0
    // and fails here too.
    if (in.u32(0) != 0x464C457F) {
        error = "no ELF magic";
        return false;
    }
    if (in.u8(4) != 2 || in.u8(5) != 1) {
        error = "not a little-endian 64-bit ELF file";
        return false;
    }
    image.type = in.u16(16);
    image.machine = in.u16(18);
    const uint64_t sectionTable = in.u64(0x28);
    const uint16_t sectionCount = in.u16(0x3C);

    const uint64_t programTable = in.u64(0x20);
    const uint16_t programCount = in.u16(0x38);
    for (uint16_t i = 0; i < programCount && !in.failed(); ++i) {
        const size_t header = programTable + kProgramHeaderSize * i;
        const uint32_t type = in.u32(header);
        image.segmentTypes.push_back(type);
        if (type == kStackHeader) {
            image.hasStackHeader = true;
            // The flags word comes right after the type in the 64-bit program header.
            image.executableStack = (in.u32(header + 4) & 1) != 0; // PF_X
        }
    }

    bool found = false;
    for (uint16_t i = 0; i < sectionCount && !in.failed(); ++i) {
        const size_t section = sectionTable + kSectionHeaderSize * i;
        if (in.u32(section + 4) == kDynamicSection) {
            const uint64_t entries = in.u64(section + 24);
            const uint64_t size = in.u64(section + 32);
            const uint32_t stringSection = in.u32(section + 40);
            // The section's link field names its string table by section index; +24 in that header
            // is the table's file offset.
            const uint64_t strings = in.u64(sectionTable + kSectionHeaderSize * stringSection + 24);
            for (uint64_t at = entries; at + kDynamicEntrySize <= entries + size && !in.failed();
                 at += kDynamicEntrySize) {
                const uint64_t tag = in.u64(at);
                if (tag == kNeeded)
                    image.neededLibraries.push_back(in.text(strings + in.u64(at + 8)));
                if (tag == kFlags) image.dynamicFlags = in.u64(at + 8);
                if (tag == kFlags1) image.dynamicFlags1 = in.u64(at + 8);
            }
            continue;
        }
        if (in.u32(section + 4) != kDynamicSymbols) {
            continue;
        }
        found = true;
        const uint64_t symbols = in.u64(section + 24);
        const uint64_t size = in.u64(section + 32);
        const uint32_t stringSection = in.u32(section + 40);
        const uint64_t strings = in.u64(sectionTable + kSectionHeaderSize * stringSection + 24);
        // Entry 0 is the reserved null symbol.
        for (uint64_t at = symbols + kSymbolSize;
             at + kSymbolSize <= symbols + size && !in.failed();
             at += kSymbolSize) {
            const uint8_t info = in.u8(at + 4);
            // The high half of info is the binding and the low half the type: 0x12 is a global (1)
            // function (2).
            const uint8_t binding = info >> 4;
            const uint8_t kind = info & 0xF;
            const uint8_t visibility = in.u8(at + 5) & 0x3;
            const uint16_t sectionIndex = in.u16(at + 6);
            const bool defined = sectionIndex != 0;
            const bool global =
                binding == 1 || binding == 2 || binding == 10; // global, weak, unique
            // Internal (1) and hidden (2) symbols cannot be reached by name from other modules and
            // are left out.
            const bool seen = visibility == 0 || visibility == 3;
            if (defined && global && seen) {
                image.visibleDefinitions.push_back({in.text(strings + in.u32(at)), kind == 2});
            }
            // Section index 0 means the symbol is to be supplied by another module; visibility
            // plays no part here.
            if (!defined && global) image.imports.push_back(in.text(strings + in.u32(at)));
        }
    }
    // Comes before the test of found, since a failed read can end the loop before the symbol table
    // is reached.
    if (in.failed()) {
        error = "a table runs past the end of the file";
        return false;
    }
    if (!found) {
        error = "no dynamic symbol table";
        return false;
    }
    return true;
}
