// The score and the linked parts of the current document.
#pragma once

#include <cstdint>

#include "framework/core/collection.h"
#include "framework/core/fcbase.h"
#include "framework/core/fcstring.h"

class FCPart : public __FCBase {
public:
    // Belongs to the host's current document; the name starts empty.
    explicit FCPart(int16_t partId);
    ~FCPart() override;

    const char* ClassName() override;
    // Same part ID and document ID; false for null and for anything but an FCPart.
    bool IsIdentical(__FCBase* other) override;

    int16_t GetID() const { return _partid; }
    int16_t GetDocumentID() const { return _documentid; }
    // The part that was current before this one was made current by
    // FCParts::ForEachWithScope; -1 outside such a call.
    int16_t GetSavedPartID() const { return _savedpartid; }

    // Refreshed from the host on every call (hosts up to 0x10FFFFFF cannot
    // name parts). Owned by the part.
    FCString* GetName();

private:
    friend class FCParts;

    FCString _name;
    int16_t _partid;
    int16_t _documentid;
    int16_t _savedpartid;
};

// Every part of the current document, the score (ID 0) first, in the host's order.
class FCParts : public __FCCollection {
public:
    const char* ClassName() override;

    // Rebuilds the list from the host's part walk; stops at the end mark -1
    // or at the first ID the walk gives a second time.
    void LoadAll();
    // Runs handler->Iterate once per part with that part current, restoring
    // the previous current part after each call. A host that answers -1 for
    // the current part is asked again; a part it still cannot name is
    // restored as the score. When the walk ends, by return or exception, the
    // part current before it is current again (or, in a walk nested in
    // another, the part restored for the outer walk), even if the host
    // ignored a switch back: one more FX_GetCurrentPartID checks, and the
    // switch is made again when needed. Elements other than FCPart are
    // skipped. Returns how many calls returned true before one returned false.
    int ForEachWithScope(FCIteratorHandler* handler);
    // The listed part the host has current, or null; the list keeps it.
    FCPart* GetCurrent();
};
