#include "framework/ui/documents.h"

#include <cstring>
#include <vector>

#include "hostbinding/finalepdk.h"

namespace {

const char* const kDefaultUndoText = "Plug-in Edit";

} // namespace

FCDocument::FCDocument(int16_t number) : _docnumber(number), _saveddocnumber(0) {
    std::memset(_path, 0, sizeof _path);
}

const char* FCDocument::ClassName() { return "FCDocument"; }

const char* FCDocument::GetPath() {
    std::memset(_path, 0, sizeof _path);
    FX_GetDocumentPath(_docnumber, _path, FRAMEWORK_VERSION);
    // A host that fills the whole buffer leaves no terminating zero of its own.
    _path[kPathCapacity - 1] = '\0';
    return _path;
}

const char* FCDocuments::ClassName() { return "FCDocuments"; }

void FCDocuments::LoadAll() {
    _FreeElements();
    // A host whose list never reaches 0 repeats itself within the 65536
    // possible numbers, so remembering what was seen ends every walk.
    std::vector<bool> seen(0x10000, false);
    int16_t number = FX_GetNextEnigmaDocument(0, FRAMEWORK_VERSION);
    while (number != 0 && !seen[static_cast<uint16_t>(number)]) {
        seen[static_cast<uint16_t>(number)] = true;
        Add(new FCDocument(number));
        number = FX_GetNextEnigmaDocument(number, FRAMEWORK_VERSION);
    }
}

int32_t FCDocuments::ForEachWithScope(FCIteratorHandler* handler, const char* undoText) {
    if (handler == nullptr) return 0;
    const char* text = undoText != nullptr ? undoText : kDefaultUndoText;
    int32_t result = 0;
    for (int32_t i = 0; i < GetCount(); ++i) {
        FCDocument* document = static_cast<FCDocument*>(GetItemAt(i));
        if (document == nullptr) continue;
        document->_saveddocnumber = FX_GetCurrentEnigmaDocument(FRAMEWORK_VERSION);
        FX_SetCurrentEnigmaDocument(document->_docnumber, FRAMEWORK_VERSION);
        FX_StartFinaleEdit(text, FRAMEWORK_VERSION);
        const bool goOn = handler->Iterate(document);
        FX_EndFinaleEdit(FRAMEWORK_VERSION);
        FX_SetCurrentEnigmaDocument(document->_saveddocnumber, FRAMEWORK_VERSION);
        document->_saveddocnumber = 0;
        if (!goOn) break;
        ++result;
    }
    return result;
}
