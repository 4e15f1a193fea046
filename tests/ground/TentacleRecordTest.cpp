// The 'TENT' record: reading in both byte orders, the validation rules, the
// turret reference and the consistency checks.
#include <cstring>
#include <functional>
#include <limits>

#include "ByteCuts.h"
#include "TentacleFixture.h"
#include "VersionedRecordHeader.h"

namespace {

using namespace tentacle_test;

using TentacleRecordTest = TentacleFixture;

// Each container holds four records with the IDs 1000 to 1003: a good one, one cut short, one with
// another kind's header, and a good one. Only the first and the last may be kept.
TEST_F(TentacleRecordTest, ReadsTheSameValuesFromEitherByteOrderAndDropsBadRecords)
{
    TentaclePropertiesResource written = ArmRecord();
    written.turretFlag = 1, written.turretID = kTipTurret;
    // These numbers, and the overlaps below, are sums of powers of two, which a float holds
    // exactly, so the values read back can be compared with EXPECT_EQ.
    written.rootX = -2.5f, written.rootY = 4.25f, written.turretY = 3.5f;
    written.startOverlap = 1.5f, written.endOverlap = 0.75f;
    written.slowZone = 3;
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // A new manager for each byte order starts with no records; otherwise those of the first
        // pass would count in the second.
        ASSERT_TRUE(NewTentacles());
        std::vector<uint8_t> shortRecord = TentacleBytes(written, order);
        // 1248 - 4 = 1244 bytes, which the size check refuses with the message looked for below.
        DropLastBytes(shortRecord, 4);
        TentaclePropertiesResource otherKind = written;
        // This record keeps its full length, so it is the header and not the size that has it
        // dropped.
        VersionedRecordHeader::Make(FourCharCode("TURR")).Write(otherKind.header, false);
        ASSERT_TRUE(LoadTentacles({TentacleBytes(written, order), shortRecord, TentacleBytes(otherKind, order),
                                   TentacleBytes(written, order)},
                                  order))
            << log.Content();
        ASSERT_EQ(tentacles->ResourceCount(), 2u);
        // A kept record keeps its stored ID though its index closes up: index 1 is the fourth
        // record, 1000 + 3.
        EXPECT_EQ(tentacles->GetResourceIDFromIndex(1), 1003u);
        EXPECT_TRUE(log.Contains("The resource size should be 1248 bytes."));
        for (uint32_t index : {0u, 1u})
        {
            const TentaclePropertiesResource* read = tentacles->GetTentacleRecord(index);
            ASSERT_NE(read, nullptr);
            EXPECT_TRUE(SameTentacleValues(*read, written));
            EXPECT_EQ(read->rootY, 4.25f);
            EXPECT_EQ(read->endOverlap, 0.75f);
            EXPECT_EQ(read->segmentCount, 12u);
            // Turret 1000 is the only turret SetUp loads, so its ID resolves to index 0.
            EXPECT_EQ(read->turretIndex, 0u);
            EXPECT_TRUE(tentacles->TentacleHasTurret(index));
            EXPECT_NE(tentacles->GetTentacleImages(index)->segment, nullptr);
        }
        // The next pass replaces the opened container, and TearDown closes only the last one.
        tentacleFile->File()->CloseResourceFile();
    }
}

// Each case spoils one good record, validates it and checks both the repaired values and the
// result, which is true when a value had to be corrected. Segment counts are held to 3 to 100 and
// slow zones to 1 to 3, while offsets and overlaps may be negative.
TEST_F(TentacleRecordTest, ValidationRules)
{
    using R = TentaclePropertiesResource;
    // Every comparison with NaN is false, so a plain test for "below 0" would let it through; the
    // case that uses it expects 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::function<void(R&)> change;
        std::function<bool(const R&)> holds;
        // False marks the cases whose values are legal and must come through unchanged.
        bool reported = true;
    };
    const Case cases[] = {
        {"2 segments become 3", [](R& r) { r.segmentCount = 2; }, [](const R& r) { return r.segmentCount == 3; }},
        {"250 segments become 100", [](R& r) { r.segmentCount = 250; },
         [](const R& r) { return r.segmentCount == 100; }},
        {"100 segments stay", [](R& r) { r.segmentCount = 100; }, [](const R& r) { return r.segmentCount == 100; },
         false},
        {"slow zone 7 becomes 3", [](R& r) { r.slowZone = 7; }, [](const R& r) { return r.slowZone == 3; }},
        {"slow zone 0 becomes 1", [](R& r) { r.slowZone = 0; }, [](const R& r) { return r.slowZone == 1; }},
        {"a negative collision radius becomes 1, not 0", [](R& r) { r.collisionRadius = -3; },
         [](const R& r) { return r.collisionRadius == 1.0f; }},
        {"negative speeds, limits, hit points and the spare value become 0",
         [nan](R& r) { r.tipTurningSpeed = -1, r.rootBendLimit = nan, r.hitPoints = -5, r.reservedValue = -1; },
         [](const R& r) {
             return r.tipTurningSpeed == 0 && r.rootBendLimit == 0 && r.hitPoints == 0 && r.reservedValue == 0;
         }},
        {"flags above 1 become 1", [](R& r) { r.turretFlag = 5, r.firstSegmentAims = 2, r.shipCollisionFlag = 9; },
         [](const R& r) { return r.turretFlag == 1 && r.firstSegmentAims == 1 && r.shipCollisionFlag == 1; }},
        {"offsets and overlaps are taken as they are", [](R& r) { r.rootX = -40, r.startOverlap = -2; },
         [](const R& r) { return r.rootX == -40 && r.startOverlap == -2; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        R record = ArmRecord();
        // Fills the reserved words with something other than zero, so that the check at the end of
        // the loop can tell whether validation cleared them.
        std::memset(record.reserved, 0x77, sizeof(record.reserved));
        c.change(record);
        // The reserved words are dirty in every case, yet some cases expect false: clearing them
        // does not count as a correction.
        EXPECT_EQ(ValidateTentacleRecord(&record), c.reported);
        EXPECT_TRUE(c.holds(record));
        // Looking at the last word catches a clearing that stops short of the end.
        EXPECT_EQ(record.reserved[TentacleLayout::kReservedWords - 1], 0u);
    }
}

TEST_F(TentacleRecordTest, ATipTurretWithoutAWorkingWeaponFailsTheTurretCheck)
{
    // Turret 1001 has no weapon; tentacle 1000 carries the armed 1000, 1001 the unarmed one.
    TurretPropertiesResource unarmed = TrackingRecord();
    unarmed.weaponFlag = 0;
    // The turrets are replaced before the tentacles that name them are loaded, because the
    // tentacle records refer to turrets by ID.
    ASSERT_TRUE(NewManager());
    ASSERT_TRUE(LoadRecords({TrackingRecord(), unarmed}));
    ASSERT_TRUE(NewTentacles());
    TentaclePropertiesResource armed = ArmRecord(), carrying = ArmRecord();
    armed.turretFlag = 1, armed.turretID = 1000;
    carrying.turretFlag = 1, carrying.turretID = 1001;
    ASSERT_TRUE(LoadTentacleRecords({armed, carrying, ArmRecord()}));
    uint32_t count = 0;
    EXPECT_FALSE(tentacles->StatusTentaclesHaveTurrets(&count));
    // The count is of the tentacles that pass, as the 3 for the images below shows. Here only the
    // armed one does: the second has a turret without a weapon and the third has none.
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(tentacles->TentacleHasTurret(1)) << "it has a turret, only not an armed one";
    EXPECT_FALSE(tentacles->TentacleHasTurret(2));
    EXPECT_FALSE(log.Contains("Could not get index for turret ID 99999999.")) << "a tentacle without a turret";
    EXPECT_TRUE(tentacles->StatusTentaclesHaveImages(&count));
    EXPECT_EQ(count, 3u);
    // A second call is refused and leaves the loaded records alone, as the next ID shows.
    EXPECT_FALSE(tentacles->Initialize());
    EXPECT_TRUE(log.Contains("TentacleManager object is already initialized."));
    // The three loaded records hold the IDs 1000 to 1002, so the new one takes the next, 1003.
    const uint32_t made = tentacles->CreateNewDefaultTentacle(MString("Default"));
    EXPECT_EQ(tentacles->GetResourceIDFromIndex(made), 1003u);
    // 10 segments and a radius of 8 differ from the 12 and 6 of ArmRecord, so the values cannot
    // have been copied from a loaded record.
    EXPECT_EQ(tentacles->GetTentacleRecord(made)->segmentCount, 10u);
    EXPECT_EQ(tentacles->GetTentacleRecord(made)->collisionRadius, 8.0f);
}

} // namespace
