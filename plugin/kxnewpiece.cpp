#include "plugin/kxnewpiece.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "framework/layout/measure.h"
#include "framework/layout/measurenumberregions.h"
#include "framework/layout/mmrests.h"
#include "framework/layout/musicregion.h"
#include "framework/layout/parts.h"
#include "framework/layout/staffsystems.h"
#include "framework/layout/systemstaff.h"
#include "abi/lebytes.h"

namespace {

struct MenuItem {
    const char* fullName;
    const char* description;
    const char* shortName;
    bool (*command)(FCMusicRegion* region);
    // A command that moves systems leaves the document to be laid out again
    // once it has succeeded.
    bool fullLayoutAfter;
};

// Item indexes are positions in this table.
constexpr MenuItem kMenu[] = {
    {"KX Start Rar Aveda",
     "Starts a new piece at beginning of the selection.",
     "Start Rar Aveda",
     &NewPiece,
     true},
    {"Fix Indent (KX Start Rar Aveda)",
     "Fixes indentation within the selected measure span.",
     "Fix Indent",
     &FixIndent,
     false},
};
constexpr int16_t kMenuSize = static_cast<int16_t>(sizeof kMenu / sizeof kMenu[0]);

// The text's bytes, then zeros up to the field's end; a text that fills the
// field is cut there and is left without a terminating zero.
void putTextField(void* record, uint32_t offset, const char* text) {
    char* field = static_cast<char*>(record) + offset;
    uint32_t i = 0;
    for (; i < kItemTextSize && text[i] != '\0'; ++i) {
        field[i] = text[i];
    }
    for (; i < kItemTextSize; ++i) {
        field[i] = '\0';
    }
}

// Marks that Start Rar Aveda leaves in the measure records; Fix Indent
// recognises the start of a piece by kPieceStartMeBit.
const uint16_t kPieceStartMeBit = 0x8000;
const uint16_t kPieceStartAuxBit = 0x8000;
const uint16_t kPieceEndAuxBit = 0x4000;
const uint16_t kPieceEndMeBit = 0x2000;
const int kPieceEndBarline = 5;
const int kShowSignature = 1;

// Measure fields of layout records are signed 16-bit, and measure 1 can
// never begin a second piece: any other start is refused before a write
// could truncate it.
bool IsSecondPieceStart(int32_t measure) { return measure >= 2 && measure <= INT16_MAX; }

FCStaffSystem* SystemAt(FCStaffSystems& systems, int index) {
    return static_cast<FCStaffSystem*>(systems.GetItemAt(index));
}

// Renumbering moves every later system up by one, and the staff-list move
// writes one number above that; item numbers are 16-bit, so the last system
// number must leave room for both rather than wrap to the document-wide list 0
// or reach 0xFFFF, the number a create leaves to the host.
const uint16_t kLastRenumberableSystem = 0xFFFD;

bool HasRoomToRenumber(FCStaffSystems& systems) {
    FCStaffSystem* last = SystemAt(systems, systems.GetCount() - 1);
    return last && last->GetItemNo() <= kLastRenumberableSystem;
}

// Records a split keeps, by their 16-bit number. A table indexed by number
// takes one allocation where a map takes a heap node and a tree insert for
// every record; the numbers of one split run only to just above its last
// system (its start measure, for the freeze records), so the table stays
// small.
template <typename Record>
class KeptByNumber {
public:
    std::unique_ptr<Record>& operator[](uint16_t number) {
        if (number >= _kept.size()) _kept.resize(size_t{number} + 1);
        return _kept[number];
    }
    // Room for every number up to highest at once, where records kept in
    // ascending order would grow the table step by step.
    void Cover(uint16_t highest) {
        if (highest >= _kept.size()) _kept.resize(size_t{highest} + 1);
    }
    // The record kept under number, or null.
    Record* Find(uint16_t number) const {
        return number < _kept.size() ? _kept[number].get() : nullptr;
    }
    // The record kept under number, which the caller knows to be there.
    Record& At(uint16_t number) const {
        Record* record = Find(number);
        if (!record) throw std::out_of_range("no record kept under this number");
        return *record;
    }

private:
    std::vector<std::unique_ptr<Record>> _kept;
};

// The writes of one split, each remembered with what it replaced, so that
// when the host refuses one the part's layout is put back as it was read: a
// half-done split leaves systems overlapping, measures in no system, or staff
// lists under the wrong system. Putting back writes only what was read, which
// a host that has just refused one write normally takes again.
class SplitWrites {
public:
    // Remembers the walk's systems from index first on, as they were read.
    // Everything a split allocates for itself is allocated here, before the
    // first write, so running out of memory midway is rare; it is undone too.
    SplitWrites(FCStaffSystems& systems, int first) {
        if (FCStaffSystem* last = SystemAt(systems, systems.GetCount() - 1))
            _systems.Cover(last->GetItemNo());
        for (int i = first; i < systems.GetCount(); ++i) {
            FCStaffSystem* system = SystemAt(systems, i);
            if (system) _systems[system->GetItemNo()].reset(system->CreateClone());
        }
        const size_t later = static_cast<size_t>(systems.GetCount() - first);
        _done.reserve(4 + 3 * later);
    }

    bool SaveSystem(FCStaffSystem* system, uint16_t number) {
        _done.push_back({Kind::System, number});
        return system->SaveAs(number);
    }

    // Reads the freeze record stored at number, to be put back as it was;
    // the record as read, or null where there is none.
    FCFreezeSystem* ReadFreeze(uint16_t number) {
        auto freeze = std::make_unique<FCFreezeSystem>();
        if (!freeze->Load(number)) return nullptr;
        std::unique_ptr<__FCBaseData>& kept = _freezes[number];
        kept = std::move(freeze);
        return static_cast<FCFreezeSystem*>(kept.get());
    }

    // Put back as ReadFreeze found it at number: the record, or none.
    bool SaveFreeze(FCFreezeSystem* freeze, uint16_t number) {
        _done.push_back({Kind::Freeze, number});
        return freeze->SaveAs(number);
    }

    // Room for the lists read under numbers up to highest.
    void CoverLists(uint16_t highest) { _lists.Cover(highest); }

    // Reads the staff list stored under number, before any write: it is
    // kept to be moved and to be put back.
    void ReadList(uint16_t number) {
        std::unique_ptr<FCSystemStaves>& list = _lists[number];
        if (list) return;
        list = std::make_unique<FCSystemStaves>();
        list->LoadAllForItem(number);
    }

    // Writes the list read under number one number up; both lists were read.
    bool MoveListUp(uint16_t number) {
        const auto target = static_cast<uint16_t>(number + 1);
        _done.push_back({Kind::List, target});
        return _lists.At(number).SaveAllForItem(target, &_staffScratch);
    }

    // Puts back everything written, latest first; true when every record is
    // as it was read. It allocates nothing, so a split that ran out of memory
    // is put back whole. Each record is put back on its own, so one the host
    // refuses leaves the others to be put back all the same. A refused
    // put-back is asked once more: a host that refused a write for a passing
    // reason takes it the second time, while one that refuses for good would
    // only refuse every further try too.
    bool Undo() {
        bool restored = true;
        for (auto step = _done.rbegin(); step != _done.rend(); ++step) {
            if (!PutBack(*step) && !PutBack(*step)) restored = false;
        }
        _done.clear();
        return restored;
    }

private:
    enum class Kind { System, Freeze, List };
    struct Step {
        Kind kind;
        uint16_t number;
    };
    using Originals = KeptByNumber<__FCBaseData>;

    bool PutBack(const Step& step) {
        switch (step.kind) {
        case Kind::System: return PutBack<FCStaffSystem>(_systems, step.number);
        case Kind::Freeze: return PutBack<FCFreezeSystem>(_freezes, step.number);
        case Kind::List: return _lists.At(step.number).SaveAllForItem(step.number, &_staffScratch);
        }
        return false;
    }

    // The record as read back under its number, or gone where there was none.
    template <typename Record>
    static bool PutBack(const Originals& originals, uint16_t number) {
        if (__FCBaseData* original = originals.Find(number))
            return static_cast<Record*>(original)->SaveAs(number);
        Record gone;
        gone.SetBlockWord(0, number);
        if (gone.DeleteData()) return true;
        // A delete fails too where nothing is stored, as after a refused
        // write that would have made the record.
        return !gone.Load(number);
    }

    Originals _systems;
    Originals _freezes;
    KeptByNumber<FCSystemStaves> _lists;
    // What the list writes read and delete through: a list's own scratch
    // record would be allocated at each write.
    FCSystemStaff _staffScratch;
    std::vector<Step> _done;
};

// Cuts system at start: the first half keeps its number, the second half is
// written over the next number, and the freeze records follow the new ranges.
// False at the first write the host refused.
bool SplitSystem(SplitWrites& writes, FCStaffSystem* system, int16_t start) {
    const uint16_t number = system->GetItemNo();
    const int16_t first = system->GetFirstMeasure();
    const int16_t end = system->GetEndMeasure();
    // No freeze record belongs inside a system, but a damaged document may
    // hold one at start; the second half's record replaces it, so it is read
    // first, to be put back.
    writes.ReadFreeze(static_cast<uint16_t>(start));
    system->SetEndMeasure(start);
    if (!writes.SaveSystem(system, number)) return false;

    if (FCFreezeSystem* asRead = writes.ReadFreeze(static_cast<uint16_t>(first))) {
        FCFreezeSystem firstHalfFreeze;
        firstHalfFreeze.CloneFrom(asRead);
        firstHalfFreeze.SetEndMeasure(start);
        if (!writes.SaveFreeze(&firstHalfFreeze, static_cast<uint16_t>(first))) return false;
    }

    system->SetFirstMeasure(start);
    system->SetEndMeasure(end);
    if (!writes.SaveSystem(system, static_cast<uint16_t>(number + 1))) return false;

    FCFreezeSystem secondHalfFreeze;
    secondHalfFreeze.SetEndMeasure(end);
    return writes.SaveFreeze(&secondHalfFreeze, static_cast<uint16_t>(start));
}

// After a split the systems from target on have moved up one number; the
// staff lists stored under those numbers follow, highest first so that each
// list is read before it is overwritten. target itself keeps its list.
// Lists are moved by the number they are stored under, not by what each
// system would show: on hosts where a system may use the document-wide list,
// asking the system would write that list over the own list of the system
// above it.
// The numbers are those the systems had and those the split and the
// renumbering write (where numbers have gaps, a system's old record stays
// beside its new one), all known from the walk that found the systems: a
// second walk that a failed read cut short would leave the lists above the
// cut behind their systems.
// A list above the last renumberable system stays where it is: one number
// up it would be created under 0xFFFF, which asks the host to choose the
// number, so it would turn up as the list of some other system.
std::vector<uint16_t> ListsToMove(FCStaffSystems& systems, int targetIndex) {
    std::vector<uint16_t> numbers;
    numbers.reserve(2 * static_cast<size_t>(systems.GetCount() - targetIndex));
    // The walk found the systems in ascending order, so collected from the
    // last down the numbers come out highest first and the sort only checks.
    for (int i = systems.GetCount() - 1; i > targetIndex; --i) {
        FCStaffSystem* system = SystemAt(systems, i);
        if (!system) continue;
        numbers.push_back(static_cast<uint16_t>(system->GetItemNo() + 1));
        numbers.push_back(system->GetItemNo());
    }
    const uint16_t target = SystemAt(systems, targetIndex)->GetItemNo();
    numbers.push_back(static_cast<uint16_t>(target + 1));
    numbers.push_back(target);
    if (!std::is_sorted(numbers.begin(), numbers.end(), std::greater<>()))
        std::sort(numbers.begin(), numbers.end(), std::greater<>());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    numbers.erase(std::remove_if(numbers.begin(),
                                 numbers.end(),
                                 [](uint16_t number) { return number > kLastRenumberableSystem; }),
                  numbers.end());
    return numbers;
}

// Cuts the target system at start, moves every later system and the staff
// lists up one number. Every list it moves is read before the first write;
// false at the first write the host refused.
bool SplitAndRenumber(SplitWrites& writes,
                      FCStaffSystems& systems,
                      int targetIndex,
                      int16_t start) {
    const std::vector<uint16_t> lists = ListsToMove(systems, targetIndex);
    if (!lists.empty()) writes.CoverLists(static_cast<uint16_t>(lists.front() + 1));
    for (uint16_t number : lists) {
        writes.ReadList(number);
        writes.ReadList(static_cast<uint16_t>(number + 1));
    }
    if (!SplitSystem(writes, SystemAt(systems, targetIndex), start)) return false;
    for (int i = targetIndex + 1; i < systems.GetCount(); ++i) {
        FCStaffSystem* system = SystemAt(systems, i);
        if (system && !writes.SaveSystem(system, static_cast<uint16_t>(system->GetItemNo() + 1)))
            return false;
    }
    for (uint16_t number : lists) {
        if (!writes.MoveListUp(number)) return false;
    }
    return true;
}

// A walk that a failed read ended early has not seen the systems after the
// last one it read; renumbering would then write that one over the next, a
// record it never read.
bool WalkReachedTheLastSystem(FCStaffSystems& systems) {
    FCStaffSystem* last = SystemAt(systems, systems.GetCount() - 1);
    if (!last) return false;
    FCStaffSystem next;
    next.SetBlockWord(0, last->GetItemNo());
    return !next.LoadNext();
}

// The first system of the document sets the indent of every first system of a piece.
void CopyFirstIndent(uint16_t pieceStart) {
    FCStaffSystem start;
    const bool startLoaded = start.Load(pieceStart);
    FCStaffSystem first;
    const bool firstLoaded = first.Load(1);
    if (!startLoaded) return;
    if (firstLoaded) start.SetIndent(first.GetIndent());
    start.Save();
}

} // namespace

bool __FCStartMeasureHandler::_GetStart(int16_t* start) const {
    if (!IsSecondPieceStart(_startmeasure)) return false;
    *start = static_cast<int16_t>(_startmeasure);
    return true;
}

bool FCPartSystemSplitter::Iterate(__FCBase*) {
    int16_t start;
    if (!_GetStart(&start)) return true;

    FCStaffSystems systems;
    systems.UpdateFullLayout();
    systems.LoadAll();
    const int count = systems.GetCount();

    bool needSplit = true;
    for (int i = 0; i < count; ++i) {
        FCStaffSystem* system = SystemAt(systems, i);
        if (system && system->GetFirstMeasure() == start) {
            needSplit = false;
            break;
        }
    }

    // The target is the first system that reaches past the start measure. In
    // a sound layout it contains the start or begins there. In a damaged one
    // (a gap before the start, systems out of order) it begins after it; then
    // nothing is split or renumbered, which would only duplicate systems.
    const bool roomToRenumber = HasRoomToRenumber(systems);
    int targetIndex = -1;
    for (int i = 0; i < count && targetIndex < 0; ++i) {
        FCStaffSystem* system = SystemAt(systems, i);
        if (system && system->GetEndMeasure() > start) targetIndex = i;
    }
    if (targetIndex < 0) return true;
    FCStaffSystem* targetSystem = SystemAt(systems, targetIndex);
    const uint16_t target = targetSystem->GetItemNo();

    // A split replaces staff lists by deleting them, and is undone by
    // deleting what it created: a host that cannot delete would be left with
    // a list half moved and a system too many.
    if (needSplit && targetSystem->GetFirstMeasure() < start && roomToRenumber &&
        HostDeletesRecords() && WalkReachedTheLastSystem(systems)) {
        SplitWrites writes(systems, targetIndex);
        bool split;
        try {
            split = SplitAndRenumber(writes, systems, targetIndex, start);
        } catch (...) {
            writes.Undo();
            throw;
        }
        if (split) {
            CopyFirstIndent(static_cast<uint16_t>(target + 1));
        } else if (!writes.Undo()) {
            _layoutlost = true;
        }
    } else if (targetSystem->GetFirstMeasure() == start) {
        CopyFirstIndent(target);
    }
    // Laid out again even when the layout could not be put back, so that
    // what the user sees is what the records now hold.
    systems.UpdateFullLayout();
    return !_layoutlost;
}

bool FCPartMMRestSplitter::Iterate(__FCBase*) {
    int16_t start;
    if (!_GetStart(&start)) return true;

    FCMultiMeasureRests rests;
    rests.LoadAll();
    for (int i = 0; i < rests.GetCount(); ++i) {
        auto* rest = static_cast<FCMultiMeasureRest*>(rests.GetItemAt(i));
        if (!rest) continue;
        const int16_t first = static_cast<int16_t>(rest->GetItemNo());
        const int16_t end = rest->GetEndMeasure();
        if (first > start || start > end - 1) continue;
        // Written in place first: when the host refuses, a second record
        // from the start would overlap the untouched rest.
        rest->SetEndMeasure(start);
        if (rest->Save()) {
            rest->SetEndMeasure(end);
            rest->SaveAs(static_cast<uint16_t>(start));
        }
        break;
    }
    return true;
}

bool FCMeasureNumberRegionSplitter::Iterate(__FCBase* element) {
    auto* region = static_cast<FCMeasureNumberRegion*>(element);
    int16_t start;
    if (!_GetStart(&start)) return true;
    if (!region->ContainsMeasure(start)) return true;

    std::unique_ptr<FCMeasureNumberRegion> piece(
        static_cast<FCMeasureNumberRegion*>(region->CreateClone()));
    piece->SetStartMeasure(start);
    piece->SetStartNumber(1);
    // Without the new region the measures from the start on would lose their numbers.
    if (!piece->SaveNew()) return true;
    region->SetEndMeasure(static_cast<int16_t>(start - 1));
    // Left whole beside the new region, the old one would number the
    // measures from the start on a second time. Each write is asked once
    // more when refused: a host that cannot delete has only the shortening
    // to offer, one that cannot save only the delete.
    if (region->Save() || region->Save()) return true;
    if (!piece->DeleteData()) piece->DeleteData();
    return true;
}

bool FCPartIndentFixer::Iterate(__FCBase*) {
    FCStaffSystems systems;
    systems.UpdateFullLayout();
    systems.LoadAll();
    FCStaffSystem* reference = SystemAt(systems, 0);
    if (!reference) return true;
    for (int i = 1; i < systems.GetCount(); ++i) {
        FCStaffSystem* system = SystemAt(systems, i);
        if (!system) continue;
        const int16_t first = system->GetFirstMeasure();
        if (!_region->IsMeasureIncluded(first)) continue;
        FCMeasure measure;
        const bool beginsPiece =
            measure.Load(static_cast<uint16_t>(first)) && measure._GetMeFlag(kPieceStartMeBit);
        if (beginsPiece && measure.GetShowFullNames()) {
            system->SetIndent(reference->GetIndent());
        } else {
            system->SetIndent(0);
        }
        system->Save();
    }
    return true;
}

bool NewPiece(FCMusicRegion* region) {
    // An empty region starts at measure 0 and is refused with the first measure.
    const int32_t start = region->GetStartMeasure();
    if (!IsSecondPieceStart(start)) return false;

    FCParts parts;
    parts.LoadAll();
    FCPartSystemSplitter systems(start);
    parts.ForEachWithScope(&systems);
    // The host took a split's writes but not their undoing: the command has
    // failed, and marking a new piece over the damage would only add to what
    // the user has to put right.
    if (systems.LostLayout()) return false;

    FCMultiMeasureRestPrefs restPrefs;
    restPrefs.Load(1);
    if (!restPrefs.GetPrefsFlag()) {
        FCPartMMRestSplitter rests(start);
        parts.ForEachWithScope(&rests);
    }

    FCMeasure pieceStart;
    pieceStart.Load(static_cast<uint16_t>(start));
    pieceStart._SetMeFlag(kPieceStartMeBit, true);
    pieceStart.SetShowFullNames(true);
    pieceStart._SetAuxFlag(kPieceStartAuxBit, true);
    pieceStart.SetKeySignatureDisplay(kShowSignature);
    pieceStart.SetTimeSignatureDisplay(kShowSignature);
    pieceStart.Save();

    FCMeasure previousEnd;
    previousEnd.Load(static_cast<uint16_t>(start - 1));
    previousEnd._SetAuxFlag(kPieceEndAuxBit, true);
    previousEnd._SetMeFlag(kPieceEndMeBit, true);
    previousEnd.SetBarline(kPieceEndBarline);
    previousEnd.Save();

    FCMeasureNumberRegions numbering;
    numbering.LoadAll();
    FCMeasureNumberRegionSplitter renumber(start);
    numbering.ForEach(&renumber);
    return true;
}

bool FixIndent(FCMusicRegion* region) {
    FCParts parts;
    parts.LoadAll();
    FCPartIndentFixer fixer(region);
    parts.ForEachWithScope(&fixer);
    return true;
}

// Hands the host's version to the binding layer.
uint32_t FXCALL FinaleExtensionVersion(uint32_t hostVersion) {
    SetFinaleFrameworkVersion(hostVersion);
    return kPluginInterfaceVersion;
}

// Sets the flag and keeps the word's other bits; 0 for a null word.
int32_t FXCALL FinaleExtensionInit(fxword, uint32_t* flags) {
    if (flags == nullptr) {
        return 0;
    }
    *flags |= kInitDoneFlag;
    return 1;
}

// Fills the record for menu item index (every index below 0 means item 0) and
// returns 1; returns 0 and writes nothing for an index past the last item or
// a null record.
int32_t FXCALL FinaleExtensionEnumerate(fxword, int16_t index, void* itemRecord) {
    if (itemRecord == nullptr || index >= kMenuSize) {
        return 0;
    }
    const MenuItem& item = kMenu[index < 0 ? 0 : index];
    putTextField(itemRecord, kItemFullNameAt, item.fullName);
    putTextField(itemRecord, kItemDescriptionAt, item.description);
    putTextField(itemRecord, kItemShortNameAt, item.shortName);
    le::put16(itemRecord, kItemFirstWordAt, 1);
    le::put16(itemRecord, kItemSecondWordAt, 0);
    return 1;
}

namespace {

int32_t RunItem(int32_t index, void* region) {
    FCMusicRegion selection(static_cast<EREGION*>(region));
    const int16_t item = static_cast<int16_t>(static_cast<uint32_t>(index) & 0xFFFF);
    if (item < 0 || item >= kMenuSize) {
        return 0;
    }
    const MenuItem& chosen = kMenu[item];
    const bool done = chosen.command(&selection);
    if (done && chosen.fullLayoutAfter) {
        FCStaffSystems layout;
        layout.UpdateFullLayout();
    }
    return done ? 1 : 0;
}

} // namespace

// Runs menu item index (low 16 bits, signed) on the host's selection; 1 when
// the command ran and succeeded, 0 otherwise.
int32_t FXCALL FinaleExtensionInvoke(fxword, int32_t index, void* region, fxword) {
    // A host that hands over no region record has made no selection to work on.
    if (region == nullptr) {
        return 0;
    }
    // The framework allocates with throwing new. An exception unwinding into
    // the host would end its process and the user's unsaved score with it, so
    // a command that runs out of memory fails with 0 instead; the part walks
    // have put the current part back on the way out.
    try {
        return RunItem(index, region);
    } catch (...) {
        return 0;
    }
}

void FXCALL FinaleExtensionTerminate(fxword) {}

// Every menu item is always available.
int32_t FXCALL FinaleExtensionGetMenuStatus(fxword) { return 1; }
