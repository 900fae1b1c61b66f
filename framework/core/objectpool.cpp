#include "framework/core/objectpool.h"

#include <new>

#if KX_OBJECT_POOL

_ObjectPoolState _objectpool;

namespace {

// Objects larger than the largest block (there are few) go to the general
// allocator.
constexpr std::size_t kGranule = _ObjectPoolState::kGranule;
constexpr std::size_t kLargestPooled = kGranule * _ObjectPoolState::kSizeClasses;
constexpr std::size_t kChunkBytes = 16384;
// The chunk's link sits in its first granule, so blocks keep the chunk's alignment.
constexpr std::size_t kChunkHeader = kGranule;

struct Chunk {
    Chunk* next;
};

Chunk* chunks;

void AddChunk() {
    auto* chunk = static_cast<Chunk*>(::operator new(kChunkBytes));
    chunk->next = chunks;
    chunks = chunk;
    _objectpool.unused = reinterpret_cast<unsigned char*>(chunk) + kChunkHeader;
    _objectpool.unusedEnd = reinterpret_cast<unsigned char*>(chunk) + kChunkBytes;
}

void ReleaseChunks() {
    while (Chunk* chunk = chunks) {
        chunks = chunk->next;
        ::operator delete(chunk);
    }
    for (_ObjectPoolState::Block*& list : _objectpool.free) list = nullptr;
    _objectpool.unused = _objectpool.unusedEnd = nullptr;
}

} // namespace

void* _TakeObjectStorageSlowPath(std::size_t size) {
    if (size == 0 || size > kLargestPooled) return ::operator new(size);
    // The inline path found no free block and too little room in the chunk,
    // whose rest (less than one block) stays unused.
    AddChunk();
    return _TakeObjectStorage(size);
}

void _GiveObjectStorageSlowPath(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0 || size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    // Only the last pooled block comes here: nothing lives in the chunks.
    if (--_objectpool.blocksOut == 0) ReleaseChunks();
}

#else

void* _TakeObjectStorageSlowPath(std::size_t size) { return ::operator new(size); }

void _GiveObjectStorageSlowPath(void* block, std::size_t) noexcept { ::operator delete(block); }

#endif
