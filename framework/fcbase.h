// The root of every framework class.
#pragma once

#include <cstdint>

class __FCBase {
public:
    __FCBase();

    // The class's own name; a constant string that lives as long as the program.
    virtual const char* ClassName();
    // Identity test used by searches; the base knows no identity and says yes.
    virtual bool IsIdentical(__FCBase* other);
    // Collections own their elements and destroy them through __FCBase
    // pointers, so destruction must always reach the most derived class.
    // Declared after the two above: the slots run ClassName, IsIdentical,
    // destructor.
    virtual ~__FCBase();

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
