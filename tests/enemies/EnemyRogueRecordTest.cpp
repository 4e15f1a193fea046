// The 'EROG' record: its reading in both byte orders with bad records left
// out, its validation rules, its references, the level's resource list and
// the comparison of records.
#include <cstring>
#include <functional>
#include <limits>

#include "EnemyRogueFixture.h"
#include "MResource.h"

namespace {

using namespace rogue_test;

using EnemyRogueRecordTest = EnemyRogueFixture;

// A record with a distinct value in the shared and the rogue's own fields.
EnemyRoguePropertiesResource Distinct()
{
    // Start from a sound record and keep each changed value within the ranges that ValidationRules
    // tests, such as a bomb chance of 33.5 within 0 to 100 and an interval of 12.5 below 40, so
    // that those rules have nothing to alter. The fractions are exact in binary, which lets the
    // reading test compare them with plain equality.
    EnemyRoguePropertiesResource r = AceRecord();
    r.spareImageWords[1] = 55;
    r.primaryWeaponID[2] = 1234;
    r.damageSmokeRate = 12.5f;
    // A high element of the array, so a byte swap that stops after the first few circles shows up.
    r.collisionCircleX[31] = -46.5f;
    r.collisionCircleExplodes[30] = 1;
    r.canProgrammedTurns[4] = 1;
    r.destructionScore = 750;
    r.bombChance = 33.5f;
    r.bailOutParticleCount = 9;
    r.hudEnemyType = 3;
    r.minMessageInterval = 12.5f;
    r.maxMessageInterval = 40;
    r.escapeParticlesBRate = 7.25f;
    r.escapeDistortion = 12;
    r.destructionDistortion = 43;
    std::snprintf(r.spareText, sizeof(r.spareText), "spare");
    return r;
}

TEST_F(EnemyRogueRecordTest, ReadsTheSameValuesFromEitherByteOrderAndLeavesOutBadRecords)
{
    const EnemyRoguePropertiesResource written = Distinct();
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // Each pass gets new managers, so the resource count of 1 and the sprites found below
        // belong to this byte order alone.
        manager = std::make_unique<EnemyRogueManager>();
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        manager->tables = &tables;
        ASSERT_TRUE(manager->Initialize());
        std::vector<uint8_t> shortRecord = RecordBytes(written, order);
        // Four bytes are cut from the end and the rest stays sound, so only the size can rule this
        // record out.
        shortRecord.resize(sizeof(written) - 4);
        std::vector<uint8_t> headless = RecordBytes(written, order);
        // The size is right here; only the first 32 bytes are wiped. Zeros read the same in either
        // byte order, so both passes meet the same bad start.
        std::memset(headless.data(), 0, 32);
        // The load succeeds although two of the three records are dropped: a bad record is skipped
        // and does not fail the level. The good one comes out at index 0.
        ASSERT_TRUE(Load({RecordBytes(written, order), shortRecord, headless}, order)) << log.Content();
        ASSERT_EQ(manager->ResourceCount(), 1u) << "the short and the headless records are left out";
        const EnemyRoguePropertiesResource* read = manager->GetRogueRecord(0);
        ASSERT_NE(read, nullptr);
        // This can hold although loading fills in the weapon indexes, because the comparison
        // passes over them. The single fields are checked again below, so the test does not rest
        // on the comparison covering them.
        EXPECT_TRUE(SameEnemyRogueValues(*read, written));
        EXPECT_EQ(read->collisionCircleX[31], -46.5f);
        EXPECT_EQ(read->spareImageWords[1], 55u);
        EXPECT_EQ(read->bombChance, 33.5f);
        EXPECT_EQ(read->escapeParticlesBRate, 7.25f);
        EXPECT_EQ(read->hudEnemyType, 3u);
        EXPECT_EQ(read->destructionDistortion, 43u);
        EXPECT_STREQ(read->nickname, "Red Kestrel");
        // The sprites are kept beside the record; its slots hold nothing.
        const EnemyRogueImages* images = manager->GetRogueImages(0);
        EXPECT_NE(images->fullRollImage, nullptr);
        EXPECT_NE(images->parachuteImage, nullptr);
        EXPECT_EQ(images->glowImage, nullptr);
        EXPECT_EQ(read->parachuteImage, 0u);
        // An ID that leads nowhere leaves its index at none and is logged, but the record itself
        // is kept.
        EXPECT_EQ(read->primaryWeaponIndex[2], EnemyRogueLayout::kNone) << "weapon 1234 does not exist";
        EXPECT_TRUE(log.Contains("Could not get index for weapon ID 1234."));
        EXPECT_TRUE(log.Contains("There were problems finding all the external references for the enemy rogue."));
        opened.File()->CloseResourceFile();
    }
}

TEST_F(EnemyRogueRecordTest, ValidationRules)
{
    using R = EnemyRoguePropertiesResource;
    // Every ordered comparison with NaN is false, so a clamp that only asks "below 0" or "above
    // 100" would let it through; the rule has to catch it on its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One row: change spoils a single aspect of a sound record, and holds looks at the record
    // after validation.
    struct Case
    {
        const char* what;
        std::function<void(R&)> change;
        std::function<bool(const R&)> holds;
    };
    // Limits are not all handled alike. A bomb chance of 120 goes to the nearest bound, 100, while
    // an escape distortion of 44 drops to 0. Intervals of 5 and 4 both end at 10, whereas 40 and
    // 20 only change places. The spare text loses just its last byte, 63, to the NUL.
    const Case cases[] = {
        {"message interval 5 and 4 both become 10", [](R& r) { r.minMessageInterval = 5, r.maxMessageInterval = 4; },
         [](const R& r) { return r.minMessageInterval == 10 && r.maxMessageInterval == 10; }},
        {"message interval 40 and 20 are exchanged", [](R& r) { r.minMessageInterval = 40, r.maxMessageInterval = 20; },
         [](const R& r) { return r.minMessageInterval == 20 && r.maxMessageInterval == 40; }},
        {"bomb chance 120 becomes 100", [](R& r) { r.bombChance = 120; }, [](const R& r) { return r.bombChance == 100; }},
        {"bomb chance -3 becomes 0", [](R& r) { r.bombChance = -3; }, [](const R& r) { return r.bombChance == 0; }},
        {"a bomb chance not a number becomes 0", [nan](R& r) { r.bombChance = nan; },
         [](const R& r) { return r.bombChance == 0; }},
        {"escape distortion 44 becomes 0", [](R& r) { r.escapeDistortion = 44; },
         [](const R& r) { return r.escapeDistortion == 0; }},
        {"a full spare text ends with a NUL", [](R& r) { std::memset(r.spareText, 'x', sizeof r.spareText); },
         [](const R& r) { return r.spareText[63] == 0 && r.spareText[62] == 'x'; }},
        {"a weapon slot flag of 7 becomes 1", [](R& r) { r.hasPrimaryWeapon[3] = 7; },
         [](const R& r) { return r.hasPrimaryWeapon[3] == 1; }},
        {"a negative escape rate becomes 0", [](R& r) { r.escapeParticlesARate = -1; },
         [](const R& r) { return r.escapeParticlesARate == 0; }},
        // The enemy aircraft's rules hold in the shared stretch, moved back.
        {"hit points swap", [](R& r) { r.minHitPoints = 9, r.maxHitPoints = 3; },
         [](const R& r) { return r.minHitPoints == 3 && r.maxHitPoints == 9; }},
        {"rolling needs the full-roll image", [](R& r) { r.canRoll = 1, r.hasFullRollImage = 0; },
         [](const R& r) { return r.canRoll == 0; }},
        {"aim mode 0 becomes straight", [](R& r) { r.aimMode = 0; }, [](const R& r) { return r.aimMode == 1; }},
        {"the reserved tail is zeroed", [](R& r) { r.reserved[10] = 9; }, [](const R& r) { return r.reserved[10] == 0; }},
    };
    for (const Case& c : cases)
    {
        // A new record for every row, so one row's damage cannot hide or cause another's result.
        R r = AceRecord();
        c.change(r);
        ValidateEnemyRogueRecord(&r);
        EXPECT_TRUE(c.holds(r)) << c.what;
    }
    // The return value tells whether anything was changed, so false is the right answer for a
    // sound record.
    R unchanged = AceRecord();
    EXPECT_FALSE(ValidateEnemyRogueRecord(&unchanged)) << "a sound record is left as it is";
}

TEST_F(EnemyRogueRecordTest, TheComparisonCountsTheEscapeIndexesButNotTheWeaponIndexes)
{
    const EnemyRoguePropertiesResource a = Distinct();
    EnemyRoguePropertiesResource b = a;
    // A weapon index is worked out from the weapon ID at loading, so two records differing only
    // there still count as the same.
    b.primaryWeaponIndex[0] = 5;
    b.parachuteImageSpare = 1;
    EXPECT_TRUE(SameEnemyRogueValues(a, b));
    // The two ignored differences are still in place, so this index alone must turn the answer to
    // false.
    b.escapeUnitHitSoundIndex = 5;
    EXPECT_FALSE(SameEnemyRogueValues(a, b));
    // Back to an equal copy, so that the next difference is tested by itself.
    b = a;
    b.hudEnemyType = 9;
    EXPECT_FALSE(SameEnemyRogueValues(a, b));
    b = a;
    b.collisionCircleRadius[3] = 1;
    EXPECT_FALSE(SameEnemyRogueValues(a, b)) << "the shared stretch counts";
}

TEST_F(EnemyRogueRecordTest, StatusChecksCountTheRecordsThatPass)
{
    EnemyRoguePropertiesResource armed = AceRecord();
    armed.hasPrimaryWeapon[0] = 1;
    armed.primaryWeaponID[0] = 77; // no such weapon: the index stays none
    EnemyRoguePropertiesResource nameless = AceRecord();
    nameless.nickname[0] = 0;
    ASSERT_TRUE(LoadRecords({armed, nameless}));
    // Starts at a value no check can give for two records, so the 0 below proves that the count is
    // written even when nothing passes.
    uint32_t count = 9;
    EXPECT_FALSE(manager->StatusRoguesHavePrimaryWeapons(&count));
    EXPECT_EQ(count, 0u);
    // The checks return true only when every record passes: 1 of 2 named gives false, 2 of 2 with
    // normal images gives true.
    EXPECT_FALSE(manager->StatusRoguesHaveNames(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(manager->StatusRoguesHaveNormalImages(&count));
    EXPECT_EQ(count, 2u);
}

} // namespace
