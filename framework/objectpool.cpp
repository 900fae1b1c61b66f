#include "framework/objectpool.h"

#include <new>

#if !defined(__SANITIZE_ADDRESS__)

namespace {

// Block sizes are multiples of the granule up to the largest pooled size;
// larger objects (there are few) go to the general allocator.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kSizeClasses = 32;
constexpr std::size_t kLargestPooled = kGranule * kSizeClasses;
constexpr std::size_t kChunkBytes = 16384;
// The chunk's link sits in its first granule, so blocks keep the chunk's alignment.
constexpr std::size_t kChunkHeader = kGranule;

struct FreeBlock {
    FreeBlock* next;
};

struct Chunk {
    Chunk* next;
};

FreeBlock* freeLists[kSizeClasses];
Chunk* chunks;
// The unused end of the newest chunk.
unsigned char* unused;
unsigned char* unusedEnd;
// Pooled blocks handed out and not yet given back.
std::size_t blocksOut;

std::size_t SizeClass(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }

void AddChunk() {
    auto* chunk = static_cast<Chunk*>(::operator new(kChunkBytes));
    chunk->next = chunks;
    chunks = chunk;
    unused = reinterpret_cast<unsigned char*>(chunk) + kChunkHeader;
    unusedEnd = reinterpret_cast<unsigned char*>(chunk) + kChunkBytes;
}

void ReleaseChunks() {
    while (Chunk* chunk = chunks) {
        chunks = chunk->next;
        ::operator delete(chunk);
    }
    for (FreeBlock*& list : freeLists) list = nullptr;
    unused = unusedEnd = nullptr;
}

} // namespace

void* _TakeObjectStorage(std::size_t size) {
    if (size > kLargestPooled) return ::operator new(size);
    const std::size_t sizeClass = SizeClass(size);
    if (FreeBlock* block = freeLists[sizeClass]) {
        freeLists[sizeClass] = block->next;
        ++blocksOut;
        return block;
    }
    const std::size_t bytes = (sizeClass + 1) * kGranule;
    // What is left of the chunk (less than one block) stays unused.
    if (static_cast<std::size_t>(unusedEnd - unused) < bytes) AddChunk();
    void* block = unused;
    unused += bytes;
    ++blocksOut;
    return block;
}

void _GiveObjectStorage(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    const std::size_t sizeClass = SizeClass(size);
    freed->next = freeLists[sizeClass];
    freeLists[sizeClass] = freed;
    if (--blocksOut == 0) ReleaseChunks();
}

#else

void* _TakeObjectStorage(std::size_t size) { return ::operator new(size); }

void _GiveObjectStorage(void* block, std::size_t) noexcept { ::operator delete(block); }

#endif
