// Owning arrays of framework objects, the collections that fill themselves
// from the host, and the handler protocol every walk uses.
#pragma once

#include <cstdint>

#include "basedata.h"

// Callback object of every walk. Iterate/IterateIndex return true to go on
// and false to stop at once; Match selects; Compare > 0 puts a after b.
class FCIteratorHandler : public __FCBase {
public:
    const char* ClassName() override;
    virtual bool Iterate(__FCBase* element);
    virtual bool IterateIndex(__FCBase* element, int index);
    virtual bool Match(__FCBase* element);
    virtual int Compare(__FCBase* a, __FCBase* b);
    // Called only by browsers.
    virtual bool PreProcess();
    virtual bool PreProcessIfExist();
    virtual void PostProcess();
    virtual void PostProcessIfExist();
};

class __FCIteratorBase : public __FCBase {
public:
    const char* ClassName() override;
    virtual int ForEach(FCIteratorHandler* handler) = 0;
    virtual __FCBase* FindFirst(FCIteratorHandler* handler) = 0;
};

// Owns every element it holds. Add and InsertItemAt take ownership;
// GetItemAt and FindFirst lend; DeleteItemAt hands the element back.
class __FCCollection : public __FCIteratorBase {
public:
    __FCCollection();
    ~__FCCollection() override;
    __FCCollection(const __FCCollection&) = delete;
    __FCCollection& operator=(const __FCCollection&) = delete;

    const char* ClassName() override;
    int ForEach(FCIteratorHandler* handler) override;
    __FCBase* FindFirst(FCIteratorHandler* handler) override;
    virtual int ForEachIndex(FCIteratorHandler* handler);

    int GetCount() const { return _count; }
    int GetCapacity() const { return _capacity; }
    __FCBase* GetItemAt(int index) const;
    int Add(__FCBase* element);
    int InsertItemAt(__FCBase* element, int index);
    bool DeleteItemAt(int index);
    int GetIndexOf(__FCBase* element) const;
    bool ElementExists(__FCBase* element) const;
    __FCBase* FindUserData(void* data) const;
    int ToEndFrom(int start, FCIteratorHandler* handler);
    void Sort(FCIteratorHandler* handler);

protected:
    void _RequireElement(int n);
    // Destroys every element; the array stays allocated.
    void _FreeElements();

private:
    int32_t _count;
    int32_t _capacity;
    __FCBase** _elements;
};

// A collection of FCString objects.
class FCStrings : public __FCCollection {
public:
    const char* ClassName() override;
};

// Fills itself from the host by loading a prototype again and again and
// keeping a clone of every record it reaches.
class __FCCollectionData : public __FCCollection {
public:
    __FCCollectionData();
    const char* ClassName() override;
    // A new default-constructed element; the caller owns it.
    virtual __FCBaseData* CreateElement() = 0;
    virtual void LoadAll();

    uint32_t GetCustomTag() const { return _customtag; }
    void SetCustomTag(uint32_t tag) { _customtag = tag; }

protected:
    __FCBaseData* _CreatePrototype();

private:
    uint32_t _customtag;
};

class __FCCollectionInciOther : public __FCCollectionData {
public:
    const char* ClassName() override;
    __FCInciOther* CreateElement() override = 0;
    virtual bool DeleteDataForItem(uint16_t item);
    virtual void LoadAllForItem(uint16_t item);
    virtual bool SaveAllForItem(uint16_t item);
};

class __FCCollectionDetail : public __FCCollectionData {
public:
    const char* ClassName() override;
};

class __FCCollectionNoInciDetail : public __FCCollectionDetail {
public:
    const char* ClassName() override;
    __FCNoInciDetail* CreateElement() override = 0;
    virtual void LoadAllForItem(uint16_t item1, uint16_t item2);
};

class __FCCollectionCellDetail : public __FCCollectionDetail {
public:
    const char* ClassName() override;
    __FCCellDetail* CreateElement() override = 0;
    virtual void LoadAllForCell(FCCell* cell);
};
