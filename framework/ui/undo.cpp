#include "framework/ui/undo.h"

#include "framework/core/fcstring.h"
#include "hostbinding/finalepdk.h"

const char* __FCUndoBlockHandler::ClassName() { return "__FCUndoBlockHandler"; }

const char* FCUndoBlock::ClassName() { return "FCUndoBlock"; }

bool FCUndoBlock::Execute(__FCUndoBlockHandler* handler, FCString* undoText) {
    if (handler == nullptr || undoText == nullptr) return false;
    if (FX_StartFinaleEdit(undoText->GetCString(), FRAMEWORK_VERSION) == 0) return false;
    const bool stands = handler->Execute();
    if (stands) {
        FX_EndFinaleEdit(FRAMEWORK_VERSION);
    } else {
        FX_CancelFinaleEdit(FRAMEWORK_VERSION);
    }
    return stands;
}
