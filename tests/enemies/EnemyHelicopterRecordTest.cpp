// The 'EHEL' record: its reading in both byte orders with bad records left
// out, its validation rules, its references and the comparison of records.
#include <cstring>
#include <functional>
#include <limits>

#include "EnemyHelicopterFixture.h"
#include "MResource.h"

namespace {

using namespace helicopter_test;

using EnemyHelicopterRecordTest = EnemyHelicopterFixture;

// A record with a distinct value in every kind of field.
EnemyHelicopterPropertiesResource Distinct()
{
    // Starting from the gunship keeps the words not set here at valid values. The fractions
    // chosen, such as 3.25 and -11.5, are exact in a float, so the tests may compare them with ==.
    EnemyHelicopterPropertiesResource r = GunshipRecord();
    r.hasSecondRotorImage = r.hasSecondRotor = 1;
    r.secondRotorImageID = kRotorSheet;
    r.secondRotorY = -11.5f;
    r.rotorHeight = 3.25f;
    r.secondRotorSpinRate = -720;
    r.spareWords[2] = 77;
    r.damageSmokeRate = 12.5f;
    r.glowOffsetY = 3.5f;
    r.minHitPoints = 4.5f;
    r.maxHitPoints = 9.25f;
    // Only three circles count, but the loop fills all 32 slots, so the reading of the slots past
    // the count is checked too.
    r.collisionCircleCount = 3;
    // The values follow from the slot, so a shifted or swapped slot shows. Slot 31 gets x = -1.5 *
    // 31 = -46.5, radius 33 and enabled 1; slot 30 gets explodes 1, since 30 % 3 is 0.
    for (uint32_t i = 0; i < 32; i++)
    {
        r.collisionCircleEnabled[i] = i % 2;
        r.collisionCircleX[i] = -1.5f * i;
        r.collisionCircleRadius[i] = 2.0f + i;
        r.collisionCircleExplodes[i] = (i % 3) == 0;
    }
    r.evasiveManeuverTime = 1.75f;
    r.canProgrammedTurns[4] = 1;
    r.destructionScore = 250;
    r.bombChancePhase2 = 33.5f;
    r.canBacktrack = 0;
    r.destructionDistortion = 17;
    std::snprintf(r.nickname, sizeof(r.nickname), "Hornet");
    return r;
}

// Writes one record in each byte order, loads it beside a cut-off copy and expects the same values
// back both times, first through the record comparison and then field by field.
TEST_F(EnemyHelicopterRecordTest, ReadsTheSameValuesFromEitherByteOrderAndLeavesOutBadRecords)
{
    const EnemyHelicopterPropertiesResource written = Distinct();
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // A new manager and sprite manager for each order: records left from the first pass would
        // spoil the count of 1 and could stand in for the ones just read.
        manager = std::make_unique<EnemyHelicopterManager>();
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        manager->tables = &tables;
        ASSERT_TRUE(manager->Initialize());
        std::vector<uint8_t> shortRecord = RecordBytes(written, order);
        // One word short of the full record, which is enough for it to be refused.
        shortRecord.resize(sizeof(written) - 4);
        ASSERT_TRUE(Load({RecordBytes(written, order), shortRecord}, order)) << log.Content();
        ASSERT_EQ(manager->ResourceCount(), 1u) << "the short record is left out";
        const EnemyHelicopterPropertiesResource* read = manager->GetHelicopterRecord(0);
        ASSERT_NE(read, nullptr);
        // The literals below do not depend on the comparison function, so a field it passes over
        // by mistake is still caught for the ones named here.
        EXPECT_TRUE(SameEnemyHelicopterValues(*read, written));
        EXPECT_EQ(read->collisionCircleX[31], -46.5f);
        EXPECT_EQ(read->collisionCircleExplodes[30], 1u);
        EXPECT_EQ(read->secondRotorSpinRate, -720.0f);
        EXPECT_EQ(read->evasiveManeuverTime, 1.75f);
        EXPECT_EQ(read->spareWords[2], 77u);
        EXPECT_STREQ(read->nickname, "Hornet");
        // The sprites are kept beside the record; its slots hold nothing.
        const EnemyHelicopterImages* images = manager->GetHelicopterImages(0);
        EXPECT_NE(images->pitchingImage, nullptr);
        EXPECT_NE(images->secondRotorImage, nullptr);
        EXPECT_EQ(images->glowImage, nullptr);
        EXPECT_EQ(read->rotorImage, 0u);
        opened.File()->CloseResourceFile();
    }
}

// Runs a table of cases: each damages a valid record in one way, validates it and looks at the
// fields concerned. A new rule needs only a new row.
TEST_F(EnemyHelicopterRecordTest, ValidationRules)
{
    using R = EnemyHelicopterPropertiesResource;
    // NaN is unequal to everything and fails every ordered comparison, so a plain range check
    // would let it through; it needs a case of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        // Makes the fault in a valid gunship record before validation.
        std::function<void(R&)> change;
        // Looks at the record after validation and tells whether the rule was kept.
        std::function<bool(const R&)> holds;
    };
    // Several rows sit right at a limit (distortion 43 against 44, circle count 16 against 15).
    // Others show that similar fields differ: a negative roll limit loses its sign while a
    // negative evasive time stays, and a flag of 2 is cleared for the radar but becomes 1 for the
    // quick turn.
    const Case cases[] = {
        {"a roll limit of -45 becomes 45", [](R& r) { r.maxRollAngle = -45; },
         [](const R& r) { return r.maxRollAngle == 45; }},
        {"a pitch limit that is not a number becomes 0", [nan](R& r) { r.maxPitchAngle = nan; },
         [](const R& r) { return r.maxPitchAngle == 0; }},
        {"an evasive time of -2 stays", [](R& r) { r.evasiveManeuverTime = -2; },
         [](const R& r) { return r.evasiveManeuverTime == -2; }},
        {"hovering stays allowed without a pitching image", [](R& r) { r.canHover = 1, r.hasPitchingImage = 0; },
         [](const R& r) { return r.canHover == 1; }},
        {"the radar flag 2 becomes 0, the quick-turn flag 2 becomes 1",
         [](R& r) { r.hiddenFromRadar = 2, r.canQuickTurn = 2; },
         [](const R& r) { return r.hiddenFromRadar == 0 && r.canQuickTurn == 1; }},
        {"distortion 43 stays, 44 becomes 0", [](R& r) { r.startDistortion = 43, r.hitDistortion = 44; },
         [](const R& r) { return r.startDistortion == 43 && r.hitDistortion == 0; }},
        {"a circle count of 16 becomes 15", [](R& r) { r.collisionCircleCount = 16; },
         [](const R& r) { return r.collisionCircleCount == 15; }},
        {"speeds 120 and 80 are exchanged", [](R& r) { r.minSpeed = 120, r.maxSpeed = 80; },
         [](const R& r) { return r.minSpeed == 80 && r.maxSpeed == 120; }},
        {"hit points below 1 are raised before the exchange", [](R& r) { r.minHitPoints = 0.5f, r.maxHitPoints = 0.2f; },
         [](const R& r) { return r.minHitPoints == 1 && r.maxHitPoints == 1; }},
        {"rotor flags of 3 become 1", [](R& r) { r.hasRotor = 3, r.hasSecondRotorImage = 3; },
         [](const R& r) { return r.hasRotor == 1 && r.hasSecondRotorImage == 1; }},
        {"aim 0 becomes 1 and aim 7 3", [](R& r) { r.aimMode = 0; }, [](const R& r) { return r.aimMode == 1; }},
        {"aim 7 becomes 3", [](R& r) { r.aimMode = 7; }, [](const R& r) { return r.aimMode == 3; }},
        {"bomb chances are clamped into 0 to 100", [](R& r) { r.bombChancePhase1 = 150, r.bombChancePhase3 = -3; },
         [](const R& r) { return r.bombChancePhase1 == 100 && r.bombChancePhase3 == 0; }},
        {"glow colours are clamped into 0 to 1", [](R& r) { r.glowRed = 1.5f, r.glowBlue = -0.2f; },
         [](const R& r) { return r.glowRed == 1 && r.glowBlue == 0; }},
        {"the reserved words are zeroed", [](R& r) { r.reserved[0] = 7, r.reserved[503] = 9; },
         [](const R& r) { return r.reserved[0] == 0 && r.reserved[503] == 0; }},
        {"an unterminated name ends inside its field",
         [](R& r) { std::memset(r.modelName, 'x', sizeof(r.modelName)); },
         [](const R& r) { return r.modelName[255] == 0 && r.modelName[254] == 'x'; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh record for each case, so no change carries over into the next.
        R r = GunshipRecord();
        c.change(r);
        ValidateEnemyHelicopterRecord(&r);
        EXPECT_TRUE(c.holds(r));
    }
    R fine = GunshipRecord();
    // The result tells whether something was corrected, so false is expected for a record that
    // already keeps the rules.
    EXPECT_FALSE(ValidateEnemyHelicopterRecord(&fine)) << "a valid record is left as it is";
}

// Loads two records in turn: the default one, which must pass through without a word in the log
// about lookups, and a gunship whose glow sheet cannot be found.
TEST_F(EnemyHelicopterRecordTest, ADefaultRecordNamesNoneLoadsWithoutALookUpAndDropsItsGlow)
{
    EnemyHelicopterPropertiesResource r;
    MakeDefaultEnemyHelicopterRecord(&r);
    // The two default rotors turn at the same rate in opposite directions.
    EXPECT_EQ(r.rotorSpinRate, 360.0f);
    EXPECT_EQ(r.secondRotorSpinRate, -360.0f);
    ASSERT_TRUE(LoadRecords({r}));
    // Its images and references name none: none is looked up or missing.
    EXPECT_EQ(log.Count("Could not get"), 0u) << log.Content();
    EXPECT_FALSE(
        log.Contains("There were problems finding all the external references for the enemy helicopter."));
    const EnemyHelicopterPropertiesResource* read = manager->GetHelicopterRecord(0);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(SameEnemyHelicopterValues(*read, r));

    // A glow sheet that is not there is no longer named by the record.
    EnemyHelicopterPropertiesResource glowing = GunshipRecord();
    glowing.hasGlow = 1;
    glowing.glowImageID = 22699;
    // The first file is closed and the managers are replaced, so that index 0 below is the glowing
    // record and not the default one.
    opened.File()->CloseResourceFile();
    manager = std::make_unique<EnemyHelicopterManager>();
    sprites = std::make_unique<SpriteManager>();
    ASSERT_TRUE(sprites->Initialize());
    manager->tables = &tables;
    ASSERT_TRUE(manager->Initialize());
    ASSERT_TRUE(LoadRecords({glowing}));
    EXPECT_EQ(manager->GetHelicopterRecord(0)->glowImageID, EnemyHelicopterLayout::kNone);
}

// Takes a loaded record, alters words that should not count and expects it to be found; then
// alters one that should count and expects it not to be.
TEST_F(EnemyHelicopterRecordTest, RecordsDifferingOnlyInWordsFilledAtLoadAreTheSame)
{
    const EnemyHelicopterPropertiesResource stored = Distinct();
    ASSERT_TRUE(LoadRecords({stored}));
    // A copy, so the changes below leave the manager's own record as it was loaded.
    EnemyHelicopterPropertiesResource candidate = *manager->GetHelicopterRecord(0);
    candidate.reserved[10] = 3;
    candidate.crashSoundIndex = 12;
    candidate.secondRotorImage = 0x55;
    // "Hornet" ends with its zero at index 6, so bytes 10 to 29 lie beyond the text and must not
    // count as a difference.
    std::memset(candidate.nickname + 10, 'z', 20); // after the text's end
    // The candidates carry the loaded resource's own description, so only the record's words can
    // tell them apart. The string is held in a local because the pointer taken from it is used
    // until the second resource is made.
    MString held = manager->GetResource(0)->GetResourceDescription();
    char* description = const_cast<char*>(held.Data());
    MResource same;
    ASSERT_TRUE(same.CreateResource(EnemyHelicopterLayout::kType, 1, description, sizeof(candidate),
                                    reinterpret_cast<uint8_t*>(&candidate)));
    uint32_t found = 0;
    EXPECT_TRUE(manager->DoesResourceAlreadyExist(&same, &found));
    // The ID reported is that of the record already held, not the candidate's.
    EXPECT_EQ(found, EnemyHelicopterLayout::kFirstID);

    // One real value is enough to make a new record: the rotor height goes from 3.25 to 4.25 while
    // the rest stays as in the match above.
    candidate.rotorHeight += 1;
    MResource other;
    ASSERT_TRUE(other.CreateResource(EnemyHelicopterLayout::kType, 2, description, sizeof(candidate),
                                     reinterpret_cast<uint8_t*>(&candidate)));
    EXPECT_FALSE(manager->DoesResourceAlreadyExist(&other, &found));
}

// Loads one record that should pass each check and one that should fail it. A check answers true
// only when both pass, and its count tells how many did.
TEST_F(EnemyHelicopterRecordTest, StatusChecksCountThePassingRecords)
{
    EnemyHelicopterPropertiesResource scored = GunshipRecord();
    scored.collisionDamage = 5;
    EnemyHelicopterPropertiesResource plain;
    MakeDefaultEnemyHelicopterRecord(&plain);
    plain.destructionScore = plain.destructionScorePerLevel = 0;
    // Exactly on the limit of the awareness check, which asks for more than 32.
    plain.awarenessDistance = 32;
    ASSERT_TRUE(LoadRecords({scored, plain}));
    // Starts at a wrong value, so a check that adds to the count or leaves it alone is noticed.
    uint32_t count = 9;
    EXPECT_FALSE(manager->StatusHelicopterHaveNormalImages(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_FALSE(manager->StatusHelicopterHaveCollisionDamages(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_FALSE(manager->StatusHelicopterHaveCollisionCircles(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_FALSE(manager->StatusHelicopterHaveAwarenessDistance(&count)) << "32 is not above 32";
    EXPECT_EQ(count, 1u);
}

} // namespace
