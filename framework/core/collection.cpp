#include "framework/core/collection.h"

#include <algorithm>
#include <memory>
#include <new>
#include <typeinfo>
#include <utility>

#include "framework/core/recordwalk.h"

// --- handler defaults -------------------------------------------------

const char* FCIteratorHandler::ClassName() { return "FCIteratorHandler"; }
bool FCIteratorHandler::Iterate(__FCBase*) { return true; }
bool FCIteratorHandler::IterateIndex(__FCBase*, int32_t) { return true; }
bool FCIteratorHandler::Match(__FCBase*) { return false; }
int32_t FCIteratorHandler::Compare(__FCBase*, __FCBase*) { return 0; }
bool FCIteratorHandler::PreProcess() { return true; }
bool FCIteratorHandler::PreProcessIfExist() { return true; }
void FCIteratorHandler::PostProcess() {}
void FCIteratorHandler::PostProcessIfExist() {}

const char* __FCIteratorBase::ClassName() { return "__FCIteratorBase"; }

// --- the owning array -------------------------------------------------

__FCCollection::~__FCCollection() {
    _FreeElements();
    if (_elements != _ownslots) delete[] _elements;
}

const char* __FCCollection::ClassName() { return "__FCCollection"; }

void __FCCollection::_RequireElement(int32_t n) {
    if (n <= 0) return;
    const int64_t needed = static_cast<int64_t>(_count) + n;
    if (_capacity >= needed) return;
    const int64_t capacity = (needed + kGrowth) / kGrowth * kGrowth;
    if (capacity > INT32_MAX) throw std::bad_alloc();
    if (capacity > _slots) {
        const int64_t slots =
            std::min<int64_t>(std::max<int64_t>(capacity, 2 * int64_t{_slots}), INT32_MAX);
        __FCBase** elements = new __FCBase*[slots];
        std::copy(_elements, _elements + _count, elements);
        std::fill(elements + _count, elements + slots, nullptr);
        if (_elements != _ownslots) delete[] _elements;
        _elements = elements;
        _slots = static_cast<int32_t>(slots);
    }
    _capacity = static_cast<int32_t>(capacity);
}

void __FCCollection::_GrowForOne() {
    // A full collection's count is a multiple of the growth step, so the
    // capacity _RequireElement would give is one step more.
    if (_count == _capacity && _count <= _slots - kGrowth) {
        _capacity = _count + kGrowth;
        return;
    }
    _RequireElement(1);
}

void __FCCollection::_FreeElements() {
    for (int32_t i = 0; i < _count; ++i) {
        delete _elements[i];
        _elements[i] = nullptr;
    }
    _count = 0;
}

int32_t __FCCollection::InsertItemAt(__FCBase* element, int32_t index) {
    if (index >= _count) return Add(element);
    if (index < 0) index = 0;
    _RequireElement(1);
    for (int32_t i = _count; i > index; --i) _elements[i] = _elements[i - 1];
    _elements[index] = element;
    return ++_count;
}

bool __FCCollection::DeleteItemAt(int32_t index) {
    if (index < 0 || index >= _count) return false;
    for (int32_t i = index; i < _count - 1; ++i) _elements[i] = _elements[i + 1];
    _elements[--_count] = nullptr;
    return true;
}

int32_t __FCCollection::GetIndexOf(__FCBase* element) const {
    for (int32_t i = 0; i < _count; ++i)
        if (_elements[i] == element) return i;
    return -1;
}

bool __FCCollection::ElementExists(__FCBase* element) const { return GetIndexOf(element) >= 0; }

__FCBase* __FCCollection::FindUserData(void* data) const {
    for (int32_t i = 0; i < _count; ++i)
        if (_elements[i] && _elements[i]->GetUserData() == data) return _elements[i];
    return nullptr;
}

int32_t __FCCollection::_Walk(int32_t start, FCIteratorHandler* handler, bool withIndex) {
    if (!handler) return 0;
    int32_t result = 0;
    // The loop condition re-reads the count, so elements the handler adds
    // are visited too.
    for (int32_t i = start < 0 ? 0 : start; i < _count; ++i) {
        __FCBase* element = _elements[i];
        if (!element) continue;
        const bool goOn = withIndex ? handler->IterateIndex(element, i) : handler->Iterate(element);
        if (!goOn) break;
        ++result;
    }
    return result;
}

int32_t __FCCollection::ForEach(FCIteratorHandler* handler) { return _Walk(0, handler, false); }

int32_t __FCCollection::ForEachIndex(FCIteratorHandler* handler) { return _Walk(0, handler, true); }

int32_t __FCCollection::ToEndFrom(int32_t start, FCIteratorHandler* handler) {
    return _Walk(start, handler, false);
}

__FCBase* __FCCollection::FindFirst(FCIteratorHandler* handler) {
    if (!handler) return nullptr;
    for (int32_t i = 0; i < _count; ++i) {
        __FCBase* element = _elements[i];
        if (element && handler->Match(element)) return element;
    }
    return nullptr;
}

void __FCCollection::Sort(FCIteratorHandler* handler) {
    if (!handler) return;
    for (int32_t i = 0; i < _count - 1; ++i) {
        for (int32_t j = i + 1; j < _count; ++j) {
            __FCBase* a = _elements[i];
            __FCBase* b = _elements[j];
            if (!a || !b) continue;
            // Compare may change the collection. Exchanging what the two slots
            // hold now (not a and b) keeps every element in exactly one slot,
            // and a slot past a shrunken count is no longer the collection's.
            if (handler->Compare(a, b) > 0 && j < _count) std::swap(_elements[i], _elements[j]);
        }
    }
}

const char* FCStrings::ClassName() { return "FCStrings"; }

// --- data collections -------------------------------------------------

const char* __FCCollectionData::ClassName() { return "__FCCollectionData"; }

void __FCCollectionData::_AddCloneOf(__FCBaseData* prototype) {
    if (__FCBaseData* clone = prototype->CreateClone()) Add(clone);
}

void __FCCollectionData::_LoadWalk(__FCBaseData* prototype) {
    if (!prototype->LoadFirst()) return;
    _AddCloneOf(prototype);
    for (int32_t loaded = 1; loaded < kMaxRecordWalk; ++loaded) {
        if (!_LoadNextForward(prototype)) return;
        _AddCloneOf(prototype);
    }
}

void __FCCollectionData::LoadAll() {
    _FreeElements();
    std::unique_ptr<__FCBaseData> prototype(_Prepared(CreateElement()));
    if (prototype) _LoadWalk(prototype.get());
}

const char* __FCCollectionInciOther::ClassName() { return "__FCCollectionInciOther"; }

namespace {

// A read the host refused is asked once more before a walk takes it for the
// end of the list: a list cut short by one failed read would be saved back
// without its later incidences, or counted short and then only partly
// deleted, leaving stray records under the new list.
bool LoadIncidence(__FCInciOther* record, uint16_t item, int32_t incidence) {
    const auto inci = static_cast<int16_t>(incidence);
    return record->Load(item, inci) || record->Load(item, inci);
}

} // namespace

void __FCCollectionInciOther::LoadAllForItem(uint16_t item) {
    _FreeElements();
    std::unique_ptr<__FCInciOther> prototype(_Prepared(CreateElement()));
    if (!prototype) return;
    for (int32_t incidence = 0; incidence <= INT16_MAX; ++incidence) {
        if (!LoadIncidence(prototype.get(), item, incidence)) return;
        _AddCloneOf(prototype.get());
    }
}

bool __FCCollectionInciOther::DeleteDataForItem(uint16_t item) {
    std::unique_ptr<__FCInciOther> prototype(CreateElement());
    return prototype && DeleteDataForItem(item, prototype.get());
}

bool __FCCollectionInciOther::DeleteDataForItem(uint16_t item, __FCInciOther* scratch) {
    if (!_Prepared(scratch)) return false;
    int32_t count = 0;
    while (count <= INT16_MAX && LoadIncidence(scratch, item, count)) ++count;
    // From the top down, so the incidences still to delete keep their numbers.
    for (int32_t incidence = count - 1; incidence >= 0; --incidence) {
        if (!LoadIncidence(scratch, item, incidence) || !scratch->DeleteData()) return false;
    }
    return true;
}

bool __FCCollectionInciOther::SaveAllForItem(uint16_t item) {
    std::unique_ptr<__FCInciOther> prototype(CreateElement());
    return prototype && SaveAllForItem(item, prototype.get());
}

bool __FCCollectionInciOther::SaveAllForItem(uint16_t item, __FCInciOther* scratch) {
    if (!DeleteDataForItem(item, scratch)) return false;
    // Only incidence records can be saved under an item. The checked cast
    // walks the class tree and costs as much as a host call; the elements are
    // nearly always of the scratch record's class, the elements' own, which
    // the loop recognises by its type alone.
    for (int32_t i = 0; i < GetCount(); ++i) {
        __FCBase* element = GetItemAt(i);
        if (!element) continue;
        __FCInciOther* record = typeid(*element) == typeid(*scratch)
                                    ? static_cast<__FCInciOther*>(element)
                                    : dynamic_cast<__FCInciOther*>(element);
        if (!record) return false;
        record->SetCustomTag(GetCustomTag());
        if (!record->SaveNew(item)) return false;
    }
    return true;
}

const char* __FCCollectionDetail::ClassName() { return "__FCCollectionDetail"; }

const char* __FCCollectionNoInciDetail::ClassName() { return "__FCCollectionNoInciDetail"; }

void __FCCollectionNoInciDetail::LoadAllForItem(uint16_t item1, uint16_t item2) {
    _FreeElements();
    std::unique_ptr<__FCNoInciDetail> prototype(_Prepared(CreateElement()));
    if (!prototype) return;
    for (uint32_t second = item2; second <= UINT16_MAX; ++second) {
        if (!prototype->Load(item1, static_cast<uint16_t>(second))) return;
        _AddCloneOf(prototype.get());
    }
}

const char* __FCCollectionCellDetail::ClassName() { return "__FCCollectionCellDetail"; }

void __FCCollectionCellDetail::LoadAllForCell(FCCell* cell) {
    _FreeElements();
    std::unique_ptr<__FCCellDetail> prototype(_Prepared(CreateElement()));
    if (!prototype) return;
    prototype->SetCell(cell);
    _LoadWalk(prototype.get());
}
