// The record functions against the store behind them.
#include <vector>

#include "tests/simhost/hostfixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSOMN = 0x534F4D4E;

// Runs the FX_ record calls against a store that the tests fill with sim::put and inspect with
// sim::get. A tag and a block together name a record. The block is also an output: the walking
// calls and create write the numbers they arrived at into it, so a loop can pass the same block
// again. The size given to load works both ways too, as the capacity going in and the delivered
// count coming out. Layout tags hold separate records for each part, while the others are shared
// by all parts.
class StoreTest : public HostTest {};

TEST_F(StoreTest, LoadDeliversAtMostTheCapacityAndReportsWhatItDelivered) {
    sim::put(kSOMS, 4, 0, Bytes{1, 2, 3, 4, 5, 6});
    struct Case {
        uint32_t capacity;
        uint32_t delivered;
    };
    for (const Case c : {Case{2, 2}, Case{6, 6}, Case{10, 6}}) {
        // The 0xEE fill shows which bytes were written: with capacity 2, everything from buffer[2]
        // on must still hold it. With capacity 10 the size drops to the six bytes stored.
        Bytes buffer(10, 0xEE);
        Block b = block(4, 0);
        uint32_t size = c.capacity;
        ASSERT_EQ(FX_LoadEData(kSOMS, b.data(), buffer.data(), &size, kVer), 1);
        EXPECT_EQ(size, c.delivered);
        for (uint32_t i = 0; i < 10; ++i)
            EXPECT_EQ(buffer[i], i < c.delivered ? i + 1 : 0xEE) << "capacity " << c.capacity;
    }
}

TEST_F(StoreTest, LoadWithoutBufferReportsTheStoredSize) {
    sim::put(kSOMS, 4, 0, Bytes(30, 7));
    Block b = block(4, 0);
    // Without a buffer the capacity does not limit the answer: 0 goes in and 30 comes out, so a
    // caller can measure first and load afterwards.
    uint32_t size = 0;
    EXPECT_EQ(FX_LoadEData(kSOMS, b.data(), nullptr, &size, kVer), 1);
    EXPECT_EQ(size, 30u);
}

TEST_F(StoreTest, LoadOfAMissingRecordFailsAndLeavesTheSize) {
    sim::put(kSOMS, 4, 0, Bytes{1});
    Bytes buffer(4, 0xEE);
    // The first block names a missing item, the second a missing incidence of an item that exists;
    // neither falls back to record 4/0.
    for (Block b : {block(5, 0), block(4, 1)}) {
        uint32_t size = 4;
        EXPECT_EQ(FX_LoadEData(kSOMS, b.data(), buffer.data(), &size, kVer), 0);
        EXPECT_EQ(size, 4u);
        EXPECT_EQ(buffer, Bytes(4, 0xEE));
    }
}

TEST_F(StoreTest, SaveStoresExactlyTheGivenBytesCreatingOrReplacing) {
    Bytes first{1, 2, 3};
    Block b = block(9, 0);
    ASSERT_EQ(FX_SaveEData(kSOMS, b.data(), first.data(), 3, kVer), 1);
    EXPECT_EQ(sim::get(kSOMS, 9, 0), first);
    // This is shorter than the first record, so a leftover third byte would show up in the
    // comparison.
    Bytes second{4, 5};
    ASSERT_EQ(FX_SaveEData(kSOMS, b.data(), second.data(), 2, kVer), 1);
    EXPECT_EQ(sim::get(kSOMS, 9, 0), second);
}

TEST_F(StoreTest, DeleteRemovesOnlyAnExistingRecord) {
    sim::put(kSOMS, 2, 0, Bytes{1});
    Block b = block(2, 0);
    EXPECT_EQ(FX_DeleteEData(kSOMS, b.data(), kVer), 1);
    EXPECT_FALSE(sim::get(kSOMS, 2, 0));
    EXPECT_EQ(FX_DeleteEData(kSOMS, b.data(), kVer), 0);
}

// Item numbers compare unsigned, so the preferences' item -2 comes last.
TEST_F(StoreTest, NextWalksInItemThenIncidenceOrderAndStopsAfterTheLast) {
    for (auto [item, inci] : {std::pair<uint16_t, uint16_t>{3, 0}, {1, 1}, {0xFFFE, 0}, {1, 0}})
        sim::put(kSOMS, item, inci, Bytes{1});
    // If the walk mixed tags, this item 2 would turn up between 1/1 and 3/0.
    sim::put(kSOSS, 2, 0, Bytes{1});
    const std::vector<std::pair<uint16_t, uint16_t>> expected{{1, 0}, {1, 1}, {3, 0}, {0xFFFE, 0}};
    // The starting block need not name a stored record; the walk goes to the next one after it.
    Block b = block(0, 0);
    for (auto [item, inci] : expected) {
        ASSERT_EQ(FX_NextEData(kSOMS, b.data(), nullptr, 0, kVer), 1);
        EXPECT_EQ(wordAt(b, 0), item);
        EXPECT_EQ(wordAt(b, 1), inci);
    }
    EXPECT_EQ(FX_NextEData(kSOMS, b.data(), nullptr, 0, kVer), 0);
    // A failed step leaves the block on the last record, and the walk back starts from there.
    EXPECT_EQ(b, block(0xFFFE, 0));
    // The + 1 skips 0xFFFE/0, where the block already stands.
    for (auto it = expected.rbegin() + 1; it != expected.rend(); ++it) {
        ASSERT_EQ(FX_PreviousEData(kSOMS, b.data(), nullptr, 0, kVer), 1);
        EXPECT_EQ(wordAt(b, 0), it->first);
        EXPECT_EQ(wordAt(b, 1), it->second);
    }
    EXPECT_EQ(FX_PreviousEData(kSOMS, b.data(), nullptr, 0, kVer), 0);
}

TEST_F(StoreTest, NextFillsAGivenBuffer) {
    sim::put(kSOMS, 5, 0, Bytes{9, 8, 7});
    Block b = block(1, 0);
    Bytes buffer(2, 0);
    // The capacity is passed by value here, so unlike load this call cannot report through it how
    // many bytes it delivered.
    ASSERT_EQ(FX_NextEData(kSOMS, b.data(), buffer.data(), 2, kVer), 1);
    EXPECT_EQ(buffer, (Bytes{9, 8}));
}

TEST_F(StoreTest, CreateAssignsRequestedNumbersAndWritesThemBack) {
    sim::put(kSOMS, 1, 0, Bytes{1});
    sim::put(kSOMS, 5, 0, Bytes{1});
    sim::put(kSOMS, 5, 1, Bytes{1});
    // This item must not count as the highest one: the number after it would be 0xFFFF, which is
    // the value that asks for a number.
    sim::put(kSOMS, 0xFFFE, 0, Bytes{1});
    sim::put(kDtME, 3, 7, 0, Bytes{1});
    struct Case {
        uint32_t tag;
        Block in, out;
    };
    // 0xFFFF in a word asks for the number above the highest in use under the words before it.
    // Item 5 has incidences 0 and 1, so it gets 2; detail 3 has 7, so it gets 8. With nothing
    // stored yet, items start at 1 and incidences at 0.
    const Case cases[] = {
        {kSOMS, block(0xFFFF, 0xFFFF), block(6, 0)},  // new item above the ordinary ones
        {kSOMS, block(5, 0xFFFF), block(5, 2)},       // next incidence of an item
        {kSOMS, block(8, 0xFFFF), block(8, 0)},       // first incidence of a new item
        {kSOSS, block(0xFFFF, 0), block(1, 0)},       // first item of an empty tag
        {kDtME, block(3, 7, 0xFFFF), block(3, 7, 1)}, // detail incidence
        {kDtME, block(3, 0xFFFF, 0), block(3, 8, 0)}, // second item of a detail
    };
    for (const Case& c : cases) {
        Block b = c.in;
        Bytes data{4, 2};
        ASSERT_EQ(FX_CreateEData(c.tag, b.data(), data.data(), 2, kVer), 1);
        EXPECT_EQ(b, c.out);
        EXPECT_EQ(sim::get(c.tag, wordAt(c.out, 0), wordAt(c.out, 1), wordAt(c.out, 2)), data);
    }
}

TEST_F(StoreTest, CreateRefusesToOverwriteAnExistingRecord) {
    sim::put(kSOMS, 3, 0, Bytes{1});
    Block b = block(3, 0);
    Bytes data{2};
    // Only 0xFFFF is replaced by a free number; a number given outright is used as it is or
    // refused.
    EXPECT_EQ(FX_CreateEData(kSOMS, b.data(), data.data(), 1, kVer), 0);
    EXPECT_EQ(sim::get(kSOMS, 3, 0), Bytes{1});
}

TEST_F(StoreTest, ItemRecordsIgnoreTheThirdBlockWordDetailRecordsDoNot) {
    sim::put(kSOMS, 4, 0, Bytes{1});
    sim::put(kDtME, 4, 0, 0, Bytes{2});
    uint32_t size = 1;
    uint8_t byte = 0;
    // For the item tag this is still record 4/0, but for the detail tag it names 4/0/3, and only
    // 4/0/0 is stored.
    Block b = block(4, 0, 3);
    EXPECT_EQ(FX_LoadEData(kSOMS, b.data(), &byte, &size, kVer), 1);
    EXPECT_EQ(FX_LoadEData(kDtME, b.data(), &byte, &size, kVer), 0);
}

TEST_F(StoreTest, LayoutTagsArePerPartEverythingElseIsShared) {
    sim::addPart(2);
    sim::put(kSOSS, 1, 0, Bytes{10});
    sim::put(kSOMS, 1, 0, Bytes{20});
    FX_SetCurrentPartID(2, kVer);
    EXPECT_EQ(sim::currentPart(), 2);
    EXPECT_FALSE(sim::get(kSOSS, 1, 0));
    EXPECT_EQ(sim::get(kSOMS, 1, 0), Bytes{20});
    Bytes part{11};
    Block b = block(1, 0);
    // Part 2 is current, so this creates its own record 1/0 beside the one of part 0, which still
    // holds 10 below.
    ASSERT_EQ(FX_SaveEData(kSOSS, b.data(), part.data(), 1, kVer), 1);
    FX_SetCurrentPartID(0, kVer);
    EXPECT_EQ(sim::get(kSOSS, 1, 0), Bytes{10});
    for (uint32_t tag : {0x534F5353u, 0x534F4975u, 0x6F74464Du, 0x534F5053u, 0x4F025849u})
        EXPECT_TRUE(sim::isPerPartTag(tag)) << std::hex << tag;
    EXPECT_FALSE(sim::isPerPartTag(kSOMS));
}

// One walk gives what keys() and a get() of each key give, in the part's view
// and within the one tag, the highest words counting as unsigned.
TEST_F(StoreTest, ForEachRecordVisitsTheTagsRecordsAsKeysAndGetGiveThem) {
    sim::addPart(2);
    sim::put(kSOSS, 0xFFFE, 0, Bytes{1});
    sim::put(kSOSS, 3, 1, Bytes{2, 3});
    sim::put(kSOSS, 3, 0, Bytes{4});
    sim::put(kSOMS, 3, 0, Bytes{5});
    sim::put(kSOMN, 1, 0, Bytes{6});
    sim::setCurrentPart(2);
    sim::put(kSOSS, 7, 0, Bytes{7});
    sim::setCurrentPart(0);
    struct Seen {
        sim::Key key;
        Bytes bytes;
    };
    for (const int16_t part : {0, 2}) {
        SCOPED_TRACE(part);
        sim::setCurrentPart(part);
        for (const uint32_t tag : {kSOSS, kSOMS}) {
            std::vector<Seen> seen;
            sim::forEachRecord(tag, [&](const sim::Key& key, const Bytes& bytes) {
                seen.push_back({key, bytes});
            });
            const std::vector<sim::Key> keys = sim::keys(tag);
            ASSERT_EQ(seen.size(), keys.size());
            for (size_t i = 0; i < keys.size(); ++i) {
                EXPECT_EQ(seen[i].key, keys[i]);
                EXPECT_EQ(seen[i].bytes, sim::get(tag, keys[i].w0, keys[i].w1));
            }
        }
    }
    sim::setCurrentPart(0);
    std::vector<uint16_t> items;
    sim::forEachRecord(kSOSS, [&](const sim::Key& key, const Bytes&) { items.push_back(key.w0); });
    EXPECT_EQ(items, (std::vector<uint16_t>{3, 3, 0xFFFE}));
}

TEST_F(StoreTest, InjectedFaultFailsTheNthCallWithoutEffect) {
    sim::put(kSOMS, 1, 0, Bytes{1, 2});
    // Counting starts here: the first save works, the second fails, and the third works again
    // because the fault is used up.
    sim::failCall("FX_SaveEData", 2);
    Block b = block(1, 0);
    Bytes data{7, 7};
    EXPECT_EQ(FX_SaveEData(kSOMS, b.data(), data.data(), 2, kVer), 1);
    Bytes other{9};
    EXPECT_EQ(FX_SaveEData(kSOMS, b.data(), other.data(), 1, kVer), 0);
    EXPECT_EQ(sim::get(kSOMS, 1, 0), data);
    EXPECT_EQ(FX_SaveEData(kSOMS, b.data(), other.data(), 1, kVer), 1);
    // The failed call is counted as well.
    EXPECT_EQ(sim::countCalls("FX_SaveEData"), 3);

    sim::failCall("FX_CreateEData", 1);
    Block fresh = block(0xFFFF, 0xFFFF);
    EXPECT_EQ(FX_CreateEData(kSOMS, fresh.data(), data.data(), 2, kVer), 0);
    // A create that fails must not write numbers back; the block still holds its two requests.
    EXPECT_EQ(fresh, block(0xFFFF, 0xFFFF));
}

TEST_F(StoreTest, TraceRecordsArgumentsVersionAndPart) {
    sim::addPart(3);
    sim::setCurrentPart(3);
    sim::put(kSOMS, 2, 1, Bytes{1, 2, 3});
    Block b = block(2, 1);
    uint32_t size = 8;
    uint8_t buffer[8];
    // The version differs from kVer, so the trace has to hold what was passed in.
    FX_LoadEData(kSOMS, b.data(), buffer, &size, 0x0A000000);
    // The sim calls above leave no entries; only FX_ calls are traced.
    ASSERT_EQ(sim::trace().size(), 1u);
    const sim::Call& call = sim::trace().back();
    EXPECT_EQ(call.fn, "FX_LoadEData");
    // The tag comes first, the block's words follow from index 1, and the capacity is last.
    ASSERT_EQ(call.args.size(), 6u);
    EXPECT_EQ(call.args[0], kSOMS);
    EXPECT_EQ(call.args[1], 2);
    EXPECT_EQ(call.args[2], 1);
    EXPECT_EQ(call.args[5], 8); // the capacity on entry, not the delivered 3
    EXPECT_EQ(call.version, 0x0A000000u);
    EXPECT_EQ(call.part, 3);
}

} // namespace
