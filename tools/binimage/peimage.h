// What the binary tests need to know of a 32-bit Windows image (PE32),
// read from the file itself rather than from a tool's report.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct PeExport {
    std::string name;
    uint32_t ordinal;
    uint32_t rva;
};

// The version resource: the fixed part and the first string table.
struct PeVersionInfo {
    uint32_t fileVersionMS = 0;
    uint32_t fileVersionLS = 0;
    uint32_t productVersionMS = 0;
    uint32_t productVersionLS = 0;
    std::map<std::string, std::string> strings;
};

struct PeSection {
    std::string name; // long names resolved through the string table
    uint32_t rawOffset;
    uint32_t rawSize;
};

struct PeImage {
    uint16_t machine = 0;
    uint16_t characteristics = 0;
    uint16_t optionalMagic = 0;
    uint16_t dllCharacteristics = 0;
    uint32_t relocationsSize = 0;
    std::string exportModuleName;
    uint32_t exportedFunctionCount = 0; // every address in the export table, named or not
    std::vector<PeExport> exports;      // the named ones, in table order
    std::vector<std::string> importedModules;
    std::vector<std::string> importedFunctions; // by name, of every module; not by ordinal
    std::vector<PeSection> sections;
    std::vector<std::string> symbols; // the COFF symbol table's names, if it has one
    bool hasVersionInfo = false;
    PeVersionInfo version;
};

// Reads image from bytes; false, with the reason in error, when bytes are not
// a well-formed PE32 file.
bool ReadPeImage(const std::vector<uint8_t>& bytes, PeImage& image, std::string& error);
