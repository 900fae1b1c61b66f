// An edit of the document that stands as one undoable step, or is rolled
// back by the host when it reports failure.
#pragma once

#include "framework/core/fcbase.h"

class FCString;

// The edit itself. Execute returns true for the edit to stand and false to
// have the host roll it back.
class __FCUndoBlockHandler : public __FCBase {
public:
    const char* ClassName() override;
    virtual bool Execute() = 0;
};

class FCUndoBlock : public __FCBase {
public:
    const char* ClassName() override;
    // Runs the handler inside an edit bracket named undoText. False without
    // running it when the host refuses to open the edit (or either argument
    // is null); otherwise the handler's result.
    bool Execute(__FCUndoBlockHandler* handler, FCString* undoText);
};
