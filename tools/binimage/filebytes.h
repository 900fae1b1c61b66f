// The whole content of a file, for the binary readers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// Empty when the file cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
