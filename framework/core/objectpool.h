// Heap storage for framework objects.
//
// A command makes and drops framework objects by the thousand: every record
// a collection loads becomes a heap clone, freed again when the collection
// goes. The general allocator spends more on each of those small blocks than
// the framework spends on loading the record, so framework objects take their
// storage from free lists of a few fixed block sizes, carved out of larger
// chunks. A freed block goes back to its list for the next object of that
// size; when the last pooled object is freed (at the latest when a command
// ends) every chunk goes back to the general allocator, so the plug-in holds
// no memory between host calls.
//
// Used on the host's thread only, like everything in the framework. Under
// AddressSanitizer every object comes straight from the general allocator, so
// the sanitizer keeps watching each one on its own.
#pragma once

#include <cstddef>

// The pool is off under AddressSanitizer. GCC says so with a macro, clang
// (the fuzz targets' compiler) only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define KX_OBJECT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX_OBJECT_POOL 0
#endif
#endif
#ifndef KX_OBJECT_POOL
#define KX_OBJECT_POOL 1
#endif

// Storage for one object of size bytes, aligned as the general allocator
// aligns; throws std::bad_alloc when no memory is left.
inline void* _TakeObjectStorage(std::size_t size);
// Gives back what _TakeObjectStorage returned for the same size.
inline void _GiveObjectStorage(void* block, std::size_t size) noexcept;

// What the two leave to objectpool.cpp: a block that needs a new chunk (or,
// for a large object, the general allocator), and a block the free lists do
// not take back.
void* _TakeObjectStorageSlowPath(std::size_t size);
void _GiveObjectStorageSlowPath(void* block, std::size_t size) noexcept;

#if KX_OBJECT_POOL

// The pool's lists and the unused end of its newest chunk. They are here
// only so that the common cases, a block of a size freed before or one more
// block from the current chunk, cost no call; objectpool.cpp does the rest.
struct _ObjectPoolState {
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kSizeClasses = 32;
    struct Block {
        Block* next;
    };
    // One free list for each block size.
    Block* free[kSizeClasses];
    unsigned char* unused;
    unsigned char* unusedEnd;
    // Pooled blocks handed out and not yet given back.
    std::size_t blocksOut;
};
extern _ObjectPoolState _objectpool;

inline void* _TakeObjectStorage(std::size_t size) {
    // Size 0 wraps to a class beyond the last and takes the slow path.
    const std::size_t sizeClass = (size - 1) / _ObjectPoolState::kGranule;
    if (sizeClass < _ObjectPoolState::kSizeClasses) {
        if (_ObjectPoolState::Block* block = _objectpool.free[sizeClass]) {
            _objectpool.free[sizeClass] = block->next;
            ++_objectpool.blocksOut;
            return block;
        }
        const std::size_t bytes = (sizeClass + 1) * _ObjectPoolState::kGranule;
        if (static_cast<std::size_t>(_objectpool.unusedEnd - _objectpool.unused) >= bytes) {
            void* block = _objectpool.unused;
            _objectpool.unused += bytes;
            ++_objectpool.blocksOut;
            return block;
        }
    }
    return _TakeObjectStorageSlowPath(size);
}

inline void _GiveObjectStorage(void* block, std::size_t size) noexcept {
    const std::size_t sizeClass = (size - 1) / _ObjectPoolState::kGranule;
    // The last block out takes the slow path, which gives the chunks back.
    if (block && sizeClass < _ObjectPoolState::kSizeClasses && _objectpool.blocksOut > 1) {
        auto* freed = static_cast<_ObjectPoolState::Block*>(block);
        freed->next = _objectpool.free[sizeClass];
        _objectpool.free[sizeClass] = freed;
        --_objectpool.blocksOut;
        return;
    }
    _GiveObjectStorageSlowPath(block, size);
}

#else

inline void* _TakeObjectStorage(std::size_t size) { return _TakeObjectStorageSlowPath(size); }

inline void _GiveObjectStorage(void* block, std::size_t size) noexcept {
    _GiveObjectStorageSlowPath(block, size);
}

#endif
