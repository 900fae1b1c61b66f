// The plug-in binary as the host sees it: found by name, called through the
// signatures the command-line host uses, with host-owned memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "tests/binary/loadedplugin.h"
#include "tests/binary/pluginnames.h"
#include "abi/entrypoints.h"
#include "abi/itemrecord.h"
#include "abi/regionrecord.h"

namespace {

constexpr uint8_t kUntouched = 0xCC;

class PluginAbi : public ::testing::Test {
protected:
    static void SetUpTestSuite() { plugin = new LoadedPlugin(KX_PLUGIN_PATH); }
    static void TearDownTestSuite() {
        delete plugin;
        plugin = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(plugin->loaded()) << KX_PLUGIN_PATH << ": " << plugin->error();
    }

    template <typename Function>
    static Function entry(const char* name) {
        return reinterpret_cast<Function>(plugin->byName(name));
    }

    static LoadedPlugin* plugin;
};

LoadedPlugin* PluginAbi::plugin = nullptr;

TEST_F(PluginAbi, FindsEveryEntryPointByName) {
    for (const char* name : kEntryPointNames) {
        EXPECT_NE(plugin->byName(name), nullptr) << name;
    }
    EXPECT_EQ(plugin->byName("main"), nullptr);
}

#ifdef _WIN32
TEST_F(PluginAbi, OrdinalsOneToSixAreTheEntryPointsInAlphabeticalOrder) {
    for (uint16_t ordinal = 1; ordinal <= 6; ++ordinal) {
        const char* name = kEntryPointNames[ordinal - 1];
        EXPECT_NE(plugin->byOrdinal(ordinal), nullptr) << ordinal;
        EXPECT_EQ(plugin->byOrdinal(ordinal), plugin->byName(name)) << ordinal << " " << name;
    }
    EXPECT_EQ(plugin->byOrdinal(7), nullptr);
}
#endif

TEST_F(PluginAbi, HandshakeAnswersTheInterfaceVersionWhateverTheHost) {
    const auto version = entry<decltype(&FinaleExtensionVersion)>("FinaleExtensionVersion");
    ASSERT_NE(version, nullptr);
    for (uint32_t host : {0x1B200000u, 0x0F000200u, 0u, 0xFFFFFFFFu}) {
        EXPECT_EQ(version(host), 0x10000000u) << std::hex << host;
    }
}

TEST_F(PluginAbi, InitSetsBitZeroAndKeepsTheOthers) {
    const auto init = entry<decltype(&FinaleExtensionInit)>("FinaleExtensionInit");
    ASSERT_NE(init, nullptr);
    const struct {
        uint32_t before;
        uint32_t after;
    } cases[] = {{0x6, 0x7}, {0x0, 0x1}, {0x1, 0x1}, {0xFFFFFFFE, 0xFFFFFFFF}};
    for (const auto& c : cases) {
        uint32_t flags = c.before;
        EXPECT_EQ(init(0, &flags), 1);
        EXPECT_EQ(flags, c.after) << std::hex << c.before;
    }
    EXPECT_EQ(init(0, nullptr), 0);
}

// The bytes of a 64-byte text field that holds text.
std::vector<uint8_t> field(const char* text) {
    std::vector<uint8_t> bytes(kItemTextSize, 0);
    std::memcpy(bytes.data(), text, std::strlen(text));
    return bytes;
}

std::vector<uint8_t> bytesAt(const std::vector<uint8_t>& record, size_t offset, size_t count) {
    return std::vector<uint8_t>(record.begin() + offset, record.begin() + offset + count);
}

TEST_F(PluginAbi, EnumerateFillsTheItemRecord) {
    const auto enumerate = entry<decltype(&FinaleExtensionEnumerate)>("FinaleExtensionEnumerate");
    ASSERT_NE(enumerate, nullptr);
    const struct {
        int16_t index;
        const char* fullName;
        const char* description;
        const char* shortName;
    } cases[] = {
        {0,
         "KX Start Rar Aveda",
         "Starts a new piece at beginning of the selection.",
         "Start Rar Aveda"},
        {-1,
         "KX Start Rar Aveda",
         "Starts a new piece at beginning of the selection.",
         "Start Rar Aveda"},
        {-32768,
         "KX Start Rar Aveda",
         "Starts a new piece at beginning of the selection.",
         "Start Rar Aveda"},
        {1,
         "Fix Indent (KX Start Rar Aveda)",
         "Fixes indentation within the selected measure span.",
         "Fix Indent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Room past the record shows that nothing is written beyond it.
        std::vector<uint8_t> record(kItemRecordSize + 32, kUntouched);
        EXPECT_EQ(enumerate(0, c.index, record.data()), 1);
        EXPECT_EQ(bytesAt(record, kItemFullNameAt, kItemTextSize), field(c.fullName));
        EXPECT_EQ(bytesAt(record, kItemDescriptionAt, kItemTextSize), field(c.description));
        EXPECT_EQ(bytesAt(record, kItemShortNameAt, kItemTextSize), field(c.shortName));
        // Two little-endian words: 1 at 192, 0 at 194.
        EXPECT_EQ(bytesAt(record, kItemFirstWordAt, 4), (std::vector<uint8_t>{1, 0, 0, 0}));
        EXPECT_EQ(bytesAt(record, kItemRecordSize, 32), std::vector<uint8_t>(32, kUntouched));
    }
}

TEST_F(PluginAbi, EnumeratePastTheLastItemOrWithoutARecordWritesNothing) {
    const auto enumerate = entry<decltype(&FinaleExtensionEnumerate)>("FinaleExtensionEnumerate");
    ASSERT_NE(enumerate, nullptr);
    for (int16_t index : {2, 3, 100, 32767}) {
        std::vector<uint8_t> record(kItemRecordSize, kUntouched);
        EXPECT_EQ(enumerate(0, index, record.data()), 0) << index;
        EXPECT_EQ(record, std::vector<uint8_t>(kItemRecordSize, kUntouched)) << index;
    }
    for (int16_t index : {-1, 0, 1}) {
        EXPECT_EQ(enumerate(0, index, nullptr), 0) << index;
    }
}

TEST_F(PluginAbi, InvokeRunsNothingForAnIndexWithoutACommandOrWithoutARegion) {
    const auto invoke = entry<decltype(&FinaleExtensionInvoke)>("FinaleExtensionInvoke");
    ASSERT_NE(invoke, nullptr);
    for (int32_t index : {2, -1, 0x7FFF}) {
        std::vector<uint8_t> region(kRegionRecordSize, kUntouched);
        EXPECT_EQ(invoke(0, index, region.data(), 0), 0) << index;
        EXPECT_EQ(region, std::vector<uint8_t>(kRegionRecordSize, kUntouched)) << index;
    }
    for (int32_t index : {0, 1}) {
        EXPECT_EQ(invoke(0, index, nullptr, 0), 0) << index;
    }
}

TEST_F(PluginAbi, MenuIsAlwaysAvailableAndTerminateChangesNothing) {
    const auto status =
        entry<decltype(&FinaleExtensionGetMenuStatus)>("FinaleExtensionGetMenuStatus");
    const auto terminate = entry<decltype(&FinaleExtensionTerminate)>("FinaleExtensionTerminate");
    const auto enumerate = entry<decltype(&FinaleExtensionEnumerate)>("FinaleExtensionEnumerate");
    ASSERT_NE(status, nullptr);
    ASSERT_NE(terminate, nullptr);
    ASSERT_NE(enumerate, nullptr);
    EXPECT_EQ(status(0), 1);
    terminate(0);
    EXPECT_EQ(status(0), 1);
    std::vector<uint8_t> record(kItemRecordSize, kUntouched);
    EXPECT_EQ(enumerate(0, 1, record.data()), 1);
}

#ifdef _WIN32

// The exceptions a host may raise while the plug-in is loaded: an access
// violation, a C++ exception of the host's own runtime, the debugger's
// thread-naming exception, and a code of this test's own. (A breakpoint
// cannot be continued where RaiseException left it under Wine.)
constexpr DWORD kHostExceptions[] = {
    EXCEPTION_ACCESS_VIOLATION, 0xE06D7363, 0x406D1388, 0xE0C0FFEE};

std::vector<DWORD> exceptionsSeen;

LONG WINAPI recordHostException(EXCEPTION_POINTERS* info) {
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    if (std::find(std::begin(kHostExceptions), std::end(kHostExceptions), code) ==
        std::end(kHostExceptions))
        return EXCEPTION_CONTINUE_SEARCH;
    exceptionsSeen.push_back(code);
    return EXCEPTION_CONTINUE_EXECUTION;
}

// What the host's own handler saw of one exception of each kind.
std::vector<DWORD> raiseEachHostException() {
    exceptionsSeen.clear();
    for (DWORD code : kHostExceptions) RaiseException(code, 0, 0, nullptr);
    return exceptionsSeen;
}

const std::vector<DWORD> kEachOnce(std::begin(kHostExceptions), std::end(kHostExceptions));

// The module adds no handler to the host's process. The host's handler goes
// first in the chain (this test program's own thread library has one further
// on), where a handler the module added at its load would come before it; it
// sees each of its exceptions exactly once before the plug-in is loaded,
// while it is loaded and after it is gone. The thread-naming exception too:
// it is the host's to answer, and a debugger is told of it either way, since
// Windows tells a debugger of an exception before any handler of the process
// runs.
TEST(PluginInTheHost, LeavesTheHostsExceptionHandlingAsItFoundIt) {
    void* hostHandler = AddVectoredExceptionHandler(1, recordHostException);
    ASSERT_NE(hostHandler, nullptr);
    EXPECT_EQ(raiseEachHostException(), kEachOnce) << "before the plug-in is loaded";
    {
        LoadedPlugin plugin(KX_PLUGIN_PATH);
        ASSERT_TRUE(plugin.loaded()) << plugin.error();
        EXPECT_EQ(raiseEachHostException(), kEachOnce) << "while the plug-in is loaded";
    }
    EXPECT_EQ(GetModuleHandleA("KXRarAveda.fxt"), nullptr) << "the plug-in is still loaded";
    EXPECT_EQ(raiseEachHostException(), kEachOnce) << "after the plug-in is unloaded";
    RemoveVectoredExceptionHandler(hostHandler);
}

// The handle values a host gets for n new objects. A process hands out the
// lowest free value first, so n values freed before the plug-in's load come
// back the same after its unload unless the plug-in kept a handle meanwhile.
std::set<HANDLE> takeHandles(int n, std::vector<HANDLE>& taken) {
    for (int i = 0; i < n; ++i) taken.push_back(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    return std::set<HANDLE>(taken.begin(), taken.end());
}

void giveBack(std::vector<HANDLE>& taken) {
    for (HANDLE handle : taken) CloseHandle(handle);
    taken.clear();
}

// Loading the plug-in, talking to it and unloading it, again and again,
// leaves the host with the handles it had: the module keeps nothing of the
// host's threads.
TEST(PluginInTheHost, KeepsNoHandleOfTheHostsAfterItIsUnloaded) {
    constexpr int kHandles = 16;
    std::vector<HANDLE> taken;
    const std::set<HANDLE> before = takeHandles(kHandles, taken);
    ASSERT_EQ(before.count(nullptr), 0u);
    giveBack(taken);
    for (int round = 0; round < 3; ++round) {
        LoadedPlugin plugin(KX_PLUGIN_PATH);
        ASSERT_TRUE(plugin.loaded()) << plugin.error();
        const auto version = reinterpret_cast<decltype(&FinaleExtensionVersion)>(
            plugin.byName("FinaleExtensionVersion"));
        ASSERT_NE(version, nullptr);
        version(0x1B200000u);
    }
    EXPECT_EQ(takeHandles(kHandles, taken), before);
    giveBack(taken);
}

// What a thread of the host that never runs plug-in code leaves behind:
// its own thread-local value and its exit code, with the plug-in loaded.
DWORD hostSlot = TLS_OUT_OF_INDEXES;
int hostSlotValue = 0;

DWORD WINAPI hostThread(void*) {
    TlsSetValue(hostSlot, &hostSlotValue);
    return TlsGetValue(hostSlot) == &hostSlotValue ? 42 : 1;
}

TEST(PluginInTheHost, LeavesTheHostsOwnThreadsAlone) {
    hostSlot = TlsAlloc();
    ASSERT_NE(hostSlot, TLS_OUT_OF_INDEXES);
    int mainValue = 0;
    TlsSetValue(hostSlot, &mainValue);
    {
        LoadedPlugin plugin(KX_PLUGIN_PATH);
        ASSERT_TRUE(plugin.loaded()) << plugin.error();
        HANDLE thread = CreateThread(nullptr, 0, hostThread, nullptr, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        WaitForSingleObject(thread, INFINITE);
        DWORD exitCode = 0;
        GetExitCodeThread(thread, &exitCode);
        CloseHandle(thread);
        EXPECT_EQ(exitCode, 42u);
        EXPECT_EQ(TlsGetValue(hostSlot), &mainValue);
    }
    EXPECT_EQ(TlsGetValue(hostSlot), &mainValue) << "the unload touched the host's slot";
    TlsFree(hostSlot);
}

#endif

} // namespace
