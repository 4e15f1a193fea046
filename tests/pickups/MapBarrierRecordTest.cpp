// The 'MBAR' record: its reading in both byte orders with the records the
// reader drops, its validation rules, its references and the comparison of records.
#include <cmath>
#include <functional>
#include <limits>

#include "ByteCuts.h"
#include "MapBarrierFixture.h"
#include "RecordTables.h"
#include "VersionedRecordHeader.h"

namespace {

using namespace map_barrier_test;

using MapBarrierRecordTest = MapBarrierFixture;

MapBarrierPropertiesResource Distinct()
{
    MapBarrierPropertiesResource r = WallRecord();
    r.oneSidedFlag = 1;
    r.damageFlag = 1, r.damage = 2.5f;
    r.shipPushFlag = 1, r.shipPushPercent = 35.0f;
    r.firstPulseMaximum = 90, r.firstPulseMinimum = 20, r.firstPulseCycles = 0.75f;
    r.secondPulseStartPhase = 12.5f;
    r.enemyPushPercent = 10.0f;
    r.deflectsProjectilesFlag = 1;
    r.keptFlag = 1;
    return r;
}

TEST_F(MapBarrierRecordTest, ReadsTheSameValuesFromEitherByteOrderAndDropsBadRecords)
{
    const MapBarrierPropertiesResource written = Distinct();
    // Each pass builds its own managers, so the count of 2 and the indices 0 and 1 checked below
    // belong to this byte order alone.
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        manager = std::make_unique<MapBarrierManager>();
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        manager->tables = EmptyRecordTables();
        ASSERT_TRUE(manager->Initialize());
        // 1001 is one word short, 1002 has another kind's header, 1003 is old
        // but of the full size and stays.
        std::vector<uint8_t> shortRecord = RecordBytes(written, order);
        DropLastBytes(shortRecord, 4);
        MapBarrierPropertiesResource otherKind = written;
        // The header is replaced in the record in memory; RecordBytes then puts the whole record
        // into the byte order of the pass.
        VersionedRecordHeader::Make(FourCharCode("MOLN")).Write(otherKind.header, false);
        MapBarrierPropertiesResource old = written;
        VersionedRecordHeader::Make(MapBarrierLayout::kType, 0x01010100).Write(old.header, false);
        // The load still succeeds with two bad records in the file: they are skipped one by one
        // and do not fail the whole. The records take their IDs from their place in the list, 1000
        // to 1003.
        ASSERT_TRUE(Load({RecordBytes(written, order), shortRecord, RecordBytes(otherKind, order),
                          RecordBytes(old, order)},
                         order))
            << log.Content();
        // Dropped records leave no gap in the indices: of four records two remain, and index 1 is
        // ID 1003.
        ASSERT_EQ(manager->ResourceCount(), 2u);
        EXPECT_EQ(manager->GetResourceIDFromIndex(0), 1000u);
        EXPECT_EQ(manager->GetResourceIDFromIndex(1), 1003u);
        EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1001."));
        EXPECT_TRUE(log.Contains("The version header information does not exist."));
        for (uint32_t index : {0u, 1u})
        {
            const MapBarrierPropertiesResource* read = manager->GetMapBarrierRecord(index);
            ASSERT_NE(read, nullptr);
            EXPECT_TRUE(SameMapBarrierValues(*read, written));
            // A word left in the wrong order would show at once: 2.5f is 0x40200000, and with its
            // bytes reversed 0x00002040, a number close to zero.
            EXPECT_EQ(read->damage, 2.5f);
            EXPECT_EQ(read->firstPulseCycles, 0.75f);
            EXPECT_EQ(read->secondPulseStartPhase, 12.5f);
            EXPECT_EQ(read->baseMiddleImage, 0u) << "the sprites are kept beside the record";
            EXPECT_NE(manager->GetMapBarrierImages(index)->baseMiddle, nullptr);
            EXPECT_NE(manager->GetMapBarrierImages(index)->baseEnd, nullptr);
            EXPECT_EQ(manager->GetMapBarrierImages(index)->overlayMiddle, nullptr);
            EXPECT_EQ(read->weaponImpactExplosionIndex, MapBarrierLayout::kNone);
        }
        // The images, explosions and sounds it names none of are not looked up.
        EXPECT_FALSE(log.Contains("99999999")) << log.Content();
        EXPECT_FALSE(log.Contains("There were problems finding all the external references for the map barrier."));
        // The next pass loads a file of its own, so this one is closed first.
        opened.File()->CloseResourceFile();
    }
}

// Each case changes one record, validates it, checks the result and validates it again. Values out
// of range are brought to the nearest limit and not wrapped: a start phase of 400 ends at 360, not
// at 40, and pushes of 0 and 9.5 both end at the floor of 10. Only a reversed pulse keeps both of
// its numbers and exchanges them.
TEST_F(MapBarrierRecordTest, ValidationRules)
{
    using R = MapBarrierPropertiesResource;
    // NaN compares false with everything, so a plain test for less than 0 would let it through.
    // The cycles case expects 0 for it as well.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::function<void(R&)> change;
        std::function<bool(const R&)> holds;
        // The expected return value of ValidateMapBarrierRecord. It is false for the reserved
        // words although they are changed, so a false result does not prove that the record was
        // left alone.
        bool reported = true;
    };
    const Case cases[] = {
        {"a reversed first pulse is exchanged", [](R& r) { r.firstPulseMaximum = 20, r.firstPulseMinimum = 80; },
         [](const R& r) { return r.firstPulseMaximum == 80 && r.firstPulseMinimum == 20; }},
        {"pulse percents of 150 and -5 become 100 and 0",
         [](R& r) { r.secondPulseMaximum = 150, r.secondPulseMinimum = -5; },
         [](const R& r) { return r.secondPulseMaximum == 100 && r.secondPulseMinimum == 0; }},
        {"negative cycles become 0", [nan](R& r) { r.firstPulseCycles = -1, r.secondPulseCycles = nan; },
         [](const R& r) { return r.firstPulseCycles == 0 && r.secondPulseCycles == 0; }},
        {"an extra push of 0 becomes 10", [](R& r) { r.shipPushPercent = 0, r.enemyPushPercent = 9.5f; },
         [](const R& r) { return r.shipPushPercent == 10 && r.enemyPushPercent == 10; }},
        {"the default push of 1 is raised to 10", [](R&) {},
         [](const R& r) { return r.shipPushPercent == 10 && r.enemyPushPercent == 10; }},
        {"a start phase of 400 becomes 360", [](R& r) { r.secondPulseStartPhase = 400; },
         [](const R& r) { return r.secondPulseStartPhase == 360; }},
        {"a negative damage becomes 0", [](R& r) { r.damage = -3; }, [](const R& r) { return r.damage == 0; }},
        {"flags of 7 and of a negative word become 1", [](R& r) { r.oneSidedFlag = 7, r.keptFlag = 0x80000000u; },
         [](const R& r) { return r.oneSidedFlag == 1 && r.keptFlag == 1; }},
        {"the reserved words are zeroed", [](R& r) { r.reserved[0] = 7, r.reserved[509] = 9; },
         [](const R& r) { return r.reserved[0] == 0 && r.reserved[509] == 0; }, false},
        {"IDs are not validated", [](R& r) { r.baseMiddleID = 12345678; },
         [](const R& r) { return r.baseMiddleID == 12345678; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        R r = WallRecord();
        // Start from a valid record so that only the case's change counts.
        r.shipPushPercent = r.enemyPushPercent = 10;
        // The title serves as the key here, so the two texts must stay identical. If they
        // differed, the case would run on pushes that are already 10, validation would have
        // nothing to raise, and the expected report would not come.
        if (std::string(c.what) == "the default push of 1 is raised to 10")
            MakeDefaultMapBarrierRecord(&r);
        c.change(r);
        EXPECT_EQ(ValidateMapBarrierRecord(&r), c.reported);
        EXPECT_TRUE(c.holds(r));
        // The second call must find nothing left to correct; a rule that undid the work of another
        // would be reported here.
        EXPECT_FALSE(ValidateMapBarrierRecord(&r)) << "a validated record stays as it is";
    }
}

TEST_F(MapBarrierRecordTest, RecordsThatDifferOnlyInTheirImageWordsAreDuplicates)
{
    MapBarrierPropertiesResource a = WallRecord(), b = WallRecord();
    // The image words are set differently in the two records, and one reserved word as well;
    // neither kind takes part in the comparison.
    a.baseMiddleImage = 0x1234, b.overlayEndImage = 0x5678;
    b.reserved[3] = 1;
    EXPECT_TRUE(SameMapBarrierValues(a, b));
    b.weaponImpactExplosionIndex = 4;
    EXPECT_FALSE(SameMapBarrierValues(a, b)) << "the index words are compared";

    ASSERT_TRUE(LoadRecords({WallRecord()}));
    MResource candidate;
    // A copy is changed, so the record held by the manager keeps its own image words.
    MapBarrierPropertiesResource stored = *manager->GetMapBarrierRecord(0);
    stored.baseEndImage = 99;
    // The candidate takes the description of the loaded record, which leaves only its ID and one
    // image word different from it.
    const MString description = manager->GetResource(0)->GetResourceDescription();
    ASSERT_TRUE(candidate.CreateResource(MapBarrierLayout::kType, 5000, description.Data(), sizeof(stored), &stored));
    uint32_t found = 0;
    EXPECT_TRUE(manager->DoesResourceAlreadyExist(&candidate, &found));
    // The output is the ID of the matching record, not its index, which would be 0.
    EXPECT_EQ(found, 1000u);
}

// The only loaded record has ID 1000, so the new one gets 1001. The call returns an index, which
// is why the ID is looked up separately. A default barrier names no middle image and does not
// block the ship until its record is edited.
TEST_F(MapBarrierRecordTest, TheDefaultRecordIsCreatedUnderTheNextFreeID)
{
    ASSERT_TRUE(LoadRecords({WallRecord()}));
    const uint32_t index = manager->CreateNewDefaultMapBarrier(MString("New barrier"));
    const MapBarrierPropertiesResource* r = manager->GetMapBarrierRecord(index);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(manager->GetResourceIDFromIndex(index), 1001u);
    EXPECT_EQ(r->baseMiddleID, MapBarrierLayout::kNone);
    EXPECT_EQ(r->damage, 1.0f);
    EXPECT_EQ(r->firstPulseMaximum, 100.0f);
    EXPECT_EQ(r->blocksShipFlag, 0u);
}

} // namespace
