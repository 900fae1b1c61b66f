/*
 * Parses a 32-bit PE image from its bytes: the headers, sections and symbols first, then the
 * export, import and version tables that the data directories point to. The later steps depend on
 * the section list, because table addresses are those of the loaded image and fileOffset() turns
 * them into file offsets. Bad reads and unmapped addresses set sticky flags instead of stopping at
 * once, and parse() gives its verdict on them at the end. The image may be partly filled when it
 * is refused.
 */
#include "tools/binimage/peimage.h"

#include "tools/binimage/bytereader.h"

namespace {

constexpr uint32_t kExportDirectory = 0;
constexpr uint32_t kImportDirectory = 1;
constexpr uint32_t kResourceDirectory = 2;
constexpr uint32_t kRelocationDirectory = 5;
constexpr uint32_t kVersionResourceType = 16;
constexpr uint32_t kFixedFileInfoSignature = 0xFEEF04BD;

// Rounds up to a multiple of 4: 13 gives 16 and 16 stays 16.
size_t align4(size_t offset) { return (offset + 3) & ~size_t(3); }

struct Section {
    uint32_t virtualAddress;
    uint32_t virtualSize;
    uint32_t rawOffset;
    uint32_t rawSize;
};

struct Directory {
    uint32_t rva;
    uint32_t size;
};

class Parser {
public:
    explicit Parser(const std::vector<uint8_t>& bytes) : in_(bytes) {}

    bool parse(PeImage& image, std::string& error);

private:
    // File offset of an address of the loaded image; 0 when no section maps it.
    size_t fileOffset(uint32_t rva);
    void readExports(PeImage& image);
    void readImports(PeImage& image);
    void readVersion(PeImage& image);
    // The data entry of the first leaf under a resource type, or 0.
    size_t firstResourceLeaf(size_t resourceStart, uint32_t type);

    // A block of the version resource: length, value length, type (1: text,
    // value length counted in 16-bit units), key, padding to 32 bits, value,
    // padding, child blocks.
    struct Block {
        std::string key;
        bool isText;
        size_t value;
        size_t valueBytes;
        size_t childrenStart;
        size_t end; // the start again for a block that cannot be read
    };
    Block block(size_t start, size_t limit);
    std::vector<Block> children(const Block& parent);
    bool readVersionInfo(size_t start, size_t end, PeVersionInfo& version);

    // Holds a reference to the caller's bytes, so a Parser must not outlive them.
    ByteReader in_;
    std::vector<Section> sections_;
    std::vector<Directory> directories_;
    bool unmapped_ = false;
};

// An address 0x2010 in a section at 0x2000 whose raw data starts at 0x600 gives 0x610. The first
// matching section wins.
size_t Parser::fileOffset(uint32_t rva) {
    for (const Section& section : sections_) {
        // The larger size counts, because file padding can make the raw size exceed the virtual
        // one and zero-filled data the reverse.
        const uint32_t span =
            section.virtualSize > section.rawSize ? section.virtualSize : section.rawSize;
        if (rva >= section.virtualAddress && rva - section.virtualAddress < span) {
            return section.rawOffset + (rva - section.virtualAddress);
        }
    }
    // Callers go on with offset 0 and read the file's start; the flag makes parse() refuse the
    // result.
    unmapped_ = true;
    return 0;
}

bool Parser::parse(PeImage& image, std::string& error) {
    if (in_.u16(0) != 0x5A4D) {
        error = "no MZ header";
        return false;
    }
    const size_t pe = in_.u32(0x3C);
    if (in_.u32(pe) != 0x00004550) {
        error = "no PE signature";
        return false;
    }
    const size_t coff = pe + 4;
    image.machine = in_.u16(coff);
    const uint16_t sectionCount = in_.u16(coff + 2);
    const uint16_t optionalSize = in_.u16(coff + 16);
    image.characteristics = in_.u16(coff + 18);

    const size_t optional = coff + 20;
    image.optionalMagic = in_.u16(optional);
    // The directory count at 92 and the directories from 96 are PE32 offsets; the 64-bit form puts
    // them 16 bytes later, so it has to be turned away here.
    if (image.optionalMagic != 0x10B) {
        error = "not a PE32 optional header";
        return false;
    }
    image.dllCharacteristics = in_.u16(optional + 70);
    const uint32_t directoryCount = in_.u32(optional + 92);
    for (uint32_t i = 0; i < directoryCount && i < 16; ++i) {
        directories_.push_back({in_.u32(optional + 96 + 8 * i), in_.u32(optional + 100 + 8 * i)});
    }
    // Missing directories become zero entries, so the fixed indexes up to 5 are in range and an
    // address of 0 means absent.
    directories_.resize(16, Directory{0, 0});

    // The COFF symbol table and the string table right after it, which also
    // holds the section names longer than eight characters ("/4").
    const size_t symbolTable = in_.u32(coff + 8);
    const uint32_t symbolCount = in_.u32(coff + 12);
    const size_t strings = symbolTable + 18 * static_cast<size_t>(symbolCount);
    // A name of exactly eight characters has no terminator, hence the count as well as the zero
    // test.
    auto shortName = [&](size_t at) {
        std::string name;
        for (size_t i = 0; i < 8 && in_.u8(at + i) != 0; ++i)
            name += static_cast<char>(in_.u8(at + i));
        return name;
    };

    const size_t sectionTable = optional + optionalSize;
    for (uint16_t i = 0; i < sectionCount; ++i) {
        const size_t at = sectionTable + 40 * i;
        // The header's order differs from that of Section's fields: the virtual address is at +12,
        // after the virtual size at +8.
        sections_.push_back(
            {in_.u32(at + 12), in_.u32(at + 8), in_.u32(at + 20), in_.u32(at + 16)});
        std::string name = shortName(at);
        if (name.size() > 1 && name[0] == '/' && symbolTable != 0)
            name = in_.text(strings + std::stoul(name.substr(1)));
        image.sections.push_back({name, in_.u32(at + 20), in_.u32(at + 16)});
    }
    for (uint32_t i = 0; symbolTable != 0 && i < symbolCount && !in_.failed(); ++i) {
        const size_t at = symbolTable + 18 * static_cast<size_t>(i);
        // Four zero bytes mark a long name, whose string table offset is in the next four;
        // otherwise the eight bytes are the name itself.
        image.symbols.push_back(in_.u32(at) == 0 ? in_.text(strings + in_.u32(at + 4))
                                                 : shortName(at));
        i += in_.u8(at + 17); // auxiliary records follow their symbol
    }

    image.relocationsSize = directories_[kRelocationDirectory].size;
    readExports(image);
    readImports(image);
    readVersion(image);
    if (in_.failed() || unmapped_) {
        error = in_.failed() ? "a table runs past the end of the file"
                             : "a table points outside every section";
        return false;
    }
    return true;
}

void Parser::readExports(PeImage& image) {
    const Directory directory = directories_[kExportDirectory];
    if (directory.rva == 0) {
        return;
    }
    const size_t table = fileOffset(directory.rva);
    image.exportModuleName = in_.text(fileOffset(in_.u32(table + 12)));
    const uint32_t base = in_.u32(table + 16);
    image.exportedFunctionCount = in_.u32(table + 20);
    const uint32_t nameCount = in_.u32(table + 24);
    const size_t functions = fileOffset(in_.u32(table + 28));
    const size_t names = fileOffset(in_.u32(table + 32));
    const size_t ordinals = fileOffset(in_.u32(table + 36));
    for (uint32_t i = 0; i < nameCount && !in_.failed(); ++i) {
        // Names and ordinals run in parallel, and the ordinal entry is an index into the function
        // table: with base 1 and index 2 the export has ordinal 3 and its address is at functions
        // + 8.
        const uint16_t index = in_.u16(ordinals + 2 * i);
        image.exports.push_back({in_.text(fileOffset(in_.u32(names + 4 * i))),
                                 base + index,
                                 in_.u32(functions + 4 * index)});
    }
}

void Parser::readImports(PeImage& image) {
    const Directory directory = directories_[kImportDirectory];
    if (directory.rva == 0) {
        return;
    }
    // Descriptors of 20 bytes, up to an all-zero one.
    for (size_t at = fileOffset(directory.rva); !in_.failed(); at += 20) {
        const uint32_t nameRva = in_.u32(at + 12);
        if (nameRva == 0 && in_.u32(at + 16) == 0) {
            return;
        }
        image.importedModules.push_back(in_.text(fileOffset(nameRva)));
        // The lookup table (the address table where there is none): one
        // 32-bit entry per function up to a zero one; the high bit marks an
        // import by ordinal, otherwise the entry points at a hint and a name.
        const uint32_t lookupRva = in_.u32(at) != 0 ? in_.u32(at) : in_.u32(at + 16);
        for (size_t entry = fileOffset(lookupRva); !in_.failed(); entry += 4) {
            const uint32_t value = in_.u32(entry);
            if (value == 0) break;
            // A value of 0x80000010 is ordinal 16 and is not listed; for a name, the + 2 steps
            // over the 16-bit hint.
            if ((value & 0x80000000u) == 0)
                image.importedFunctions.push_back(in_.text(fileOffset(value) + 2));
        }
    }
}

size_t Parser::firstResourceLeaf(size_t resourceStart, uint32_t type) {
    // Three levels: type, then name, then language; the high bit of an
    // entry's offset marks a further directory.
    size_t directory = resourceStart;
    for (int level = 0; level < 3; ++level) {
        // Entries with names and entries with numbers are counted apart but lie in one array from
        // +16 on.
        const uint32_t entryCount = in_.u16(directory + 12) + in_.u16(directory + 14);
        size_t chosen = 0;
        for (uint32_t i = 0; i < entryCount && !in_.failed(); ++i) {
            const size_t entry = directory + 16 + 8 * i;
            // The type has to match at the top level; below it the first entry is taken, whatever
            // its name or language.
            if (level > 0 || in_.u32(entry) == type) {
                chosen = entry;
                break;
            }
        }
        // 0 can stand for none because an entry lies at least 16 bytes past its directory.
        if (chosen == 0) {
            return 0;
        }
        const uint32_t offset = in_.u32(chosen + 4);
        const bool isDirectory = (offset & 0x80000000u) != 0;
        if (isDirectory != (level < 2)) {
            return 0;
        }
        // Offsets count from the start of the resource data, not from the directory holding them.
        directory = resourceStart + (offset & 0x7FFFFFFFu);
    }
    return directory;
}

void Parser::readVersion(PeImage& image) {
    const Directory directory = directories_[kResourceDirectory];
    if (directory.rva == 0) {
        return;
    }
    const size_t leaf = firstResourceLeaf(fileOffset(directory.rva), kVersionResourceType);
    if (leaf == 0) {
        return;
    }
    // The leaf gives an address of the loaded image, unlike the offsets inside the resource tree,
    // so it goes through fileOffset() again.
    const size_t data = fileOffset(in_.u32(leaf));
    const uint32_t size = in_.u32(leaf + 4);
    image.hasVersionInfo = readVersionInfo(data, data + size, image.version);
}

Parser::Block Parser::block(size_t start, size_t limit) {
    Block result;
    const uint16_t length = in_.u16(start);
    const uint16_t valueLength = in_.u16(start + 2);
    result.isText = in_.u16(start + 4) == 1;
    size_t afterKey = 0;
    result.key = in_.wideText(start + 6, &afterKey);
    result.value = align4(afterKey);
    // A text value of length 5 takes 10 bytes.
    result.valueBytes = result.isText ? 2u * valueLength : valueLength;
    result.childrenStart = align4(result.value + result.valueBytes);
    // A length under the 6 header bytes or beyond the parent gives end == start, the sign
    // children() stops on.
    result.end = length < 6 || start + length > limit ? start : start + length;
    return result;
}

std::vector<Parser::Block> Parser::children(const Block& parent) {
    std::vector<Block> result;
    for (size_t at = parent.childrenStart; at + 6 <= parent.end && !in_.failed();) {
        const Block child = block(at, parent.end);
        // Without this stop a zero length would keep at in place forever.
        if (child.end == at) {
            break;
        }
        result.push_back(child);
        at = align4(child.end);
    }
    return result;
}

// VS_VERSION_INFO holds the fixed part as its value, and a StringFileInfo
// child whose string tables hold one block per named text.
bool Parser::readVersionInfo(size_t start, size_t end, PeVersionInfo& version) {
    const Block root = block(start, end);
    // The fixed part is 52 bytes long; the fields read below end at +24, inside it.
    if (root.key != "VS_VERSION_INFO" || root.valueBytes < 52 ||
        in_.u32(root.value) != kFixedFileInfoSignature) {
        return false;
    }
    version.fileVersionMS = in_.u32(root.value + 8);
    version.fileVersionLS = in_.u32(root.value + 12);
    version.productVersionMS = in_.u32(root.value + 16);
    version.productVersionLS = in_.u32(root.value + 20);
    for (const Block& info : children(root)) {
        if (info.key != "StringFileInfo") {
            continue;
        }
        for (const Block& table : children(info)) {
            for (const Block& text : children(table)) {
                size_t ignored = 0;
                // An empty value has no text of its own, so reading at its offset would pick up
                // whatever follows the block.
                version.strings.emplace(text.key,
                                        text.valueBytes == 0 ? std::string()
                                                             : in_.wideText(text.value, &ignored));
            }
        }
    }
    return true;
}

} // namespace

bool ReadPeImage(const std::vector<uint8_t>& bytes, PeImage& image, std::string& error) {
    return Parser(bytes).parse(image, error);
}
