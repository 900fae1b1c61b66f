// What the binary tests need to know of a 64-bit ELF shared object, read
// from the file itself rather than from the loader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ElfSymbol {
    std::string name;
    bool isFunction;
};

struct ElfImage {
    uint16_t type = 0;    // ET_DYN (3) for a shared object
    uint16_t machine = 0; // EM_X86_64 (62)
    // Dynamic symbols this object defines and lets other modules see:
    // global or weak binding, default or protected visibility.
    std::vector<ElfSymbol> visibleDefinitions;
    // The libraries the loader must bring in first (DT_NEEDED), in file order.
    std::vector<std::string> neededLibraries;
    // The stack header (PT_GNU_STACK), whose absence lets a loader make the
    // stack executable.
    bool hasStackHeader = false;
    bool executableStack = false;
    // Dynamic symbols it takes from other modules.
    std::vector<std::string> imports;
    // The types of its program headers (PT_GNU_RELRO is 0x6474E552).
    std::vector<uint32_t> segmentTypes;
    // DT_FLAGS and DT_FLAGS_1 of its dynamic section, 0 when absent.
    uint64_t dynamicFlags = 0;
    uint64_t dynamicFlags1 = 0;
};

// Reads image from bytes; false, with the reason in error, when bytes are not
// a well-formed little-endian ELF64 file with a dynamic symbol table.
bool ReadElfImage(const std::vector<uint8_t>& bytes, ElfImage& image, std::string& error);
