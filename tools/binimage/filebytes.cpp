#include "tools/binimage/filebytes.h"

#include <fstream>

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    // Read in large pieces: a byte at a time costs more than a second per
    // plug-in in the unoptimised sanitizer builds, paid by every process
    // that loads one.
    std::vector<uint8_t> bytes;
    char piece[1 << 16];
    while (file.read(piece, sizeof piece) || file.gcount() > 0) {
        bytes.insert(bytes.end(), piece, piece + file.gcount());
    }
    if (file.bad()) {
        return {};
    }
    return bytes;
}
