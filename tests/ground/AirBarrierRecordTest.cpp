// The 'EBAR' record: its reading in both byte orders with the records the
// reader drops, its validation rules, its references and the comparison of records.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "ByteCuts.h"
#include "AirBarrierFixture.h"
#include "RecordTables.h"
#include "VersionedRecordHeader.h"

namespace {

using namespace air_barrier_test;

using AirBarrierRecordTest = AirBarrierFixture;

// Starts from WallRecord and sets numbers, flags, a text and array slots other than the first, so
// a word read from the wrong place or left unswapped shows up. The values have to satisfy the
// validation rules tested below: circle count 5 is at most 7, top mode 5 at most 6, distortion 17
// at most 43, and positions 25 and 75 lie in 0 to 100. A value outside them could be altered by
// validation and fail the comparison for a reason that has nothing to do with byte order.
AirBarrierPropertiesResource Distinct()
{
    AirBarrierPropertiesResource r = WallRecord();
    r.bodyPosition = 25.0f, r.anchorPosition = 75.0f;
    r.turretFlags[2] = 1, r.turretX[2] = -4.5f, r.turretAngles[2] = 30.0f;
    r.circleCount = 5, r.circleX[4] = 3.25f, r.circleRadius[4] = 11.0f, r.circleDeathFlags[4] = 1;
    r.launchFlag = 1, r.launchBayFlags[3] = 1, r.launchInterval = 42.5f, r.launchAngles[3] = -15.0f;
    r.topMode = 5, r.topX = 1.5f, r.topY = -2.5f;
    r.goodyCountMinimum[1] = 2, r.goodyCountMaximum[1] = 7;
    // Four different bytes, so a word left in the wrong order reads as 0x04030201 and cannot pass
    // by chance.
    r.spareValues[1] = 0x01020304;
    r.deathDistortion = 17;
    std::strcpy(r.texts[1], "Picket");
    // Stored but never read: kept as the file holds it, in either order.
    r.circleFlags[12] = 0x11223344;
    return r;
}

TEST_F(AirBarrierRecordTest, ReadsTheSameValuesFromEitherByteOrderAndDropsBadRecords)
{
    const AirBarrierPropertiesResource written = Distinct();
    // One of the two passes has to swap bytes whichever order the host uses.
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // Each order gets its own managers; otherwise the count and the indexes checked below
        // could include records of the pass before.
        manager = std::make_unique<AirBarrierManager>();
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        manager->tables = EmptyRecordTables();
        ASSERT_TRUE(manager->Initialize());
        // 1001 is one word short, 1002 one word long, 1003 has another kind's
        // header, 1004 is old but of the full size and stays.
        std::vector<uint8_t> shortRecord = RecordBytes(written, order);
        DropLastBytes(shortRecord, 4);
        std::vector<uint8_t> longRecord = RecordBytes(written, order);
        // The four added bytes are zero, so this record differs from a good one in nothing but its
        // length.
        longRecord.resize(longRecord.size() + 4);
        AirBarrierPropertiesResource otherKind = written;
        // The header is replaced before RecordBytes lays the record out, so the wrong kind is
        // tried in both orders like the rest.
        VersionedRecordHeader::Make(FourCharCode("MBAR")).Write(otherKind.header, false);
        AirBarrierPropertiesResource old = written;
        // The kind stays right and only the version argument differs, which shows that age alone
        // does not drop a record.
        VersionedRecordHeader::Make(AirBarrierLayout::kType, 0x01010100).Write(old.header, false);
        // The load has to succeed although three of the five records are dropped: a bad record
        // costs itself, not the container.
        ASSERT_TRUE(Load({RecordBytes(written, order), shortRecord, longRecord, RecordBytes(otherKind, order),
                          RecordBytes(old, order)},
                         order))
            << log.Content();
        // IDs follow the place in the list from 1000 on, while indexes close the gaps: of 1000 to
        // 1004, index 0 is 1000 and index 1 is 1004.
        ASSERT_EQ(manager->ResourceCount(), 2u);
        EXPECT_EQ(manager->GetResourceIDFromIndex(0), 1000u);
        EXPECT_EQ(manager->GetResourceIDFromIndex(1), 1004u);
        for (uint32_t index : {0u, 1u})
        {
            const AirBarrierPropertiesResource* read = manager->GetAirBarrierRecord(index);
            ASSERT_NE(read, nullptr);
            // This comparison passes over some words, as the duplicates test shows, so the fields
            // that matter here are also read one by one.
            EXPECT_TRUE(SameAirBarrierValues(*read, written));
            EXPECT_EQ(read->circleCount, 5u);
            EXPECT_EQ(read->bodyPosition, 25.0f);
            EXPECT_EQ(read->launchInterval, 42.5f);
            EXPECT_EQ(read->launchAngles[3], -15.0f);
            EXPECT_EQ(read->goodyCountMaximum[1], 7u);
            EXPECT_EQ(read->spareValues[1], 0x01020304u);
            EXPECT_EQ(read->circleFlags[12], 0x11223344u) << "slots 8 to 15 stay as stored";
            EXPECT_STREQ(read->texts[1], "Picket");
            EXPECT_EQ(read->bodyImage, 0u) << "the sprites are kept beside the record";
            EXPECT_NE(manager->GetAirBarrierImages(index)->body, nullptr);
            EXPECT_NE(manager->GetAirBarrierImages(index)->rearPost, nullptr);
            EXPECT_EQ(manager->GetAirBarrierImages(index)->top, nullptr);
            EXPECT_EQ(read->impactExplosion.index, AirBarrierLayout::kNone);
        }
        // The images, turrets and goodies it names none of are not looked up:
        // nothing is missing.
        EXPECT_FALSE(log.Contains("99999999")) << log.Content();
        EXPECT_FALSE(log.Contains("There were problems finding all the external references for the air barrier."));
        // Each pass closes its container before the next one loads another through the same
        // fixture.
        opened.File()->CloseResourceFile();
    }
}

TEST_F(AirBarrierRecordTest, ValidationRules)
{
    // NaN compares false with every number, so a range check made of plain comparisons can let it
    // through; the position case expects it to become 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    using Edit = std::function<void(AirBarrierPropertiesResource&)>;
    using Check = std::function<void(const AirBarrierPropertiesResource&)>;
    const struct
    {
        const char* what;
        Edit edit;
        Check check;
        // The result expected from ValidateAirBarrierRecord. It is not the same as whether a word
        // was altered: the goody counts and the reserved tail are altered and still give false.
        bool changed;
    } cases[] = {
        {"a push flag of 2 switches the push off", [](auto& r) { r.pushFlag = 2; },
         [](const auto& r) { EXPECT_EQ(r.pushFlag, 0u); }, true},
        {"a ship damage flag of 2 is 1", [](auto& r) { r.shipDamageFlag = 2; },
         [](const auto& r) { EXPECT_EQ(r.shipDamageFlag, 1u); }, true},
        {"circle count 12 is 7, not 8", [](auto& r) { r.circleCount = 12; },
         [](const auto& r) { EXPECT_EQ(r.circleCount, 7u); }, true},
        {"a launch interval of 0 is 10", [](auto& r) { r.launchInterval = 0; },
         [](const auto& r) { EXPECT_EQ(r.launchInterval, 10.0f); }, true},
        {"hit points 0 and 0 are 1 and 1", [](auto& r) { r.hitPointsMinimum = r.hitPointsMaximum = 0; },
         [](const auto& r) {
             EXPECT_EQ(r.hitPointsMinimum, 1.0f);
             EXPECT_EQ(r.hitPointsMaximum, 1.0f);
         },
         true},
        {"hit points 500 and 200 are ordered", [](auto& r) { r.hitPointsMinimum = 500, r.hitPointsMaximum = 200; },
         [](const auto& r) {
             EXPECT_EQ(r.hitPointsMinimum, 200.0f);
             EXPECT_EQ(r.hitPointsMaximum, 500.0f);
         },
         true},
        {"distortions 44, 43 and 0", [](auto& r) { r.startDistortion = 44, r.hitDistortion = 43, r.deathDistortion = 0; },
         [](const auto& r) {
             // 43 is the highest distortion kept. A higher one falls back to 0 instead of to 43,
             // unlike the top mode, where 9 is brought down to 6.
             EXPECT_EQ(r.startDistortion, 0u);
             EXPECT_EQ(r.hitDistortion, 43u);
             EXPECT_EQ(r.deathDistortion, 0u);
         },
         true},
        {"top mode 0 is 1", [](auto& r) { r.topMode = 0; }, [](const auto& r) { EXPECT_EQ(r.topMode, 1u); }, true},
        {"top mode 9 is 6", [](auto& r) { r.topMode = 9; }, [](const auto& r) { EXPECT_EQ(r.topMode, 6u); }, true},
        {"segment count 300 is 100", [](auto& r) { r.segmentCount = 300; },
         [](const auto& r) { EXPECT_EQ(r.segmentCount, 100u); }, true},
        {"positions into 0 to 100", [nan](auto& r) { r.bodyPosition = 130, r.anchorPosition = nan; },
         [](const auto& r) {
             // Too large a position stops at the upper bound, but NaN goes to the lower one.
             EXPECT_EQ(r.bodyPosition, 100.0f);
             EXPECT_EQ(r.anchorPosition, 0.0f);
         },
         true},
        {"negative spins are 0, then ordered", [](auto& r) { r.spinRateMinimum = 20, r.spinRateMaximum = -5; },
         [](const auto& r) {
             EXPECT_EQ(r.spinRateMinimum, 0.0f);
             EXPECT_EQ(r.spinRateMaximum, 20.0f);
         },
         true},
        {"a negative beam half-width is 0", [](auto& r) { r.beamHalfWidth = -3; },
         [](const auto& r) { EXPECT_EQ(r.beamHalfWidth, 0.0f); }, true},
        {"flags of circle slot 7 are validated, of slot 8 not", [](auto& r) { r.circleFlags[7] = 5, r.circleFlags[8] = 5; },
         [](const auto& r) {
             // A flag of 5 becomes 1 in the last validated slot. Slot 8 is left alone, which is
             // also why the odd value in slot 12 of Distinct comes through a load.
             EXPECT_EQ(r.circleFlags[7], 1u);
             EXPECT_EQ(r.circleFlags[8], 5u);
         },
         true},
        {"goody counts are ordered without counting as a change",
         [](auto& r) { r.goodyCountMinimum[2] = 9, r.goodyCountMaximum[2] = 3; },
         [](const auto& r) {
             EXPECT_EQ(r.goodyCountMinimum[2], 3u);
             EXPECT_EQ(r.goodyCountMaximum[2], 9u);
         },
         false},
        {"the reserved tail is zeroed without counting", [](auto& r) { r.reserved[17] = 5; },
         [](const auto& r) { EXPECT_EQ(r.reserved[17], 0u); }, false},
        {"a sound record as stored is no change", [](auto&) {}, [](const auto&) {}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh record for each case keeps the edits from adding up. The last case edits nothing
        // and so proves that a reported change comes from the edit and not from WallRecord itself.
        AirBarrierPropertiesResource r = WallRecord();
        c.edit(r);
        EXPECT_EQ(ValidateAirBarrierRecord(&r), c.changed);
        c.check(r);
    }
}

TEST_F(AirBarrierRecordTest, DuplicatesAreFoundWhateverTheLoadTimeWordsHold)
{
    AirBarrierPropertiesResource a = Distinct(), b = Distinct();
    b.goodyIndexes[0] = 5;
    EXPECT_FALSE(SameAirBarrierValues(a, b)) << "the goody index words are compared";
    // Starts again from equal records, as the goody index alone would keep them different.
    b = Distinct();
    // Indexes and image words like these are filled in at load time, so two records with the same
    // content may differ in them and must still count as equal.
    b.turretIndexes[1] = 7, b.enemyAircraftIndexes[2] = 3, b.impactSound.index = 1, b.segmentImage = 0xABCD;
    // Circle slot 10 lies beyond slot 7, the last one validated, and its radius does not take part
    // either.
    b.circleRadius[10] = 99;
    // Text bytes after the terminator are not part of the text.
    b.texts[0][100] = 'x';
    EXPECT_TRUE(SameAirBarrierValues(a, b));
    // One real difference on top of the ignored ones still has to be noticed.
    b.score = a.score + 1;
    EXPECT_FALSE(SameAirBarrierValues(a, b));
}

TEST_F(AirBarrierRecordTest, StatusChecksCountThePassingRecords)
{
    AirBarrierPropertiesResource scoreless = WallRecord();
    scoreless.score = scoreless.scorePerLevel = 0;
    // A distance of 32 is not zero and still fails the check below, so the check asks for more
    // than a value being set.
    scoreless.awarenessDistance = 32.0f;
    ASSERT_TRUE(LoadRecords({WallRecord(), scoreless}));
    // No check over two records can give 9, so a count that was never written would show.
    uint32_t passed = 9;
    EXPECT_TRUE(manager->StatusAirBarriersHaveImages(&passed));
    EXPECT_EQ(passed, 2u);
    EXPECT_FALSE(manager->StatusAirBarriersHaveDestructionScore(&passed));
    EXPECT_EQ(passed, 1u);
    EXPECT_FALSE(manager->StatusAirBarriersHaveAwarenessDistance(&passed));
    EXPECT_EQ(passed, 1u);
    EXPECT_TRUE(manager->StatusAirBarriersHaveCollisionCircles(&passed));
    // WallRecord has no turrets, so neither record passes. A check is true when both records pass
    // and false for one or none.
    EXPECT_FALSE(manager->StatusAirBarriersHaveTurrets(&passed));
    EXPECT_EQ(passed, 0u);
}

} // namespace
