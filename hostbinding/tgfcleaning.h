// Putting an entry frame in the order the host expects before it gets the
// frame back.
#pragma once

// Gives every note of every entry of frame (an EXTGF2005a block) a note
// number of its own, copies the number's low five bits into the note's
// flags, clears the note slots past the entry's notes, and -- while
// CanAddNoteRecordToRests holds -- gives every rest a note record. A null
// frame, a frame without entries and an entry claiming more than its twelve
// note slots are left as they are.
void CleanTGF(void* frame);
