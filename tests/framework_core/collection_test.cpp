// Collections: the owning array, the walks and their handler protocol, and
// the loaders that fill a collection from the host, including a host whose
// walk never ends.
#include <functional>
#include <memory>

#include "framework/core/fcstring.h"
#include "tests/framework_core/testrecords.h"

using namespace testrec;

namespace {

// An element that reports its destruction.
class Marker : public __FCBase {
public:
    // Tests that count destructions pass a counter that must outlive the marker. With the default
    // null, destruction leaves no trace.
    Marker(int32_t id, int32_t* destroyed = nullptr) : id(id), _destroyed(destroyed) {}
    ~Marker() override {
        if (_destroyed) ++*_destroyed;
    }
    const int32_t id;

private:
    int32_t* _destroyed;
};

// The cast is unchecked, so the element must be a Marker and not null. Ids tests for null before
// calling this; the handlers below do not, and rely on walks and Sort passing them real elements
// only.
int32_t IdOf(__FCBase* element) { return static_cast<Marker*>(element)->id; }

// A null entry shows up as -1, which keeps positions visible in the expected lists. Markers in
// these tests therefore use ids from 0 upwards.
std::vector<int32_t> Ids(const __FCCollection& c) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < c.GetCount(); ++i)
        ids.push_back(c.GetItemAt(i) ? IdOf(c.GetItemAt(i)) : -1);
    return ids;
}

// The inverse of Ids: a negative id adds a null entry, so {5, -1, 7} gives three slots with the
// middle one empty. The collection takes ownership of the markers, so nothing here deletes them.
void Fill(__FCCollection& c, std::vector<int32_t> ids) {
    for (int32_t id : ids) c.Add(id < 0 ? nullptr : new Marker(id));
}

// Records what it was handed; says stop at the element with id stopAt.
class Recorder : public FCIteratorHandler {
public:
    // The default -1 matches no marker id in use, so such a recorder lets the walk run to its end.
    explicit Recorder(int32_t stopAt = -1) : _stopAt(stopAt) {}
    bool Iterate(__FCBase* element) override {
        // Recorded before the decision to stop, so the element that ends the walk is still in
        // seen.
        seen.push_back(IdOf(element));
        return IdOf(element) != _stopAt;
    }
    // Goes through Iterate, so seen and indexes grow together and entry n of both belongs to the
    // same element.
    bool IterateIndex(__FCBase* element, int32_t index) override {
        indexes.push_back(index);
        return Iterate(element);
    }
    std::vector<int32_t> seen;
    std::vector<int32_t> indexes;

private:
    int32_t _stopAt;
};

// One handler for two protocols: Sort calls Compare, FindFirst calls Match. The plain subtraction
// is enough for ordering because the ids are small and cannot overflow.
class ById : public FCIteratorHandler {
public:
    int32_t Compare(__FCBase* a, __FCBase* b) override {
        ++compares;
        return IdOf(a) - IdOf(b);
    }
    bool Match(__FCBase* element) override { return IdOf(element) == wanted; }
    int32_t compares = 0;
    int32_t wanted = -1;
};

// The using-declaration in the public section lets a test call the growth step directly, without
// adding elements.
class Growable : public __FCCollection {
public:
    using __FCCollection::_RequireElement;
};

TEST(Collection, ClassNames) {
    __FCCollection plain;
    FCStrings strings;
    Records<TenByteRecord> data;
    InciRecords inci;
    CellRecords cells;
    PairRecords pairs;
    FCIteratorHandler handler;
    // A qualified call such as plain.__FCIteratorBase::ClassName() picks the base's own version,
    // so names of intermediate classes are checked on objects of derived classes.
    const struct {
        const char* got;
        const char* expected;
    } cases[] = {
        {plain.__FCIteratorBase::ClassName(), "__FCIteratorBase"},
        {plain.ClassName(), "__FCCollection"},
        {strings.ClassName(), "FCStrings"},
        {data.ClassName(), "__FCCollectionData"},
        {inci.ClassName(), "__FCCollectionInciOther"},
        {cells.__FCCollectionDetail::ClassName(), "__FCCollectionDetail"},
        {cells.ClassName(), "__FCCollectionCellDetail"},
        {pairs.ClassName(), "__FCCollectionNoInciDetail"},
        {handler.ClassName(), "FCIteratorHandler"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.got, c.expected);
    EXPECT_EQ(data.GetCustomTag(), 0u);
    EXPECT_EQ(plain.GetCount(), 0);
    EXPECT_EQ(plain.GetCapacity(), 0);
}

// A positive need n gives (n / 10 + 1) * 10: 9 gives 10, but 10 already gives 20. Zero or a
// negative need allocates nothing. Only the capacity moves; the count stays 0.
TEST(Collection, GrowsToTheNextMultipleOfTenAboveTheNeed) {
    const struct {
        int32_t n, capacity;
    } cases[] = {{1, 10}, {9, 10}, {10, 20}, {19, 20}, {20, 30}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) {
        Growable g;
        g._RequireElement(c.n);
        EXPECT_EQ(g.GetCapacity(), c.capacity) << c.n;
        EXPECT_EQ(g.GetCount(), 0);
    }
}

TEST(Collection, EleventhAddGrowsToTwentyAndKeepsTheOrder) {
    __FCCollection c;
    c.Add(new Marker(0));
    EXPECT_EQ(c.GetCapacity(), 10);
    // Add returns the new count, not the index of the element. The tenth Add fills the last slot
    // and must not grow the capacity yet.
    for (int32_t i = 1; i < 10; ++i) EXPECT_EQ(c.Add(new Marker(i)), i + 1);
    EXPECT_EQ(c.GetCapacity(), 10);
    EXPECT_EQ(c.Add(new Marker(10)), 11);
    EXPECT_EQ(c.GetCapacity(), 20);
    EXPECT_EQ(Ids(c), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// The slots behind the capacity grow in bigger steps than the capacity does:
// across many of their growths the reported capacity, the order and the
// ownership must stay exactly those of the ten-step rule.
TEST(Collection, LongRunsOfAddsAndInsertsKeepTheTenStepCapacityOrderAndOwnership) {
    constexpr int32_t kElements = 2500;
    int32_t destroyed = 0;
    {
        // Both ends are exercised because inserting at 0 has to shift all existing elements, while
        // appending moves none. The inner scope makes both destructors run before the final count
        // of destroyed markers.
        __FCCollection appended;
        __FCCollection prepended;
        for (int32_t i = 0; i < kElements; ++i) {
            ASSERT_EQ(appended.Add(new Marker(i, &destroyed)), i + 1);
            ASSERT_EQ(prepended.InsertItemAt(new Marker(i, &destroyed), 0), i + 1);
            // Rounds the new count i + 1 up to a multiple of ten: i = 9 gives 19 / 10 * 10 = 10,
            // and i = 10 gives 20 / 10 * 10 = 20.
            const int32_t expected = (i + 1 + 9) / 10 * 10;
            ASSERT_EQ(appended.GetCapacity(), expected) << i;
            ASSERT_EQ(prepended.GetCapacity(), expected) << i;
        }
        for (int32_t i = 0; i < kElements; ++i) {
            ASSERT_EQ(IdOf(appended.GetItemAt(i)), i);
            // Each insert at 0 pushes the earlier ones back, so the order is reversed: slot 0
            // holds 2499 and slot 2499 holds 0.
            ASSERT_EQ(IdOf(prepended.GetItemAt(i)), kElements - 1 - i);
        }
        // What was deleted is handed back and no longer counted; the capacity stays.
        for (int32_t i = 0; i < 15; ++i) {
            // The pointer has to be fetched before DeleteItemAt, because afterwards the collection
            // no longer knows the element and the caller must free it.
            __FCBase* last = appended.GetItemAt(appended.GetCount() - 1);
            ASSERT_TRUE(appended.DeleteItemAt(appended.GetCount() - 1));
            delete last;
        }
        EXPECT_EQ(appended.GetCount(), kElements - 15);
        EXPECT_EQ(appended.GetCapacity(), kElements);
        // This slot lies within the capacity of 2500 but is the first one behind the count of
        // 2485, so the lookup must be bounded by the count.
        EXPECT_EQ(appended.GetItemAt(kElements - 15), nullptr);
        EXPECT_EQ(destroyed, 15);
    }
    // 15 were deleted by hand, 2485 by the first collection and 2500 by the second, 5000 in all. A
    // higher number would mean that a removed element was released again.
    EXPECT_EQ(destroyed, 2 * kElements);
}

TEST(Collection, InsertDeleteAndLookups) {
    __FCCollection c;
    Fill(c, {1, 2, 3});
    Marker* front = new Marker(0);
    EXPECT_EQ(c.InsertItemAt(front, 0), 4);
    // Index 2 means before the element now at 2: {0, 1, 2, 3} becomes {0, 1, 9, 2, 3}. The next
    // insert lies beyond the end and is appended.
    EXPECT_EQ(c.InsertItemAt(new Marker(9), 2), 5);
    EXPECT_EQ(c.InsertItemAt(new Marker(7), c.GetCount() + 5), 6);
    EXPECT_EQ(c.InsertItemAt(new Marker(8), -3), 7); // clamped to the front
    EXPECT_EQ(Ids(c), (std::vector<int32_t>{8, 0, 1, 9, 2, 3, 7}));

    EXPECT_FALSE(c.DeleteItemAt(-1));
    EXPECT_FALSE(c.DeleteItemAt(c.GetCount()));
    EXPECT_EQ(c.GetCount(), 7);
    __FCBase* nine = c.GetItemAt(3);
    ASSERT_TRUE(c.DeleteItemAt(3));
    delete nine; // handed back, not released
    EXPECT_EQ(Ids(c), (std::vector<int32_t>{8, 0, 1, 2, 3, 7}));

    EXPECT_EQ(c.GetItemAt(-1), nullptr);
    EXPECT_EQ(c.GetItemAt(6), nullptr);
    EXPECT_EQ(c.GetIndexOf(front), 1);
    EXPECT_TRUE(c.ElementExists(front));
    // Lives on the stack and must not be added, since the collection would delete it.
    Marker stranger(5);
    EXPECT_EQ(c.GetIndexOf(&stranger), -1);
    EXPECT_FALSE(c.ElementExists(&stranger));

    int tagA = 0, tagB = 0;
    // Two elements share the same user data, so the lookup has to return the first, at index 4.
    // The null entry added next makes the unsuccessful search for tagB pass over an empty slot.
    c.GetItemAt(4)->SetUserData(&tagA);
    c.GetItemAt(5)->SetUserData(&tagA);
    c.Add(nullptr);
    EXPECT_EQ(c.FindUserData(&tagA), c.GetItemAt(4));
    EXPECT_EQ(c.FindUserData(&tagB), nullptr);
}

TEST(Collection, DestructionReleasesEveryElementOnce) {
    int32_t destroyed = 0;
    {
        __FCCollection c;
        for (int32_t i = 0; i < 25; ++i) c.Add(new Marker(i, &destroyed));
        // The null entry must neither disturb the destructor nor count as a released element.
        c.Add(nullptr);
    }
    EXPECT_EQ(destroyed, 25);
}

TEST(Collection, WalksCountTrueResultsAndStopAtFalse) {
    __FCCollection c;
    Fill(c, {1, 2, 3, 4});
    Recorder stopAtThird(3);
    // The result counts calls that returned true. Elements 1 and 2 do, element 3 returns false and
    // ends the walk, so the result is 2 although three elements were seen.
    EXPECT_EQ(c.ForEach(&stopAtThird), 2);
    EXPECT_EQ(stopAtThird.seen, (std::vector<int32_t>{1, 2, 3}));

    // The base handler continues on every element, matches none and leaves the order alone when
    // sorting. A derived handler therefore needs to override only what it uses.
    FCIteratorHandler defaults;
    EXPECT_EQ(c.ForEach(&defaults), 4);
    EXPECT_EQ(c.ForEachIndex(&defaults), 4);
    EXPECT_EQ(c.FindFirst(&defaults), nullptr);
    c.Sort(&defaults);
    EXPECT_EQ(Ids(c), (std::vector<int32_t>{1, 2, 3, 4}));

    EXPECT_EQ(c.ForEach(nullptr), 0);
    EXPECT_EQ(c.FindFirst(nullptr), nullptr);
}

TEST(Collection, NullEntriesAreSkippedAndIndexesArePositions) {
    __FCCollection c;
    Fill(c, {5, -1, 7, -1, 6});
    Recorder all;
    // The return value counts visited elements, here 3, while the reported indexes 0, 2 and 4 are
    // slots of the collection, so the two must not be mixed up.
    EXPECT_EQ(c.ForEachIndex(&all), 3);
    EXPECT_EQ(all.seen, (std::vector<int32_t>{5, 7, 6}));
    EXPECT_EQ(all.indexes, (std::vector<int32_t>{0, 2, 4}));

    ById byId;
    byId.wanted = 7;
    EXPECT_EQ(c.FindFirst(&byId), c.GetItemAt(2));
    byId.wanted = 99;
    EXPECT_EQ(c.FindFirst(&byId), nullptr);
    // Null entries stay in slots 1 and 3; only the ids 5, 7 and 6 are sorted, among slots 0, 2 and
    // 4.
    c.Sort(&byId);
    EXPECT_EQ(Ids(c), (std::vector<int32_t>{5, -1, 6, -1, 7}));
}

TEST(Collection, ToEndFromStartsLateAndTreatsNegativeAsZero) {
    __FCCollection c;
    Fill(c, {1, 2, 3});
    const struct {
        int32_t start;
        // A start equal to the count, or far beyond it, visits nothing and returns 0; -4 behaves
        // like 0.
        std::vector<int32_t> seen;
    } cases[] = {{0, {1, 2, 3}}, {2, {3}}, {3, {}}, {10, {}}, {-4, {1, 2, 3}}};
    for (const auto& k : cases) {
        Recorder r;
        EXPECT_EQ(c.ToEndFrom(k.start, &r), static_cast<int32_t>(k.seen.size())) << k.start;
        EXPECT_EQ(r.seen, k.seen) << k.start;
    }
}

TEST(Collection, ElementsAddedDuringAWalkAreVisited) {
    class Grower : public FCIteratorHandler {
    public:
        explicit Grower(__FCCollection& c) : _c(c) {}
        bool Iterate(__FCBase* element) override {
            // The limit ends the growth: 1 and 2 append 11 and 12, which are visited too but add
            // nothing. The walk must follow the current count, since with the count taken at its
            // start it would return 2, not 4.
            if (IdOf(element) < 3) _c.Add(new Marker(IdOf(element) + 10));
            return true;
        }

    private:
        __FCCollection& _c;
    };
    __FCCollection c;
    Fill(c, {1, 2});
    Grower grower(c);
    EXPECT_EQ(c.ForEach(&grower), 4);
    EXPECT_EQ(Ids(c), (std::vector<int32_t>{1, 2, 11, 12}));
}

TEST(Collection, SortIsAscendingWithOneCompareForEveryPair) {
    __FCCollection c;
    Fill(c, {4, 1, 5, 2, 3, 0});
    ById byId;
    c.Sort(&byId);
    EXPECT_EQ(Ids(c), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    // Six elements make 15 pairs. The exact number is part of what is checked, so a sort that
    // saves comparisons fails here even when its order is right.
    EXPECT_EQ(byId.compares, 6 * 5 / 2);
}

// A Compare that adds to or removes from the collection it sorts, once.
class Meddler : public ById {
public:
    Meddler(__FCCollection& c, bool removes) : _c(c), _removes(removes) {}
    int32_t Compare(__FCBase* a, __FCBase* b) override {
        // The order is worked out before the collection is touched, because the marker deleted
        // below may be a or b. ById::Compare also raises compares, so the value 1 marks the first
        // call and the change happens once.
        const int32_t order = ById::Compare(a, b);
        if (compares == 1 && _removes) {
            delete _c.GetItemAt(_c.GetCount() - 1);
            _c.DeleteItemAt(_c.GetCount() - 1);
        } else if (compares == 1) {
            _c.InsertItemAt(new Marker(9), 0);
        }
        return order;
    }

private:
    __FCCollection& _c;
    bool _removes;
};

TEST(Collection, SortKeepsEveryElementInOneSlotWhenCompareChangesTheCollection) {
    __FCCollection grown;
    Fill(grown, {3, 1, 2});
    Meddler inserter(grown, false);
    grown.Sort(&inserter);
    // The 9 goes in at the front during the first Compare and moves the other elements up one
    // slot. None may be lost or doubled, and the newcomer is sorted as well.
    EXPECT_EQ(Ids(grown), (std::vector<int32_t>{1, 2, 3, 9}));
    // The count is read again after each Compare: no slot past it is written.
    __FCCollection shrunk;
    Fill(shrunk, {2, 1});
    // Comparing 2 with 1 asks for a swap, but by then the 1 has been deleted and the count is 1.
    // Writing the swap would put a dangling pointer into the collection.
    Meddler remover(shrunk, true);
    shrunk.Sort(&remover);
    EXPECT_EQ(Ids(shrunk), (std::vector<int32_t>{2}));
    EXPECT_EQ(remover.compares, 1);
}

TEST(Collection, StringsAreOwnedLikeAnyElement) {
    FCStrings strings;
    auto* text = new FCString;
    text->SetCString("kept");
    // No delete follows, because the strings collection releases the text itself.
    strings.Add(text);
    EXPECT_EQ(strings.GetItemAt(0), text);
}

// --- filling from the host ---------------------------------------------

using Loaders = HostTest;

TEST_F(Loaders, LoadAllClonesEveryRecordInHostOrder) {
    sim::put(kTenTag, 1, 0, std::vector<uint8_t>(10, 1));
    sim::put(kTenTag, 2, 0, std::vector<uint8_t>(10, 2));
    sim::put(kTenTag, 5, 0, std::vector<uint8_t>(10, 5));
    Records<TenByteRecord> records;
    records.LoadAll();
    ASSERT_EQ(records.GetCount(), 3);
    const uint16_t items[] = {1, 2, 5};
    for (int32_t i = 0; i < 3; ++i) {
        auto* r = static_cast<TenByteRecord*>(records.GetItemAt(i));
        EXPECT_EQ(r->GetItemNo(), items[i]);
        // Byte 9 is the last of the ten and was filled with the item number, so the check shows
        // that each element has its own full data rather than sharing the last record read.
        EXPECT_EQ(static_cast<uint8_t*>(r->GetDataPtr())[9], items[i]);
    }
    // Loading again replaces the contents.
    sim::erase(kTenTag, 2, 0);
    records.LoadAll();
    EXPECT_EQ(records.GetCount(), 2);
}

TEST_F(Loaders, CustomTagOfTheCollectionReachesEveryCallAndElement) {
    const uint32_t custom = fxtag('Z', 't', 'C', 'U');
    sim::put(custom, 1, 0, std::vector<uint8_t>(10, 1));
    sim::put(custom, 2, 0, std::vector<uint8_t>(10, 2));
    // A decoy under the class's own tag: a loader that ignored the custom tag would find this one
    // record instead of two.
    sim::put(kTenTag, 1, 0, std::vector<uint8_t>(10, 9));
    Records<TenByteRecord> records;
    records.SetCustomTag(custom);
    records.LoadAll();
    ASSERT_EQ(records.GetCount(), 2);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(static_cast<__FCBaseData*>(records.GetItemAt(i))->GetCustomTag(), custom);
    for (const sim::Call& call : sim::trace()) EXPECT_EQ(call.args[0], custom) << call.fn;
}

// Nothing is stored under this tag: a loader that asked for it instead of the
// collection's custom tag would find nothing.
constexpr uint32_t kUnkeptTag = fxtag('Z', 't', 'N', 'O');

// The elements must be data records and not null, as the cast is unchecked.
template <class Collection>
std::vector<uint32_t> ElementTags(const Collection& c) {
    std::vector<uint32_t> tags;
    for (int32_t i = 0; i < c.GetCount(); ++i)
        tags.push_back(static_cast<__FCBaseData*>(c.GetItemAt(i))->GetCustomTag());
    return tags;
}

TEST_F(Loaders, EveryLoaderAsksForTheCollectionsTagAndGivesItToItsElements) {
    const uint32_t custom = fxtag('Z', 't', 'C', 'U');
    for (uint16_t k : {0, 1}) sim::put(custom, 4, k, std::vector<uint8_t>(6, 1));
    for (uint16_t second : {3, 4}) sim::put(kDetailTag, 2, second, 0, {1, 2, 3, 4});
    for (uint16_t k : {0, 1}) sim::put(kDetailTag, 8, 5, k, {5, 6, 7, 8});
    // The cell is built as (5, 8), while its records above are stored under 8 first and 5 second.
    FCCell cell(5, 8);
    const struct {
        const char* loader;
        uint32_t tag;
        std::function<std::vector<uint32_t>(uint32_t)> run; // the elements' custom tags
        size_t elements;
    } cases[] = {
        {"LoadAllForItem",
         custom,
         [](uint32_t tag) {
             InciRecords c;
             c.SetCustomTag(tag);
             c.LoadAllForItem(4);
             return ElementTags(c);
         },
         2},
        {"DeleteDataForItem",
         custom,
         [](uint32_t tag) {
             InciRecords c;
             c.SetCustomTag(tag);
             EXPECT_TRUE(c.DeleteDataForItem(4));
             EXPECT_TRUE(sim::keys(tag).empty());
             return ElementTags(c);
         },
         0},
        {"LoadAllForItem(item1, item2)",
         kDetailTag,
         [](uint32_t tag) {
             PairRecordsOf<PairRecordOf<kUnkeptTag>> c;
             c.SetCustomTag(tag);
             c.LoadAllForItem(2, 3);
             return ElementTags(c);
         },
         2},
        {"LoadAllForCell",
         kDetailTag,
         [&cell](uint32_t tag) {
             CellRecordsOf<CellRecordOf<kUnkeptTag>> c;
             c.SetCustomTag(tag);
             c.LoadAllForCell(&cell);
             return ElementTags(c);
         },
         2},
    };
    for (const auto& c : cases) {
        sim::clearTrace();
        // One comparison covers both number and tag: the expected vector holds the tag once per
        // element, and is empty for the deleting case.
        EXPECT_EQ(c.run(c.tag), std::vector<uint32_t>(c.elements, c.tag)) << c.loader;
        EXPECT_FALSE(sim::trace().empty()) << c.loader;
        for (const sim::Call& call : sim::trace())
            EXPECT_EQ(call.args[0], c.tag) << c.loader << " " << call.fn;
    }
}

TEST_F(Loaders, WalkEndsWhenTheHostStopsMovingForward) {
    sim::put(kTenTag, 1, 0, std::vector<uint8_t>(10, 1));
    sim::put(kTenTag, 2, 0, std::vector<uint8_t>(10, 2));
    sim::stallNextEData(kTenTag);
    Records<TenByteRecord> records;
    records.LoadAll();
    // Record 2 exists but is not reached: the step that makes no progress ends the walk after one
    // call, leaving only the first record.
    EXPECT_EQ(records.GetCount(), 1);
    EXPECT_EQ(sim::countCalls("FX_NextEData"), 1);
}

// A record whose step always succeeds with a new address: no host ends it.
class Endless : public TenByteRecord {
public:
    bool LoadFirst() override {
        SetBlockWord(0, 0);
        return true;
    }
    bool LoadNext() override {
        SetBlockWord(1, static_cast<uint16_t>(GetBlockWord(1) + 1));
        // Carries into word 0 when word 1 wraps from 65535 to 0. The address so stays new beyond
        // 65536 steps, and only a limit on the number of elements can end the walk.
        if (GetBlockWord(1) == 0) SetBlockWord(0, static_cast<uint16_t>(GetBlockWord(0) + 1));
        return true;
    }
    __FCBaseData* CreateObject() override { return new Endless; }
};

// One that steps back to where it was before.
class Circling : public Endless {
public:
    bool LoadNext() override {
        // Word 1 alternates between 0 and 1, so the second step leads back to an address already
        // visited.
        SetBlockWord(1, GetBlockWord(1) == 0 ? 1 : 0);
        return true;
    }
    __FCBaseData* CreateObject() override { return new Circling; }
};

TEST_F(Loaders, WalkThatNeverEndsIsCutAtTheLargestPossibleTag) {
    Records<Endless> endless;
    endless.LoadAll();
    // 65536 is the number of values a 16-bit word can take. Endless reaches this limit; Circling
    // is stopped much earlier, after its two distinct addresses.
    EXPECT_EQ(endless.GetCount(), 65536);
    Records<Circling> circling;
    circling.LoadAll();
    EXPECT_EQ(circling.GetCount(), 2);
}

TEST_F(Loaders, LoadAllOnIncidenceRecordsGivesNothing) {
    sim::put(kInciTag, 1, 0, std::vector<uint8_t>(6, 1));
    InciRecords records;
    records.LoadAll();
    EXPECT_EQ(records.GetCount(), 0);
    // The empty result comes without asking the host at all, even though a record is stored.
    EXPECT_TRUE(sim::trace().empty());
}

TEST_F(Loaders, LoadAllForItemStopsAtTheFirstMissingIncidence) {
    for (uint16_t k : {0, 1, 2})
        sim::put(kInciTag, 4, k, std::vector<uint8_t>(6, static_cast<uint8_t>(k)));
    InciRecords records;
    records.LoadAllForItem(4);
    ASSERT_EQ(records.GetCount(), 3);
    EXPECT_EQ(static_cast<__FCBaseData*>(records.GetItemAt(2))->GetBlockWord(1), 2);
    // With incidence 1 gone, the reload finds 0 and stops at the gap; incidence 2 is still stored
    // but not loaded.
    sim::erase(kInciTag, 4, 1);
    records.LoadAllForItem(4);
    EXPECT_EQ(records.GetCount(), 1);
    records.LoadAllForItem(5);
    EXPECT_EQ(records.GetCount(), 0);
}

TEST_F(Loaders, DeleteDataForItemCountsThenDeletesFromTheTop) {
    for (uint16_t k : {0, 1, 2}) sim::put(kInciTag, 4, k, std::vector<uint8_t>(6, 0));
    sim::put(kInciTag, 5, 0, std::vector<uint8_t>(6, 0));
    InciRecords records;
    ASSERT_TRUE(records.DeleteDataForItem(4));
    std::vector<int64_t> deleted;
    for (const sim::Call& call : CallsOf("FX_DeleteEData")) deleted.push_back(call.args[2]);
    // Deleting from the top keeps the remaining incidences numbered from 0 without a gap, which
    // LoadAllForItem needs to find them if the deletion ends early.
    EXPECT_EQ(deleted, (std::vector<int64_t>{2, 1, 0}));
    EXPECT_TRUE(sim::keys(kInciTag).size() == 1);
    EXPECT_TRUE(records.DeleteDataForItem(9)); // nothing to delete
}

TEST_F(Loaders, DeleteDataForItemStopsAtTheFirstRefusal) {
    for (uint16_t k : {0, 1, 2}) sim::put(kInciTag, 4, k, std::vector<uint8_t>(6, 0));
    InciRecords records;
    // The first delete removes incidence 2, the second is refused at 1, and 0 is not tried, so 0
    // and 1 remain.
    sim::failCall("FX_DeleteEData", 2);
    EXPECT_FALSE(records.DeleteDataForItem(4));
    EXPECT_FALSE(sim::get(kInciTag, 4, 2).has_value());
    EXPECT_TRUE(sim::get(kInciTag, 4, 1).has_value());
    EXPECT_TRUE(sim::get(kInciTag, 4, 0).has_value());
    EXPECT_EQ(sim::countCalls("FX_DeleteEData"), 2);
}

TEST_F(Loaders, SaveAllForItemReplacesTheIncidencesInElementOrder) {
    for (uint16_t k : {0, 1, 2}) sim::put(kInciTag, 4, k, std::vector<uint8_t>(6, 0));
    const uint32_t custom = fxtag('Z', 't', 'C', 'U');
    InciRecords records;
    for (uint8_t fill : {0xA1, 0xB2}) {
        auto* r = new InciRecord;
        r->Prepare(fill);
        records.Add(r);
    }
    records.Add(nullptr);
    ASSERT_TRUE(records.SaveAllForItem(4));
    std::vector<std::string> order;
    for (const sim::Call& call : sim::trace())
        if (call.fn == "FX_DeleteEData" || call.fn == "FX_CreateEData")
            order.push_back(call.fn.substr(3, 6) + std::to_string(call.args[2]));
    EXPECT_EQ(
        order,
        (std::vector<std::string>{"Delete2", "Delete1", "Delete0", "Create65535", "Create65535"}));
    EXPECT_EQ((*sim::get(kInciTag, 4, 0))[0], 0xA1);
    EXPECT_EQ((*sim::get(kInciTag, 4, 1))[0], 0xB2);
    EXPECT_FALSE(sim::get(kInciTag, 4, 2).has_value());

    // The collection's custom tag goes to every element it saves.
    records.SetCustomTag(custom);
    ASSERT_TRUE(records.SaveAllForItem(7));
    EXPECT_EQ(static_cast<__FCBaseData*>(records.GetItemAt(0))->GetCustomTag(), custom);
    EXPECT_TRUE(sim::get(custom, 7, 1).has_value());
}

TEST_F(Loaders, SaveAllForItemStopsAtTheFirstRefusal) {
    sim::put(kInciTag, 4, 0, std::vector<uint8_t>(6, 0));
    InciRecords records;
    for (int i = 0; i < 3; ++i) {
        auto* r = new InciRecord;
        r->Prepare(1);
        records.Add(r);
    }
    sim::failCall("FX_CreateEData", 2);
    EXPECT_FALSE(records.SaveAllForItem(4));
    EXPECT_EQ(sim::countCalls("FX_CreateEData"), 2);
    // There is no rollback: the old record is gone, the first new one stays, and the third element
    // is not tried.
    EXPECT_EQ(sim::keys(kInciTag).size(), 1u);

    // An empty collection deletes every incidence and succeeds.
    InciRecords none;
    EXPECT_TRUE(none.SaveAllForItem(4));
    EXPECT_TRUE(sim::keys(kInciTag).empty());
    // A refused delete means nothing is created.
    sim::put(kInciTag, 4, 0, std::vector<uint8_t>(6, 0));
    // The earlier save already made two create calls, which would otherwise spoil the count of
    // zero below.
    sim::clearTrace();
    sim::failCall("FX_DeleteEData", 1);
    EXPECT_FALSE(records.SaveAllForItem(4));
    EXPECT_EQ(sim::countCalls("FX_CreateEData"), 0);
}

// Elements of another record class of the same family are saved like the
// collection's own, in order, whatever class came before them; an element
// that is no incidence record stops the save where it stands.
class LongInciRecord : public Embedded<LongInciRecord, __FCInciOther, kInciTag, 8> {};

TEST_F(Loaders, SaveAllForItemSavesEveryIncidenceClassAndStopsAtAForeignElement) {
    InciRecords records;
    // A generic lambda, so Prepare is called on the concrete record class before the collection
    // sees only the base.
    const auto add = [&](auto* record, uint8_t fill) {
        record->Prepare(fill);
        records.Add(record);
    };
    add(new InciRecord, 0x11);
    add(new InciRecord, 0x22);
    add(new LongInciRecord, 0x33);
    add(new InciRecord, 0x44);
    records.Add(new Marker(5));
    add(new InciRecord, 0x66);

    // Four records are written before the Marker stops the save; they stay stored, and the 0x66
    // record behind it is not attempted. The 0x33 record keeps its own length of 8 bytes between
    // neighbours of 6.
    EXPECT_FALSE(records.SaveAllForItem(3));
    const std::vector<std::vector<uint8_t>> expected = {
        std::vector<uint8_t>(6, 0x11),
        std::vector<uint8_t>(6, 0x22),
        std::vector<uint8_t>(8, 0x33),
        std::vector<uint8_t>(6, 0x44),
    };
    std::vector<std::vector<uint8_t>> saved;
    for (uint16_t k = 0; sim::get(kInciTag, 3, k); ++k) saved.push_back(*sim::get(kInciTag, 3, k));
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(sim::countCalls("FX_CreateEData"), 4);
}

TEST_F(Loaders, DetailLoadersStopAtTheFirstGap) {
    // The second number runs 3, 4, 6, so a load starting at 3 ends at the missing 5 with two
    // records.
    for (uint16_t second : {3, 4, 6}) sim::put(kDetailTag, 2, second, 0, {1, 2, 3, 4});
    PairRecords pairs;
    pairs.LoadAllForItem(2, 3);
    ASSERT_EQ(pairs.GetCount(), 2);
    EXPECT_EQ(static_cast<__FCBaseData*>(pairs.GetItemAt(1))->GetBlockWord(1), 4);

    for (uint16_t k : {0, 1, 2}) sim::put(kDetailTag, 8, 5, k, {static_cast<uint8_t>(k), 0, 0, 0});
    // Incidence 3 is left out, so this record must not be loaded.
    sim::put(kDetailTag, 8, 5, 4, {4, 0, 0, 0});
    FCCell cell(5, 8);
    CellRecords cells;
    cells.LoadAllForCell(&cell);
    ASSERT_EQ(cells.GetCount(), 3);
    for (int32_t k = 0; k < 3; ++k) {
        auto* r = static_cast<CellRecord*>(cells.GetItemAt(k));
        EXPECT_EQ(r->GetBlockWord(2), k);
        EXPECT_EQ(r->GetCell(), nullptr); // clones do not keep the cell
    }
    // A null cell still clears the three records loaded before, rather than leaving the old
    // contents.
    cells.LoadAllForCell(nullptr);
    EXPECT_EQ(cells.GetCount(), 0);
}

} // namespace
