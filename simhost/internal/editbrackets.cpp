#include "simhost/internal/editbrackets.h"

#include <utility>

#include "simhost/internal/host.h"

namespace sim {

void openEdit(const std::string& undoText) {
    Host& h = host();
    Document& current = h.doc();
    h.edits.push_back(OpenEdit{h.currentDocument, undoText, current});
}

bool endEdit() {
    Host& h = host();
    if (h.edits.empty()) return false;
    OpenEdit edit = std::move(h.edits.back());
    h.edits.pop_back();
    // An inner bracket's changes become part of the bracket around it; only
    // the outermost makes a step of its own.
    if (h.edits.empty()) h.undoSteps.push_back(UndoStep{edit.document, edit.undoText});
    return true;
}

bool cancelEdit() {
    Host& h = host();
    if (h.edits.empty()) return false;
    OpenEdit edit = std::move(h.edits.back());
    h.edits.pop_back();
    auto open = h.documents.find(edit.document);
    // A document closed inside the bracket has nothing left to restore.
    if (open == h.documents.end()) return true;
    Document& now = open->second;
    // How often each part was laid out is what the host was asked, not part
    // of the document, so it survives the rollback.
    for (auto& [id, part] : edit.before.parts) {
        auto still = now.parts.find(id);
        if (still != now.parts.end()) part.layoutRequests = still->second.layoutRequests;
    }
    now = std::move(edit.before);
    return true;
}

} // namespace sim
