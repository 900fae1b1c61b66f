#include "plugin/kxnewpiece.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/core/fcstring.h"
#include "framework/layout/measure.h"
#include "framework/layout/measurenumberregions.h"
#include "framework/layout/mmrests.h"
#include "framework/layout/musicregion.h"
#include "framework/layout/parts.h"
#include "framework/layout/staffsystems.h"
#include "plugin/loadedorabsent.h"
#include "plugin/splitwrites.h"
#include "plugin/systemat.h"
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

// Renumbering moves every later system up by one, and the staff-list move
// writes one number above that; item numbers are 16-bit, so the last system
// number must leave room for both rather than wrap to the document-wide list 0
// or reach 0xFFFF, the number a create leaves to the host.
const uint16_t kLastRenumberableSystem = 0xFFFD;

bool HasRoomToRenumber(FCStaffSystems& systems) {
    FCStaffSystem* last = SystemAt(systems, systems.GetCount() - 1);
    return last && last->GetItemNo() <= kLastRenumberableSystem;
}

// Whether the host delivered the whole record: one it cut short would be
// read with zeros for the fields it kept back, and saved back with them.
bool IsWhole(const __FCBaseData& record, int32_t size) { return record.GetLoadedSize() >= size; }

// Reads the freeze record of the system that begins at measure, kept to be
// put back, into *freeze: null where the system has none. False where the
// host holds one it does not deliver whole: cut without it, the system's
// first half would keep the freeze record of the whole system.
bool ReadSystemFreeze(SplitWrites& writes, int16_t measure, FCFreezeSystem** freeze) {
    const auto number = static_cast<uint16_t>(measure);
    const auto load = [&] { return (*freeze = writes.ReadFreeze(number)) != nullptr; };
    const auto stored = [number] {
        FCFreezeSystem record;
        record.SetBlockWord(0, number);
        return record.IsStored();
    };
    return LoadedOrAbsent(load, stored) &&
           (!*freeze || IsWhole(**freeze, FCFreezeSystem::kRecordSize));
}

// Cuts system at start: the first half keeps its number, the second half is
// written over the next number, and the freeze records follow the new ranges;
// asRead is the system's freeze record as read, or null where it has none.
// False at the first write the host refused.
bool SplitSystem(SplitWrites& writes,
                 FCStaffSystem* system,
                 int16_t start,
                 FCFreezeSystem* asRead) {
    const uint16_t number = system->GetItemNo();
    const int16_t first = system->GetFirstMeasure();
    const int16_t end = system->GetEndMeasure();
    system->SetEndMeasure(start);
    if (!writes.SaveSystem(system, number)) return false;

    if (asRead) {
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
// lists up one number. Every list it moves is read before the first write,
// and a list the host delivers short stops the split before it writes
// anything: moved, the system would lose its staves. False then, and at the
// first write the host refused.
bool SplitAndRenumber(SplitWrites& writes,
                      FCStaffSystems& systems,
                      int targetIndex,
                      int16_t start) {
    const std::vector<uint16_t> lists = ListsToMove(systems, targetIndex);
    if (!lists.empty()) writes.CoverLists(static_cast<uint16_t>(lists.front() + 1));
    for (uint16_t number : lists) {
        if (!writes.ReadList(number) || !writes.ReadList(static_cast<uint16_t>(number + 1)))
            return false;
    }
    // The freeze records the cut rewrites are read before any write too: the
    // system's own, whose end follows the cut, and one a damaged document may
    // hold at start, where no freeze record belongs, which the second half's
    // replaces and an undo puts back.
    FCStaffSystem* system = SystemAt(systems, targetIndex);
    FCFreezeSystem* freeze = nullptr;
    if (!ReadSystemFreeze(writes, system->GetFirstMeasure(), &freeze)) return false;
    writes.ReadFreeze(static_cast<uint16_t>(start));
    // A host that has begun to refuse every read since the walk would have
    // the lists and freeze records read as none: one more read of a record
    // known to be there tells, before anything is written.
    FCStaffSystem target;
    if (!target.Load(system->GetItemNo())) return false;
    if (!SplitSystem(writes, system, start, freeze)) return false;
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

// Whether measure is the document's last: its record is there and the next
// one is not.
bool IsLastMeasure(int16_t measure) {
    if (measure < 1) return false;
    FCMeasure last;
    if (!last.Load(static_cast<uint16_t>(measure)) || !IsWhole(last, FCMeasure::kRecordSize))
        return false;
    FCMeasure after;
    return !after.Load(static_cast<uint16_t>(measure + 1));
}

// Whether the walk read the part's whole layout. A refused read looks to the
// plug-in like a record that is not there, so the walk ending is not taken
// for the last system on its own word: the systems read must also follow on
// from each other from measure 1, each delivered whole, and the last one end
// at the document's last measure, which a measure record the host delivers
// and one it does not tell. A walk cut short fails that, whatever the host
// refused, unless it refused the later measure too, two reads apart.
bool IsWholeLayout(FCStaffSystems& systems) {
    int16_t next = 1;
    for (int i = 0; i < systems.GetCount(); ++i) {
        FCStaffSystem* system = SystemAt(systems, i);
        if (!system || !IsWhole(*system, FCStaffSystem::kRecordSize)) return false;
        if (system->GetFirstMeasure() != next || system->GetEndMeasure() <= next) return false;
        next = system->GetEndMeasure();
    }
    return systems.GetCount() > 0 && WalkReachedTheLastSystem(systems) &&
           IsLastMeasure(static_cast<int16_t>(next - 1));
}

// Whether a walk still gets past its first step: the host delivers the
// part's first system, which a whole layout has. A host that has begun to
// refuse every step makes two walks agree on finding nothing.
bool HostStillWalks() {
    FCStaffSystem first;
    first.SetBlockWord(0, 0);
    return first.LoadNext() && first.GetItemNo() == 1;
}

// Loads every record of the collection's tag, and whether the walk can be
// taken for all there are: the host still walks after it, and a second walk
// finds the same records. One refused step would cut the first walk short
// without the second; the step between them keeps two refusals in a row
// from cutting both at their start; refusing every step from some call on
// fails the step between them or cuts the second walk short.
bool LoadAllAgreed(__FCCollectionData& records, __FCCollectionData& again) {
    records.LoadAll();
    if (!HostStillWalks()) return false;
    again.LoadAll();
    if (again.GetCount() != records.GetCount()) return false;
    for (int i = 0; i < records.GetCount(); ++i) {
        auto* first = static_cast<__FCNoInciOther*>(records.GetItemAt(i));
        auto* second = static_cast<__FCNoInciOther*>(again.GetItemAt(i));
        if (!first || !second || first->GetItemNo() != second->GetItemNo()) return false;
    }
    return true;
}

} // namespace

// The writes of the steps beside the split (indents, rests, measures, number
// regions), each remembered with the record it replaced. The copies are
// taken before each write, so putting back allocates nothing.
class RecordWrites {
public:
    // Writes record under number; asRead is the record stored there before,
    // or null where there was none.
    bool SaveAs(__FCNoInciOther* record, uint16_t number, __FCNoInciOther* asRead) {
        std::unique_ptr<__FCNoInciOther> kept(Copy(asRead ? asRead : record));
        _done.push_back({number, std::move(kept), asRead != nullptr});
        return record->SaveAs(number);
    }

    // Creates record with a number the host assigns; put back by deleting it.
    bool SaveNew(__FCNoInciOther* record) {
        std::unique_ptr<__FCNoInciOther> gone(Copy(record));
        _done.reserve(_done.size() + 1);
        if (!record->SaveNew()) return false;
        _done.push_back({record->GetItemNo(), std::move(gone), false});
        return true;
    }

    bool Empty() const { return _done.empty(); }

    // Puts back everything written, latest first, each record on its own
    // and a refused one asked once more; true when every record is as read.
    bool Undo() {
        bool restored = true;
        for (auto step = _done.rbegin(); step != _done.rend(); ++step) {
            if (!PutBack(*step) && !PutBack(*step)) restored = false;
        }
        _done.clear();
        return restored;
    }

private:
    struct Step {
        uint16_t number;
        std::unique_ptr<__FCNoInciOther> record; // as read, or one to delete
        bool existed;
    };

    static __FCNoInciOther* Copy(__FCNoInciOther* record) {
        return static_cast<__FCNoInciOther*>(record->CreateClone());
    }

    static bool PutBack(Step& step) {
        if (step.existed) return step.record->SaveAs(step.number);
        step.record->SetBlockWord(0, step.number);
        step.record->SetBlockWord(1, 0);
        if (step.record->DeleteData()) return true;
        // A delete fails too where nothing is stored, as after a refused
        // write that would have made the record.
        return !step.record->Load(step.number);
    }

    std::vector<Step> _done;
};

class CommandWrites {
public:
    // What the command wrote in one part: its split, then the rest.
    struct PartWrites {
        std::unique_ptr<SplitWrites> split;
        RecordWrites records;
        bool Empty() const { return !split && records.Empty(); }
    };

    // The writes in the part handed to a worker (null where a worker runs
    // outside a part walk).
    PartWrites& InPart(__FCBase* part) { return _parts[part]; }
    // The writes of records every part shares: measures, number regions.
    RecordWrites& Shared() { return _shared; }

    // Puts back everything the command wrote, the shared records first, then
    // each part's, each laid out again where layOut asks for it. True when
    // every record is as read.
    bool Undo(FCParts& parts, bool layOut);

private:
    friend class PartPutBack;
    std::map<__FCBase*, PartWrites> _parts;
    RecordWrites _shared;
};

namespace {

// Whether the host made the part handed to a worker current: a switch it
// ignored would have the worker change another part, twice, and leave this
// one as it was. A host that cannot name its current part is taken at its
// word, but only for a part the walk switched into: where the host could not
// say which document is current, the walk hands the part over without a
// switch, in whatever part is current.
bool IsCurrent(__FCBase* element) {
    auto* part = dynamic_cast<FCPart*>(element);
    if (!part) return true;
    // The walk keeps the part to go back to only while it has switched into this one.
    if (!HostNamesCurrentPart()) return part->GetSavedPartID() != -1;
    return FX_GetCurrentPartID(FRAMEWORK_VERSION) == part->GetID();
}

// Puts back one part's writes, in the part a part walk has made current.
class PartPutBack : public FCIteratorHandler {
public:
    PartPutBack(std::map<__FCBase*, CommandWrites::PartWrites>& parts, bool layOut)
        : _parts(parts), _layout(layOut) {}

    bool Iterate(__FCBase* part) override {
        const auto found = _parts.find(part);
        if (found == _parts.end() || found->second.Empty()) return true;
        // Put back in another part, the records would overwrite that part's.
        if (!IsCurrent(part)) {
            _restored = false;
            return true;
        }
        CommandWrites::PartWrites& writes = found->second;
        if (!writes.records.Undo()) _restored = false;
        if (writes.split && !writes.split->Undo()) _restored = false;
        writes.split.reset();
        if (_layout) {
            FCStaffSystems layout;
            layout.UpdateFullLayout();
        }
        return true;
    }

    bool Restored() const { return _restored; }

private:
    std::map<__FCBase*, CommandWrites::PartWrites>& _parts;
    bool _layout;
    bool _restored = true;
};

// Whether the part walk found every part the host counts: a refused step of
// the walk reads like its end and would leave the parts after it undone. A
// host that does not count its parts is walked once more, and the two walks
// must agree, as the walks of rests and regions must.
bool IsEveryPart(FCParts& parts) {
    const int32_t count = FX_CountParts(FRAMEWORK_VERSION);
    if (count >= 0) return count == parts.GetCount();
    FCParts again;
    again.LoadAll();
    if (again.GetCount() != parts.GetCount()) return false;
    for (int i = 0; i < parts.GetCount(); ++i) {
        if (!parts.GetItemAt(i)->IsIdentical(again.GetItemAt(i))) return false;
    }
    return true;
}

// Whether the host can show that each switch into a part took.
// FX_SetCurrentPartID answers nothing: only FX_GetCurrentPartID tells. Without
// it, a switch the host ignored would have the worker change the part it came
// from and answer 1, so such a host gets the command on a document of the
// score alone.
bool CanSwitchIntoEveryPart(const FCParts& parts) {
    return HostNamesCurrentPart() || parts.GetCount() <= 1;
}

// The first system of the document sets the indent of every first system of
// a piece. False when either system is not delivered whole or the host
// refuses the indent.
bool CopyFirstIndent(RecordWrites& writes, uint16_t pieceStart) {
    FCStaffSystem start;
    FCStaffSystem first;
    if (!start.Load(pieceStart) || !IsWhole(start, FCStaffSystem::kRecordSize)) return false;
    if (!first.Load(1) || !IsWhole(first, FCStaffSystem::kRecordSize)) return false;
    if (start.GetIndent() == first.GetIndent()) return true;
    FCStaffSystem asRead;
    asRead.CloneFrom(&start);
    start.SetIndent(first.GetIndent());
    return writes.SaveAs(&start, pieceStart, &asRead);
}

// The region's number shown at measure, and at the measure after its last.
int32_t NumberAt(const FCMeasureNumberRegion& region, int32_t measure) {
    return region.GetStartNumber() + (measure - region.GetStartMeasure());
}

bool IsMarked(const FCMeasureNumberRegion& region) {
    FCString prefix;
    FCString suffix;
    region.GetPrefix(&prefix);
    region.GetSuffix(&suffix);
    return prefix.GetLength() > 0 || suffix.GetLength() > 0;
}

// The regions after the one that a new piece splits at start whose numbers
// only went on counting from it, each with the number it shows first once
// the new piece numbers from 1: the region right after it that starts with
// the next number, one that repeats the number before with a mark ("4a"),
// one with a mark of its own count ("X1", kept as it is, counting nothing),
// and so on up to the first region that restarts or jumps, or leaves a gap.
// Left behind, the new piece's numbers would fall back to the old ones
// there (1 2 | 1 2 5 6).
std::vector<std::pair<FCMeasureNumberRegion*, int16_t>> ContinuingRegions(
    FCMeasureNumberRegions& regions, const FCMeasureNumberRegion& split, int16_t start) {
    std::vector<FCMeasureNumberRegion*> later;
    for (int i = 0; i < regions.GetCount(); ++i) {
        auto* region = static_cast<FCMeasureNumberRegion*>(regions.GetItemAt(i));
        if (region && region->GetStartMeasure() > split.GetEndMeasure() &&
            region->GetEndMeasure() >= region->GetStartMeasure())
            later.push_back(region);
    }
    std::stable_sort(later.begin(), later.end(), [](const auto* a, const auto* b) {
        return a->GetStartMeasure() < b->GetStartMeasure();
    });
    const int32_t shift = 1 - NumberAt(split, start);
    std::vector<std::pair<FCMeasureNumberRegion*, int16_t>> continuing;
    if (shift == 0) return continuing;
    int32_t nextMeasure = split.GetEndMeasure() + 1;
    int32_t nextNumber = NumberAt(split, nextMeasure);
    for (FCMeasureNumberRegion* region : later) {
        if (region->GetStartMeasure() != nextMeasure) break;
        const int32_t number = region->GetStartNumber();
        const bool marked = IsMarked(*region);
        if (number == nextNumber && !marked) {
            continuing.push_back({region, static_cast<int16_t>(number + shift)});
            nextNumber = NumberAt(*region, region->GetEndMeasure() + 1);
        } else if (marked && number == nextNumber - 1) {
            continuing.push_back({region, static_cast<int16_t>(number + shift)});
        } else if (!marked) {
            break;
        }
        nextMeasure = region->GetEndMeasure() + 1;
    }
    return continuing;
}

} // namespace

__FCRecordingHandler::__FCRecordingHandler(CommandWrites* writes)
    : _ownwrites(writes ? nullptr : std::make_shared<CommandWrites>()),
      _writes(writes ? writes : _ownwrites.get()) {}

bool CommandWrites::Undo(FCParts& parts, bool layOut) {
    bool restored = _shared.Undo();
    PartPutBack putBack(_parts, layOut);
    parts.ForEachWithScope(&putBack);
    return restored && putBack.Restored();
}

bool __FCStartMeasureHandler::_GetStart(int16_t* start) const {
    if (!IsSecondPieceStart(_startmeasure)) return false;
    *start = static_cast<int16_t>(_startmeasure);
    return true;
}

bool FCPartSystemSplitter::Iterate(__FCBase* part) {
    int16_t start;
    if (!_GetStart(&start)) return true;
    if (!IsCurrent(part)) return _Fail();

    // On the heap: a split's journal keeps the walk it puts systems back from.
    auto walk = std::make_unique<FCStaffSystems>();
    FCStaffSystems& systems = *walk;
    systems.UpdateFullLayout();
    systems.LoadAll();
    if (!IsWholeLayout(systems)) return _Fail();
    const int count = systems.GetCount();

    // The layout follows on from measure 1 to the document's end, so the
    // system that reaches past the start contains it or begins there, unless
    // the start lies past the document's last measure.
    int targetIndex = -1;
    for (int i = 0; i < count && targetIndex < 0; ++i) {
        if (SystemAt(systems, i)->GetEndMeasure() > start) targetIndex = i;
    }
    if (targetIndex < 0) return _Fail();
    FCStaffSystem* targetSystem = SystemAt(systems, targetIndex);
    const uint16_t target = targetSystem->GetItemNo();
    CommandWrites::PartWrites& written = _Writes().InPart(part);

    bool done = true;
    if (targetSystem->GetFirstMeasure() == start) {
        done = CopyFirstIndent(written.records, target);
    } else if (!HasRoomToRenumber(systems) || !HostDeletesRecords()) {
        // A split replaces staff lists by deleting them, and is undone by
        // deleting what it created: a host that cannot delete would be left
        // with a list half moved and a system too many.
        return _Fail();
    } else {
        auto writes = std::make_unique<SplitWrites>(systems, targetIndex);
        bool split;
        try {
            split = SplitAndRenumber(*writes, systems, targetIndex, start);
        } catch (...) {
            writes->Undo();
            throw;
        }
        if (!split) {
            if (!writes->Undo()) _layoutlost = true;
            done = false;
        } else {
            writes->KeepWalk(std::move(walk));
            written.split = std::move(writes);
            done = CopyFirstIndent(written.records, static_cast<uint16_t>(target + 1));
        }
    }
    // Laid out again even when the layout could not be put back, so that
    // what the user sees is what the records now hold.
    systems.UpdateFullLayout();
    return done ? true : _Fail();
}

bool FCPartMMRestSplitter::Iterate(__FCBase* part) {
    int16_t start;
    if (!_GetStart(&start)) return true;
    if (!IsCurrent(part)) return _Fail();

    FCMultiMeasureRests rests;
    FCMultiMeasureRests again;
    if (!LoadAllAgreed(rests, again)) return _Fail();
    bool restAtStart = false;
    for (int i = 0; i < rests.GetCount(); ++i) {
        auto* rest = static_cast<FCMultiMeasureRest*>(rests.GetItemAt(i));
        if (!rest || !IsWhole(*rest, FCMultiMeasureRest::kRecordSize)) return _Fail();
        if (rest->GetItemNo() == static_cast<uint16_t>(start)) restAtStart = true;
    }
    RecordWrites& writes = _Writes().InPart(part).records;
    // Every rest that runs across the start is cut there; one that begins at
    // the start already stops at it. The second half of the first one cut
    // is written at the start unless a rest is stored there already, which
    // is never overwritten.
    for (int i = 0; i < rests.GetCount(); ++i) {
        auto* rest = static_cast<FCMultiMeasureRest*>(rests.GetItemAt(i));
        const auto first = static_cast<int16_t>(rest->GetItemNo());
        const int16_t end = rest->GetEndMeasure();
        if (first >= start || start > end - 1) continue;
        FCMultiMeasureRest asRead;
        asRead.CloneFrom(rest);
        rest->SetEndMeasure(start);
        if (!writes.SaveAs(rest, static_cast<uint16_t>(first), &asRead)) return _Fail();
        if (restAtStart) continue;
        rest->SetEndMeasure(end);
        if (!writes.SaveAs(rest, static_cast<uint16_t>(start), nullptr)) return _Fail();
        restAtStart = true;
    }
    return true;
}

bool FCMeasureNumberRegionSplitter::Iterate(__FCBase* element) {
    auto* region = static_cast<FCMeasureNumberRegion*>(element);
    int16_t start;
    if (!_GetStart(&start)) return true;
    if (!region->ContainsMeasure(start)) return true;
    RecordWrites& writes = _Writes().Shared();
    FCMeasureNumberRegion asRead;
    asRead.CloneFrom(region);

    // A region that already begins at the start keeps its measures; it only
    // has to number them from 1.
    if (region->GetStartMeasure() == start) {
        if (region->GetStartNumber() == 1) return true;
        region->SetStartNumber(1);
        return writes.SaveAs(region, region->GetItemNo(), &asRead) ? true : _Fail();
    }
    // Shortened first: a refused copy is then put back by saving the region
    // as read, which even a host that cannot delete takes.
    std::unique_ptr<FCMeasureNumberRegion> piece(
        static_cast<FCMeasureNumberRegion*>(region->CreateClone()));
    piece->SetStartMeasure(start);
    piece->SetStartNumber(1);
    region->SetEndMeasure(static_cast<int16_t>(start - 1));
    if (!writes.SaveAs(region, region->GetItemNo(), &asRead)) return _Fail();
    return writes.SaveNew(piece.get()) ? true : _Fail();
}

bool FCPartIndentFixer::Iterate(__FCBase* part) {
    if (!IsCurrent(part)) return _Fail();
    FCStaffSystems systems;
    systems.UpdateFullLayout();
    systems.LoadAll();
    if (!IsWholeLayout(systems)) return _Fail();
    FCStaffSystem* reference = SystemAt(systems, 0);
    RecordWrites& writes = _Writes().InPart(part).records;
    // One measure object for every system: a load that succeeds replaces
    // the whole record, and one that fails ends the walk.
    FCMeasure measure;
    for (int i = 1; i < systems.GetCount(); ++i) {
        FCStaffSystem* system = SystemAt(systems, i);
        const int16_t first = system->GetFirstMeasure();
        if (!_region->IsMeasureIncluded(first)) continue;
        // A measure the host does not deliver cannot say whether it begins a
        // piece; guessing would take the indent from a piece's first system.
        if (!measure.Load(static_cast<uint16_t>(first)) ||
            !IsWhole(measure, FCMeasure::kRecordSize))
            return _Fail();
        const bool beginsPiece = measure._GetMeFlag(kPieceStartMeBit);
        const int16_t indent =
            beginsPiece && measure.GetShowFullNames() ? reference->GetIndent() : 0;
        if (system->GetIndent() == indent) {
            // Nothing to change; saved all the same, and a refusal changes nothing.
            system->Save();
            continue;
        }
        FCStaffSystem asRead;
        asRead.CloneFrom(system);
        system->SetIndent(indent);
        if (!writes.SaveAs(system, system->GetItemNo(), &asRead)) return _Fail();
    }
    return true;
}

namespace {

// Marks the first measure of the new piece and the last of the one before.
bool MarkPieces(RecordWrites& writes, FCMeasure& pieceStart, FCMeasure& previousEnd) {
    FCMeasure startAsRead;
    startAsRead.CloneFrom(&pieceStart);
    FCMeasure endAsRead;
    endAsRead.CloneFrom(&previousEnd);

    pieceStart._SetMeFlag(kPieceStartMeBit, true);
    pieceStart.SetShowFullNames(true);
    pieceStart._SetAuxFlag(kPieceStartAuxBit, true);
    pieceStart.SetKeySignatureDisplay(kShowSignature);
    pieceStart.SetTimeSignatureDisplay(kShowSignature);
    if (!writes.SaveAs(&pieceStart, pieceStart.GetItemNo(), &startAsRead)) return false;

    previousEnd._SetAuxFlag(kPieceEndAuxBit, true);
    previousEnd._SetMeFlag(kPieceEndMeBit, true);
    previousEnd.SetBarline(kPieceEndBarline);
    return writes.SaveAs(&previousEnd, previousEnd.GetItemNo(), &endAsRead);
}

// Numbers the new piece from 1: splits the regions that contain the start and
// moves the numbers of the regions that only went on counting from them.
bool RenumberPiece(CommandWrites& writes, int16_t start) {
    FCMeasureNumberRegions numbering;
    FCMeasureNumberRegions again;
    if (!LoadAllAgreed(numbering, again)) return false;
    std::vector<std::pair<FCMeasureNumberRegion*, int16_t>> shifted;
    for (int i = 0; i < numbering.GetCount(); ++i) {
        auto* region = static_cast<FCMeasureNumberRegion*>(numbering.GetItemAt(i));
        if (!region || !IsWhole(*region, region->DataSizeLoad())) return false;
        if (!region->ContainsMeasure(start)) continue;
        for (const auto& later : ContinuingRegions(numbering, *region, start)) {
            const bool seen = std::any_of(shifted.begin(), shifted.end(), [&](const auto& s) {
                return s.first == later.first;
            });
            if (!seen) shifted.push_back(later);
        }
    }
    FCMeasureNumberRegionSplitter renumber(start, &writes);
    numbering.ForEach(&renumber);
    if (renumber.Failed()) return false;
    for (const auto& [region, number] : shifted) {
        FCMeasureNumberRegion asRead;
        asRead.CloneFrom(region);
        region->SetStartNumber(number);
        if (!writes.Shared().SaveAs(region, region->GetItemNo(), &asRead)) return false;
    }
    return true;
}

// Whether the document's preferences keep multimeasure rests whole across a
// new piece's start, into *keptWhole; a document without the flag's record
// has them cut. False when the host holds the record but does not deliver
// it whole: taken for clear, the flag would have rests cut that the
// document keeps whole.
bool ReadRestsKeptWhole(bool* keptWhole) {
    FCMultiMeasureRestPrefs prefs;
    if (!LoadedOrAbsent([&] { return prefs.Load(1); }, [&] { return prefs.IsFlagStored(); }))
        return false;
    *keptWhole = prefs.GetPrefsFlag();
    return true;
}

// Start Rar Aveda's steps after the preferences and the measures have been
// read; false when one of them could not be done (lost: not even put back).
bool StartPiece(FCParts& parts,
                CommandWrites& writes,
                int16_t start,
                bool restsKeptWhole,
                FCMeasure& pieceStart,
                FCMeasure& previousEnd,
                bool* lost) {
    FCPartSystemSplitter systemSplitter(start, &writes);
    parts.ForEachWithScope(&systemSplitter);
    // The host took a split's writes but not their undoing: the command has
    // failed, and marking a new piece over the damage, or putting back the
    // other parts, would only add to what the user has to put right.
    if (systemSplitter.LostLayout()) {
        *lost = true;
        return false;
    }
    if (systemSplitter.Failed()) return false;

    if (!restsKeptWhole) {
        FCPartMMRestSplitter restSplitter(start, &writes);
        parts.ForEachWithScope(&restSplitter);
        if (restSplitter.Failed()) return false;
    }
    return MarkPieces(writes.Shared(), pieceStart, previousEnd) && RenumberPiece(writes, start);
}

} // namespace

bool NewPiece(FCMusicRegion* region) {
    // An empty region starts at measure 0 and is refused with the first measure.
    const int32_t start = region->GetStartMeasure();
    if (!IsSecondPieceStart(start)) return false;

    // Read before anything is written, so that a flag the host withholds
    // stops the command with nothing changed.
    bool restsKeptWhole = false;
    if (!ReadRestsKeptWhole(&restsKeptWhole)) return false;

    // Both measures the command marks must be there, and delivered whole,
    // before anything is written; they are also the records known to be
    // there that follow the preferences' reads.
    FCMeasure pieceStart;
    FCMeasure previousEnd;
    if (!pieceStart.Load(static_cast<uint16_t>(start)) ||
        !IsWhole(pieceStart, FCMeasure::kRecordSize) ||
        !previousEnd.Load(static_cast<uint16_t>(start - 1)) ||
        !IsWhole(previousEnd, FCMeasure::kRecordSize))
        return false;

    FCParts parts;
    parts.LoadAll();
    if (!CanSwitchIntoEveryPart(parts) || !IsEveryPart(parts)) return false;
    CommandWrites writes;
    bool lost = false;
    bool done;
    try {
        done = StartPiece(parts,
                          writes,
                          static_cast<int16_t>(start),
                          restsKeptWhole,
                          pieceStart,
                          previousEnd,
                          &lost);
    } catch (...) {
        writes.Undo(parts, true);
        throw;
    }
    if (!done && !lost) writes.Undo(parts, true);
    return done;
}

bool FixIndent(FCMusicRegion* region) {
    FCParts parts;
    parts.LoadAll();
    if (!CanSwitchIntoEveryPart(parts) || !IsEveryPart(parts)) return false;
    CommandWrites writes;
    FCPartIndentFixer fixer(region, &writes);
    try {
        parts.ForEachWithScope(&fixer);
    } catch (...) {
        writes.Undo(parts, false);
        throw;
    }
    if (!fixer.Failed()) return true;
    writes.Undo(parts, false);
    return false;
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
