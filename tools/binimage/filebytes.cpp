#include "tools/binimage/filebytes.h"

#include <fstream>

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    // Read straight into the bytes, sized once for the file as it is now: a
    // byte at a time costs more than a second per plug-in in the unoptimised
    // sanitizer builds, and growing the bytes piece by piece copies them again
    // and again. A file that grows while it is read is read on in pieces.
    constexpr size_t kPiece = 1 << 16;
    constexpr uintmax_t kLargestHint = uintmax_t(1) << 30;
    std::error_code error;
    const uintmax_t expected = std::filesystem::file_size(path, error);
    std::vector<uint8_t> bytes;
    bytes.reserve(!error && expected < kLargestHint ? static_cast<size_t>(expected) + 1 : kPiece);
    for (;;) {
        const size_t held = bytes.size();
        const size_t room = bytes.capacity() > held ? bytes.capacity() - held : kPiece;
        bytes.resize(held + room);
        file.read(reinterpret_cast<char*>(bytes.data() + held), static_cast<std::streamsize>(room));
        bytes.resize(held + static_cast<size_t>(file.gcount()));
        if (!file) break;
    }
    if (file.bad()) {
        return {};
    }
    return bytes;
}
