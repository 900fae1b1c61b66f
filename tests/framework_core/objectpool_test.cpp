// Framework objects made with new share the pool's chunks: a block handed to
// two live objects, a block too small for its object, or a chunk given back
// while an object still lives in it would show here as one object's bytes
// changing under another's writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "framework/core/fcbase.h"

namespace {

// An object of about Size bytes that can check its own bytes.
class Sized : public __FCBase {
public:
    virtual void Fill(uint8_t seed) = 0;
    virtual bool Holds(uint8_t seed) const = 0;
};

template <size_t Size>
class Payload : public Sized {
public:
    void Fill(uint8_t seed) override {
        for (size_t i = 0; i < Size; ++i) _bytes[i] = static_cast<uint8_t>(seed + i);
    }
    bool Holds(uint8_t seed) const override {
        for (size_t i = 0; i < Size; ++i)
            if (_bytes[i] != static_cast<uint8_t>(seed + i)) return false;
        return true;
    }

private:
    uint8_t _bytes[Size];
};

// Sizes on both sides of the block sizes, and beyond the largest pooled one.
std::unique_ptr<Sized> Make(size_t kind) {
    switch (kind % 8) {
    case 0: return std::make_unique<Payload<1>>();
    case 1: return std::make_unique<Payload<8>>();
    case 2: return std::make_unique<Payload<9>>();
    case 3: return std::make_unique<Payload<24>>();
    case 4: return std::make_unique<Payload<100>>();
    case 5: return std::make_unique<Payload<500>>();
    case 6: return std::make_unique<Payload<504>>();
    default: return std::make_unique<Payload<3000>>();
    }
}

struct Live {
    std::unique_ptr<Sized> object;
    uint8_t seed;
};

void ExpectAllIntact(const std::vector<Live>& live, const char* when) {
    for (size_t i = 0; i < live.size(); ++i)
        ASSERT_TRUE(live[i].object->Holds(live[i].seed)) << when << ": object " << i;
}

TEST(ObjectPool, ObjectsOfEverySizeKeepTheirBytesThroughRandomMakesAndDrops) {
    std::mt19937 random(12345);
    std::vector<Live> live;
    uint8_t seed = 0;
    // Several rounds that empty the pool completely, so its chunks are given
    // back and taken again, and rounds that reuse freed blocks of each size.
    for (int round = 0; round < 4; ++round) {
        for (int step = 0; step < 3000; ++step) {
            if (live.empty() || random() % 3 != 0) {
                Live made{Make(random()), ++seed};
                made.object->Fill(made.seed);
                live.push_back(std::move(made));
            } else {
                std::swap(live[random() % live.size()], live.back());
                live.pop_back();
            }
        }
        ExpectAllIntact(live, "after the round");
        std::shuffle(live.begin(), live.end(), random);
        while (live.size() > 1) {
            live.pop_back();
            if (live.size() % 97 == 0) ExpectAllIntact(live, "while emptying");
        }
        live.clear();
    }
}

TEST(ObjectPool, BlocksAreAlignedForAnyMemberAndDistinct) {
    std::vector<std::unique_ptr<Sized>> objects;
    for (size_t kind = 0; kind < 800; ++kind) objects.push_back(Make(kind));
    std::vector<uintptr_t> addresses;
    for (const auto& object : objects) {
        const auto address = reinterpret_cast<uintptr_t>(object.get());
        EXPECT_EQ(address % alignof(double), 0u);
        EXPECT_EQ(address % alignof(void*), 0u);
        addresses.push_back(address);
    }
    std::sort(addresses.begin(), addresses.end());
    EXPECT_EQ(std::adjacent_find(addresses.begin(), addresses.end()), addresses.end());
}

} // namespace
