#include "framework/parts.h"

#include <bitset>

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
    auto* part = dynamic_cast<FCPart*>(other);
    return part != nullptr && part->_partid == _partid && part->_documentid == _documentid;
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
    // possible IDs, so remembering what was seen ends every walk. The 8 KiB
    // of flags live on the stack: a heap block of that size, taken and given
    // back by every command, cost more than the walk of a small document.
    std::bitset<0x10000> seen;
    int16_t id = 0;
    while (id != kNoPart && !seen[static_cast<uint16_t>(id)]) {
        seen[static_cast<uint16_t>(id)] = true;
        Add(new FCPart(id));
        id = FX_GetNextPartID(id, FRAMEWORK_VERSION);
    }
}

namespace {

// The part a walk must leave current, made current again when the walk ends,
// by return or by exception. A host that could not say which part was
// current, or that ignored a restoring switch, would otherwise leave a linked
// part showing after the command, and the next part's switch would save that
// one as the part to go back to.
class CurrentPartKeeper {
public:
    ~CurrentPartKeeper() {
        if (!_touched) return;
        if (FX_GetCurrentPartID(FRAMEWORK_VERSION) != _expected)
            FX_SetCurrentPartID(_expected, FRAMEWORK_VERSION);
    }

    // The part current before a switch: the part to go back to. A host that
    // answers -1 ("no part") is asked once more; a part it still cannot name
    // is taken to be the score, the part the user can always work in.
    int16_t SwitchingFrom() {
        int16_t current = FX_GetCurrentPartID(FRAMEWORK_VERSION);
        if (current == kNoPart) current = FX_GetCurrentPartID(FRAMEWORK_VERSION);
        if (current == kNoPart) current = kScorePart;
        if (!_touched) _expected = current;
        _touched = true;
        return current;
    }
    // A part set back for the walk around this one, which made it current.
    void RestoredForOuterWalk(int16_t part) {
        _expected = part;
        _touched = true;
    }

private:
    static const int16_t kScorePart = 0;
    bool _touched = false;
    int16_t _expected = kScorePart;
};

} // namespace

int FCParts::ForEachWithScope(FCIteratorHandler* handler) {
    CurrentPartKeeper keeper;
    int result = 0;
    for (int i = 0; i < GetCount(); ++i) {
        auto* part = dynamic_cast<FCPart*>(GetItemAt(i));
        if (part == nullptr) continue;
        const bool switchedHere =
            part->_documentid == FX_GetCurrentEnigmaDocument(FRAMEWORK_VERSION) &&
            part->_savedpartid == kNoPart;
        if (switchedHere) {
            part->_savedpartid = keeper.SwitchingFrom();
            FX_SetCurrentPartID(part->_partid, FRAMEWORK_VERSION);
        }
        bool goOn = handler->Iterate(part);
        if (part->_savedpartid != kNoPart &&
            part->_documentid == FX_GetCurrentEnigmaDocument(FRAMEWORK_VERSION)) {
            FX_SetCurrentPartID(part->_savedpartid, FRAMEWORK_VERSION);
            if (!switchedHere) keeper.RestoredForOuterWalk(part->_savedpartid);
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
        auto* part = dynamic_cast<FCPart*>(GetItemAt(i));
        if (part != nullptr && part->_partid == current && part->_documentid == document)
            return part;
    }
    return nullptr;
}
