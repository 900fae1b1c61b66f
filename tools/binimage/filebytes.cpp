#include "tools/binimage/filebytes.h"

#include <fstream>

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    // Read in large pieces straight into the bytes: a byte at a time costs
    // more than a second per plug-in in the unoptimised sanitizer builds, and
    // even a piece copied from `char` to `uint8_t` is copied byte by byte,
    // which for a plug-in with its debug information is most of what a run
    // on a small score costs.
    constexpr size_t kPiece = 1 << 16;
    std::vector<uint8_t> bytes;
    for (;;) {
        const size_t held = bytes.size();
        bytes.resize(held + kPiece);
        file.read(reinterpret_cast<char*>(bytes.data() + held), kPiece);
        bytes.resize(held + static_cast<size_t>(file.gcount()));
        if (!file) break;
    }
    if (file.bad()) {
        return {};
    }
    return bytes;
}
