// The host's open documents, and a walk that edits each of them in turn.
#pragma once

#include <cstdint>

#include "framework/core/collection.h"

// One open document, by the host's number.
class FCDocument : public __FCBase {
public:
    // Room for a Windows path and its terminating zero.
    static constexpr int32_t kPathCapacity = 260;

    explicit FCDocument(int16_t number = 0);
    const char* ClassName() override;

    int16_t GetID() const { return _docnumber; }
    // The document's file path as the host reports it; "" when it reports none.
    // The text lives in the object until the next GetPath or its destruction.
    const char* GetPath();

private:
    friend class FCDocuments;

    int16_t _docnumber;
    // The document that was current before a scoped walk made this one
    // current; 0 outside a walk.
    int16_t _saveddocnumber;
    char _path[kPathCapacity];
};

// Every open document, in the host's order.
class FCDocuments : public __FCCollection {
public:
    const char* ClassName() override;
    // Ends at the first number the host repeats, so a host whose list never
    // reaches 0 still gives each open document once.
    void LoadAll();
    // Makes each document current in turn, inside an undoable edit of its own
    // named undoText ("Plug-in Edit" when null), and hands it to the handler.
    // Whatever the handler does, the edit is ended and the document that was
    // current before is current again. Stops after the first false; returns
    // how many documents the handler said go on for.
    int32_t ForEachWithScope(FCIteratorHandler* handler, const char* undoText);
};
