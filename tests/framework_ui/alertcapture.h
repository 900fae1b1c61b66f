// Answers the message boxes the code under test shows, so that no box ever
// waits for a click, and tells the test what each box showed.
//
// Natively the platform's stand-in answers from its script. On Windows a hook
// ends each box with the queued answer as soon as the box has set itself up;
// where no box can open at all (Wine without a display, as the test runs use
// it) a box returns its failure result at once, unseen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace alertcapture {

struct Shown {
    std::string text;
    std::string caption;
    // The style word; only the stand-in can report it.
    bool styleKnown;
    uint32_t style;
};

// Forgets what was shown and queued; installs the hook where there is one.
void reset();
// The answer to the next box (IDOK 1, IDYES 6, IDNO 7, IDCANCEL 2, ...).
void answerNext(int32_t answer);
const std::vector<Shown>& shown();
// True where boxes open (and are answered); false where every box fails unseen.
bool boxesOpen();
// What a box answered `answer` returns here: the answer where boxes open, the
// box's failure result where they cannot.
int32_t resultFor(int32_t answer);

} // namespace alertcapture
