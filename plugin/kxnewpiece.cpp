#include "plugin/kxnewpiece.h"

#include <cstdint>

#include "framework/measure.h"
#include "framework/measurenumberregions.h"
#include "framework/mmrests.h"
#include "framework/musicregion.h"
#include "framework/parts.h"
#include "framework/staffsystems.h"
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

// Cuts system at start: the first half keeps its number, the second half is
// written over the next number, and the freeze records follow the new ranges.
void SplitSystem(FCStaffSystem* system, int16_t start) {
    const int16_t first = system->GetFirstMeasure();
    const int16_t end = system->GetEndMeasure();
    system->SetEndMeasure(start);
    system->Save();

    FCFreezeSystem firstHalfFreeze;
    if (firstHalfFreeze.Load(static_cast<uint16_t>(first))) {
        firstHalfFreeze.SetEndMeasure(start);
        firstHalfFreeze.Save();
    }

    system->SetFirstMeasure(start);
    system->SetEndMeasure(end);
    system->SaveAs(static_cast<uint16_t>(system->GetItemNo() + 1));

    FCFreezeSystem secondHalfFreeze;
    secondHalfFreeze.SetEndMeasure(end);
    secondHalfFreeze.SaveAs(static_cast<uint16_t>(start));
}

// After a split the systems from target on have moved up one number; the
// staff lists stored under those numbers follow, highest first so that each
// list is read before it is overwritten. target itself keeps its list.
// Lists are moved by the number they are stored under, not by what each
// system would show: on hosts where a system may use the document-wide list,
// asking the system would write that list over the own list of the system
// above it.
// A list above the last renumberable system stays where it is: one number
// up it would be created under 0xFFFF, which asks the host to choose the
// number, so it would turn up as the list of some other system.
void MoveStaffListsUp(uint16_t target) {
    FCStaffSystems systems;
    systems.LoadAll();
    for (int i = systems.GetCount() - 1; i >= 0; --i) {
        FCStaffSystem* system = SystemAt(systems, i);
        if (!system) continue;
        const uint16_t number = system->GetItemNo();
        FCSystemStaves staves;
        staves.LoadAllForItem(number);
        if (number < target) break;
        if (number > kLastRenumberableSystem) continue;
        staves.SaveAllForItem(static_cast<uint16_t>(number + 1));
    }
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
    uint16_t target = 0;
    bool targetBeginsPiece = false;
    bool split = false;
    for (int i = 0; i < count; ++i) {
        FCStaffSystem* system = SystemAt(systems, i);
        if (!system) continue;
        if (target == 0) {
            if (system->GetEndMeasure() <= start) continue;
            target = system->GetItemNo();
            targetBeginsPiece = system->GetFirstMeasure() == start;
            if (needSplit && system->GetFirstMeasure() < start && roomToRenumber) {
                SplitSystem(system, start);
                split = true;
            }
        } else if (split) {
            system->SaveAs(static_cast<uint16_t>(system->GetItemNo() + 1));
        }
    }
    if (target == 0) return true;

    if (split) {
        MoveStaffListsUp(target);
        CopyFirstIndent(static_cast<uint16_t>(target + 1));
    } else if (targetBeginsPiece) {
        CopyFirstIndent(target);
    }
    systems.UpdateFullLayout();
    return true;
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

    auto* piece = static_cast<FCMeasureNumberRegion*>(region->CreateClone());
    piece->SetStartMeasure(start);
    piece->SetStartNumber(1);
    const bool created = piece->SaveNew();
    delete piece;
    // Without the new region the measures from the start on would lose their numbers.
    if (!created) return true;
    region->SetEndMeasure(static_cast<int16_t>(start - 1));
    region->Save();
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

// Runs menu item index (low 16 bits, signed) on the host's selection; 1 when
// the command ran and succeeded, 0 otherwise.
int32_t FXCALL FinaleExtensionInvoke(fxword, int32_t index, void* region, fxword) {
    // A host that hands over no region record has made no selection to work on.
    if (region == nullptr) {
        return 0;
    }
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

void FXCALL FinaleExtensionTerminate(fxword) {}

// Every menu item is always available.
int32_t FXCALL FinaleExtensionGetMenuStatus(fxword) { return 1; }
