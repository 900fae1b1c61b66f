// What kxhost reads out of the host for its report: each part's systems with
// their own staff lists, read in one walk of the staff-list records.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "abi/lebytes.h"
#include "simhost/simhost.h"
#include "simhost/tags.h"
#include "tools/kxhost/report/snapshot.h"

namespace {

std::vector<uint8_t> systemRecord(int16_t first, int16_t end) {
    std::vector<uint8_t> r(0x30, 0);
    le::put16(r.data(), 0x08, static_cast<uint16_t>(first));
    le::put16(r.data(), 0x0C, static_cast<uint16_t>(end));
    return r;
}

void putStaff(uint16_t list, uint16_t incidence, int16_t staff) {
    std::vector<uint8_t> r(0x10, 0);
    le::put16(r.data(), 0, static_cast<uint16_t>(staff));
    sim::put(sim::tags::kSystemStaff, list, incidence, r);
}

TEST(Snapshot, GivesEachSystemItsOwnStaffListInIncidenceOrder) {
    sim::reset();
    sim::addPart(1);
    for (int16_t part : {0, 1}) {
        sim::setCurrentPart(part);
        for (uint16_t s = 1; s <= 3; ++s)
            sim::put(
                sim::tags::kSystem, s, 0, systemRecord(int16_t(s * 4 - 3), int16_t(s * 4 + 1)));
        // Written out of order; the list of system 2 is missing; list 7 has
        // no system and list 0 is the document's own.
        putStaff(3, 1, int16_t(part * 100 + 32));
        putStaff(1, 0, int16_t(part * 100 + 11));
        putStaff(3, 0, int16_t(part * 100 + 31));
        putStaff(7, 0, 70);
        putStaff(0, 0, 1);
    }
    sim::setCurrentPart(1);

    const kxhost::Snapshot snapshot = kxhost::takeSnapshot();

    EXPECT_EQ(sim::currentPart(), 1);
    ASSERT_EQ(snapshot.parts.size(), 2u);
    for (int16_t part : {0, 1}) {
        const std::vector<kxhost::StaffSystem>& systems = snapshot.parts[size_t(part)].systems;
        ASSERT_EQ(systems.size(), 3u);
        EXPECT_EQ(systems[0].staves, std::vector<int16_t>{int16_t(part * 100 + 11)});
        EXPECT_TRUE(systems[1].staves.empty());
        EXPECT_EQ(systems[2].staves,
                  (std::vector<int16_t>{int16_t(part * 100 + 31), int16_t(part * 100 + 32)}));
        EXPECT_EQ(systems[2].firstMeasure, 9);
        EXPECT_EQ(systems[2].endMeasure, 13);
    }
}

} // namespace
