// The bundled example documents: each loads in the substitute host, and Start
// Rar Aveda at the second movement of the suite does in every part what a
// user expects.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/plugin_under_test.h"
#include "tests/support/score_records.h"
#include "simhost/simhost.h"

namespace cmdtest {
namespace {

const std::string kExamples = KX_EXAMPLES_DIR;

void open(const std::string& name) {
    sim::reset();
    const sim::FileResult opened = sim::openDocument(kExamples + "/" + name);
    ASSERT_TRUE(opened.ok) << opened.error;
}

TEST(Examples, EveryExampleLoads) {
    int documents = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::u8path(kExamples))) {
        if (entry.path().extension() != ".json") continue;
        ++documents;
        sim::reset();
        const sim::FileResult opened =
            sim::openDocument(kExamples + "/" + entry.path().filename().u8string());
        EXPECT_TRUE(opened.ok) << opened.error;
        EXPECT_FALSE(sim::keys(kMeasureTag).empty()) << entry.path().filename().u8string();
    }
    EXPECT_GE(documents, 2);
}

struct PartExpectation {
    int16_t part;
    uint16_t pieceSystem; // the system that begins at measure 25 afterwards
    int16_t indent;       // the part's first system's indent
    int addedSystems;
    int16_t restAcross; // first measure of the rest that ran across 25, 0 for none
};

TEST(Examples, SecondMovementOfTheSuiteBeginsAPieceInEveryPart) {
    open("suite-three-movements.json");
    std::map<int16_t, size_t> systemsBefore;
    std::map<int16_t, std::map<int16_t, int16_t>> restsBefore;
    for (int16_t part : sim::parts()) {
        sim::setCurrentPart(part);
        systemsBefore[part] = sim::keys(kSystemTag).size();
        restsBefore[part] = restsOfPart();
    }
    sim::setCurrentPart(2);

    ASSERT_EQ(invoke(kStartRarAveda, {25, 25}), 1);

    EXPECT_EQ(sim::currentPart(), 2);
    const PartExpectation parts[] = {
        {0, 7, 180, 1, 0},
        {1, 4, 120, 0, 21}, // a system already began at 25
        {2, 5, 120, 1, 23},
        {3, 5, 120, 1, 17},
    };
    for (const PartExpectation& p : parts) {
        sim::setCurrentPart(p.part);
        const auto systems = systemsOfPart();
        EXPECT_EQ(systems.size(), systemsBefore[p.part] + p.addedSystems) << "part " << p.part;
        EXPECT_EQ(systems.at(p.pieceSystem).first, 25) << "part " << p.part;
        EXPECT_EQ(systems.at(p.pieceSystem).indent, p.indent) << "part " << p.part;
        EXPECT_EQ(systems.at(static_cast<uint16_t>(p.pieceSystem - 1)).end, 25)
            << "part " << p.part;
        // Only the rest across 25 is cut; those of the third movement stay whole.
        std::map<int16_t, int16_t> rests = restsBefore[p.part];
        if (p.restAcross != 0) {
            rests[25] = rests[p.restAcross];
            rests[p.restAcross] = 25;
        }
        EXPECT_EQ(restsOfPart(), rests) << "part " << p.part;
    }
    const auto regions = numberRegions();
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].end, 24);
    EXPECT_EQ(regions[1].start, 25);
    EXPECT_EQ(regions[1].end, 72);
    EXPECT_EQ(regions[1].startNumber, 1);
    EXPECT_EQ(measureFlags(25)->me & 0x8000, 0x8000);
    EXPECT_EQ(measureFlags(24)->me & 0x00F0, 0x0050);
}

} // namespace
} // namespace cmdtest
