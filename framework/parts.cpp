#include "framework/parts.h"

#include <vector>

#include "hostbinding/finalepdk.h"

namespace {

const int16_t kNoPart = -1;
// Hosts above this version can name their parts.
const uint32_t kLastVersionWithoutPartNames = 0x10FFFFFF;

} // namespace

FCPart::FCPart(int16_t partId)
    : _partid(partId), _documentid(FX_GetCurrentEnigmaDocument(FRAMEWORK_VERSION)),
      _savedpartid(kNoPart) {
    _name.SetCString("");
}

FCPart::~FCPart() = default;

const char* FCPart::ClassName() { return "FCPart"; }

bool FCPart::IsIdentical(__FCBase* other) {
    FCPart* part = static_cast<FCPart*>(other);
    return part->_partid == _partid && part->_documentid == _documentid;
}

FCString* FCPart::GetName() {
    if (RunningFinaleVersion > kLastVersionWithoutPartNames) {
        const char* name = FX_GetPartName(_partid, FRAMEWORK_VERSION);
        _name.SetCString(name != nullptr ? name : "");
    } else {
        _name.SetCString("Not available (due to a bug)");
    }
    return &_name;
}

const char* FCParts::ClassName() { return "FCParts"; }

void FCParts::LoadAll() {
    _FreeElements();
    // A host whose walk never answers -1 repeats itself within the 65536
    // possible IDs, so remembering what was seen ends every walk.
    std::vector<bool> seen(0x10000, false);
    int16_t id = 0;
    while (id != kNoPart && !seen[static_cast<uint16_t>(id)]) {
        seen[static_cast<uint16_t>(id)] = true;
        Add(new FCPart(id));
        id = FX_GetNextPartID(id, FRAMEWORK_VERSION);
    }
}

int FCParts::ForEachWithScope(FCIteratorHandler* handler) {
    int result = 0;
    for (int i = 0; i < GetCount(); ++i) {
        FCPart* part = static_cast<FCPart*>(GetItemAt(i));
        if (part == nullptr) continue;
        if (part->_documentid == FX_GetCurrentEnigmaDocument(FRAMEWORK_VERSION) &&
            part->_savedpartid == kNoPart) {
            part->_savedpartid = FX_GetCurrentPartID(FRAMEWORK_VERSION);
            FX_SetCurrentPartID(part->_partid, FRAMEWORK_VERSION);
        }
        bool goOn = handler->Iterate(part);
        if (part->_savedpartid != kNoPart &&
            part->_documentid == FX_GetCurrentEnigmaDocument(FRAMEWORK_VERSION)) {
            FX_SetCurrentPartID(part->_savedpartid, FRAMEWORK_VERSION);
            part->_savedpartid = kNoPart;
        }
        if (!goOn) return result;
        ++result;
    }
    return result;
}

FCPart* FCParts::GetCurrent() {
    int16_t current = FX_GetCurrentPartID(FRAMEWORK_VERSION);
    int16_t document = FX_GetCurrentEnigmaDocument(FRAMEWORK_VERSION);
    for (int i = 0; i < GetCount(); ++i) {
        FCPart* part = static_cast<FCPart*>(GetItemAt(i));
        if (part != nullptr && part->_partid == current && part->_documentid == document)
            return part;
    }
    return nullptr;
}
