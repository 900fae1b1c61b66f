// Scores joined into one book with every piece after the first started by the
// plug-in, as `kxhost join` makes it: shared by the command line and the local
// page, so a book made on the page is the file `join` writes.
#pragma once

#include <string>
#include <vector>

#include "musicxml/joinscores.h"
#include "musicxml/score.h"
#include "tools/kxhost/commands/runcommand.h"

namespace kxhost {

// A score of the book and the name it was given by (a file name or path); a
// piece without a title of its own is called after the name's stem.
struct BookScore {
    const musicxml::Score* score;
    std::string name;
};

struct Book {
    std::string text;                // the book, MusicXML
    musicxml::JoinedBook joined;     // the scores put together, before the plug-in ran
    std::vector<std::string> titles; // each piece's
    size_t measures = 0;
    // The plug-in's calls, with the document before the first and after the last.
    RunOutcome run;
};

// Joins the scores (two or more) in order, with the book's title given in
// `options` or else the first piece's work title, and has `plugin` start each
// piece after the first. `name` stands for the book in messages. Throws Failure.
Book joinBook(const std::vector<BookScore>& scores,
              musicxml::JoinOptions options,
              const std::string& plugin,
              const std::string& name);

} // namespace kxhost
