// Owning arrays of framework objects, the collections that fill themselves
// from the host, and the handler protocol every walk uses.
#pragma once

#include <cstdint>

#include "framework/core/basedata.h"

// Callback object of every walk. Iterate/IterateIndex return true to go on
// and false to stop at once; Match selects; Compare > 0 puts a after b.
class FCIteratorHandler : public __FCBase {
public:
    const char* ClassName() override;
    virtual bool Iterate(__FCBase* element);
    virtual bool IterateIndex(__FCBase* element, int32_t index);
    virtual bool Match(__FCBase* element);
    virtual int32_t Compare(__FCBase* a, __FCBase* b);
    // Called only by browsers.
    virtual bool PreProcess();
    virtual bool PreProcessIfExist();
    virtual void PostProcess();
    virtual void PostProcessIfExist();
};

class __FCIteratorBase : public __FCBase {
public:
    const char* ClassName() override;
    // Number of elements for which the handler said go on.
    virtual int32_t ForEach(FCIteratorHandler* handler) = 0;
    // The first element the handler matches, lent; null when none.
    virtual __FCBase* FindFirst(FCIteratorHandler* handler) = 0;
};

// Owns every element it holds. Add and InsertItemAt take ownership;
// GetItemAt and FindFirst lend; DeleteItemAt hands the element back.
// Walks re-read the count after every element, so elements a handler adds
// are visited. A null handler walks nothing.
class __FCCollection : public __FCIteratorBase {
public:
    // Inline, like the records' own: a command builds a collection for
    // every staff list it reads.
    __FCCollection()
        : _count(0), _capacity(0), _elements(_ownslots), _slots(kOwnSlots), _ownslots{} {}
    ~__FCCollection() override;
    __FCCollection(const __FCCollection&) = delete;
    __FCCollection& operator=(const __FCCollection&) = delete;

    const char* ClassName() override;
    int32_t ForEach(FCIteratorHandler* handler) override;
    __FCBase* FindFirst(FCIteratorHandler* handler) override;
    // Like ForEach, passing each element's array position.
    virtual int32_t ForEachIndex(FCIteratorHandler* handler);

    int32_t GetCount() const { return _count; }
    int32_t GetCapacity() const { return _capacity; }
    // Lent; null outside 0..count-1.
    // Inline: commands reach nearly every element they hold through it.
    __FCBase* GetItemAt(int32_t index) const {
        if (index < 0 || index >= _count) return nullptr;
        return _elements[index];
    }
    // Both return the new count. An index at or beyond the count appends; a
    // negative index inserts at the front.
    int32_t Add(__FCBase* element) {
        // Inline: loaders add every record they reach, and nine adds in ten
        // find a free slot.
        if (_count >= _capacity) _GrowForOne();
        _elements[_count++] = element;
        return _count;
    }
    int32_t InsertItemAt(__FCBase* element, int32_t index);
    // Removes without releasing: the caller owns the element again.
    bool DeleteItemAt(int32_t index);
    // Position of that very pointer, or -1.
    int32_t GetIndexOf(__FCBase* element) const;
    bool ElementExists(__FCBase* element) const;
    __FCBase* FindUserData(void* data) const;
    // ForEach from position start on.
    int32_t ToEndFrom(int32_t start, FCIteratorHandler* handler);
    // Ascending by the handler's Compare; null slots stay where they are.
    void Sort(FCIteratorHandler* handler);

protected:
    // Room for n more elements; the capacity grows to the next multiple of
    // ten above the need. The slots behind it grow geometrically, so a long
    // run of appends copies each pointer a bounded number of times.
    void _RequireElement(int32_t n);
    // _RequireElement(1) for a full collection. Most of the adds that need
    // it are a collection's first, whose slots are there already.
    void _GrowForOne();
    // Destroys every element; the array stays allocated.
    void _FreeElements();

private:
    // The common walk of ForEach, ForEachIndex and ToEndFrom.
    int32_t _Walk(int32_t start, FCIteratorHandler* handler, bool withIndex);

    // Most collections hold a handful of elements (a system's staves, a
    // measure's expressions) and are loaded and dropped once per record, so
    // their first slots live inside the collection and only a longer one
    // allocates an array.
    static constexpr int32_t kOwnSlots = 10;
    // The step the capacity grows by: a full collection's count is a
    // multiple of it, and one more element needs the next multiple.
    static constexpr int32_t kGrowth = 10;

    int32_t _count;
    int32_t _capacity;
    __FCBase** _elements;
    // Slots behind _elements, never fewer than the capacity.
    int32_t _slots;
    __FCBase* _ownslots[kOwnSlots];
};

// A collection of FCString objects.
class FCStrings : public __FCCollection {
public:
    const char* ClassName() override;
};

// Fills itself from the host by loading a prototype again and again and
// keeping a clone of every record it reaches. Every loader first releases
// the current elements.
class __FCCollectionData : public __FCCollection {
public:
    __FCCollectionData() : _customtag(0) {}
    const char* ClassName() override;
    // A new default-constructed element; the caller owns it.
    virtual __FCBaseData* CreateElement() = 0;
    // Every record of the element's tag, in the host's order. The walk ends
    // where the host stops moving forward, so a misbehaving host cannot make
    // it endless.
    virtual void LoadAll();

    // Given to every element the loaders create, load or save.
    uint32_t GetCustomTag() const { return _customtag; }
    void SetCustomTag(uint32_t tag) { _customtag = tag; }

protected:
    // Gives a new element (caller owns it) the collection's custom tag.
    template <class Element>
    Element* _Prepared(Element* element) {
        if (element) element->SetCustomTag(_customtag);
        return element;
    }
    // Appends a clone of each record the prototype reaches by LoadFirst and
    // then LoadNext.
    void _LoadWalk(__FCBaseData* prototype);
    // Appends a clone of the prototype's record, if the class can clone.
    void _AddCloneOf(__FCBaseData* prototype);

private:
    uint32_t _customtag;
};

// Incidence records, loaded, deleted and saved per item.
class __FCCollectionInciOther : public __FCCollectionData {
public:
    const char* ClassName() override;
    __FCInciOther* CreateElement() override = 0;
    // Deletes every incidence of item from the highest down; false at the
    // first refusal (the incidences above it are gone already). Like
    // LoadAllForItem it asks a refused read once more before believing it.
    virtual bool DeleteDataForItem(uint16_t item);
    // Incidences 0, 1, 2, ... of item up to the first missing one; the read
    // that ends the list is asked twice, so one refused read cannot cut it short.
    virtual void LoadAllForItem(uint16_t item);
    // Replaces every incidence of item with the elements, in order; false at
    // the first refusal.
    virtual bool SaveAllForItem(uint16_t item);
    // The same two, reading each incidence into scratch, a record of the
    // elements' class that the caller owns, so that they allocate nothing: a
    // caller putting records back after memory ran out can still do it.
    bool DeleteDataForItem(uint16_t item, __FCInciOther* scratch);
    bool SaveAllForItem(uint16_t item, __FCInciOther* scratch);
};

class __FCCollectionDetail : public __FCCollectionData {
public:
    const char* ClassName() override;
};

class __FCCollectionNoInciDetail : public __FCCollectionDetail {
public:
    const char* ClassName() override;
    __FCNoInciDetail* CreateElement() override = 0;
    // Second numbers item2, item2 + 1, ... under item1 up to the first missing one.
    virtual void LoadAllForItem(uint16_t item1, uint16_t item2);
};

class __FCCollectionCellDetail : public __FCCollectionDetail {
public:
    const char* ClassName() override;
    __FCCellDetail* CreateElement() override = 0;
    // Incidences 0 upward at the cell (not owned; clones do not keep it).
    virtual void LoadAllForCell(FCCell* cell);
};
