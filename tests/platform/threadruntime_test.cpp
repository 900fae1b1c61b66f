// The runtime's thread services as the plug-in module carries them, in a
// module of their own (threadruntimeprobe.cpp) that this host loads, calls
// from its threads and unloads, as the notation application does with the
// plug-in.
#include <gtest/gtest.h>

#include <windows.h>

#include <pthread.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

// A system thread that runs work and is joined when it goes.
class Thread {
public:
    explicit Thread(std::function<void()> work) : work_(std::move(work)) {
        handle_ = CreateThread(nullptr, 0, run, this, 0, nullptr);
    }
    ~Thread() { join(); }
    bool started() const { return handle_ != nullptr; }
    void join() {
        if (handle_ == nullptr) return;
        WaitForSingleObject(handle_, INFINITE);
        CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    static DWORD WINAPI run(void* self) {
        static_cast<Thread*>(self)->work_();
        return 0;
    }
    std::function<void()> work_;
    HANDLE handle_;
};

// A manual-reset event: the threads of a test wait on it to start together.
class Gate {
public:
    Gate() : event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~Gate() { CloseHandle(event_); }
    void open() { SetEvent(event_); }
    void wait() { WaitForSingleObject(event_, INFINITE); }

private:
    HANDLE event_;
};

constexpr int kThreads = 8;

// The probe module and its functions, loaded for each test.
class Probe : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryA(KX_THREADRUNTIME_PROBE);
        ASSERT_NE(module, nullptr) << KX_THREADRUNTIME_PROBE << ": error " << GetLastError();
        once = function<decltype(once)>("ProbeOnce");
        keyCreate = function<decltype(keyCreate)>("ProbeKeyCreate");
        getSpecific = function<decltype(getSpecific)>("ProbeGetSpecific");
        setSpecific = function<decltype(setSpecific)>("ProbeSetSpecific");
        releaseKey = function<decltype(releaseKey)>("ProbeReleaseKey");
        throwAndCatch = function<decltype(throwAndCatch)>("ProbeThrowAndCatch");
    }
    void TearDown() override { unload(); }
    void unload() {
        if (module != nullptr) FreeLibrary(module);
        module = nullptr;
    }
    template <typename Function>
    Function function(const char* name) {
        const auto found =
            reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    HMODULE module = nullptr;
    int (*once)(pthread_once_t*, void (*)(void)) = nullptr;
    int (*keyCreate)(pthread_key_t*, void (*)(void*)) = nullptr;
    void* (*getSpecific)(pthread_key_t) = nullptr;
    int (*setSpecific)(pthread_key_t, const void*) = nullptr;
    int (*releaseKey)(pthread_key_t) = nullptr;
    int (*throwAndCatch)(int, int) = nullptr;
};

volatile LONG onceRuns = 0;

void countOnceRun() {
    // Long enough for every other thread to arrive while it runs.
    Sleep(50);
    InterlockedIncrement(&onceRuns);
}

TEST_F(Probe, OnceRunsItsFunctionOnceAndEveryCallerWaitsForIt) {
    static pthread_once_t flag = PTHREAD_ONCE_INIT;
    Gate start;
    std::vector<LONG> seen(kThreads, -1);
    std::vector<int> results(kThreads, -1);
    {
        std::vector<std::unique_ptr<Thread>> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.push_back(std::make_unique<Thread>([&, i] {
                start.wait();
                results[i] = once(&flag, countOnceRun);
                seen[i] = onceRuns;
            }));
            ASSERT_TRUE(threads.back()->started());
        }
        start.open();
    }
    EXPECT_EQ(onceRuns, 1);
    EXPECT_EQ(seen, std::vector<LONG>(kThreads, 1))
        << "a caller returned before the function ended";
    EXPECT_EQ(results, std::vector<int>(kThreads, 0));
    EXPECT_EQ(once(&flag, countOnceRun), 0);
    EXPECT_EQ(onceRuns, 1);
    EXPECT_EQ(once(nullptr, countOnceRun), EINVAL);
    EXPECT_EQ(once(&flag, nullptr), EINVAL);
}

// What the destructor of the tests' keys was given, from any thread.
CRITICAL_SECTION destroyedLock;
std::multiset<void*> destroyed;

void recordDestroyed(void* value) {
    EnterCriticalSection(&destroyedLock);
    destroyed.insert(value);
    LeaveCriticalSection(&destroyedLock);
}

std::multiset<void*> destroyedSoFar() {
    EnterCriticalSection(&destroyedLock);
    std::multiset<void*> copy = destroyed;
    destroyed.clear();
    LeaveCriticalSection(&destroyedLock);
    return copy;
}

class ThreadKeys : public Probe {
protected:
    static void SetUpTestSuite() { InitializeCriticalSection(&destroyedLock); }
    static void TearDownTestSuite() { DeleteCriticalSection(&destroyedLock); }
    void SetUp() override {
        Probe::SetUp();
        destroyedSoFar();
        ASSERT_EQ(keyCreate(&key, recordDestroyed), 0);
    }

    // Stores first on this thread and second on a thread that then waits
    // for act to end before it ends itself.
    void whileASecondThreadHoldsAValue(const std::function<void()>& act) {
        ASSERT_EQ(setSpecific(key, &first), 0);
        Gate stored;
        Gate finish;
        Thread parked([&] {
            setSpecific(key, &second);
            stored.open();
            finish.wait();
        });
        stored.wait();
        act();
        finish.open();
        parked.join();
    }

    pthread_key_t key = 0;
    int first = 1;
    int second = 2;
};

TEST_F(ThreadKeys, HoldOneValuePerThreadAndDestroyItWhenTheThreadEnds) {
    EXPECT_EQ(getSpecific(key), nullptr);
    ASSERT_EQ(setSpecific(key, &first), 0);
    EXPECT_EQ(FlsGetValue(key), &first) << "the key is not the system's";
    void* before = &second;
    void* after = nullptr;
    Thread([&] {
        before = getSpecific(key);
        setSpecific(key, &second);
        after = getSpecific(key);
    }).join();
    EXPECT_EQ(before, nullptr) << "a new thread starts with an empty slot";
    EXPECT_EQ(after, &second);
    EXPECT_EQ(getSpecific(key), &first);
    EXPECT_EQ(destroyedSoFar(), (std::multiset<void*>{&second}));

    // A thread that left its slot empty has nothing to destroy.
    Thread([&] { getSpecific(key); }).join();
    EXPECT_TRUE(destroyedSoFar().empty());
}

TEST_F(ThreadKeys, LeaveTheLastErrorAsTheCallerHadIt) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    setSpecific(key, &first);
    getSpecific(key);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// What the module's unload does with every key it still holds.
TEST_F(ThreadKeys, ReleasingAKeyDestroysTheValueOfEveryThreadStillRunning) {
    whileASecondThreadHoldsAValue([&] {
        EXPECT_EQ(releaseKey(key), 0);
        EXPECT_EQ(destroyedSoFar(), (std::multiset<void*>{&first, &second}));
    });
    EXPECT_TRUE(destroyedSoFar().empty()) << "a value was destroyed twice";
    EXPECT_EQ(releaseKey(key), EINVAL);
}

// A thread that outlives the module must not find a destructor of the
// module's left for its exit: the unload destroys the values and gives the
// key back while the module's code is still there.
TEST_F(ThreadKeys, UnloadingTheModuleDestroysEveryValueItsKeysStillHold) {
    whileASecondThreadHoldsAValue([&] {
        unload();
        EXPECT_EQ(destroyedSoFar(), (std::multiset<void*>{&first, &second}));
    });
    EXPECT_TRUE(destroyedSoFar().empty()) << "a value was destroyed twice";
}

TEST_F(Probe, KeyCreationRefusesWhenNoRoomIsLeftAndGivesReleasedRoomAgain) {
    EXPECT_EQ(keyCreate(nullptr, nullptr), EINVAL);
    // The module's runtime takes its key at its first exception; it must
    // have it before the rest are taken here.
    EXPECT_EQ(throwAndCatch(0, 1), 1);
    std::vector<pthread_key_t> keys;
    pthread_key_t key;
    while (keyCreate(&key, nullptr) == 0) {
        keys.push_back(key);
        ASSERT_LT(keys.size(), 100u) << "keys without end";
    }
    EXPECT_FALSE(keys.empty());
    EXPECT_EQ(keyCreate(&key, nullptr), EAGAIN);
    ASSERT_EQ(releaseKey(keys.back()), 0);
    keys.pop_back();
    EXPECT_EQ(keyCreate(&key, nullptr), 0);
    keys.push_back(key);
    for (pthread_key_t each : keys) EXPECT_EQ(releaseKey(each), 0);
}

// The unwinder's one-time set-up and each thread's exception state run on
// the services above: exceptions thrown inside the module on many threads at
// once, nested inside handlers, each find their own handler and count.
TEST_F(Probe, ExceptionsOnManyThreadsAtOnceStayOnTheirOwnThread) {
    constexpr int kRounds = 200;
    Gate start;
    std::vector<int> intact(kThreads, 0);
    {
        std::vector<std::unique_ptr<Thread>> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.push_back(std::make_unique<Thread>([&, i] {
                start.wait();
                intact[i] = throwAndCatch(i, kRounds);
            }));
            ASSERT_TRUE(threads.back()->started());
        }
        start.open();
    }
    EXPECT_EQ(intact, std::vector<int>(kThreads, kRounds));
}

} // namespace
