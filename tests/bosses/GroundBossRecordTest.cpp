// The 'EGBS' record: its reading in both byte orders with the records the
// reader drops, its validation rules, its references and the comparison of
// records.
#include <cstring>
#include <functional>
#include <limits>

#include "ByteCuts.h"
#include "MResource.h"
#include "GroundBossFixture.h"
#include "RecordTables.h"
#include "TurretManager.h"
#include "VersionedRecordHeader.h"

namespace {

using namespace ground_boss_test;

using GroundBossRecordTest = GroundBossFixture;

// A record with a distinct value in every kind of field, the texts and the
// trail emitters among them.
GroundBossPropertiesResource Distinct()
{
    // PlainRecord already gives a hull, a top and one circle; the rest is set over it. The values
    // stay within the bounds that ValidationRules tests, such as movement pattern 7 and top aim
    // mode 6, the highest kept, and a distortion of 12, well under 44. A value outside them would
    // be repaired by validation and could no longer be expected to come back as written.
    GroundBossPropertiesResource r = PlainRecord();
    r.glowImageFlag = 1, r.glowImageID = kBeamSheet;
    // Slot 2 is used while slots 0 and 1 are not set here, so a value that moved to another slot
    // would show. The fractions chosen in this record, such as -12.5 and 7.25, are exact in
    // binary, which lets the tests compare them with plain equality.
    r.turretUsed[2] = 1, r.turretX[2] = -12.5f, r.turretAngle[2] = 45;
    r.circleX[0] = 7.25f;
    r.movementPattern = 7, r.speed = 48.5f, r.patternSize = 400;
    r.topAimMode = 6;
    r.attackRangeMin = 100, r.attackRangeMax = 250.5f;
    r.trailRate[3] = 12.5f, r.trailX[3] = -30, r.trailY[3] = 44;
    // The count agrees with the single used detail, slot 1. Loading recounts the details, so a
    // different count here would not match the record read back.
    r.detailsPresent = 1, r.detailCount = 1;
    r.detailUsed[1] = 1, r.detailImageID[1] = kTopSheet, r.detailHeight[1] = 6;
    std::strcpy(r.name, " Iron ");
    std::strcpy(r.nameSuffix, "Crawler");
    std::strcpy(r.indicatorLabel, "Crawler");
    r.arrivalDistortion = 12;
    return r;
}

// Five records go in as 1000 to 1004 and the middle three are dropped, so the two survivors get
// indices 0 and 1. An index therefore is not the ID less 1000: record 1004 is found at index 1.
TEST_F(GroundBossRecordTest, ReadsTheSameValuesFromEitherByteOrderAndDropsBadRecords)
{
    const GroundBossPropertiesResource written = Distinct();
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // Each byte order starts with empty managers; otherwise the second pass would count the
        // first pass's records and find its sheets already there. This repeats the part of SetUp
        // that concerns these two managers, and each needs its Initialize again before Load.
        manager = std::make_unique<GroundBossManager>();
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        manager->tables = EmptyRecordTables();
        ASSERT_TRUE(manager->Initialize());
        // 1001 is one word short, 1002 has another kind's header, 1003 one word long.
        std::vector<uint8_t> shortRecord = RecordBytes(written, order);
        // Four bytes are one word, so the remaining data is still good and the size alone gives
        // the record away.
        DropLastBytes(shortRecord, 4);
        GroundBossPropertiesResource otherKind = written;
        // The body stays that of a good ground boss and the size is right, so the header is the
        // one thing that can cause the drop.
        VersionedRecordHeader::Make(FourCharCode("ESBS")).Write(otherKind.header, false);
        std::vector<uint8_t> longRecord = RecordBytes(written, order);
        // resize appends four zero bytes after a complete record. A reader that checked just for
        // too little data would accept this one.
        longRecord.resize(longRecord.size() + 4);
        // Load is called directly because LoadRecords writes big-endian data and also demands that
        // as many records be kept as were given. Load itself succeeds here although three records
        // are dropped.
        ASSERT_TRUE(Load({RecordBytes(written, order), shortRecord, RecordBytes(otherKind, order), longRecord,
                          RecordBytes(written, order)},
                         order))
            << log.Content();
        ASSERT_EQ(manager->ResourceCount(), 2u);
        EXPECT_EQ(manager->GetResourceIDFromIndex(0), 1000u);
        EXPECT_EQ(manager->GetResourceIDFromIndex(1), 1004u);
        EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1001."));
        // What the record names none of is not looked up: nothing is missing.
        EXPECT_FALSE(log.Contains("99999999")) << log.Content();
        EXPECT_FALSE(log.Contains("There were problems finding all the external references for the ground boss."));
        for (uint32_t index : {0u, 1u})
        {
            const GroundBossPropertiesResource* read = manager->GetGroundBossRecord(index);
            ASSERT_NE(read, nullptr);
            // The comparison leaves out the fields that loading fills, so a loaded record can
            // equal the one it was written from. The single checks below then name the field when
            // a conversion goes wrong.
            EXPECT_TRUE(SameGroundBossValues(*read, written));
            EXPECT_EQ(read->turretX[2], -12.5f);
            EXPECT_EQ(read->speed, 48.5f);
            EXPECT_EQ(read->attackRangeMax, 250.5f);
            EXPECT_EQ(read->trailRate[3], 12.5f) << "the trail emitters are converted like every number";
            EXPECT_EQ(read->trailY[3], 44.0f);
            EXPECT_STREQ(read->nameSuffix, "Crawler") << "texts are not converted";
            EXPECT_EQ(read->hullImage, 0u) << "the sprites are kept beside the record";
            const GroundBossImages* images = manager->GetGroundBossImages(index);
            // Distinct flags a hull, a top, a glow and detail 1, and their sheets are in the
            // container, so these four have sprites. It sets no hull wreck, which stays null.
            EXPECT_NE(images->hull, nullptr);
            EXPECT_NE(images->top, nullptr);
            EXPECT_NE(images->glow, nullptr);
            EXPECT_EQ(images->hullWreck, nullptr);
            EXPECT_NE(images->detail[1], nullptr);
            EXPECT_EQ(read->detailsPresent, 1u);
            EXPECT_EQ(read->detailCount, 1u) << "recounted from the details that resolved";
            EXPECT_EQ(read->impactExplosion.index, GroundBossLayout::kNone);
        }
        // The next pass opens a container of the same name through the same member, so this one is
        // closed first.
        opened.File()->CloseResourceFile();
    }
}

// A missing sheet does not drop the record: loading still succeeds, the image is null and the log
// names the sheet.
TEST_F(GroundBossRecordTest, AMissingGlowImageLeavesNoImageAndMarksItsWord)
{
    GroundBossPropertiesResource r = PlainRecord();
    r.glowImageFlag = 1, r.glowImageID = 24599; // not in the container
    // This stale index must not survive loading. It has to end as kNone, or the record would
    // appear to have a glow.
    r.glowImageIndex = 5;
    // No detail slot is set as used here, so the recount turns 9 into 0 and clears detailsPresent
    // along with it.
    r.detailsPresent = 1, r.detailCount = 9; // recounted: nothing resolves
    ASSERT_TRUE(LoadRecords({r}));
    const GroundBossPropertiesResource* read = manager->GetGroundBossRecord(0);
    EXPECT_EQ(manager->GetGroundBossImages(0)->glow, nullptr);
    EXPECT_EQ(read->glowImageIndex, GroundBossLayout::kNone);
    EXPECT_EQ(read->detailsPresent, 0u);
    EXPECT_EQ(read->detailCount, 0u);
    EXPECT_TRUE(log.Contains("Could not get sprite image for image resource 24599."));
}

TEST_F(GroundBossRecordTest, ValidationRules)
{
    using R = GroundBossPropertiesResource;
    // Comparisons with a NaN are false, so a clamp made of plain less-than and greater-than tests
    // would let it through. The case for it expects 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        // A std::function is needed rather than a plain function pointer, because the NaN case
        // captures its value.
        std::function<void(R&)> change;
        std::function<bool(const R&)> holds;
        bool reported = true; // validation says it changed the record
    };
    // Values out of range are not all treated alike. Pattern 9 goes to the nearest bound, 7, while
    // distortion 44 falls back to 0 instead of 43, and a launch interval of -1 becomes 10. Pairs
    // are bounded as well as ordered: a range of 50 to -5 first becomes 50 to 0 and then 0 to 50,
    // and radio pauses of 40 and 5 end as 10 and 40.
    const Case cases[] = {
        {"top drawn last 2 becomes 0, not 1", [](R& r) { r.topDrawnLast = 2; },
         [](const R& r) { return r.topDrawnLast == 0; }},
        {"a flag of 5 becomes 1", [](R& r) { r.turretUsed[7] = 5; }, [](const R& r) { return r.turretUsed[7] == 1; }},
        {"the kill-credit flag keeps its value", [](R& r) { r.countsAsBossKill = 3; },
         [](const R& r) { return r.countsAsBossKill == 3; }, false},
        {"movement pattern 0 becomes 1", [](R& r) { r.movementPattern = 0; },
         [](const R& r) { return r.movementPattern == 1; }},
        {"movement pattern 9 becomes 7", [](R& r) { r.movementPattern = 9; },
         [](const R& r) { return r.movementPattern == 7; }},
        {"top aim mode 8 becomes 6", [](R& r) { r.topAimMode = 8; }, [](const R& r) { return r.topAimMode == 6; }},
        {"attack aim mode 4 becomes 3", [](R& r) { r.attackAimMode = 4; },
         [](const R& r) { return r.attackAimMode == 3; }},
        {"glow intensity 1.5 becomes 1", [](R& r) { r.glowIntensity = 1.5f; },
         [](const R& r) { return r.glowIntensity == 1.0f; }},
        {"glow intensity not a number becomes 0", [nan](R& r) { r.glowIntensity = nan; },
         [](const R& r) { return r.glowIntensity == 0.0f; }},
        {"attack time minimum 0 becomes 0.01", [](R& r) { r.attackTimeMin = 0; },
         [](const R& r) { return r.attackTimeMin == 0.01f; }},
        {"glow times 3 to 1 are ordered", [](R& r) { r.glowTimeMin = 3, r.glowTimeMax = 1; },
         [](const R& r) { return r.glowTimeMin == 1 && r.glowTimeMax == 3; }},
        {"a negative range bound becomes 0 before the pair is ordered",
         [](R& r) { r.attackRangeMin = 50, r.attackRangeMax = -5; },
         [](const R& r) { return r.attackRangeMin == 0 && r.attackRangeMax == 50; }},
        {"circle count 16 becomes 15", [](R& r) { r.circleCount = 16; },
         [](const R& r) { return r.circleCount == 15; }},
        {"hit points 0 to 0 become 1 to 1", [](R& r) { r.hitPointsMin = r.hitPointsMax = 0; },
         [](const R& r) { return r.hitPointsMin == 1 && r.hitPointsMax == 1; }},
        {"launch interval -1 becomes 10", [](R& r) { r.launchInterval = -1; },
         [](const R& r) { return r.launchInterval == 10; }},
        {"radio pauses 40 and 5 become 10 and 40", [](R& r) { r.messageIntervalMin = 40, r.messageIntervalMax = 5; },
         [](const R& r) { return r.messageIntervalMin == 10 && r.messageIntervalMax == 40; }},
        {"goody counts 5 to 2 are ordered", [](R& r) { r.goodyCountMin[3] = 5, r.goodyCountMax[3] = 2; },
         [](const R& r) { return r.goodyCountMin[3] == 2 && r.goodyCountMax[3] == 5; }},
        {"goody counts beyond the goody pool's size are bounded by it",
         [](R& r) { r.goodyCountMin[1] = 3700000000u, r.goodyCountMax[1] = 101; },
         [](const R& r) { return r.goodyCountMin[1] == 100 && r.goodyCountMax[1] == 100; }},
        {"goody counts up to the goody pool's size stay", [](R& r) { r.goodyCountMin[1] = 0, r.goodyCountMax[1] = 100; },
         [](const R& r) { return r.goodyCountMin[1] == 0 && r.goodyCountMax[1] == 100; }, false},
        {"a negative speed becomes 0", [](R& r) { r.speed = -3; }, [](const R& r) { return r.speed == 0; }},
        {"a negative height stays", [](R& r) { r.height = -3; }, [](const R& r) { return r.height == -3; }, false},
        {"trail rate 0 becomes 24, 0.5 stays", [](R& r) { r.trailRate[0] = 0, r.trailRate[1] = 0.5f; },
         [](const R& r) { return r.trailRate[0] == 24 && r.trailRate[1] == 0.5f; }},
        {"distortion 44 becomes 0, 43 stays", [](R& r) { r.dyingDistortion = 44, r.arrivalDistortion = 43; },
         [](const R& r) { return r.dyingDistortion == 0 && r.arrivalDistortion == 43; }},
        {"the label's last byte becomes 0",
         [](R& r) { std::memset(r.indicatorLabel, 'x', sizeof r.indicatorLabel); },
         [](const R& r) { return r.indicatorLabel[63] == 0 && r.indicatorLabel[62] == 'x'; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        R r = PlainRecord();
        // Without this first pass, a repair to the plain record itself would make the second call
        // return true, and the cases that expect no report would fail.
        ValidateGroundBossRecord(&r); // the plain record's own repairs first
        c.change(r);
        // The tail is dirtied in every case, including the three that expect false. Clearing it is
        // therefore a silent repair that does not count as a change to the record.
        r.reserved[10] = 77;
        EXPECT_EQ(ValidateGroundBossRecord(&r), c.reported);
        EXPECT_TRUE(c.holds(r));
        EXPECT_EQ(r.reserved[10], 0u) << "the reserved tail is cleared";
    }
}

TEST_F(GroundBossRecordTest, TheDuplicateTestLeavesOutWhatLoadingFills)
{
    const GroundBossPropertiesResource a = Distinct();
    GroundBossPropertiesResource b = a;
    // These are an image word and indices that loading fills, so two records that differ in them
    // still count as the same boss.
    b.hullImage = 1234, b.turretIndex[2] = 3, b.trailParticleIndex[0] = 9, b.glowImageIndex = 7;
    std::strcpy(b.nameNote, "");
    b.name[10] = 'z'; // after the text's end: not part of the text
    EXPECT_TRUE(SameGroundBossValues(a, b));
    b.name[1] = 'J';
    EXPECT_FALSE(SameGroundBossValues(a, b)) << "the name differs";
    // Starting again from a undoes the changed name, so the trail emitter is the one difference
    // left.
    b = a;
    b.trailX[3] = 1;
    EXPECT_FALSE(SameGroundBossValues(a, b)) << "a trail emitter differs";
}

TEST_F(GroundBossRecordTest, ANewDefaultRecordAndTheConsistencyChecks)
{
    ASSERT_TRUE(LoadRecords({PlainRecord()}));
    // The new record is appended to the loaded one, and the returned index is used to fetch it.
    const uint32_t index = manager->CreateNewDefaultGroundBoss(MString("New boss"));
    ASSERT_EQ(manager->ResourceCount(), 2u);
    const GroundBossPropertiesResource* made = manager->GetGroundBossRecord(index);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->hullImageID, GroundBossLayout::kNone);
    EXPECT_EQ(made->movementPattern, 1u);
    EXPECT_EQ(made->patternSize, 256.0f);
    EXPECT_TRUE(log.Contains("Number of ground boss resources now 2."));
    // A starting value that no check could give shows that the check really writes its count.
    uint32_t passed = 99;
    // A status check returns true when all the records pass, and gives through the pointer how
    // many did. Here one of two passes, so the result is false and the count 1.
    EXPECT_FALSE(manager->StatusGroundBossesHaveImages(&passed));
    EXPECT_EQ(passed, 1u) << "the plain record has its images, the new one none";
    EXPECT_FALSE(manager->StatusGroundBossesHaveCollisionCircles(&passed));
    // The plain record passes with its circle of radius 50.
    EXPECT_EQ(passed, 1u);
    EXPECT_TRUE(manager->StatusGroundBossesHaveDestructionScore(&passed));
    EXPECT_EQ(passed, 2u);
    EXPECT_FALSE(manager->StatusGroundBossesHaveTurrets(&passed)) << "no turret resolves";
    EXPECT_EQ(passed, 0u);
}

// The weapon checks ask the turret and tentacle kinds the boss's used,
// resolved slots name: a turret must carry a weapon, a tentacle a tip turret.
TEST_F(GroundBossRecordTest, TheWeaponChecksAskTheKindsOfTheUsedSlots)
{
    TurretManager turrets;
    // This local manager hides the fixture's member of the same name, so the kinds read below do
    // not go into the fixture's.
    TentacleManager tentacles;
    // The tentacles find the test's turret kinds through a table of its own.
    WorldTables kindTables = *EmptyRecordTables();
    // The table is a copy, so setting the turret manager leaves the shared empty table as it was.
    kindTables.records.turrets = &turrets;
    turrets.tables = tentacles.tables = &kindTables;
    ASSERT_TRUE(turrets.Initialize());
    ASSERT_TRUE(tentacles.Initialize());
    TurretPropertiesResource turret;
    MakeDefaultTurretRecord(&turret);
    TentaclePropertiesResource tentacle;
    MakeDefaultTentacleRecord(&tentacle);
    ContainerBuilder builder(ResourceLayout::kBigEndian);
    // Both records of each kind are identical, with the first two IDs of their type. What sets
    // kind 0 apart from kind 1 is written into memory after reading.
    for (uint32_t i = 0; i < 2; i++)
    {
        std::vector<uint8_t> bytes(sizeof turret);
        TurretManager::WriteRecord(turret, ResourceLayout::kBigEndian, bytes.data());
        builder.Add(TurretLayout::kType, TurretLayout::kFirstID + i, bytes);
        bytes.assign(sizeof tentacle, 0);
        TentacleManager::WriteRecord(tentacle, ResourceLayout::kBigEndian, bytes.data());
        builder.Add(TentacleLayout::kType, TentacleLayout::kFirstID + i, bytes);
    }
    OpenedContainer kindsFile;
    ASSERT_TRUE(kindsFile.Open(builder, "Kinds.orvx"));
    // Turrets are read first, so that their kinds are in place when the tentacles, which refer to
    // turrets, are read.
    ASSERT_TRUE(turrets.ReadTurretResources(kindsFile.File(), nullptr));
    ASSERT_TRUE(tentacles.ReadTentacleResources(kindsFile.File(), nullptr));
    // Turret kind 0 is armed, 1 is not; tentacle kind 0 carries a tip turret, 1 does not.
    TurretPropertiesResource* armed = turrets.GetTurretRecord(0);
    TentaclePropertiesResource* tipped = tentacles.GetTentacleRecord(0);
    ASSERT_NE(armed, nullptr);
    ASSERT_NE(tipped, nullptr);
    // The flag and the index are set by hand after reading, since the container holds no weapon
    // kinds that a reference could resolve to.
    armed->weaponFlag = 1, armed->weaponIndex = 0;
    tipped->turretFlag = 1, tipped->turretIndex = 0;

    ASSERT_TRUE(LoadRecords({PlainRecord(), PlainRecord(), PlainRecord(), PlainRecord()}));
    // The managers are lent after loading, and the mounts below are written as resolved indices,
    // so no record ID has to be looked up.
    manager->turretManager = &turrets;
    manager->tentacleManager = &tentacles;
    constexpr uint32_t kNone = GroundBossLayout::kNone;
    struct Mounts
    {
        std::vector<uint32_t> turretKinds, tentacleKinds; // kNone: a used slot that did not resolve
    };
    const Mounts bosses[] = {
        {{0, 0}, {}},     // armed turrets only
        {{0, 1}, {0}},    // one unarmed turret; a tipped tentacle
        {{}, {0, 1}},     // one tentacle without a tip turret
        {{kNone, 0}, {}}, // an unresolved slot is not asked
    };
    for (uint32_t b = 0; b < 4; b++)
    {
        GroundBossPropertiesResource* r = manager->GetGroundBossRecord(b);
        ASSERT_NE(r, nullptr);
        // The counts are rebuilt from zero to match the slots filled below.
        r->turretCount = r->tentacleCount = 0;
        for (size_t i = 0; i < bosses[b].turretKinds.size(); i++)
        {
            r->turretUsed[i] = 1, r->turretIndex[i] = bosses[b].turretKinds[i];
            // The count covers resolved turrets, not used slots. The last boss has two used slots
            // and a count of 1, and its armed turret sits in slot 1, so a check that stopped after
            // as many slots as the count says would miss it.
            r->turretCount += bosses[b].turretKinds[i] != kNone ? 1 : 0;
        }
        for (size_t i = 0; i < bosses[b].tentacleKinds.size(); i++)
        {
            r->tentacleUsed[i] = 1, r->tentacleIndex[i] = bosses[b].tentacleKinds[i];
            r->tentacleCount++;
        }
    }
    // A slot not in use is never asked, whatever its index says.
    manager->GetGroundBossRecord(0)->turretIndex[5] = 1;

    using Check = bool (GroundBossManager::*)(uint32_t*) const;
    // Bosses 0 and 3 pass the turret check: boss 1 has an unarmed turret and boss 2 has no turret
    // at all, which does not pass either. Boss 1 alone passes the tentacle check, as boss 2 has an
    // arm without a tip turret. The combined check takes either kind, so bosses 0, 1 and 3 pass,
    // boss 1 through its tentacle despite the unarmed turret.
    const struct
    {
        const char* what;
        Check check;
        uint32_t passing;
    } cases[] = {
        {"turret weapons", &GroundBossManager::StatusGroundBossesHaveTurretWeapons, 2},
        {"tentacle weapons", &GroundBossManager::StatusGroundBossesHaveTentacleWeapons, 1},
        {"either", &GroundBossManager::StatusGroundBossesHaveTurretOrTentacleWeapons, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        uint32_t count = 99;
        // No check is passed by all four bosses, so each returns false and the count tells them
        // apart.
        EXPECT_FALSE((manager.get()->*c.check)(&count));
        EXPECT_EQ(count, c.passing);
    }
    // Boss 2 was the one failing the combined check. Its second tentacle now names the tipped
    // kind, which brings the count to 4 and the result to true.
    manager->GetGroundBossRecord(2)->tentacleIndex[1] = 0;
    uint32_t count = 0;
    EXPECT_TRUE(manager->StatusGroundBossesHaveTurretOrTentacleWeapons(&count)) << "every boss is armed now";
    EXPECT_EQ(count, 4u);
}

} // namespace
