// The root of every framework class.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/core/objectpool.h"

class __FCBase {
public:
    __FCBase() : _userdata(nullptr) {}

    // The class's own name; a constant string that lives as long as the program.
    virtual const char* ClassName();
    // Identity test used by searches; the base knows no identity and says yes.
    virtual bool IsIdentical(__FCBase* other);
    // Collections own their elements and destroy them through __FCBase
    // pointers, so destruction must always reach the most derived class.
    // Declared after the two above: the slots run ClassName, IsIdentical,
    // destructor.
    virtual ~__FCBase() = default;

    // Framework objects made with new take their storage from the framework's
    // pool (framework/objectpool.h); the destructor is virtual, so delete
    // through any base gives back the most derived object's size.
    static void* operator new(std::size_t size) { return _TakeObjectStorage(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        _GiveObjectStorage(block, size);
    }

    // Caller-owned pointer for the caller's own bookkeeping; never interpreted
    // and never copied by clones.
    void* GetUserData() const { return _userdata; }
    void SetUserData(void* data) { _userdata = data; }

    // Sets (state true) or clears (state false) the bits of mask in *field.
    // A null field is left alone.
    void Set16BitFlag(uint16_t* field, uint16_t mask, bool state);
    void Set32BitFlag(uint32_t* field, uint32_t mask, bool state);

private:
    void* _userdata;
};
