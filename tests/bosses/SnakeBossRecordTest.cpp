// The 'ESBS' record: its reading in both byte orders with bad records left
// out, its validation rules, its references and the comparison of records.
#include <cstring>
#include <functional>
#include <limits>

#include "MResource.h"
#include "RecordTables.h"
#include "SnakeBossFixture.h"
#include "VersionedRecordHeader.h"

namespace {

using namespace snake_test;

using SnakeBossRecordTest = SnakeBossFixture;

// A record with a distinct value in every kind of field.
SnakeBossPropertiesResource Distinct()
{
    // The fractions used below (-7.5, 135.25, 12.5, 7.75 and the like) are exact in binary, so a
    // value that survives the byte swap compares equal without a tolerance.
    SnakeBossPropertiesResource r = SerpentRecord();
    r.headTurrets.used[2] = 1;
    r.headTurrets.x[2] = -7.5f;
    r.tailTentacles.angle[3] = 135.25f;
    r.unitTurrets.y[1] = 3.5f;
    r.damageImages[2] = 1;
    r.smokeRate = 12.5f;
    r.height = 6.25f;
    std::snprintf(r.name, sizeof(r.name), "Marsh");
    std::snprintf(r.nameSuffix, sizeof(r.nameSuffix), "Serpent");
    std::snprintf(r.nameNote, sizeof(r.nameNote), "of the reeds");
    r.headCircles.x[6] = -2.5f;
    r.tailCircles.explosionPoint[2] = 1;
    r.unitCircles.radius[2] = 7.75f;
    r.destructionScore = 1234;
    r.bendLimitLast = 55.5f;
    r.launchBayAngle[3] = -90;
    r.launchInterval = 42;
    r.goodyCountMax[1] = 9;
    // The pilot interaction is a number and not a flag: a load that brought it to 1 like the flags
    // would lose the 7.
    r.pilotInteraction = 7;
    r.messageIntervalMax = 44;
    std::snprintf(r.indicatorLabel, sizeof(r.indicatorLabel), "SERPENT");
    r.indicatorLabelOn = 1;
    // Loading validates a record, so the values here have to satisfy the rules already or the
    // record read back would differ from the one written. A distortion of 12 is under 44, the
    // trail rate of 3.5 is above 0, and the flags are 1.
    r.dyingDistortion = 12;
    r.trailRate[7] = 3.5f;
    r.trailY[5] = -11;
    r.spreadDamage = 1;
    return r;
}

TEST_F(SnakeBossRecordTest, ReadsTheSameValuesFromEitherByteOrderAndLeavesOutBadRecords)
{
    const SnakeBossPropertiesResource written = Distinct();
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // Each byte order gets its own manager and sprites, so the record count of 2 and the IDs
        // from 1000 hold in the second pass too.
        manager = std::make_unique<SnakeBossManager>();
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        manager->tables = EmptyRecordTables();
        ASSERT_TRUE(manager->Initialize());
        // Two bad records in a row (a wrong header word, one byte short) and
        // one a byte long, between good ones.
        std::vector<uint8_t> badHeader = RecordBytes(written, order);
        // Exclusive or changes the byte whatever it held, so the header is wrong in both byte
        // orders. The length stays right, which leaves the header as the one reason to refuse this
        // record.
        badHeader[4] ^= 0x20;
        std::vector<uint8_t> shortRecord = RecordBytes(written, order);
        shortRecord.resize(sizeof(written) - 1);
        std::vector<uint8_t> longRecord = RecordBytes(written, order);
        longRecord.push_back(0);
        // The five records get the IDs 1000 to 1004 in this order, so the bad ones are 1001, 1002
        // and 1003. They stand next to each other because a walk that skipped the entry after a
        // removal would let 1002 through.
        ASSERT_TRUE(Load({RecordBytes(written, order), badHeader, shortRecord, longRecord, RecordBytes(written, order)},
                         order))
            << log.Content();
        // This has to be an assertion that stops the test, because the loop below reads the
        // records at indexes 0 and 1.
        ASSERT_EQ(manager->ResourceCount(), 2u) << "the three bad records are left out";
        EXPECT_TRUE(log.Contains("Deleting resource ID 1001 as a result."));
        EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1002."));
        EXPECT_TRUE(log.Contains("A size discrepancy was found for resource 1003."));
        uint32_t index = 0;
        // An ID stays with its record while an index is its place among those kept: 1004 is asked
        // for by ID here, and the two survivors are read by index 0 and 1 below.
        EXPECT_TRUE(manager->GetResourceIndex(1004, &index)) << "the record after the bad ones is still read";
        for (uint32_t i = 0; i < 2; i++)
        {
            const SnakeBossPropertiesResource* read = manager->GetSnakeBossRecord(i);
            ASSERT_NE(read, nullptr);
            // The comparison covers the record as a whole. The single fields after it are checked
            // against plain numbers, so that a gap in SameSnakeBossValues cannot hide a badly
            // swapped field.
            EXPECT_TRUE(SameSnakeBossValues(*read, written));
            EXPECT_EQ(read->tailTentacles.angle[3], 135.25f);
            EXPECT_EQ(read->headCircles.x[6], -2.5f);
            EXPECT_EQ(read->launchBayAngle[3], -90.0f);
            EXPECT_EQ(read->pilotInteraction, 7u);
            EXPECT_EQ(read->trailY[5], -11.0f);
            EXPECT_STREQ(read->nameNote, "of the reeds");
            EXPECT_STREQ(read->indicatorLabel, "SERPENT");
            // The sprites are kept beside the record; its slots hold nothing.
            const SnakeBossImages* images = manager->GetSnakeBossImages(i);
            EXPECT_NE(images->headImage, nullptr);
            EXPECT_NE(images->unitImage, nullptr);
            EXPECT_NE(images->tailImage, nullptr);
            EXPECT_EQ(read->headImage.index, 0u);
        }
        // The file is closed before the next pass loads its own records.
        opened.File()->CloseResourceFile();
    }
}

TEST_F(SnakeBossRecordTest, AnOlderRecordIsUsedAsStoredButOneTooShortIsLeftOut)
{
    SnakeBossPropertiesResource older = SerpentRecord();
    // Only this header word differs from a current record. Unlike the flipped byte in the test
    // above, it does not get the record refused.
    older.header[2] = 0x01010100;
    std::vector<uint8_t> shortOlder = RecordBytes(older, ResourceLayout::kBigEndian);
    // The header of this copy is intact and 100 bytes are missing at the end, so being older does
    // not excuse a record from the length check.
    shortOlder.resize(sizeof(older) - 100);
    ASSERT_TRUE(Load({RecordBytes(older, ResourceLayout::kBigEndian), shortOlder}, ResourceLayout::kBigEndian));
    ASSERT_EQ(manager->ResourceCount(), 1u) << "a short record is never read past its end";
    EXPECT_EQ(manager->GetSnakeBossRecord(0)->unitCount, 4u);
}

TEST_F(SnakeBossRecordTest, ValidationRules)
{
    using R = SnakeBossPropertiesResource;
    // Every ordered comparison with NaN is false, so a rule written as "less than the minimum"
    // would let it pass. The launch interval rule has to catch it and give 10.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One rule to try: `change` spoils a good record, and `holds` looks at the record after
    // validation.
    struct Case
    {
        const char* what;
        std::function<void(R&)> change;
        std::function<bool(const R&)> holds;
    };
    // Many cases sit right at a limit: 43 stays where 44 does not, and a trail rate of 0.5 stays
    // where 0 does not. The pairs are put in order by exchanging them, so 40 and 12 give 12 and 40
    // and neither number is lost. The goody count 3700000000 is above 2147483647: read as a signed
    // number it would be negative and slip under an upper bound, while the rule has to bring both
    // 3700000000 and 101 to 100.
    const Case cases[] = {
        {"a head circle count of 8 becomes 7", [](R& r) { r.headCircles.count = 8; },
         [](const R& r) { return r.headCircles.count == 7; }},
        {"tail and unit circle counts of 4 become 3", [](R& r) { r.tailCircles.count = r.unitCircles.count = 4; },
         [](const R& r) { return r.tailCircles.count == 3 && r.unitCircles.count == 3; }},
        {"30 units become 25", [](R& r) { r.unitCount = 30; }, [](const R& r) { return r.unitCount == 25; }},
        {"a launch interval of -1 becomes 10", [](R& r) { r.launchInterval = -1; },
         [](const R& r) { return r.launchInterval == 10; }},
        {"a launch interval that is not a number becomes 10", [nan](R& r) { r.launchInterval = nan; },
         [](const R& r) { return r.launchInterval == 10; }},
        {"a trail rate of 0 becomes 24 but 0.5 stays", [](R& r) { r.trailRate[0] = 0, r.trailRate[1] = 0.5f; },
         [](const R& r) { return r.trailRate[0] == 24 && r.trailRate[1] == 0.5f; }},
        {"arrival distortion 44 becomes 0, 43 stays", [](R& r) { r.arrivalDistortion = 44, r.dyingDistortion = 43; },
         [](const R& r) { return r.arrivalDistortion == 0 && r.dyingDistortion == 43; }},
        {"message intervals 40 and 12 are exchanged", [](R& r) { r.messageIntervalMin = 40, r.messageIntervalMax = 12; },
         [](const R& r) { return r.messageIntervalMin == 12 && r.messageIntervalMax == 40; }},
        {"a message interval of 5 becomes 10", [](R& r) { r.messageIntervalMin = 5; },
         [](const R& r) { return r.messageIntervalMin == 10; }},
        {"hit points 0 and 0 become 1 and 1", [](R& r) { r.hitPointsMin = r.hitPointsMax = 0; },
         [](const R& r) { return r.hitPointsMin == 1 && r.hitPointsMax == 1; }},
        {"speeds -5 and 80 become 0 and 80", [](R& r) { r.speedMin = -5, r.speedMax = 80; },
         [](const R& r) { return r.speedMin == 0 && r.speedMax == 80; }},
        {"wander angles 50 and 20 are exchanged", [](R& r) { r.wanderAngleMin = 50, r.wanderAngleMax = 20; },
         [](const R& r) { return r.wanderAngleMin == 20 && r.wanderAngleMax == 50; }},
        {"goody counts 5 and 2 are exchanged", [](R& r) { r.goodyCountMin[3] = 5, r.goodyCountMax[3] = 2; },
         [](const R& r) { return r.goodyCountMin[3] == 2 && r.goodyCountMax[3] == 5; }},
        {"goody counts beyond the goody pool's size are bounded by it",
         [](R& r) { r.goodyCountMin[1] = 3700000000u, r.goodyCountMax[1] = 101; },
         [](const R& r) { return r.goodyCountMin[1] == 100 && r.goodyCountMax[1] == 100; }},
        {"flags of 2 become 1, the pilot interaction keeps its value",
         [](R& r) {
             // The five flags lie in different parts of the record, so a part that validation
             // forgets shows up here.
             r.headTurrets.used[1] = 2, r.damageImages[3] = 5, r.spreadDamage = 2, r.arrivalSound.used = 9;
             r.unitCircles.explosionPoint[0] = 3, r.pilotInteraction = 6;
         },
         [](const R& r) {
             return r.headTurrets.used[1] == 1 && r.damageImages[3] == 1 && r.spreadDamage == 1 &&
                    r.arrivalSound.used == 1 && r.unitCircles.explosionPoint[0] == 1 && r.pilotInteraction == 6;
         }},
        {"negative radii, height and dying duration become 0",
         [](R& r) { r.headCircles.radius[5] = -3, r.height = -1, r.dyingDuration = -2; },
         [](const R& r) { return r.headCircles.radius[5] == 0 && r.height == 0 && r.dyingDuration == 0; }},
        {"the label's last byte becomes 0", [](R& r) { std::memset(r.indicatorLabel, 'x', sizeof(r.indicatorLabel)); },
         [](const R& r) { return r.indicatorLabel[63] == 0 && r.indicatorLabel[62] == 'x'; }},
        {"the reserved bytes are zeroed", [](R& r) { r.reserved[0] = 7, r.reserved[1535] = 9; },
         [](const R& r) { return r.reserved[0] == 0 && r.reserved[1535] == 0; }},
        {"IDs, counts and angles are not validated", [](R& r) { r.headTurrets.id[0] = 5, r.headTurrets.angle[0] = 900; },
         [](const R& r) { return r.headTurrets.id[0] == 5 && r.headTurrets.angle[0] == 900; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Every case starts from a new record, so no change carries over into the next one.
        R r = SerpentRecord();
        c.change(r);
        ValidateSnakeBossRecord(&r);
        EXPECT_TRUE(c.holds(r));
    }
    R fine = SerpentRecord();
    // The result tells whether validation changed anything. False here also shows that the
    // starting record breaks no rule, so what the cases above see comes from their own change.
    EXPECT_FALSE(ValidateSnakeBossRecord(&fine)) << "a valid record is left as it is";
}

TEST_F(SnakeBossRecordTest, ADefaultRecordNamesNoneAndLoadsWithoutALookUp)
{
    SnakeBossPropertiesResource r;
    MakeDefaultSnakeBossRecord(&r);
    EXPECT_EQ(r.unitCount, 10u);
    // A default record is not valid yet: its minimum hit points are 0 here and become 1 when it is
    // loaded, as checked below.
    EXPECT_EQ(r.hitPointsMin, 0.0f);
    EXPECT_EQ(r.headTurrets.id[0], SnakeBossLayout::kNone);
    ASSERT_TRUE(LoadRecords({r}));
    // Every image, mount and explosion it names is none: none is looked up.
    EXPECT_FALSE(log.Contains("99999999")) << log.Content();
    // A reference to none must not count as one that was not found, or every default record would
    // report a problem.
    EXPECT_FALSE(log.Contains("There were problems finding all the external references for the snake boss."));
    const SnakeBossPropertiesResource* read = manager->GetSnakeBossRecord(0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->headTurrets.count, 0u);
    EXPECT_EQ(read->hitPointsMin, 1.0f) << "validated";
    EXPECT_EQ(read->trailParticleIndex[0], SnakeBossLayout::kNone);
}

TEST_F(SnakeBossRecordTest, RecordsDifferingOnlyInWordsFilledAtLoadAreTheSame)
{
    const SnakeBossPropertiesResource stored = Distinct();
    ASSERT_TRUE(LoadRecords({stored}));
    // The copy is taken from the loaded record and not from `stored`, so it begins with the words
    // that loading filled in.
    SnakeBossPropertiesResource candidate = *manager->GetSnakeBossRecord(0);
    // From here to the name's tail, the changes touch what the comparison has to ignore: reserved
    // bytes, slots and indexes filled at load, and bytes behind a text. Comparing the raw memory
    // of the two records would call them different.
    candidate.reserved[10] = 3;
    candidate.headImage.index = 0x55;
    candidate.impactExplosion.index = 12;
    candidate.goodyIndex[2] = 4;
    // "Marsh" takes bytes 0 to 4 and its zero is byte 5, so bytes 10 to 29 are no part of the
    // text.
    std::memset(candidate.name + 10, 'z', 20); // after the text's end
    // `held` has to outlive `description`, which points into its text and is used again for the
    // resources made in the loop below.
    MString held = manager->GetResource(0)->GetResourceDescription();
    char* description = const_cast<char*>(held.Data());
    MResource same;
    ASSERT_TRUE(same.CreateResource(SnakeBossLayout::kType, 1, description, sizeof(candidate),
                                    reinterpret_cast<uint8_t*>(&candidate)));
    uint32_t found = 0;
    EXPECT_TRUE(manager->DoesResourceAlreadyExist(&same, &found));
    // The match is reported as the stored record's ID. An index would be 0 here, and the candidate
    // itself was created with the number 1.
    EXPECT_EQ(found, SnakeBossLayout::kFirstID);

    // Each change alone has to make the record a different one. An index is not ignored merely for
    // being an index: trailParticleIndex counts, while goodyIndex above does not.
    for (auto change : std::initializer_list<std::function<void(SnakeBossPropertiesResource&)>>{
             [](SnakeBossPropertiesResource& r) { std::snprintf(r.name, sizeof(r.name), "Swamp"); },
             [](SnakeBossPropertiesResource& r) { r.trailParticleIndex[0] = 3; },
             [](SnakeBossPropertiesResource& r) { r.unitCircles.y[3] += 1; }})
    {
        // The copy comes from the candidate that has just been found equal, so the one change made
        // to it is what breaks the match.
        SnakeBossPropertiesResource different = candidate;
        change(different);
        MResource other;
        ASSERT_TRUE(other.CreateResource(SnakeBossLayout::kType, 2, description, sizeof(different),
                                         reinterpret_cast<uint8_t*>(&different)));
        EXPECT_FALSE(manager->DoesResourceAlreadyExist(&other, &found));
    }
}

TEST_F(SnakeBossRecordTest, StatusChecksCountThePassingRecords)
{
    SnakeBossPropertiesResource drawn = SerpentRecord();
    SnakeBossPropertiesResource plain;
    MakeDefaultSnakeBossRecord(&plain);
    // Both scores are zeroed, so that neither of them gives this record a destruction score.
    plain.destructionScore = plain.destructionScorePerLevel = 0;
    plain.awarenessDistance = 32;
    ASSERT_TRUE(LoadRecords({drawn, plain}));
    // The 9 is a value that two records cannot give, so a check that failed to write its count
    // would be noticed.
    uint32_t count = 9;
    EXPECT_FALSE(manager->StatusSnakeBossesHaveImages(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_FALSE(manager->StatusSnakeBossesHaveCollisionCircles(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_FALSE(manager->StatusSnakeBossesHaveDestructionScore(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_FALSE(manager->StatusSnakeBossesHaveAwarenessDistance(&count)) << "32 is not above 32";
    EXPECT_EQ(count, 1u);
    // Neither record has turrets or tentacles. The count goes from 1 back to 0, which shows that a
    // check starts its own count and does not add to what the variable held.
    EXPECT_FALSE(manager->StatusSnakeBossesHaveTurretsOrTentacles(&count));
    EXPECT_EQ(count, 0u);
}

} // namespace
