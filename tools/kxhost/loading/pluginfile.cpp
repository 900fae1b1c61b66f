#include "tools/kxhost/loading/pluginfile.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace kxhost {

namespace {

// Little-endian fields of a plug-in file; a field past the end reads as
// "does not fit". The checks ask for the headers and the tables they
// describe, a few kilobytes of a file that with its debug information is
// megabytes, so the file is read a block at a time as fields are asked for.
class Image {
public:
    Image(std::istream& file, uint64_t size) : file_(file), size_(size) {}
    uint64_t size() const { return size_; }
    bool has(uint64_t offset, uint64_t length) const {
        return offset <= size() && length <= size() - offset;
    }
    // Only for a field that has() says the file holds.
    uint64_t get(uint64_t offset, int width) const {
        uint64_t value = 0;
        for (int i = width - 1; i >= 0; --i) value = (value << 8) | byteAt(offset + i);
        return value;
    }

private:
    static constexpr uint64_t kBlock = 4096;

    // A block the file no longer holds whole (it shrank meanwhile) reads as zeros.
    uint8_t byteAt(uint64_t offset) const {
        const uint64_t start = offset / kBlock * kBlock;
        auto block = blocks_.find(start);
        if (block == blocks_.end()) {
            std::vector<uint8_t> bytes(kBlock, 0);
            file_.clear();
            if (file_.seekg(static_cast<std::streamoff>(start)))
                file_.read(reinterpret_cast<char*>(bytes.data()),
                           static_cast<std::streamsize>(kBlock));
            block = blocks_.emplace(start, std::move(bytes)).first;
        }
        return block->second[offset - start];
    }

    std::istream& file_;
    const uint64_t size_;
    mutable std::map<uint64_t, std::vector<uint8_t>> blocks_;
};

std::string truncated(uint64_t reach, uint64_t size) {
    return "the file is truncated: its headers describe " + std::to_string(reach) +
           " bytes, it has " + std::to_string(size);
}

// Checks a table of count entries of entrySize at offset, then each entry's
// (offset, size) range; reach grows to the furthest byte described.
template <typename Range>
bool tableFits(const Image& image,
               uint64_t offset,
               uint64_t count,
               uint64_t entrySize,
               Range range,
               uint64_t* reach) {
    if (count == 0) return true;
    const uint64_t length = count * entrySize;
    if (!image.has(offset, length)) {
        *reach = offset + length;
        return false;
    }
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t start = 0, bytes = 0;
        if (!range(offset + i * entrySize, &start, &bytes)) continue;
        if (!image.has(start, bytes)) {
            *reach = start + bytes;
            return false;
        }
    }
    return true;
}

std::string elfProblem(const Image& image) {
    const bool wide = image.get(4, 1) == 2;
    if (image.get(5, 1) != 1) return ""; // big-endian: not for this loader, which says so
    const uint64_t header = wide ? 64 : 52;
    if (!image.has(0, header)) return truncated(header, image.size());
    const int word = wide ? 8 : 4;
    const uint64_t phoff = image.get(wide ? 0x20 : 0x1C, word);
    const uint64_t shoff = image.get(wide ? 0x28 : 0x20, word);
    const uint64_t phentsize = image.get(wide ? 0x36 : 0x2A, 2);
    const uint64_t phnum = image.get(wide ? 0x38 : 0x2C, 2);
    const uint64_t shentsize = image.get(wide ? 0x3A : 0x2E, 2);
    const uint64_t shnum = image.get(wide ? 0x3C : 0x30, 2);
    if (phnum > 0 && phentsize < static_cast<uint64_t>(wide ? 56 : 32))
        return "the file's program headers are malformed";
    if (shnum > 0 && shentsize < static_cast<uint64_t>(wide ? 64 : 40))
        return "the file's section headers are malformed";
    uint64_t reach = 0;
    auto segment = [&](uint64_t at, uint64_t* start, uint64_t* bytes) {
        *start = image.get(at + (wide ? 8 : 4), word);
        *bytes = image.get(at + (wide ? 0x20 : 0x10), word);
        return true;
    };
    auto section = [&](uint64_t at, uint64_t* start, uint64_t* bytes) {
        const uint64_t noBits = 8; // a section that takes no room in the file
        if (image.get(at + 4, 4) == noBits) return false;
        *start = image.get(at + (wide ? 0x18 : 0x10), word);
        *bytes = image.get(at + (wide ? 0x20 : 0x14), word);
        return true;
    };
    if (!tableFits(image, phoff, phnum, phentsize, segment, &reach) ||
        !tableFits(image, shoff, shnum, shentsize, section, &reach))
        return truncated(reach, image.size());
    return "";
}

std::string peProblem(const Image& image) {
    if (!image.has(0, 0x40)) return truncated(0x40, image.size());
    const uint64_t pe = image.get(0x3C, 4);
    if (!image.has(pe, 24)) return truncated(pe + 24, image.size());
    if (image.get(pe, 4) != 0x00004550) return "the file is not a PE image";
    const uint64_t sections = image.get(pe + 6, 2);
    const uint64_t optional = image.get(pe + 20, 2);
    uint64_t reach = 0;
    auto section = [&](uint64_t at, uint64_t* start, uint64_t* bytes) {
        *bytes = image.get(at + 16, 4);
        *start = image.get(at + 20, 4);
        return *bytes > 0;
    };
    if (!image.has(pe + 24, optional)) return truncated(pe + 24 + optional, image.size());
    if (!tableFits(image, pe + 24 + optional, sections, 40, section, &reach))
        return truncated(reach, image.size());
    return "";
}

std::string imageProblem(const Image& image) {
    if (image.has(0, 4) && image.get(0, 4) == 0x464C457F)
        return image.has(0, 6) ? elfProblem(image) : truncated(6, image.size());
    if (image.has(0, 2) && image.get(0, 2) == 0x5A4D) return peProblem(image);
    return "";
}

} // namespace

std::string pluginFileProblem(const std::string& path) {
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary | std::ios::ate);
    if (!file) return "";
    const std::streamoff size = file.tellg();
    if (size < 0) return "";
    return imageProblem(Image(file, static_cast<uint64_t>(size)));
}

} // namespace kxhost
