// The framework allocates with throwing new, and the host must never see
// the exception. This suite holds the plug-in's code itself, so replacing
// operator new here makes the plug-in's own allocations fail: each command
// is run once per allocation it makes, with exactly that one failing.
//
// Only allocations made from this executable's code count; the substitute
// host is a library of its own, and a host never throws into its plug-ins.
// A Windows suite carries the host inside the executable, where the two
// cannot be told apart, so the test runs on the native builds only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <new>
#include <string>

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

#include "plugin/kxnewpiece.h"
#include "tests/support/score_records.h"
#include "abi/lebytes.h"
#include "simhost/simhost.h"

namespace {

// 0: no allocation fails; n: the nth of the plug-in's from now fails, once,
// or with failuresPersist every one after it too, as when memory has run out
// for good.
long failingAllocation = 0;
bool failuresPersist = false;
bool memoryGone = false;

#if !defined(_WIN32)
bool fromThisExecutable(void* caller) {
    Dl_info self{};
    Dl_info info{};
    return dladdr(reinterpret_cast<void*>(&fromThisExecutable), &self) != 0 &&
           dladdr(caller, &info) != 0 && info.dli_fbase == self.dli_fbase;
}
#else
bool fromThisExecutable(void*) { return false; }
#endif

} // namespace

void* operator new(std::size_t size) {
    if ((memoryGone || failingAllocation > 0) && fromThisExecutable(__builtin_return_address(0)) &&
        (memoryGone || --failingAllocation == 0)) {
        memoryGone = failuresPersist;
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
// The compiler takes these for a delete that does not match its new; they
// are the pair that replaces both.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace cmdtest {
namespace {

// A score and a linked part, each with a system the start measure cuts, a
// rest across it and one number region; the user works in the part.
void putTwoPartDocument() {
    sim::reset();
    putMeasures(12);
    putNumberRegion({1, 12, 1});
    putRestPrefs();
    putRestFlag(0);
    putSystems({{1, 5, 120}, {5, 9, 0}, {9, 13, 40}});
    putRest({4, 9});
    sim::addPart(1);
    sim::setCurrentPart(1);
    putSystems({{1, 7, 80}, {7, 13, 0}});
}

int32_t invokeItem(int32_t item, int16_t start, int16_t end) {
    uint8_t region[20] = {};
    le::put16(region, 2, 1);
    le::put16(region, 4, static_cast<uint16_t>(start));
    le::put16(region, 12, 1);
    le::put16(region, 14, static_cast<uint16_t>(end));
    le::put32(region, 16, 0x7FFFFFFF);
    return FinaleExtensionInvoke(0, item, region, 0);
}

// Each part's systems follow on from each other from measure 1 to 13.
void expectSoundLayout(const char* run) {
    const int16_t current = sim::currentPart();
    for (int16_t part : sim::parts()) {
        sim::setCurrentPart(part);
        int16_t next = 1;
        for (const auto& [number, system] : systemsOfPart()) {
            EXPECT_EQ(system.first, next) << run << ": part " << part << " system " << number;
            next = system.end;
        }
        EXPECT_EQ(next, 13) << run << ": part " << part;
    }
    sim::setCurrentPart(current);
}

struct ItemRun {
    const char* name;
    int32_t item;
    int16_t start, end;
};

const ItemRun kRuns[] = {
    {"StartRarAveda", 0, 6, 6},
    {"FixIndent", 1, 1, 12},
};

TEST(FailedAllocation, NoExceptionReachesTheHost) {
#if defined(_WIN32)
    GTEST_SKIP() << "the host lives in this executable: its allocations would fail too";
#endif
    FinaleExtensionVersion(0x10000000);
    for (const ItemRun& run : kRuns) {
        // Until a run makes fewer allocations than the one that would fail.
        for (long nth = 1;; ++nth) {
            putTwoPartDocument();
            failingAllocation = nth;
            int32_t result = -1;
            EXPECT_NO_THROW(result = invokeItem(run.item, run.start, run.end))
                << run.name << ", allocation " << nth;
            const bool allocationFailed = failingAllocation == 0;
            failingAllocation = 0;
            const std::string where = std::string(run.name) + ", allocation " + std::to_string(nth);
            EXPECT_EQ(sim::currentPart(), 1) << where;
            EXPECT_EQ(sim::openEdits(), 0) << where;
            expectSoundLayout(where.c_str());
            if (!allocationFailed) {
                EXPECT_EQ(result, 1) << where << ": the run that allocated freely";
                EXPECT_GT(nth, 1) << run.name << " allocates nothing, so nothing was tested";
                break;
            }
            EXPECT_EQ(result, 0) << where;
            if (HasFailure()) return;
        }
    }
}

using Layout = std::map<std::vector<uint32_t>, Bytes>;

// The systems, staff lists and freeze records of every part, by address.
std::map<int16_t, Layout> layouts() {
    std::map<int16_t, Layout> byPart;
    for (const auto& [part, records] : snapshot()) {
        Layout& layout = byPart[part];
        for (const auto& [key, bytes] : records) {
            const uint32_t tag = key.front();
            if (tag == kSystemTag || tag == kSystemStaffTag || tag == kFreezeTag)
                layout[key] = bytes;
        }
    }
    return byPart;
}

// A host call to refuse, by function and count; none when fn is empty.
struct Refusal {
    std::string fn;
    int32_t nth;
};

// The layout writes of a clean Start Rar Aveda, each to be refused in turn.
std::vector<Refusal> layoutWrites() {
    putTwoPartDocument();
    sim::clearTrace();
    invokeItem(0, 6, 6);
    std::map<std::string, int32_t> seen;
    std::vector<Refusal> writes;
    for (const sim::Call& call : sim::trace()) {
        const int32_t nth = ++seen[call.fn];
        if (call.fn != "FX_SaveEData" && call.fn != "FX_CreateEData" && call.fn != "FX_DeleteEData")
            continue;
        const auto tag = static_cast<uint32_t>(call.args.at(0));
        if (tag == kSystemTag || tag == kSystemStaffTag || tag == kFreezeTag)
            writes.push_back({call.fn, nth});
    }
    return writes;
}

void putDocumentRefusing(const Refusal& refusal) {
    putTwoPartDocument();
    if (!refusal.fn.empty()) sim::failCall(refusal.fn, refusal.nth);
}

// Memory runs out for good at each allocation of Start Rar Aveda in turn,
// in a clean run and with each layout write refused: a split cut short,
// whether by the missing memory or by the refused write, is put back whole,
// though putting it back finds no memory either. Every part ends with the
// layout it had or the one the run without the memory failure leaves it.
TEST(FailedAllocation, ASplitIsPutBackWithNoMemoryLeft) {
#if defined(_WIN32)
    GTEST_SKIP() << "the host lives in this executable: its allocations would fail too";
#endif
    FinaleExtensionVersion(0x10000000);
    putTwoPartDocument();
    const std::map<int16_t, Layout> before = layouts();
    std::vector<Refusal> refusals = {{"", 0}};
    const std::vector<Refusal> writes = layoutWrites();
    ASSERT_GT(writes.size(), 8u);
    refusals.insert(refusals.end(), writes.begin(), writes.end());

    for (const Refusal& refusal : refusals) {
        putDocumentRefusing(refusal);
        invokeItem(0, 6, 6);
        const std::map<int16_t, Layout> unhindered = layouts();
        for (long nth = 1;; ++nth) {
            const std::string where =
                (refusal.fn.empty() ? std::string("nothing")
                                    : refusal.fn + " #" + std::to_string(refusal.nth)) +
                " refused, out of memory from allocation " + std::to_string(nth);
            putDocumentRefusing(refusal);
            failingAllocation = nth;
            failuresPersist = true;
            int32_t result = -1;
            EXPECT_NO_THROW(result = invokeItem(0, 6, 6)) << where;
            const bool allocationFailed = failingAllocation == 0;
            failingAllocation = 0;
            failuresPersist = false;
            memoryGone = false;
            for (const auto& [part, layout] : layouts()) {
                EXPECT_TRUE(layout == before.at(part) || layout == unhindered.at(part))
                    << where << ": part " << part << " was left half split";
            }
            EXPECT_EQ(sim::currentPart(), 1) << where;
            EXPECT_EQ(sim::openEdits(), 0) << where;
            if (!allocationFailed) break;
            EXPECT_EQ(result, 0) << where;
            if (HasFailure()) return;
        }
    }
}

} // namespace
} // namespace cmdtest
