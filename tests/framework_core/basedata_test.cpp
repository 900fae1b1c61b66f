// Records: the object root, the load/save/create/delete/next lifecycle of the
// record families, cloning and storage ownership, and a host that reports
// sizes that do not fit.
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "tests/framework_core/testrecords.h"

using namespace testrec;

namespace {

const std::vector<uint8_t> kTen = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// Shares no byte with kTen, so a buffer still holding the earlier record cannot pass for this one.
const std::vector<uint8_t> kOther = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
// A version word other than the framework's, as a few record classes have.
constexpr uint32_t kOwnVersion = 0x0F000000;

// The qualified calls reach the base's own version whatever a class below overrides. Two answers
// are not the class's own name: __FCInciOther says __FCOther, and __FCPrefsBase says __FCBaseData.
TEST(FCBase, ClassNamesOfEveryBase) {
    __FCBase base;
    TenByteRecord noInci;
    InciRecord inci;
    CellRecord cell;
    PrefsRecord prefs;
    FCCell fcCell(1, 2);
    const struct {
        const char* got;
        const char* expected;
    } cases[] = {
        {base.ClassName(), "__FCBase"},
        {noInci.__FCBaseData::ClassName(), "__FCBaseData"},
        {noInci.__FCOther::ClassName(), "__FCOther"},
        {noInci.__FCNoInciOther::ClassName(), "__FCNoInciOther"},
        {inci.__FCInciOther::ClassName(), "__FCOther"},
        {cell.__FCCellDetail::ClassName(), "__FCCellDetail"},
        {prefs.__FCPrefsBase::ClassName(), "__FCBaseData"},
        {fcCell.ClassName(), "FCCell"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.got, c.expected);
    // The root answers true for null and for an object of another class alike, so its true says
    // nothing about equal content.
    EXPECT_TRUE(base.IsIdentical(nullptr));
    EXPECT_TRUE(base.IsIdentical(&fcCell));
    EXPECT_EQ(fcCell.GetMeasure(), 1);
    EXPECT_EQ(fcCell.GetStaff(), 2);
}

// Setting ors the mask in and clearing removes its bits: 0x00F0 with mask 0x0F0F set gives 0x0FFF,
// and with 0x00FF cleared gives 0. A zero mask leaves the word as it was.
TEST(FCBase, FlagSettersSetAndClearOnlyTheMask) {
    __FCBase base;
    const struct {
        uint16_t start, mask;
        bool state;
        uint16_t expected;
    } cases16[] = {
        {0xFFFF, 0x0004, false, 0xFFFB},
        {0x0000, 0x0004, true, 0x0004},
        {0x00F0, 0x0F0F, true, 0x0FFF},
        {0x00F0, 0x00FF, false, 0x0000},
        {0x1234, 0x0000, true, 0x1234},
    };
    for (const auto& c : cases16) {
        uint16_t word = c.start;
        base.Set16BitFlag(&word, c.mask, c.state);
        EXPECT_EQ(word, c.expected) << std::hex << c.start << " " << c.mask;
    }
    // The top bit is cleared first, which a mask cut to 16 bits or widened by its sign would get
    // wrong.
    uint32_t wide = 0x80000001u;
    base.Set32BitFlag(&wide, 0x80000000u, false);
    EXPECT_EQ(wide, 0x00000001u);
    base.Set32BitFlag(&wide, 0x00FF0000u, true);
    EXPECT_EQ(wide, 0x00FF0001u);
    base.Set16BitFlag(nullptr, 1, true); // nothing to change, no crash
}

TEST(FCBase, UserDataIsKeptButNeverCloned) {
    TenByteRecord record;
    int mine = 0;
    EXPECT_EQ(record.GetUserData(), nullptr);
    record.SetUserData(&mine);
    EXPECT_EQ(record.GetUserData(), &mine);
    // The object gets content first, so the clone below is a full one and still starts without the
    // pointer.
    record.Prepare(7);
    std::unique_ptr<__FCBaseData> clone(record.CreateClone());
    EXPECT_EQ(clone->GetUserData(), nullptr);
}

using Records_ = HostTest;

// An object that never loaded has size zero, and each way of saving has to notice that before it
// calls the host; the empty trace shows it.
TEST_F(Records_, NewObjectIsEmptyAndSavingItCallsNoHost) {
    TenByteRecord record;
    EXPECT_EQ(record.GetCustomTag(), 0u);
    EXPECT_EQ(record.GetDataPtr(), nullptr);
    EXPECT_EQ(record.GetLoadedSize(), 0);
    for (int w = 0; w < 4; ++w) EXPECT_EQ(record.GetBlockWord(w), 0);
    EXPECT_FALSE(record.Save());
    EXPECT_FALSE(record.SaveAs(3));
    EXPECT_FALSE(record.SaveNew());
    EXPECT_TRUE(sim::trace().empty());
    // A refused SaveNew leaves the block as it was; SaveAs set its item first.
    EXPECT_EQ(record.GetBlockWord(0), 3);
    EXPECT_EQ(record.GetBlockWord(1), 0);
}

TEST_F(Records_, LoadAsksForTheClassSizeAtTheItemAndHoldsTheBytes) {
    sim::put(kTenTag, 4, 0, kTen);
    TenByteRecord record;
    ASSERT_TRUE(record.Load(4));
    EXPECT_EQ(record.GetLoadedSize(), 10);
    EXPECT_EQ(record.GetDataPtr(), record.Area());
    EXPECT_EQ(Bytes(record.Area(), 10), kTen);
    EXPECT_EQ(record.GetItemNo(), 4);
    const auto loads = CallsOf("FX_LoadEData");
    ASSERT_EQ(loads.size(), 1u);
    // The address is the tag and three numbers. Only the item was given, so the other two have to
    // be zero.
    EXPECT_EQ(Address(loads[0]), (std::vector<int64_t>{kTenTag, 4, 0, 0}));
    EXPECT_EQ(loads[0].args[5], 10); // capacity
    EXPECT_EQ(loads[0].version, kVersion);
}

// Size zero is what refuses the save. If the old size survived the failed load, the bytes of an
// earlier record could be written under another address.
TEST_F(Records_, FailedLoadAfterSuccessEmptiesAndSaveIsRefused) {
    sim::put(kTenTag, 1, 0, kTen);
    TenByteRecord record;
    ASSERT_TRUE(record.Load(1));
    EXPECT_FALSE(record.Load(2));
    EXPECT_EQ(record.GetLoadedSize(), 0);
    // A pointer that is not null therefore does not mean that a record is loaded; the loaded size
    // tells that.
    EXPECT_EQ(record.GetDataPtr(), record.Area()); // the buffer stays for the next load
    EXPECT_FALSE(record.Save());
    EXPECT_EQ(sim::countCalls("FX_SaveEData"), 0);
}

// Item 2 is missing on purpose: the step has to take the number the host finds, 3, and not simply
// add one.
TEST_F(Records_, LoadFirstIsItemOneAndLoadNextStepsThenKeepsTheLastRecord) {
    sim::put(kTenTag, 1, 0, kTen);
    sim::put(kTenTag, 3, 0, kOther);
    TenByteRecord record;
    ASSERT_TRUE(record.LoadFirst());
    EXPECT_EQ(record.GetItemNo(), 1);
    ASSERT_TRUE(record.LoadNext());
    EXPECT_EQ(record.GetItemNo(), 3);
    EXPECT_EQ(Bytes(record.Area(), 10), kOther);
    // Nothing follows item 3. The failed step must leave size and bytes alone, unlike a failed
    // Load, so that a loop can still use its last record.
    EXPECT_FALSE(record.LoadNext());
    EXPECT_EQ(record.GetLoadedSize(), 10);
    EXPECT_EQ(Bytes(record.Area(), 10), kOther);
    const auto nexts = CallsOf("FX_NextEData");
    ASSERT_EQ(nexts.size(), 2u);
    // The host is asked for the next address alone; the record itself then comes through an
    // ordinary load, which checks its size.
    EXPECT_EQ(nexts[0].args[4], 0); // no buffer
    EXPECT_EQ(nexts[0].args[5], 0); // size 0
}

TEST_F(Records_, SaveWritesBackAndSaveAsMovesTheRecord) {
    sim::put(kTenTag, 2, 0, kTen);
    TenByteRecord record;
    ASSERT_TRUE(record.Load(2));
    record.Area()[0] = 99;
    ASSERT_TRUE(record.Save());
    EXPECT_EQ((*sim::get(kTenTag, 2, 0))[0], 99);
    ASSERT_TRUE(record.SaveAs(8));
    // The object itself now stands at item 8, so a further Save would go there and not to item 2.
    EXPECT_EQ(record.GetItemNo(), 8);
    EXPECT_EQ((*sim::get(kTenTag, 8, 0))[0], 99);
    EXPECT_EQ(record.GetLoadedSize(), 10);
}

// 0xFFFF in item and incidence asks the host to choose both. With items 1 and 2 taken it answers 3
// and 0, and the block has to take these over, or the next Save would go to 0xFFFF.
TEST_F(Records_, SaveNewAsksTheHostForNumbersAndTakesThemBack) {
    sim::put(kTenTag, 1, 0, kTen);
    sim::put(kTenTag, 2, 0, kTen);
    TenByteRecord record;
    record.Prepare(5);
    ASSERT_TRUE(record.SaveNew());
    const auto creates = CallsOf("FX_CreateEData");
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(Address(creates[0]), (std::vector<int64_t>{kTenTag, 0xFFFF, 0xFFFF, 0}));
    EXPECT_EQ(creates[0].args[5], 10);
    EXPECT_EQ(record.GetItemNo(), 3);
    EXPECT_EQ(record.GetBlockWord(1), 0);
    EXPECT_TRUE(sim::get(kTenTag, 3, 0).has_value());
    // A later save reaches the new record.
    record.Area()[0] = 42;
    ASSERT_TRUE(record.Save());
    EXPECT_EQ((*sim::get(kTenTag, 3, 0))[0], 42);
}

// Deleting removes the host's record but keeps size and bytes in the object, which is what lets
// SaveNew write the same content under a new number.
TEST_F(Records_, DeleteKeepsTheContentSoTheObjectCanBeSavedAnew) {
    sim::put(kTenTag, 1, 0, kTen);
    TenByteRecord record;
    ASSERT_TRUE(record.Load(1));
    ASSERT_TRUE(record.DeleteData());
    EXPECT_FALSE(sim::get(kTenTag, 1, 0).has_value());
    EXPECT_EQ(record.GetLoadedSize(), 10);
    EXPECT_FALSE(record.DeleteData()); // nothing left to delete
    ASSERT_TRUE(record.SaveNew());
    EXPECT_EQ(*sim::get(kTenTag, record.GetItemNo(), 0), kTen);
}

// Each failure is set for the first call of its function, so one loaded object meets all three
// refusals in turn and has to keep its size and bytes throughout.
TEST_F(Records_, HostRefusalsComeBackAsFalseAndChangeNothing) {
    sim::put(kTenTag, 1, 0, kTen);
    TenByteRecord record;
    ASSERT_TRUE(record.Load(1));
    sim::failCall("FX_SaveEData", 1);
    sim::failCall("FX_CreateEData", 1);
    sim::failCall("FX_DeleteEData", 1);
    EXPECT_FALSE(record.Save());
    EXPECT_FALSE(record.SaveNew());
    EXPECT_FALSE(record.DeleteData());
    EXPECT_EQ(record.GetLoadedSize(), 10);
    EXPECT_EQ(Bytes(record.Area(), 10), kTen);
    EXPECT_EQ(*sim::get(kTenTag, 1, 0), kTen);
}

// The host's size answer tells a record it holds from none; it answers for
// a record it would deliver short too, and a refused question reads as none.
TEST_F(Records_, IsStoredAsksTheHostForTheSizeAloneAtTheBlock) {
    sim::put(kTenTag, 2, 0, {7});
    TenByteRecord record;
    record.SetBlockWord(0, 2);
    sim::clearTrace();
    EXPECT_TRUE(record.IsStored());
    const auto query = CallsOf("FX_LoadEData").at(0);
    EXPECT_EQ(Address(query), (std::vector<int64_t>{kTenTag, 2, 0, 0}));
    EXPECT_EQ(query.args[4], 0) << "no buffer";
    EXPECT_EQ(record.GetLoadedSize(), 0) << "nothing loaded";
    sim::failCall("FX_LoadEData", 1);
    EXPECT_FALSE(record.IsStored());
    record.SetBlockWord(0, 3);
    EXPECT_FALSE(record.IsStored());
}

TEST_F(Records_, CustomTagReachesEveryHostCall) {
    const uint32_t custom = fxtag('Z', 't', 'C', 'U');
    sim::put(custom, 1, 0, kTen);
    sim::put(custom, 2, 0, kTen);
    TenByteRecord record;
    record.SetCustomTag(custom);
    ASSERT_TRUE(record.LoadFirst());
    ASSERT_TRUE(record.LoadNext());
    ASSERT_TRUE(record.Save());
    ASSERT_TRUE(record.SaveNew());
    ASSERT_TRUE(record.DeleteData());
    // Six calls: one load for LoadFirst, a next and a load for LoadNext, then one save, one create
    // and one delete.
    ASSERT_EQ(sim::trace().size(), 6u);
    for (const sim::Call& call : sim::trace()) EXPECT_EQ(call.args[0], custom) << call.fn;
}

// What a record class may override, each reached through the base's own steps.
class Overriding : public Embedded<Overriding, __FCNoInciOther, kTenTag, 10> {
public:
    uint32_t EnigmaVersion() override { return kOwnVersion; }
    // Smaller than the ten bytes loaded, so the size seen by the host shows whether a save asked
    // the class.
    int32_t DataSizeSave() override { return 6; }
    // Records of this kind are numbered from 2.
    bool Load(uint16_t item) override {
        // Shifts the number by one, so LoadFirst, which asks for item 1, lands on 2. LoadNext must
        // not pass through here: from 2 it would ask for 4, which does not exist, instead of 3.
        return __FCNoInciOther::Load(static_cast<uint16_t>(item + 1));
    }
    bool Save() override {
        // Counted so that the test can see SaveAs going through the override and not straight to
        // the base.
        ++saves;
        return __FCNoInciOther::Save();
    }
    int32_t saves = 0;
};

TEST_F(Records_, OverridesAreReachedThroughTheBaseSteps) {
    sim::put(kTenTag, 2, 0, kTen);
    sim::put(kTenTag, 3, 0, kOther);
    Overriding record;
    // Emptied by a failed load: refused although DataSizeSave names a size.
    EXPECT_FALSE(record.Load(7));
    EXPECT_FALSE(record.Save());
    EXPECT_FALSE(record.SaveNew());
    EXPECT_EQ(sim::countCalls("FX_SaveEData") + sim::countCalls("FX_CreateEData"), 0);
    sim::clearTrace();
    // The refused Save above was counted as well, since the override counts before the base
    // refuses.
    record.saves = 0;
    ASSERT_TRUE(record.LoadFirst());
    EXPECT_EQ(record.GetItemNo(), 2);
    ASSERT_TRUE(record.LoadNext());
    ASSERT_TRUE(record.SaveAs(5));
    EXPECT_EQ(record.saves, 1);
    ASSERT_TRUE(record.SaveNew());
    ASSERT_TRUE(record.DeleteData());
    EXPECT_EQ(CallsOf("FX_SaveEData").at(0).args[5], 6);
    EXPECT_EQ(CallsOf("FX_CreateEData").at(0).args[5], 6);
    EXPECT_EQ(sim::get(kTenTag, 5, 0)->size(), 6u);
    // The same six calls as a plain record makes, and each carries the class's own version word,
    // the next and delete calls included.
    ASSERT_EQ(sim::trace().size(), 6u);
    for (const sim::Call& call : sim::trace()) EXPECT_EQ(call.version, kOwnVersion) << call.fn;
}

// --- a host that does not keep to its sizes ---------------------------

// A load that succeeds with a size beyond the capacity holds the buffer's
// worth; one that succeeds with size 0 is no load, and nothing is saved back.
TEST_F(Records_, ReportedSizesOtherThanTheRecordsKeepToTheBuffer) {
    const struct {
        uint32_t reported;
        bool loads;
        int32_t loaded; // also the size saved back, where it loads
    } cases[] = {{5000, true, 10}, {0, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("reported size " + std::to_string(c.reported));
        sim::reset();
        sim::put(kTenTag, 1, 0, kTen);
        sim::overrideLoadSize(kTenTag, c.reported);
        TenByteRecord record;
        EXPECT_EQ(record.Load(1), c.loads);
        EXPECT_EQ(record.GetLoadedSize(), c.loaded);
        EXPECT_EQ(record.Save(), c.loads);
        const auto saves = CallsOf("FX_SaveEData");
        ASSERT_EQ(saves.size(), c.loads ? 1u : 0u);
        if (c.loads) {
            EXPECT_EQ(saves[0].args[5], c.loaded);
        }
    }
}

TEST_F(Records_, ShortRecordLeavesTheRestOfTheAreaZero) {
    sim::put(kTenTag, 1, 0, kTen);
    sim::put(kTenTag, 2, 0, {0xAA, 0xBB, 0xCC, 0xDD});
    TenByteRecord record;
    // Filling all ten bytes first makes the check below mean something: the six zeros must come
    // from clearing the area, since a fresh object would have them anyway.
    ASSERT_TRUE(record.Load(1));
    ASSERT_TRUE(record.Load(2));
    EXPECT_EQ(record.GetLoadedSize(), 4);
    EXPECT_EQ(Bytes(record.Area(), 10),
              (std::vector<uint8_t>{0xAA, 0xBB, 0xCC, 0xDD, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(record.Save());
    // The size that was loaded is offered, not the class's ten, so a short record stays four bytes
    // long in the host.
    EXPECT_EQ(CallsOf("FX_SaveEData")[0].args[5], 4);
    EXPECT_EQ(sim::get(kTenTag, 2, 0)->size(), 4u);
}

// --- cloning ------------------------------------------------------------

TEST_F(Records_, CloneOfAnEmptyObjectCopiesAddressAndTagOnly) {
    TenByteRecord source;
    source.SetBlockWord(0, 12);
    source.SetBlockWord(1, 3);
    source.SetCustomTag(0x11223344);
    TenByteRecord copy;
    // There are no bytes to copy, so no buffer is made and the data pointer stays null, while
    // item, incidence and custom tag still come across.
    copy.CloneFrom(&source);
    EXPECT_EQ(copy.GetBlockWord(0), 12);
    EXPECT_EQ(copy.GetBlockWord(1), 3);
    EXPECT_EQ(copy.GetCustomTag(), 0x11223344u);
    EXPECT_EQ(copy.GetLoadedSize(), 0);
    EXPECT_EQ(copy.GetDataPtr(), nullptr);
}

// Follows one clone through its life: its own buffer, a second copy in place of the first, a copy
// onto itself, a save, and the release.
TEST_F(Records_, CloneOwnsAnIndependentCopyAlsoWhenClonedIntoAgain) {
    sim::put(kTenTag, 1, 0, kTen);
    sim::put(kTenTag, 2, 0, kOther);
    TenByteRecord source;
    ASSERT_TRUE(source.Load(1));
    std::unique_ptr<__FCBaseData> clone(source.CreateClone());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetDataPtr(), source.GetDataPtr());
    EXPECT_EQ(Bytes(clone->GetDataPtr(), clone->GetLoadedSize()), kTen);
    EXPECT_EQ(clone->GetBlockWord(0), 1);
    // Changing the source shows whether the bytes are shared: the clone has to keep its 1.
    source.Area()[0] = 77;
    EXPECT_EQ(static_cast<uint8_t*>(clone->GetDataPtr())[0], 1);
    // Into the same object a second time: the first copy is released.
    ASSERT_TRUE(source.Load(2));
    clone->CloneFrom(&source);
    EXPECT_EQ(Bytes(clone->GetDataPtr(), clone->GetLoadedSize()), kOther);
    EXPECT_EQ(clone->GetBlockWord(0), 2);
    // Releasing the old buffer before copying would destroy the source here, so this case needs
    // care of its own.
    clone->CloneFrom(clone.get()); // onto itself: unchanged
    EXPECT_EQ(Bytes(clone->GetDataPtr(), clone->GetLoadedSize()), kOther);
    // The copy serves a save, and ClearData releases it.
    ASSERT_TRUE(clone->Save());
    clone->ClearData();
    EXPECT_EQ(clone->GetDataPtr(), nullptr);
    EXPECT_EQ(clone->GetLoadedSize(), 0);
}

// A clone's buffer is only as long as the record it was copied from. Asking for the class's ten
// bytes would let the host write seven past its end.
TEST_F(Records_, CloneOfAShortRecordIsNeverLoadedBeyondItsCopy) {
    sim::put(kTenTag, 1, 0, {1, 2, 3});
    sim::put(kTenTag, 2, 0, kTen);
    TenByteRecord source;
    ASSERT_TRUE(source.Load(1));
    std::unique_ptr<__FCBaseData> clone(source.CreateClone());
    ASSERT_EQ(clone->GetLoadedSize(), 3);
    // The clone's buffer is its three-byte copy, so the host is asked for three.
    static_cast<TenByteRecord*>(clone.get())->Load(2);
    EXPECT_EQ(CallsOf("FX_LoadEData").back().args[5], 3);
    // The ten-byte record at item 2 is cut to three bytes, so a clone of a short record holds only
    // the beginning of a longer one.
    EXPECT_EQ(clone->GetLoadedSize(), 3);
}

// The size offered is the smaller of what the class names and what the buffer holds: here six
// against three gives three, for Save and SaveNew alike.
TEST_F(Records_, SaveOffersNoMoreThanTheBufferHolds) {
    sim::put(kTenTag, 2, 0, {1, 2, 3});
    Overriding source;
    ASSERT_TRUE(source.LoadFirst());
    // The clone's buffer is a three-byte copy; its class would offer six.
    std::unique_ptr<__FCBaseData> clone(source.CreateClone());
    ASSERT_TRUE(clone->Save());
    ASSERT_TRUE(static_cast<Overriding*>(clone.get())->SaveNew());
    EXPECT_EQ(CallsOf("FX_SaveEData").at(0).args[5], 3);
    EXPECT_EQ(CallsOf("FX_CreateEData").at(0).args[5], 3);
}

// The shared storage of fixed-size record classes: the record lives in the
// object, and a clone takes the whole area.
class Fixed : public __FCEmbeddedRecord<__FCNoInciOther, 10> {
public:
    uint32_t Tag() override { return kTenTag; }
    // A clone has to be of the same class as its source; the test below casts it back to Fixed.
    __FCBaseData* CreateObject() override { return new Fixed; }
    uint8_t* Area() { return _record; }
};

TEST_F(Records_, EmbeddedRecordLoadsIntoItsAreaAndClonesWhatItHolds) {
    sim::put(kTenTag, 1, 0, kTen);
    sim::put(kTenTag, 2, 0, {9, 9, 9, 9});
    Fixed record;
    EXPECT_EQ(record.GetDataPtr(), nullptr);
    EXPECT_EQ(record.GetLoadedSize(), 0);
    EXPECT_EQ(Bytes(record.Area(), 10), std::vector<uint8_t>(10, 0));
    ASSERT_TRUE(record.Load(1));
    EXPECT_EQ(record.GetDataPtr(), record.Area());
    EXPECT_EQ(CallsOf("FX_LoadEData").at(0).args[5], 10);
    std::unique_ptr<__FCBaseData> clone(record.CreateClone());
    auto* copy = static_cast<Fixed*>(clone.get());
    EXPECT_EQ(copy->GetDataPtr(), copy->Area());
    EXPECT_EQ(Bytes(copy->Area(), 10), kTen);
    EXPECT_EQ(copy->GetBlockWord(0), 1);
    // After a short record the clone copies the whole area but holds only
    // what the host delivered: saved back, it leaves the host's other fields
    // as they are instead of zeroing them.
    ASSERT_TRUE(record.Load(2));
    copy->CloneFrom(&record);
    EXPECT_EQ(copy->GetLoadedSize(), 4);
    EXPECT_EQ(Bytes(copy->Area(), 10), (std::vector<uint8_t>{9, 9, 9, 9, 0, 0, 0, 0, 0, 0}));
}

// --- the other families -----------------------------------------------

TEST_F(Records_, IncidenceRecordsLoadPerItemAndAppendIncidences) {
    sim::put(kInciTag, 5, 0, {1, 1, 1, 1, 1, 1});
    sim::put(kInciTag, 5, 1, {2, 2, 2, 2, 2, 2});
    InciRecord record;
    // Without an item there is no first incidence to look for, so this family refuses before it
    // calls the host.
    EXPECT_FALSE(record.LoadFirst());
    EXPECT_TRUE(sim::trace().empty());
    ASSERT_TRUE(record.Load(5, 1));
    EXPECT_EQ(record.Area()[0], 2);
    // The item is given and only the incidence is left to the host as 0xFFFF. Item 5 has 0 and 1,
    // so the new one is 2.
    ASSERT_TRUE(record.SaveNew(5));
    EXPECT_EQ(Address(CallsOf("FX_CreateEData")[0]),
              (std::vector<int64_t>{kInciTag, 5, 0xFFFF, 0}));
    EXPECT_EQ(record.GetBlockWord(1), 2);
    EXPECT_TRUE(sim::get(kInciTag, 5, 2).has_value());
}

// Each family fills the block with its request before creating, so the check for content has to
// come first; otherwise a refused call would leave 0xFFFF in the address.
TEST_F(Records_, CreatingFromAnEmptyObjectIsRefusedBeforeTheBlockIsTouched) {
    TenByteRecord noInci;
    InciRecord inci;
    PairRecord pair;
    const struct {
        const char* family;
        __FCBaseData* record;
        std::function<bool()> create;
    } cases[] = {
        {"one per item", &noInci, [&] { return noInci.SaveNew(); }},
        {"incidences", &inci, [&] { return inci.SaveNew(5); }},
        {"two numbers", &pair, [&] { return pair.SaveNew(4); }},
    };
    for (const auto& c : cases) {
        // Four different values, 0x1110 to 0x1113, so that a word which was overwritten or swapped
        // shows.
        for (int32_t w = 0; w < 4; ++w)
            c.record->SetBlockWord(w, static_cast<uint16_t>(0x1110 + w));
        EXPECT_FALSE(c.create()) << c.family;
        for (int32_t w = 0; w < 4; ++w)
            EXPECT_EQ(c.record->GetBlockWord(w), 0x1110 + w) << c.family;
    }
    EXPECT_TRUE(sim::trace().empty());
}

TEST_F(Records_, CellRecordsAddressStaffThenMeasureAndStepTheIncidence) {
    sim::put(kDetailTag, 3, 7, 0, {1, 0, 0, 0});
    sim::put(kDetailTag, 3, 7, 1, {2, 0, 0, 0});
    // The cell names measure 7 and then staff 3, while the record's address has them the other way
    // round: 3, then 7.
    FCCell cell(7, 3);
    CellRecord record;
    EXPECT_FALSE(record.LoadFirst()); // no cell yet
    EXPECT_FALSE(record.SaveNew());
    EXPECT_TRUE(sim::trace().empty());
    record.SetCell(&cell);
    ASSERT_TRUE(record.LoadFirst());
    EXPECT_EQ(Address(CallsOf("FX_LoadEData")[0]), (std::vector<int64_t>{kDetailTag, 3, 7, 0}));
    ASSERT_TRUE(record.LoadNext());
    EXPECT_EQ(record.Area()[0], 2);
    // The step tries incidence 2 itself, without asking the host for the next record, and finds
    // none. It then has to go back to 1, or a later save would miss the record it holds.
    EXPECT_FALSE(record.LoadNext());
    EXPECT_EQ(record.GetBlockWord(2), 1); // back at the last one that loaded
    EXPECT_EQ(sim::countCalls("FX_NextEData"), 0);
    // Creation needs no loaded record.
    CellRecord fresh;
    fresh.SetCell(&cell);
    ASSERT_TRUE(fresh.SaveNew());
    EXPECT_EQ(Address(CallsOf("FX_CreateEData")[0]),
              (std::vector<int64_t>{kDetailTag, 3, 7, 0xFFFF}));
    // Incidences 0 and 1 are taken, so the host hands out 2, and the block takes it over from
    // 0xFFFF.
    EXPECT_EQ(fresh.GetBlockWord(2), 2);
}

TEST_F(Records_, CellLoadNextStopsAtTheLargestIncidence) {
    sim::put(kDetailTag, 1, 1, 0x7FFF, {9, 9, 9, 9});
    // A record does exist one step further, so the stop comes from the limit and not from a
    // missing record. As a signed 16-bit number 0x8000 would be negative.
    sim::put(kDetailTag, 1, 1, 0x8000, {8, 8, 8, 8});
    CellRecord record;
    record.SetBlockWord(0, 1);
    record.SetBlockWord(1, 1);
    record.SetBlockWord(2, 0x7FFF);
    ASSERT_TRUE(record.LoadDataBlock());
    EXPECT_FALSE(record.LoadNext());
    EXPECT_EQ(record.GetBlockWord(2), 0x7FFF);
    EXPECT_EQ(record.GetLoadedSize(), 4);
}

TEST_F(Records_, DetailRecordsLoadByTwoNumbersAndCreateUnderTheFirst) {
    sim::put(kDetailTag, 4, 2, 0, {5, 5, 5, 5});
    PairRecord record;
    ASSERT_TRUE(record.Load(4, 2));
    EXPECT_EQ(record.Area()[0], 5);
    ASSERT_TRUE(record.SaveNew(4));
    EXPECT_EQ(Address(CallsOf("FX_CreateEData")[0]),
              (std::vector<int64_t>{kDetailTag, 4, 0xFFFF, 0}));
    // Only the second number is left to the host; with 2 in use under 4 it gives 3.
    EXPECT_EQ(record.GetBlockWord(1), 3);
}

// The raw incidence record keeps the framework's version word whatever the
// class's own is.
class OwnVersionPrefs : public PrefsRecord {
public:
    // Differs from kVersion, so the test can tell whose version word a call carried.
    uint32_t EnigmaVersion() override { return kOwnVersion; }
};

TEST_F(Records_, PreferenceRecordsLoadByItemAndReachTheirRawIncidence) {
    sim::put(kPrefsTag, 1, 0, {1, 1, 1, 1, 1, 1, 1, 1});
    sim::put(kPrefsTag, 6, 0, {6, 6, 6, 6, 6, 6, 6, 6});
    OwnVersionPrefs prefs;
    ASSERT_TRUE(prefs.LoadFirst());
    EXPECT_EQ(prefs.Area()[0], 1);
    EXPECT_EQ(CallsOf("FX_LoadEData").at(0).version, kOwnVersion);
    ASSERT_TRUE(prefs.Load(6));
    EXPECT_EQ(prefs.Area()[0], 6);

    const uint32_t raw = fxtag('o', 't', '8', '3');
    sim::put(raw, 0xFFFE, 0, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0});
    int16_t record[6] = {};
    sim::clearTrace();
    ASSERT_TRUE(prefs.LoadInci('8', '3', record));
    EXPECT_EQ(record[2], 3);
    const auto load = CallsOf("FX_LoadEData").at(0);
    EXPECT_EQ(Address(load), (std::vector<int64_t>{raw, 0xFFFE, 0, 0}));
    EXPECT_EQ(load.args[5], 12);
    EXPECT_EQ(load.version, kVersion);
    record[5] = -9;
    ASSERT_TRUE(prefs.SaveInci('8', '3', record));
    EXPECT_EQ((*sim::get(raw, 0xFFFE, 0))[10], 0xF7);
    EXPECT_EQ(CallsOf("FX_SaveEData").at(0).args[5], 12);
    // The object itself still holds item 6.
    EXPECT_EQ(prefs.GetBlockWord(0), 6);
    EXPECT_EQ(prefs.Area()[0], 6);
    EXPECT_FALSE(prefs.LoadInci('9', '9', record));
    EXPECT_TRUE(prefs.InciStored('8', '3'));
    EXPECT_FALSE(prefs.InciStored('9', '9'));
    // A raw record the host delivers short is not loaded: the words it kept
    // back would read as zeros.
    sim::put(fxtag('o', 't', '9', '9'), 0xFFFE, 0, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6});
    EXPECT_FALSE(prefs.LoadInci('9', '9', record));
    EXPECT_TRUE(prefs.InciStored('9', '9'));
    // Without a record of the caller's there is nothing to read into or write from.
    sim::clearTrace();
    EXPECT_FALSE(prefs.LoadInci('8', '3', nullptr));
    EXPECT_FALSE(prefs.SaveInci('8', '3', nullptr));
    EXPECT_TRUE(sim::trace().empty());
}

class Globals : public Embedded<Globals, __FCGlobals, kTenTag, 10> {
public:
    bool LoadFirst() override { return Load(1); }
};

class Inci : public Embedded<Inci, __FCInci, kTenTag, 10> {
public:
    bool LoadFirst() override { return Load(1, 0); }
};

// The records exist only at incidence 1, and the block is set to 1 beforehand. A Load(2) that
// reset the incidence to zero would find nothing and fail.
TEST_F(Records_, ItemOnlyFamiliesLeaveTheIncidenceAsItIs) {
    Globals globals;
    PrefsRecord prefs;
    const struct {
        const char* family;
        __FCBaseData* record;
        uint32_t tag;
        std::function<bool()> load;
    } cases[] = {
        {"globals", &globals, kTenTag, [&] { return globals.Load(2); }},
        {"preferences", &prefs, kPrefsTag, [&] { return prefs.Load(2); }},
    };
    for (const auto& c : cases) {
        sim::put(
            c.tag, 2, 1, std::vector<uint8_t>(static_cast<size_t>(c.record->DataSizeLoad()), 4));
        c.record->SetBlockWord(1, 1);
        EXPECT_TRUE(c.load()) << c.family;
        EXPECT_EQ(c.record->GetBlockWord(0), 2) << c.family;
        EXPECT_EQ(c.record->GetBlockWord(1), 1) << c.family;
    }
}

TEST_F(Records_, IncidenceFamilySetsItemAndIncidence) {
    sim::put(kTenTag, 2, 1, kTen);
    Inci inci;
    // A leftover 7 that Load must replace: the only record is at item 2, incidence 1, so keeping
    // the 7 would make the load fail.
    inci.SetBlockWord(1, 7);
    ASSERT_TRUE(inci.Load(2, 1));
    EXPECT_EQ(Bytes(inci.Area(), 10), kTen);
}

// --- storage sized by the host ------------------------------------------

TEST_F(Records_, DynamicRecordsAreSizedAtEachLoadAndReleasedOnce) {
    sim::put(kDynamicTag, 1, 0, {1, 2, 3});
    sim::put(kDynamicTag, 2, 0, {1, 2, 3, 4, 5, 6, 7});
    DynamicRecord record;
    ASSERT_TRUE(record.Load(1));
    EXPECT_EQ(record.GetLoadedSize(), 3);
    // The second load first releases the three-byte buffer and takes one of seven.
    ASSERT_TRUE(record.Load(2));
    EXPECT_EQ(record.GetLoadedSize(), 7);
    EXPECT_EQ(record.allocated, (std::vector<int32_t>{3, 7}));
    // Two buffers were taken and one given back; the seven-byte one is still in use. A count of 2
    // here would mean that the live buffer was released too.
    EXPECT_EQ(record.released, 1);
    std::unique_ptr<__FCBaseData> clone(record.CreateClone());
    EXPECT_EQ(Bytes(clone->GetDataPtr(), 7), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}));
    // Cloning over a dynamic buffer releases it; loading over a copy releases that.
    clone->CloneFrom(&record);
    // The clone now holds a plain copy and not a buffer sized by the host. The load has to release
    // it and take a new one, ending at three bytes.
    ASSERT_TRUE(static_cast<DynamicRecord*>(clone.get())->Load(1));
    EXPECT_EQ(clone->GetLoadedSize(), 3);
    EXPECT_FALSE(record.Load(9));
    EXPECT_EQ(record.GetLoadedSize(), 0);
}

} // namespace
