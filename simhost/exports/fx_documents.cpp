// Documents and their linked parts.
#include <cstring>

#include "simhost/exports/fxexports.h"
#include "simhost/internal/host.h"

using namespace sim;

namespace {

// The buffer FX_GetDocumentPath fills holds a Windows path: 260 characters.
constexpr size_t kPathCapacity = 260;

int16_t scriptedNext(WalkScript& script) {
    const int16_t id = script.answers[script.next++];
    if (script.next == script.answers.size()) {
        script.next = 0;
        if (!script.forever) script.answers.clear();
    }
    return id;
}

} // namespace

FX_EXPORT int16_t FXCALL FX_GetCurrentEnigmaDocument(uint32_t ver) {
    if (enterCall("FX_GetCurrentEnigmaDocument", {}, ver)) return 0;
    Host& h = host();
    h.doc();
    return h.currentDocument;
}

FX_EXPORT int16_t FXCALL FX_SetCurrentEnigmaDocument(int16_t doc, uint32_t ver) {
    Host& h = host();
    if (enterCall("FX_SetCurrentEnigmaDocument", {doc}, ver) || !h.documents.count(doc)) return 0;
    h.currentDocument = doc;
    return 1;
}

FX_EXPORT int16_t FXCALL FX_GetNextEnigmaDocument(int16_t doc, uint32_t ver) {
    if (enterCall("FX_GetNextEnigmaDocument", {doc}, ver)) return 0;
    Host& h = host();
    if (!h.documentWalk.answers.empty()) return scriptedNext(h.documentWalk);
    const auto& docs = h.documents;
    auto it = docs.upper_bound(doc);
    return it == docs.end() ? 0 : it->first;
}

FX_EXPORT int16_t FXCALL FX_GetDocumentPath(int16_t doc, void* buffer, uint32_t ver) {
    if (enterCall("FX_GetDocumentPath", {doc, addressArg(buffer)}, ver) || !buffer) return 0;
    const auto& docs = host().documents;
    auto it = docs.find(doc);
    if (it == docs.end() || it->second.path.empty()) return 0;
    const std::string& path = it->second.path;
    const size_t n = std::min(path.size(), kPathCapacity - 1);
    std::memcpy(buffer, path.data(), n);
    static_cast<char*>(buffer)[n] = '\0';
    return 1;
}

FX_EXPORT int16_t FXCALL FX_GetCurrentPartID(uint32_t ver) {
    if (enterCall("FX_GetCurrentPartID", {}, ver)) return -1;
    return host().doc().currentPart;
}

FX_EXPORT void FXCALL FX_SetCurrentPartID(int16_t part, uint32_t ver) {
    if (enterCall("FX_SetCurrentPartID", {part}, ver)) return;
    Document& d = host().doc();
    // An unknown part is refused: the record calls keep addressing the current one.
    if (d.parts.count(part)) d.currentPart = part;
}

FX_EXPORT int16_t FXCALL FX_GetNextPartID(int16_t part, uint32_t ver) {
    if (enterCall("FX_GetNextPartID", {part}, ver)) return -1;
    Host& h = host();
    if (!h.partWalk.answers.empty()) return scriptedNext(h.partWalk);
    const auto& parts = h.doc().parts;
    auto it = parts.upper_bound(part);
    return it == parts.end() ? -1 : it->first;
}

// "" for an unknown part.
FX_EXPORT const char* FXCALL FX_GetPartName(int16_t part, uint32_t ver) {
    if (enterCall("FX_GetPartName", {part}, ver)) return "";
    const auto& parts = host().doc().parts;
    auto it = parts.find(part);
    return it == parts.end() ? "" : it->second.name.c_str();
}

FX_EXPORT int32_t FXCALL FX_CountParts(uint32_t ver) {
    if (enterCall("FX_CountParts", {}, ver)) return 0;
    return static_cast<int32_t>(host().doc().parts.size());
}
