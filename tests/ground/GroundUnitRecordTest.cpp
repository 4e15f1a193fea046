// The 'EGND' record: its reading in both byte orders with bad records left
// out, its validation rules, its references, the editors' checks and the
// comparison of records.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "GroundUnitFixture.h"
#include "MResource.h"
#include "RecordTables.h"

namespace {

using namespace ground_unit_test;

using GroundUnitRecordTest = GroundUnitFixture;

// A record with a distinct value in every kind of field.
GroundUnitPropertiesResource Distinct()
{
    // Starts from TankRecord so that the body, top and wreck sheets it names are ones Load puts in
    // the container. The numbers set here keep within the limits
    // ValidationForcesEachFieldIntoItsRange checks, for example path type 7 of at most 9 and death
    // distortion 17 of at most 43, and the hit points are already in order.
    GroundUnitPropertiesResource r = TankRecord();
    r.turretFlag[3] = 1, r.turretX[3] = -7.5f, r.turretAngle[3] = 45, r.turretOnBody[3] = 1;
    r.damageStageFlag[2] = 1, r.damageStageY[2] = 3.25f;
    r.smokeRate = 12.5f, r.bodyHeight = 2;
    r.hitPointsMinimum = 4.5f, r.hitPointsMaximum = 9.25f;
    r.collisionCircleCount = 3;
    // Fills all sixteen circle slots although the count above is 3, so slots past the count must
    // survive a round trip too. Slot 15, for example, gets flag 1, x -1.5 * 15 = -22.5, radius 17
    // and a death explosion flag of 1, since 15 divides by 3.
    for (uint32_t i = 0; i < 16; i++)
    {
        r.circleFlag[i] = i % 2;
        r.circleX[i] = -1.5f * i;
        r.circleRadius[i] = 2.0f + i;
        r.circleDeathExplosionFlag[i] = (i % 3) == 0;
    }
    r.spareWord2 = 77;
    r.launchFlag = 1, r.bayFlag[1] = 1, r.bayAngle[1] = -90, r.launchInterval = 30;
    r.topMode = 5, r.pathType = 7, r.speed = 44, r.topX = 1.5f;
    r.goodyDropFlag = 1, r.goodyMinimum[2] = 2, r.goodyMaximum[2] = 4;
    r.flakFlag = 1, r.flakRadius = 40, r.flakAimMode = 3, r.reachMaximum = 333;
    r.searchlightFlag = 1, r.searchlightImageID = kBeamSheet, r.searchlightIntensity = 0.5f;
    r.spareFlag = 1, r.deathDistortion = 17;
    std::snprintf(r.text3, sizeof r.text3, "Third text");
    return r;
}

// Each pass writes one good and two bad records in one byte order, loads them into fresh managers
// and compares the survivor with the record in memory. Both passes expect the same literal values,
// so a field swapped wrongly in either order shows up.
TEST_F(GroundUnitRecordTest, ReadsTheSameValuesFromEitherByteOrderAndLeavesOutBadRecords)
{
    const GroundUnitPropertiesResource written = Distinct();
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // The managers from SetUp or from the previous pass are replaced, because records left
        // over from an earlier order would add to the count of 1 expected below, and the same
        // sheet IDs are read again. As in SetUp, the tables are set before Initialize.
        manager = std::make_unique<GroundUnitManager>();
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        manager->tables = EmptyRecordTables();
        ASSERT_TRUE(manager->Initialize());
        // Four bytes short of the full record. It is second in the list passed to Load, which
        // numbers records from 1000, so the size message below must name 1001.
        std::vector<uint8_t> shortRecord = RecordBytes(written, order);
        shortRecord.resize(sizeof(written) - 4);
        std::vector<uint8_t> noHeader = RecordBytes(written, order);
        // Overwrites only bytes 4 to 7 and keeps the full length, so this record cannot be turned
        // down for its size and has to be caught by its header.
        std::memcpy(noHeader.data() + 4, "XXXX", 4);
        // Uses Load rather than LoadRecords, which writes big-endian only and fails unless every
        // record is kept.
        ASSERT_TRUE(Load({RecordBytes(written, order), shortRecord, noHeader}, order)) << log.Content();
        ASSERT_EQ(manager->ResourceCount(), 1u) << "the short record and the one without a header are left out";
        EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1001."));
        EXPECT_TRUE(log.Contains("The version header information does not exist."));
        const GroundUnitPropertiesResource* read = manager->GetGroundUnitRecord(0);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(SameGroundUnitValues(*read, written));
        EXPECT_EQ(read->collisionCircleCount, 3u);
        // Slot 15 lies beyond the collision count of 3. Exact comparison is sound here because
        // -22.5 has an exact float representation.
        EXPECT_EQ(read->circleX[15], -22.5f);
        EXPECT_EQ(read->circleDeathExplosionFlag[15], 1u);
        EXPECT_EQ(read->bayAngle[1], -90.0f);
        EXPECT_EQ(read->spareWord2, 77u);
        EXPECT_EQ(read->reachMaximum, 333.0f);
        EXPECT_EQ(read->deathDistortion, 17u);
        EXPECT_STREQ(read->text1, "Crawler");
        EXPECT_STREQ(read->text3, "Third text");
        // The sprites are kept beside the record; its slots hold nothing.
        const GroundUnitImages* images = manager->GetGroundUnitImages(0);
        EXPECT_NE(images->body, nullptr);
        EXPECT_NE(images->top, nullptr);
        EXPECT_NE(images->searchlight, nullptr);
        // TankRecord names a wreck sheet for the body only and Distinct adds just the
        // searchlight's, so the top's wreck has no sprite to find.
        EXPECT_EQ(images->topWreck, nullptr);
        EXPECT_EQ(read->bodyImage, 0u);
        EXPECT_EQ(read->searchlightImage, 0u);
        // The next pass opens a container of the same name through the same `opened`, so the file
        // is closed once the checks are done.
        opened.File()->CloseResourceFile();
    }
}

TEST_F(GroundUnitRecordTest, ValidationForcesEachFieldIntoItsRange)
{
    // `set` puts one fault into an otherwise valid record and `holds` tells whether validation
    // repaired it as `what` describes.
    struct Case
    {
        const char* what;
        std::function<void(GroundUnitPropertiesResource&)> set;
        std::function<bool(const GroundUnitPropertiesResource&)> holds;
    };
    // Out-of-range values do not all go to the nearest limit: path type 12 drops to 9 and a flag
    // of 9 to 1, but a spare flag of 2 and a death distortion of 44 fall back to 0. The
    // not-a-number case stands apart because such a value compares false with both limits, so a
    // plain clamp would let it through.
    const Case cases[] = {
        {"hit points 0 and 0 become 1 and 1", [](auto& r) { r.hitPointsMinimum = r.hitPointsMaximum = 0; },
         [](const auto& r) { return r.hitPointsMinimum == 1 && r.hitPointsMaximum == 1; }},
        {"hit points 50 and 20 are swapped",
         [](auto& r) { r.hitPointsMinimum = 50, r.hitPointsMaximum = 20; },
         [](const auto& r) { return r.hitPointsMinimum == 20 && r.hitPointsMaximum == 50; }},
        {"a circle count of 16 becomes 15", [](auto& r) { r.collisionCircleCount = 16; },
         [](const auto& r) { return r.collisionCircleCount == 15; }},
        {"a launch interval of 0 becomes 10", [](auto& r) { r.launchInterval = 0; },
         [](const auto& r) { return r.launchInterval == 10; }},
        {"a launch interval of -5 becomes 10", [](auto& r) { r.launchInterval = -5; },
         [](const auto& r) { return r.launchInterval == 10; }},
        {"path type 12 becomes 9", [](auto& r) { r.pathType = 12; }, [](const auto& r) { return r.pathType == 9; }},
        {"path type 0 becomes 1", [](auto& r) { r.pathType = 0; }, [](const auto& r) { return r.pathType == 1; }},
        {"top mode 0 becomes 1", [](auto& r) { r.topMode = 0; }, [](const auto& r) { return r.topMode == 1; }},
        {"flak aim mode 7 becomes 3", [](auto& r) { r.flakAimMode = 7; },
         [](const auto& r) { return r.flakAimMode == 3; }},
        {"flak times 0 and 0.005 become 0.01",
         [](auto& r) { r.flakTimeMinimum = 0, r.flakTimeMaximum = 0.005f; },
         [](const auto& r) { return r.flakTimeMinimum == 0.01f && r.flakTimeMaximum == 0.01f; }},
        {"sweep times out of order are swapped",
         [](auto& r) { r.sweepTimeMinimum = 3, r.sweepTimeMaximum = 1; },
         [](const auto& r) { return r.sweepTimeMinimum == 1 && r.sweepTimeMaximum == 3; }},
        {"a negative reach becomes 0, then the pair is ordered",
         [](auto& r) { r.reachMinimum = 50, r.reachMaximum = -5; },
         [](const auto& r) { return r.reachMinimum == 0 && r.reachMaximum == 50; }},
        {"a searchlight intensity of 1.5 becomes 1", [](auto& r) { r.searchlightIntensity = 1.5f; },
         [](const auto& r) { return r.searchlightIntensity == 1.0f; }},
        {"a searchlight intensity that is not a number becomes 0",
         [](auto& r) { r.searchlightIntensity = std::numeric_limits<float>::quiet_NaN(); },
         [](const auto& r) { return r.searchlightIntensity == 0.0f; }},
        {"the spare flag of 2 becomes 0", [](auto& r) { r.spareFlag = 2; },
         [](const auto& r) { return r.spareFlag == 0; }},
        {"a death distortion of 44 becomes 0", [](auto& r) { r.deathDistortion = 44; },
         [](const auto& r) { return r.deathDistortion == 0; }},
        {"a death distortion of 43 stays", [](auto& r) { r.deathDistortion = 43; },
         [](const auto& r) { return r.deathDistortion == 43; }},
        {"goody counts 5 and 2 are swapped", [](auto& r) { r.goodyMinimum[1] = 5, r.goodyMaximum[1] = 2; },
         [](const auto& r) { return r.goodyMinimum[1] == 2 && r.goodyMaximum[1] == 5; }},
        {"flags above 1 become 1",
         [](auto& r) { r.turretOnBody[7] = 9, r.circleDeathExplosionFlag[15] = 3, r.searchlightFlag = 2; },
         [](const auto& r) { return r.turretOnBody[7] == 1 && r.circleDeathExplosionFlag[15] == 1 && r.searchlightFlag == 1; }},
        {"negative rates and radii become 0",
         [](auto& r) { r.smokeRate = -1, r.circleRadius[4] = -3, r.flakDamage = -2, r.spareValue2 = -9; },
         [](const auto& r) { return r.smokeRate == 0 && r.circleRadius[4] == 0 && r.flakDamage == 0 && r.spareValue2 == 0; }},
        {"the reserved words are zeroed", [](auto& r) { r.reserved[456] = 5; },
         [](const auto& r) { return r.reserved[456] == 0; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new record for each case keeps one case's values from reaching the next.
        GroundUnitPropertiesResource r = TankRecord();
        c.set(r);
        ValidateGroundUnitRecord(&r);
        EXPECT_TRUE(c.holds(r));
    }
    // A valid record is left as it is.
    GroundUnitPropertiesResource valid = TankRecord();
    // The result is false when nothing had to be changed. This also shows that TankRecord breaks
    // no rule by itself, so each case above tests only what its `set` altered.
    EXPECT_FALSE(ValidateGroundUnitRecord(&valid));
}

TEST_F(GroundUnitRecordTest, EveryReferenceIsResolvedWhateverItsFlagAndTheTurretsAreRecounted)
{
    GroundUnitPropertiesResource r = TankRecord();
    // Turret kinds 1000 and 1001 are held: a slot naming one counts (whatever
    // its flag), a kind that is not held logs its ID, and the empty slots
    // name none: they are passed over without a look-up.
    r.turretFlag[0] = 1, r.turretID[0] = 1077;
    // Kind 1001 is the second one Load writes, after 1000, so its index is 1. With its flag at 0
    // it is still the one turret counted, while the flagged slot 0 is not.
    r.turretFlag[2] = 0, r.turretID[2] = 1001;
    r.searchlightImageID = 999;
    // A starting index of 4 makes the check for kNone meaningful: loading has to overwrite the
    // word, not merely leave it alone.
    r.searchlightImageIndex = 4;
    // References that cannot be resolved do not cost the record its place: LoadRecords succeeds
    // only if the manager holds as many records as were written.
    ASSERT_TRUE(LoadRecords({r}));
    const GroundUnitPropertiesResource* read = manager->GetGroundUnitRecord(0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->turretCount, 1u);
    EXPECT_EQ(read->turretIndex[2], 1u);
    EXPECT_FALSE(log.Contains("99999999")) << log.Content();
    EXPECT_TRUE(log.Contains("Could not get index for turret ID 1077."));
    EXPECT_EQ(read->turretIndex[0], GroundUnitLayout::kNone);
    EXPECT_EQ(read->searchlightImageIndex, GroundUnitLayout::kNone) << "a missing searchlight image is marked";
    EXPECT_TRUE(log.Contains("Could not get sprite image for image resource 999."));
    EXPECT_TRUE(log.Contains("There were problems finding all the external references for the ground unit."));
    // Resolving again after the load still reports failure, since turret 1077 and image 999 are no
    // more available than before.
    EXPECT_FALSE(manager->UpdateExternalReferences());
}

TEST_F(GroundUnitRecordTest, TheConsistencyChecksCountThePassingRecords)
{
    // The two records fail different checks: `exact` has a circle but too short a distance, `far`
    // has the distance but no circle. Each check therefore counts 1 of 2, and a check that looked
    // at the wrong field could not pass by counting both or none.
    GroundUnitPropertiesResource exact = TankRecord();
    exact.awarenessDistance = 32;
    GroundUnitPropertiesResource far = TankRecord();
    far.awarenessDistance = 33;
    far.collisionCircleCount = 0;
    ASSERT_TRUE(LoadRecords({exact, far}));
    // Preset to a number no check can give for two records, so the first call must really write
    // it. The checks return true only when the count covers every record: 2 of 2 passes, 1 or 0
    // does not.
    uint32_t count = 99;
    EXPECT_FALSE(manager->StatusGroundUnitsHaveAwarenessDistance(&count));
    EXPECT_EQ(count, 1u) << "exactly 32 fails";
    EXPECT_FALSE(manager->StatusGroundUnitsHaveCollisionCircles(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(manager->StatusGroundUnitsHaveImages(&count));
    EXPECT_EQ(count, 2u);
    EXPECT_FALSE(manager->StatusGroundUnitsHaveTurrets(&count));
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(manager->StatusGroundUnitsHaveDestructionScore(&count));
    EXPECT_EQ(count, 2u);
}

TEST_F(GroundUnitRecordTest, TheDuplicateTestComparesWhatTheEditorsCompare)
{
    const GroundUnitPropertiesResource a = Distinct();
    GroundUnitPropertiesResource b = a;
    // Words load fills in do not count, nor the bytes after a text's end.
    b.turretIndex[2] = 5, b.flakSoundIndex = 9, b.bodyImage = 123;
    // Fills bytes 1 to 10 and then ends the text at byte 0, so `b` reads as an empty text with
    // leftovers behind it. A byte-by-byte comparison would see a difference, a comparison of texts
    // does not.
    std::memset(b.text2 + 1, 'x', 10);
    b.text2[0] = 0;
    EXPECT_TRUE(SameGroundUnitValues(a, b));
    // The goody indexes are compared although load fills them.
    b.goodyIndex[0] = 3;
    EXPECT_FALSE(SameGroundUnitValues(a, b));
    // Copied from `a`, not `b`, because `b` already differs by its goody index; here the flak
    // range alone has to decide.
    GroundUnitPropertiesResource d = a;
    d.flakRange += 1;
    EXPECT_FALSE(SameGroundUnitValues(a, d));

    // A new default record is added under the next free ID; its copy is found.
    const uint32_t index = manager->CreateNewDefaultGroundUnit(MString("Default"));
    MResource* held = manager->GetResource(index);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetResourceID(), 1000u);
    const GroundUnitPropertiesResource* fresh = manager->GetGroundUnitRecord(index);
    ASSERT_NE(fresh, nullptr);
    // Validation would have raised a maximum of 0 to 1, as the hit point case above shows, so the
    // 0 proves the record was stored as made.
    EXPECT_EQ(fresh->hitPointsMaximum, 0.0f) << "the default record is not validated";
    EXPECT_EQ(fresh->launchInterval, 60.0f);
    uint32_t found = 0;
    // Nothing was loaded in this test, so the record found is the very one passed in, ID 1000: the
    // search does not skip the resource it is asked about.
    EXPECT_TRUE(manager->DoesResourceAlreadyExist(held, &found));
    EXPECT_EQ(found, 1000u);
}

} // namespace
