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

// Storage for one object of size bytes, aligned as the general allocator
// aligns; throws std::bad_alloc when no memory is left.
void* _TakeObjectStorage(std::size_t size);
// Gives back what _TakeObjectStorage returned for the same size.
void _GiveObjectStorage(void* block, std::size_t size) noexcept;
