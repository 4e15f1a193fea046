// The 'BOSS' record: its reading in both byte orders with the records the
// reader drops, its validation rules, its references (the split naming this
// same table), the comparison of records and the level's resource list.
#include <cstring>
#include <functional>
#include <limits>

#include "ByteCuts.h"
#include "BossFixture.h"
#include "MResource.h"
#include "RecordTables.h"
#include "ResourceListManager.h"
#include "VersionedRecordHeader.h"

namespace {

using namespace boss_test;

using BossRecordTest = BossFixture;

// A record with a distinct value in every kind of field.
BossPropertiesResource Distinct()
{
    // Building on PlainRecord keeps the sheet IDs that the fixture's Load puts in the container,
    // so the images resolve. The values set below stay within the validation rules (pauses of 12
    // and 18 are above the minimum of 10, a distortion of 7 is below 44), so loading leaves them
    // as written. Fractions such as -12.5 and -18.75 are exact in a float, which lets the tests
    // compare with ==.
    BossPropertiesResource r = PlainRecord();
    r.overlayX[0] = -12.5f, r.overlayAngle[0] = 90;
    // The flag is set but no turret kind is loaded in these tests, so this slot must not count:
    // the reading test expects a turret count of 0.
    r.turretFlag[2] = 1, r.turretX[2] = 7.25f;
    r.damageSpotRate = 12.5f, r.damageSpotMaximum = 5;
    r.altitude = 40;
    r.circleY[1] = -18.75f;
    r.awarenessDistance = 333;
    r.minimumTurnRate = 12, r.maximumTurnRate = 24;
    // 1000 is the ID that Load gives the first record, so a record read from there splits into
    // itself.
    r.splitFlag = 1, r.bossSplitFlag[0] = 1, r.bossSplitID[0] = 1000, r.bossSplitY[0] = -40;
    r.maximumGeneration = 2;
    std::snprintf(r.text3, sizeof r.text3, "%s", "Varga");
    std::snprintf(r.text4, sizeof r.text4, "%s", "Colonel");
    r.collisionDamage = 3.5f;
    r.goodyMinimumCount[1] = 2, r.goodyMaximumCount[1] = 4;
    r.pilotPortrait = 3;
    r.minimumRadioPause = 12, r.maximumRadioPause = 18;
    r.dyingSequenceFlag = 1, r.dyingTime = 2.5f;
    r.startDistortion = 7;
    r.emitterRate[3] = 6.5f, r.emitterX[3] = -3;
    return r;
}

// Five records go in for each byte order and two come out. The three bad ones stand between the
// good ones, which shows that a dropped record neither ends the reading nor leaves a gap in the
// table.
TEST_F(BossRecordTest, ReadsTheSameValuesFromEitherByteOrderAndDropsBadRecords)
{
    const BossPropertiesResource written = Distinct();
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // Each pass needs empty managers, since it loads the same boss and sheet IDs again. The
        // boss manager is replaced before the sprite manager, the order TearDown also uses,
        // because its images come from there.
        manager = std::make_unique<BossManager>();
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        // The manager made in SetUp had its tables set there; this new one has none until they are
        // given here, before Initialize. With empty tables no turret kind can be found.
        manager->tables = EmptyRecordTables();
        ASSERT_TRUE(manager->Initialize());
        // 1001 is one word short, 1002 has another kind's header, 1003 one word long.
        std::vector<uint8_t> shortRecord = RecordBytes(written, order);
        DropLastBytes(shortRecord, 4);
        BossPropertiesResource otherKind = written;
        // Only the header differs: the size stays right, so it must be the header check that drops
        // this record.
        VersionedRecordHeader::Make(FourCharCode("TELE")).Write(otherKind.header, false);
        std::vector<uint8_t> longRecord = RecordBytes(written, order);
        longRecord.resize(longRecord.size() + 4);
        // Load numbers the records by position, from 1000 to 1004, and has to succeed although
        // three of them are dropped.
        ASSERT_TRUE(Load({RecordBytes(written, order), shortRecord, RecordBytes(otherKind, order), longRecord,
                          RecordBytes(written, order)},
                         order))
            << log.Content();
        // Indexes are dense and IDs are not: 1004 lands at index 1, so an index cannot be worked
        // out as the ID less 1000.
        ASSERT_EQ(manager->ResourceCount(), 2u);
        EXPECT_EQ(manager->GetResourceIDFromIndex(0), 1000u);
        EXPECT_EQ(manager->GetResourceIDFromIndex(1), 1004u);
        EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1001."));
        // The overlay numbers are recounted at load.
        BossPropertiesResource expected = written;
        // PlainRecord flags one overlay whose sheet is loaded, hence 1 for both numbers. What the
        // split resolved to is not set here and is checked by itself below.
        expected.overlaysPresent = expected.overlayCount = 1;
        for (uint32_t index : {0u, 1u})
        {
            const BossPropertiesResource* read = manager->GetBossRecord(index);
            ASSERT_NE(read, nullptr);
            EXPECT_TRUE(SameBossValues(*read, expected));
            // These single values are checked besides SameBossValues, so that a field the
            // comparison passed over would still be noticed.
            EXPECT_EQ(read->overlayX[0], -12.5f);
            EXPECT_EQ(read->circleY[1], -18.75f);
            EXPECT_EQ(read->awarenessDistance, 333.0f);
            EXPECT_EQ(read->maximumGeneration, 2u);
            EXPECT_EQ(read->emitterRate[3], 6.5f);
            EXPECT_STREQ(read->text4, "Colonel");
            EXPECT_EQ(read->baseImage, 0u) << "the sprites are kept beside the record";
            EXPECT_NE(manager->GetBossImages(index)->base, nullptr);
            EXPECT_NE(manager->GetBossImages(index)->overlay[0], nullptr);
            EXPECT_EQ(manager->GetBossImages(index)->overlay[1], nullptr);
            EXPECT_EQ(read->overlaysPresent, 1u);
            EXPECT_EQ(read->overlayCount, 1u);
            // The split names 1000, held by this same table.
            EXPECT_EQ(read->bossSplitIndex[0], 0u);
            // An unused slot holds kNone and not 0, because 0 is the index of a real record.
            EXPECT_EQ(read->bossSplitIndex[1], BossLayout::kNone);
            // No turret kinds are loaded here: none counts.
            EXPECT_EQ(read->turretCount, 0u);
        }
        // What the record names none of is not looked up: nothing is missing.
        EXPECT_FALSE(log.Contains("99999999")) << log.Content();
        EXPECT_FALSE(log.Contains("There were problems finding all the external references for the boss."));
        // The next pass opens its own container through the same fixture member, so this one is
        // closed first.
        opened.File()->CloseResourceFile();
    }
}

// One rule at work: `change` spoils a default record, `holds` tells whether the validated record
// is as wanted, and `reported` is the result ValidateBossRecord must return.
struct ValidationCase
{
    const char* what;
    std::function<void(BossPropertiesResource&)> change;
    std::function<bool(const BossPropertiesResource&)> holds;
    // False does not mean that the record was left untouched: putting goody counts in order and
    // clearing the reserved area both alter it without being reported.
    bool reported;
};

TEST(BossRecordValidation, RulesRepairEachFieldAndSayWhetherTheyChangedOne)
{
    // A NaN compares false with every number, so a plain test for "below 0" would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Where a range has a limit as well as an order, both must hold afterwards. Goody counts
    // 3700000000 and 101 both end at 100; the first is above 2147483647, so read as a signed
    // number it would be negative and slip under an upper bound. Radio pauses 5 and 40 keep their
    // order and only the 5 is raised to 10, while 40 and 20 are within the limit and only change
    // places.
    const ValidationCase cases[] = {
        {"a flag of 2 becomes 1", [](BossPropertiesResource& r) { r.overlayFlag[5] = 2; },
         [](const BossPropertiesResource& r) { return r.overlayFlag[5] == 1; }, true},
        {"circle count 16 becomes 15", [](BossPropertiesResource& r) { r.circleCount = 16; },
         [](const BossPropertiesResource& r) { return r.circleCount == 15; }, true},
        {"hit points 0.5 and 0.2 become 1 and 1",
         [](BossPropertiesResource& r) { r.minimumHitPoints = 0.5f, r.maximumHitPoints = 0.2f; },
         [](const BossPropertiesResource& r) { return r.minimumHitPoints == 1 && r.maximumHitPoints == 1; }, true},
        {"hit points 50 and 20 are put in order",
         [](BossPropertiesResource& r) { r.minimumHitPoints = 50, r.maximumHitPoints = 20; },
         [](const BossPropertiesResource& r) { return r.minimumHitPoints == 20 && r.maximumHitPoints == 50; }, true},
        {"radio pauses 5 and 40 become 10 and 40",
         [](BossPropertiesResource& r) { r.minimumRadioPause = 5, r.maximumRadioPause = 40; },
         [](const BossPropertiesResource& r) { return r.minimumRadioPause == 10 && r.maximumRadioPause == 40; },
         true},
        {"radio pauses 40 and 20 become 20 and 40",
         [](BossPropertiesResource& r) { r.minimumRadioPause = 40, r.maximumRadioPause = 20; },
         [](const BossPropertiesResource& r) { return r.minimumRadioPause == 20 && r.maximumRadioPause == 40; },
         true},
        {"distortion 44 becomes 0", [](BossPropertiesResource& r) { r.dyingDistortion = 44; },
         [](const BossPropertiesResource& r) { return r.dyingDistortion == 0; }, true},
        {"distortion 43 stays", [](BossPropertiesResource& r) { r.dyingDistortion = 43; },
         [](const BossPropertiesResource& r) { return r.dyingDistortion == 43; }, false},
        {"an emitter rate of 0 becomes 24", [](BossPropertiesResource& r) { r.emitterRate[2] = 0; },
         [](const BossPropertiesResource& r) { return r.emitterRate[2] == 24; }, true},
        {"a negative emitter rate stays", [](BossPropertiesResource& r) { r.emitterRate[2] = -3; },
         [](const BossPropertiesResource& r) { return r.emitterRate[2] == -3; }, false},
        {"goody counts 5 and 2 are ordered without a change reported",
         [](BossPropertiesResource& r) { r.goodyMinimumCount[3] = 5, r.goodyMaximumCount[3] = 2; },
         [](const BossPropertiesResource& r) { return r.goodyMinimumCount[3] == 2 && r.goodyMaximumCount[3] == 5; },
         false},
        {"goody counts beyond the goody pool's size are bounded by it",
         [](BossPropertiesResource& r) { r.goodyMinimumCount[2] = 3700000000u, r.goodyMaximumCount[2] = 101; },
         [](const BossPropertiesResource& r) { return r.goodyMinimumCount[2] == 100 && r.goodyMaximumCount[2] == 100; },
         true},
        {"goody counts up to the goody pool's size stay",
         [](BossPropertiesResource& r) { r.goodyMinimumCount[2] = 0, r.goodyMaximumCount[2] = 100; },
         [](const BossPropertiesResource& r) { return r.goodyMinimumCount[2] == 0 && r.goodyMaximumCount[2] == 100; },
         false},
        {"a negative circle radius becomes 0", [](BossPropertiesResource& r) { r.circleRadius[9] = -4; },
         [](const BossPropertiesResource& r) { return r.circleRadius[9] == 0; }, true},
        {"an awareness distance that is not a number becomes 0",
         [nan](BossPropertiesResource& r) { r.awarenessDistance = nan; },
         [](const BossPropertiesResource& r) { return r.awarenessDistance == 0; }, true},
        {"a negative split heading range end becomes 0 and the range is ordered",
         [](BossPropertiesResource& r) { r.bossSplitMinimumHeading[1] = 30, r.bossSplitMaximumHeading[1] = -10; },
         [](const BossPropertiesResource& r) {
             // The range is stored as 30 to -10. The -10 becomes 0, and the ends then stand in
             // order as 0 and 30.
             return r.bossSplitMinimumHeading[1] == 0 && r.bossSplitMaximumHeading[1] == 30;
         },
         true},
        {"the reserved area and text 6's last byte read 0 whatever was stored",
         [](BossPropertiesResource& r) {
             std::memset(r.reserved, 0x5A, sizeof r.reserved);
             // Filling the whole text leaves no end mark. Validation puts a zero in the last of
             // its 64 bytes and nowhere before it, so byte 62 must still be 'x'.
             std::memset(r.text6, 'x', sizeof r.text6);
         },
         [](const BossPropertiesResource& r) {
             for (uint32_t word : r.reserved)
                 if (word != 0)
                     return false;
             return r.text6[63] == 0 && r.text6[62] == 'x';
         },
         false},
    };
    for (const ValidationCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        BossPropertiesResource r;
        MakeDefaultBossRecord(&r);
        // Without this check a case could pass for the wrong reason: if the default record itself
        // needed a repair, the result would be true whatever `change` did.
        EXPECT_FALSE(ValidateBossRecord(&r)) << "the default record is valid as it stands";
        c.change(r);
        EXPECT_EQ(ValidateBossRecord(&r), c.reported);
        EXPECT_TRUE(c.holds(r));
    }
}

// The split slots name records of this same table, and the test requires that differences there do
// not make a record a new one. Aircraft split slots and texts do count.
TEST_F(BossRecordTest, DuplicatesAreFoundWhateverTheirBossSplitSlotsSay)
{
    BossPropertiesResource held = Distinct();
    ASSERT_TRUE(LoadRecords({held}));
    // Candidates carry the held record's description, so the record's contents are what decides
    // the comparison.
    MString description = manager->GetResource(0)->GetResourceDescription();
    auto candidate = [&description](BossPropertiesResource r) {
        auto resource = std::make_unique<MResource>();
        std::vector<uint8_t> bytes(sizeof r);
        // The bytes are copied as they lie in memory, without WriteRecord, so a candidate is in
        // host order like the records the manager holds after loading.
        std::memcpy(bytes.data(), &r, sizeof r);
        EXPECT_TRUE(resource->CreateResource(BossLayout::kType, 1000, const_cast<char*>(description.Data()),
                                             static_cast<uint32_t>(bytes.size()), bytes.data()));
        return resource;
    };
    // The candidates start from the loaded record and not from `held`, since loading fills in
    // values such as the overlay counts and the split index.
    const BossPropertiesResource stored = *manager->GetBossRecord(0);
    BossPropertiesResource split = stored;
    // Slot 4 is unused in the held record, so its flag, ID and x all differ here, and a match must
    // still be found.
    split.bossSplitID[4] = 1017, split.bossSplitFlag[4] = 1, split.bossSplitX[4] = 99;
    uint32_t found = 0;
    EXPECT_TRUE(manager->DoesResourceAlreadyExist(candidate(split).get(), &found));
    // The result is the ID of the record found, 1000, not its index, which would be 0.
    EXPECT_EQ(found, 1000u);
    // A text compares as a text: bytes past its end do not count.
    BossPropertiesResource trailing = stored;
    trailing.text1[200] = 'z';
    EXPECT_TRUE(manager->DoesResourceAlreadyExist(candidate(trailing).get(), &found));
    BossPropertiesResource aircraft = stored;
    aircraft.aircraftSplitX[0] = 5;
    EXPECT_FALSE(manager->DoesResourceAlreadyExist(candidate(aircraft).get(), &found));
    BossPropertiesResource renamed = stored;
    // "Varga" becomes "Warga", a difference within the text, unlike the byte past the end above.
    renamed.text3[0] = 'W';
    EXPECT_FALSE(manager->DoesResourceAlreadyExist(candidate(renamed).get(), &found));
}

TEST_F(BossRecordTest, TheResourceListFollowsSelfSplittingRecordsOnlyAsDeepAsBossesCanFly)
{
    // Records that split into themselves with a modest and an absurd
    // maximum generation: the listing ends for both (the second would
    // otherwise run a hundred thousand calls deep).
    BossPropertiesResource modest = PlainRecord(), absurd = PlainRecord();
    modest.splitFlag = absurd.splitFlag = 1;
    modest.bossSplitFlag[0] = absurd.bossSplitFlag[0] = 1;
    modest.bossSplitID[0] = 1000, absurd.bossSplitID[0] = 1001;
    modest.maximumGeneration = 2;
    absurd.maximumGeneration = 100000;
    ASSERT_TRUE(LoadRecords({modest, absurd}));
    // The sprites one record's listing names, in a list of its own.
    auto sprites = [this](uint32_t id) {
        ResourceListManager lists;
        ResourceListManager* savedLists = ResourceListManager::resourceListManager;
        // The listing goes through the global pointer, so a local list is put in its place and the
        // old pointer is set back before the lambda returns; otherwise it would point to a list
        // that no longer exists.
        ResourceListManager::resourceListManager = &lists;
        manager->AddResourceListInfo(1, id, 0, 0);
        ResourceListManager::resourceListManager = savedLists;
        std::vector<uint32_t> listed;
        for (int i = 0; i < lists.Items().Count(); i++)
        {
            const ResourceListItem* item = lists.Items().GetItem(i);
            // Only sprite entries are kept, so entries of other types in the listing do not matter
            // to the test.
            if (item != nullptr && item->type == FourCharCode("SPRT"))
                listed.push_back(item->resourceID);
        }
        return listed;
    };
    // The vectors compare in order, body before overlay, and a sheet may appear once only, even
    // though the record leads back to itself.
    EXPECT_EQ(sprites(1000), (std::vector<uint32_t>{kBodySheet, kOverlaySheet}));
    EXPECT_EQ(sprites(1001), (std::vector<uint32_t>{kBodySheet, kOverlaySheet}));
    // An ID the manager does not hold lists nothing.
    EXPECT_TRUE(sprites(1040).empty());
}

TEST_F(BossRecordTest, StatusChecksCountTheRecordsThatPass)
{
    // One record is meant to pass and one to fail in each check but the last, so a check that
    // passed or failed both would give a count other than 1.
    BossPropertiesResource good = PlainRecord(), poor = PlainRecord();
    good.collisionDamage = 2;
    poor.baseImageFlag = 0;
    // Circle 1 keeps its flag, so the circle check must fail this record although one of its two
    // circles is still on.
    poor.circleFlag[0] = 0;
    poor.awarenessDistance = 32;
    // Both parts of the score are zero, which leaves nothing to gain at any level.
    poor.baseScore = poor.scorePerLevel = 0;
    ASSERT_TRUE(LoadRecords({good, poor}));
    // 99 is no possible count for two records, so the first check has to write its result for the
    // next line to hold. Each check returns false unless all records pass, and gives the number
    // that did.
    uint32_t passed = 99;
    EXPECT_FALSE(manager->StatusBossesHaveBaseImages(&passed));
    EXPECT_EQ(passed, 1u);
    EXPECT_FALSE(manager->StatusBossesHaveCollisionDamages(&passed));
    EXPECT_EQ(passed, 1u);
    EXPECT_FALSE(manager->StatusBossesHaveCollisionCircles(&passed));
    EXPECT_EQ(passed, 1u);
    EXPECT_FALSE(manager->StatusBossesHaveAwarenessDistance(&passed));
    EXPECT_EQ(passed, 1u);
    EXPECT_FALSE(manager->StatusBossesHaveDestructionScore(&passed));
    EXPECT_EQ(passed, 1u);
    // PlainRecord sets up no turrets, so here neither record passes and the count has to fall to
    // 0.
    EXPECT_FALSE(manager->StatusBossesHaveTurrets(&passed));
    EXPECT_EQ(passed, 0u);
}

} // namespace
