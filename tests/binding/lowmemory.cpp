#include "tests/binding/lowmemory.h"

#if defined(_WIN32)
#include <cstdlib>
#else
#include <sys/mman.h>
#endif

// A 32-bit process has no other addresses; a 64-bit one asks for the low 2 GiB.
#if defined(_WIN32)

LowMemory::LowMemory(size_t size)
    : data_(static_cast<uint8_t*>(std::calloc(size, 1))), size_(size) {}

LowMemory::~LowMemory() { std::free(data_); }

#else

LowMemory::LowMemory(size_t size) : data_(nullptr), size_(size) {
    void* block =
        mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (block != MAP_FAILED) data_ = static_cast<uint8_t*>(block);
}

LowMemory::~LowMemory() {
    if (data_ != nullptr) munmap(data_, size_);
}

#endif

uint32_t LowMemory::address(size_t offset) const {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data_ + offset));
}
