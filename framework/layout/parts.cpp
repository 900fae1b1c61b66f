#include "framework/layout/parts.h"

#include <algorithm>
#include <bitset>
#include <memory>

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

namespace {

// The IDs a part walk has given so far. A host whose walk never answers -1
// repeats itself within the 65536 possible IDs, so remembering what was seen
// ends every walk. Documents have a handful of parts, compared one by one;
// only a longer walk takes a flag for every possible ID, whose 8 KiB cost
// more to clear than the whole walk of a small document.
class SeenPartIDs {
public:
    // True when the walk gave id before; remembers it otherwise.
    bool Repeats(int16_t id) {
        const auto key = static_cast<uint16_t>(id);
        if (!_all) {
            if (std::find(_few, _few + _count, key) != _few + _count) return true;
            if (_count < kFewParts) {
                _few[_count++] = key;
                return false;
            }
            _all = std::make_unique<std::bitset<0x10000>>();
            for (uint16_t earlier : _few) _all->set(earlier);
        }
        if (_all->test(key)) return true;
        _all->set(key);
        return false;
    }

private:
    static constexpr int kFewParts = 16;
    uint16_t _few[kFewParts];
    int _count = 0;
    std::unique_ptr<std::bitset<0x10000>> _all;
};

} // namespace

void FCParts::LoadAll() {
    _FreeElements();
    SeenPartIDs seen;
    int16_t id = 0;
    while (id != kNoPart && !seen.Repeats(id)) {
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
        bool goOn;
        try {
            goOn = handler->Iterate(part);
        } catch (...) {
            // The keeper makes the part the walk owes current again; the
            // part must not look switched to for a later walk, which would
            // then leave it unswitched and work in whatever part is current.
            part->_savedpartid = kNoPart;
            throw;
        }
        if (part->_savedpartid != kNoPart &&
            part->_documentid == FX_GetCurrentEnigmaDocument(FRAMEWORK_VERSION)) {
            FX_SetCurrentPartID(part->_savedpartid, FRAMEWORK_VERSION);
            if (!switchedHere) keeper.RestoredForOuterWalk(part->_savedpartid);
            part->_savedpartid = kNoPart;
        } else if (switchedHere) {
            // The host would not say the document is current, so there is no
            // switching back here; the keeper makes the part the walk owes
            // current at its end. Still marked, the part would look switched
            // to for a later walk, which would then work in whatever part is
            // current.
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
