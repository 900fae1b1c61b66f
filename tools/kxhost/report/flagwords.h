// A measure's flag words as a musician reads them: the marks of a new piece
// and of the end of the one before, full staff names, key and time shown, the
// barline. The report shows these words; the hexadecimal words are there for
// an engineer who asks for them.
#pragma once

#include <string>

#include "tools/kxhost/report/snapshot.h"

namespace kxhost {

// "new piece, full names, key, time shown", "end of piece, final barline";
// "no marks" when none of the bits it knows is set. A display state other
// than "shown" is given by its number ("key state 2"), and a barline by its
// style number unless it is the final one.
std::string flagWords(const MeasureFlags& flags);

} // namespace kxhost
