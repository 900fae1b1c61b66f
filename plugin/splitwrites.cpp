#include "plugin/splitwrites.h"

#include <memory>

#include "plugin/systemat.h"

SplitWrites::SplitWrites(FCStaffSystems& systems, int first) {
    if (FCStaffSystem* last = SystemAt(systems, systems.GetCount() - 1))
        _systemsAsRead.resize(size_t{last->GetItemNo()} + 1);
    for (int i = first; i < systems.GetCount(); ++i) {
        FCStaffSystem* system = SystemAt(systems, i);
        if (!system) continue;
        if (i == first) {
            _firstAsRead.reset(static_cast<FCStaffSystem*>(system->CreateClone()));
            system = _firstAsRead.get();
            if (!system) continue;
        }
        const uint16_t number = system->GetItemNo();
        if (number >= _systemsAsRead.size()) _systemsAsRead.resize(size_t{number} + 1);
        _systemsAsRead[number] = system;
    }
    const size_t later = static_cast<size_t>(systems.GetCount() - first);
    _done.reserve(4 + 3 * later);
}

FCFreezeSystem* SplitWrites::ReadFreeze(uint16_t number) {
    auto freeze = std::make_unique<FCFreezeSystem>();
    if (!freeze->Load(number)) return nullptr;
    std::unique_ptr<__FCBaseData>& kept = _freezes[number];
    kept = std::move(freeze);
    return static_cast<FCFreezeSystem*>(kept.get());
}

bool SplitWrites::SaveFreeze(FCFreezeSystem* freeze, uint16_t number) {
    _done.push_back({Kind::Freeze, number});
    return freeze->SaveAs(number);
}

void SplitWrites::CoverLists(uint16_t highest) {
    _lists.Cover(highest);
    _stored.resize(size_t{highest} + 1);
}

bool SplitWrites::ReadList(uint16_t number) {
    std::unique_ptr<FCSystemStaves>& list = _lists[number];
    if (list) return true;
    list = std::make_unique<FCSystemStaves>();
    list->LoadAllForItem(number);
    for (int i = 0; i < list->GetCount(); ++i) {
        auto* staff = static_cast<FCSystemStaff*>(list->GetItemAt(i));
        if (staff && staff->GetLoadedSize() < FCSystemStaff::kRecordSize) return false;
    }
    _stored[number] = list->GetCount();
    return !HoldsStaff(number, list->GetCount());
}

bool SplitWrites::Undo() {
    bool restored = true;
    for (auto step = _done.rbegin(); step != _done.rend(); ++step) {
        if (!PutBack(*step) && !PutBack(*step)) restored = false;
    }
    _done.clear();
    return restored;
}

bool SplitWrites::HoldsStaff(uint16_t number, int32_t position) {
    _staffScratch.SetBlockWord(0, number);
    _staffScratch.SetBlockWord(1, static_cast<uint16_t>(position));
    return _staffScratch.IsStored();
}

bool SplitWrites::PutBack(const Step& step) {
    switch (step.kind) {
    case Kind::System: return PutBack(SystemAsRead(step.number), step.number);
    case Kind::Freeze:
        return PutBack(static_cast<FCFreezeSystem*>(_freezes.Find(step.number)), step.number);
    // A list step writes a list MoveListUp found read.
    case Kind::List: return ReplaceList(step.number, _lists.At(step.number));
    }
    return false;
}

template <typename Record>
bool SplitWrites::PutBack(Record* original, uint16_t number) {
    if (original) return original->SaveAs(number);
    Record gone;
    gone.SetBlockWord(0, number);
    if (gone.DeleteData()) return true;
    // A delete fails too where nothing is stored, as after a refused
    // write that would have made the record.
    return !gone.Load(number);
}

bool SplitWrites::ReplaceList(uint16_t number, FCSystemStaves& list) {
    int32_t& stored = _stored[number];
    _staffScratch.SetBlockWord(0, number);
    while (stored > 0) {
        _staffScratch.SetBlockWord(1, static_cast<uint16_t>(stored - 1));
        if (!_staffScratch.DeleteData()) return false;
        --stored;
    }
    for (int i = 0; i < list.GetCount(); ++i) {
        auto* staff = static_cast<FCSystemStaff*>(list.GetItemAt(i));
        if (!staff) continue;
        if (!staff->SaveNew(number)) return false;
        ++stored;
    }
    return true;
}
