// The book benchmark: pieces of four parts and 32 measures joined into one
// book, against the least any join does, copying their measures into one
// tree and reading it back.
#pragma once

#include <cstddef>

namespace bench {

// What `kxhost join` does apart from the plug-in's runs: join the pieces, read
// the book, import it into the host and write a new piece's layout at every
// piece into it. The pieces are made once and kept, outside the measurement.
void joinBook(size_t pieces);

// The floor: every measure of every piece copied into one tree, written out
// and parsed again.
void copyBook(size_t pieces);

} // namespace bench
