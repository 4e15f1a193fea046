// The 'EAIR' record: its reading in both byte orders, its validation rules,
// its references, the comparison of records and the display name.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "AircraftImageChoice.h"
#include "EnemyAircraftFixture.h"
#include "MResource.h"

namespace {

using namespace enemy_test;

using EnemyAircraftRecordTest = EnemyAircraftFixture;

// A record with a distinct value in every kind of field.
EnemyAircraftPropertiesResource Distinct()
{
    // Starting from a usable record keeps the fields not set here valid. The values set stay
    // inside the validation limits (3 circles, hit points in rising order, distortion 17), so
    // loading must hand them back unchanged. The fractions are exact in binary, which lets the
    // tests compare floats with plain equality.
    EnemyAircraftPropertiesResource r = AgileRecord();
    r.damageSmokeRate = 12.5f;
    r.smokePoint2X = -7.25f;
    r.glowOffsetY = 3.5f;
    r.minHitPoints = 4.5f;
    r.maxHitPoints = 9.25f;
    r.collisionCircleCount = 3;
    // All 32 entries are filled although only 3 circles count, so an error in reading the unused
    // tail of an array shows up too. Each array follows its own formula, so neighbouring arrays
    // cannot be mistaken for one another: entry 31 has x -46.5, y 7.75 and radius 33.
    for (uint32_t i = 0; i < 32; i++)
    {
        r.collisionCircleEnabled[i] = i % 2;
        r.collisionCircleX[i] = -1.5f * i;
        r.collisionCircleY[i] = 0.25f * i;
        r.collisionCircleRadius[i] = 2.0f + i;
        r.collisionCircleExplodes[i] = (i % 3) == 0;
    }
    r.minSpeed = 120.5f;
    r.maxSpeed = 180.75f;
    r.turnRate = 90;
    r.canProgrammedTurns[3] = 1;
    r.destructionScore = 250;
    r.bombChancePhase2 = 33.5f;
    r.formationSpeedTolerance = 42;
    r.destructionDistortion = 17;
    std::snprintf(r.modelName, sizeof(r.modelName), "Vireo");
    std::snprintf(r.nickname, sizeof(r.nickname), "Hornet");
    return r;
}

// Writes the same record once in each byte order, loads it through a new manager and compares the
// result with the values in memory. Both passes must end in identical values.
TEST_F(EnemyAircraftRecordTest, ReadsTheSameValuesFromEitherByteOrder)
{
    const EnemyAircraftPropertiesResource written = Distinct();
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // A new manager and sprite manager for each pass make record 0 the one just loaded, not
        // one left from the previous byte order.
        manager = std::make_unique<EnemyAircraftManager>();
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        manager->tables = &tables;
        ASSERT_TRUE(manager->Initialize());
        // The order is given twice: once to lay out the record's bytes and once for the file that
        // holds them. The two have to agree for the values to come back.
        ASSERT_TRUE(Load({RecordBytes(written, order)}, order)) << log.Content();
        const EnemyAircraftPropertiesResource* read = manager->GetAircraftRecord(0);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(SameEnemyAircraftValues(*read, written));
        // These expectations are written out as numbers, independent of the comparison function
        // above: -1.5 times 31 is -46.5, and 30 divides by 3, so that circle explodes.
        EXPECT_EQ(read->collisionCircleX[31], -46.5f);
        EXPECT_EQ(read->collisionCircleExplodes[30], 1u);
        EXPECT_EQ(read->maxSpeed, 180.75f);
        EXPECT_STREQ(read->nickname, "Hornet");
        // The sprites are kept beside the record; its slots hold nothing.
        const EnemyAircraftImages* images = manager->GetAircraftImages(0);
        EXPECT_NE(images->normalImage, nullptr);
        EXPECT_NE(images->fullRollImage, nullptr);
        EXPECT_EQ(images->glowImage, nullptr);
        EXPECT_EQ(read->normalImage, 0u);
        // The file is closed before the next pass loads its own in the other byte order.
        opened.File()->CloseResourceFile();
    }
}

// Each case spoils a valid record, runs the validation and tests the fields it should have
// corrected or left alone.
TEST_F(EnemyAircraftRecordTest, ValidationRules)
{
    using R = EnemyAircraftPropertiesResource;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        // A std::function and not a plain function pointer, because the turn rate case captures
        // the NaN value.
        std::function<void(R&)> change;
        std::function<bool(const R&)> holds;
    };
    // Several cases pin the order of the rules. Hit points 0.5 and 0.2 are both raised to 1 first,
    // so the exchange finds them equal; a looping image flag of 3 becomes 1 before the loop flag
    // is tested against it. A roll flag of exactly 1 needs its image, while 2 is only clamped to
    // 1.
    const Case cases[] = {
        {"a circle count of 20 becomes 15, the arrays keep 32 entries",
         [](R& r) { r.collisionCircleCount = 20, r.collisionCircleRadius[31] = 5; },
         [](const R& r) { return r.collisionCircleCount == 15 && r.collisionCircleRadius[31] == 5; }},
        {"a roll without a full-roll image is refused", [](R& r) { r.canRoll = 1, r.hasFullRollImage = 0; },
         [](const R& r) { return r.canRoll == 0; }},
        {"a roll flag of 2 becomes 1 whatever the images", [](R& r) { r.canRoll = 2, r.hasFullRollImage = 0; },
         [](const R& r) { return r.canRoll == 1; }},
        {"the image flag is clamped before the loop flag tests it",
         [](R& r) { r.canLoop = 1, r.hasLoopingImage = 3; },
         [](const R& r) { return r.canLoop == 1 && r.hasLoopingImage == 1; }},
        {"aim 0 becomes 1", [](R& r) { r.aimMode = 0; }, [](const R& r) { return r.aimMode == 1; }},
        {"aim 7 becomes 3", [](R& r) { r.aimMode = 7; }, [](const R& r) { return r.aimMode == 3; }},
        {"distortion 43 stays, 44 becomes 0", [](R& r) { r.startDistortion = 43, r.hitDistortion = 44; },
         [](const R& r) { return r.startDistortion == 43 && r.hitDistortion == 0; }},
        {"the radar flag 2 becomes 0, the formation flag 2 becomes 1",
         [](R& r) { r.hiddenFromRadar = 2, r.formationEnabled = 2; },
         [](const R& r) { return r.hiddenFromRadar == 0 && r.formationEnabled == 1; }},
        {"hit points 8 and 3 are exchanged", [](R& r) { r.minHitPoints = 8, r.maxHitPoints = 3; },
         [](const R& r) { return r.minHitPoints == 3 && r.maxHitPoints == 8; }},
        {"hit points below 1 are raised before the exchange", [](R& r) { r.minHitPoints = 0.5f, r.maxHitPoints = 0.2f; },
         [](const R& r) { return r.minHitPoints == 1 && r.maxHitPoints == 1; }},
        {"a speed tolerance of 0.5 becomes 1", [](R& r) { r.formationSpeedTolerance = 0.5f; },
         [](const R& r) { return r.formationSpeedTolerance == 1; }},
        {"a speed tolerance of 150 becomes 100", [](R& r) { r.formationSpeedTolerance = 150; },
         [](const R& r) { return r.formationSpeedTolerance == 100; }},
        {"a formation chance of -5 stays", [](R& r) { r.formationChance = -5; },
         [](const R& r) { return r.formationChance == -5; }},
        {"glow colours are clamped into 0 to 1", [](R& r) { r.glowRed = 1.5f, r.glowGreen = -0.2f; },
         [](const R& r) { return r.glowRed == 1 && r.glowGreen == 0; }},
        {"the reserved words are zeroed", [](R& r) { r.reserved[0] = 7, r.reserved[441] = 9; },
         [](const R& r) { return r.reserved[0] == 0 && r.reserved[441] == 0; }},
        {"a turn rate that is not a number becomes 0", [nan](R& r) { r.turnRate = nan; },
         [](const R& r) { return r.turnRate == 0; }},
        {"a negative half-time becomes 0", [](R& r) { r.rollHalfTime = -1; },
         [](const R& r) { return r.rollHalfTime == 0; }},
        {"bomb chances are clamped into 0 to 100", [](R& r) { r.bombChancePhase1 = 150, r.bombChancePhase3 = -3; },
         [](const R& r) { return r.bombChancePhase1 == 100 && r.bombChancePhase3 == 0; }},
        {"an unterminated name ends inside its field",
         [](R& r) { std::memset(r.nickname, 'x', sizeof(r.nickname)); },
         [](const R& r) { return r.nickname[255] == 0 && r.nickname[254] == 'x'; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh record for every case, so no change carries over into the next one.
        R r = AgileRecord();
        c.change(r);
        ValidateEnemyAircraftRecord(&r);
        EXPECT_TRUE(c.holds(r));
    }
    // The return value tells whether anything was corrected, so an untouched valid record has to
    // give false.
    R fine = AgileRecord();
    EXPECT_FALSE(ValidateEnemyAircraftRecord(&fine)) << "a valid record is left as it is";
}

TEST_F(EnemyAircraftRecordTest, ADefaultRecordNamesNoneAndLoadsWithoutALookUp)
{
    // The structure holds indeterminate values until the next call fills it.
    EnemyAircraftPropertiesResource r;
    MakeDefaultEnemyAircraftRecord(&r);
    ASSERT_TRUE(LoadRecords({r}));
    // Its images and references name none: none is looked up or missing.
    EXPECT_EQ(log.Count("Could not get"), 0u) << log.Content();
    EXPECT_FALSE(log.Contains("There were problems finding all the external references for the enemy aircraft."));
    const EnemyAircraftPropertiesResource* read = manager->GetAircraftRecord(0);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(SameEnemyAircraftValues(*read, r));
    EXPECT_EQ(read->aimMode, 2u);
    // The marker for no reference has to survive loading as it is; it must not turn into an index
    // that would select a weapon.
    EXPECT_EQ(read->primaryWeaponIndex, EnemyAircraftLayout::kNone);
}

// The search for an equal resource compares what the record describes, not its raw bytes. First
// only ignorable bytes differ and the stored record must be found, then one real value differs and
// it must not be.
TEST_F(EnemyAircraftRecordTest, RecordsDifferingOnlyInWordsFilledAtLoadAreTheSame)
{
    const EnemyAircraftPropertiesResource stored = Distinct();
    ASSERT_TRUE(LoadRecords({stored}));
    // A copy of the record as the manager holds it after loading, so the changes below do not
    // touch the stored one.
    EnemyAircraftPropertiesResource candidate = *manager->GetAircraftRecord(0);
    candidate.reserved[10] = 3;
    candidate.deathSoundIndex = 12;
    candidate.glowImage = 0x55;
    std::memset(candidate.modelName + 10, 'z', 20); // after the text's end
    // The same description as the stored record's.
    MString held = manager->GetResource(0)->GetResourceDescription();
    // The pointer leads into the text owned by held, which therefore has to outlive both resources
    // created from it. The cast only satisfies the parameter type.
    char* description = const_cast<char*>(held.Data());
    MResource same;
    ASSERT_TRUE(same.CreateResource(EnemyAircraftLayout::kType, 1, description, sizeof(candidate),
                                    reinterpret_cast<uint8_t*>(&candidate)));
    uint32_t found = 0;
    EXPECT_TRUE(manager->DoesResourceAlreadyExist(&same, &found));
    EXPECT_EQ(found, EnemyAircraftLayout::kFirstID);

    // One changed flight value is enough to make the records different. The description stays the
    // same, so the mismatch can come only from the data.
    candidate.turnAcceleration += 1;
    MResource other;
    ASSERT_TRUE(other.CreateResource(EnemyAircraftLayout::kType, 2, description, sizeof(candidate),
                                     reinterpret_cast<uint8_t*>(&candidate)));
    EXPECT_FALSE(manager->DoesResourceAlreadyExist(&other, &found));
}

// Each check returns true only if all records pass, and reports through its argument how many did.
// Here one record has the wanted values and the other lacks them.
TEST_F(EnemyAircraftRecordTest, StatusChecksCountThePassingRecords)
{
    EnemyAircraftPropertiesResource scored = AgileRecord();
    scored.collisionDamage = 5;
    EnemyAircraftPropertiesResource plain;
    MakeDefaultEnemyAircraftRecord(&plain);
    // Both the fixed score and the score per level are cleared, so that neither can make the plain
    // record count as scored.
    plain.destructionScore = plain.destructionScorePerLevel = 0;
    plain.awarenessDistance = 32;
    ASSERT_TRUE(LoadRecords({scored, plain}));
    // Starting at 9 shows that a check sets the count and does not add to it; the weapon check at
    // the end has to bring it down to 0.
    uint32_t count = 9;
    EXPECT_FALSE(manager->StatusAircraftHaveNormalImages(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_FALSE(manager->StatusAircraftHaveCollisionDamages(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_FALSE(manager->StatusAircraftHaveDestructionScore(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_FALSE(manager->StatusAircraftHaveAwarenessDistance(&count)) << "32 is not above 32";
    EXPECT_EQ(count, 1u);
    EXPECT_FALSE(manager->StatusAircraftHavePrimaryWeapons(&count));
    EXPECT_EQ(count, 0u);
}

TEST(EnemyAircraftName, PartsAndSeparators)
{
    struct Case
    {
        const char *maker, *model, *nick, *expected;
    };
    // A separator appears only between parts that exist: a maker alone has no trailing space, and
    // the nickname gets its parentheses only when something stands before it.
    const Case cases[] = {
        {"Harrow", "Vireo", "Hornet", "Harrow Vireo (Hornet)"},
        {"Harrow", "", "", "Harrow"},
        {"", "Vireo", "Hornet", "Vireo (Hornet)"},
        {"", "", "Hornet", "Hornet"},
        {"", "", "", ""},
    };
    for (const Case& c : cases)
    {
        EnemyAircraftPropertiesResource r;
        MakeDefaultEnemyAircraftRecord(&r);
        std::snprintf(r.manufacturerName, sizeof(r.manufacturerName), "%s", c.maker);
        std::snprintf(r.modelName, sizeof(r.modelName), "%s", c.model);
        std::snprintf(r.nickname, sizeof(r.nickname), "%s", c.nick);
        char name[64];
        ComposeEnemyAircraftName(r, name, sizeof(name));
        EXPECT_STREQ(name, c.expected);
    }
    // Eight bytes leave room for seven characters and the terminator. The name is cut after
    // "Harrow ", whose space belongs to the maker's own text.
    char small[8];
    EnemyAircraftPropertiesResource r;
    MakeDefaultEnemyAircraftRecord(&r);
    std::snprintf(r.manufacturerName, sizeof(r.manufacturerName), "Harrow Industries");
    ComposeEnemyAircraftName(r, small, sizeof(small));
    EXPECT_STREQ(small, "Harrow ");
}

TEST(AircraftImageChoice, RollAndLoopFrames)
{
    using namespace aircraft_images;
    // 8 rolling frames and 14 full-roll frames: steps of 15 degrees, largest bank 67.5.
    struct Case
    {
        double roll;
        ImageSet set;
        uint32_t frame;
    };
    // Level flight reaches up to and including half a step, 7.5 degrees, and the largest bank of
    // 67.5 still belongs to the rolling set. Right and left banks share its 8 frames, 0 to 3 for
    // positive angles and 4 to 7 for negative ones. At 180 the roll is 112.5 degrees past the
    // largest bank, seven and a half steps, which gives full-roll frame 7.
    const Case cases[] = {
        {0, kImageSetNormal, 0},      {7.5, kImageSetNormal, 0},   {8, kImageSetRolling, 0},
        {67.5, kImageSetRolling, 3},  {-8, kImageSetRolling, 4},   {-67.5, kImageSetRolling, 7},
        {68, kImageSetFullRoll, 0},   {180, kImageSetFullRoll, 7}, {-68, kImageSetFullRoll, 14},
    };
    for (const Case& c : cases)
    {
        // The arguments after the roll are the largest bank, the step, half a step, the number of
        // rolling frames and whether a full-roll image exists.
        const Choice choice = ChooseRollImage(c.roll, 67.5, 15, 7.5, 8, true);
        EXPECT_EQ(choice.set, c.set) << c.roll;
        EXPECT_EQ(choice.frame, c.frame) << c.roll;
    }
    // A full-roll image without a rolling image has no angle step: frame 0,
    // never a conversion of an infinite frame number.
    EXPECT_EQ(ChooseRollImage(90, 0, 0, 0, 0, true).frame, 0u);
    EXPECT_EQ(ChooseRollImage(-90, 0, 0, 0, 0, true).set, kImageSetFullRoll);
    // Converting an infinite or NaN double to an integer is undefined in C++, so the index
    // function has to catch both: infinity ends at the largest 16-bit value, NaN at 0.
    EXPECT_EQ(FrameIndex(std::numeric_limits<double>::infinity()), 65535u);
    EXPECT_EQ(FrameIndex(std::nan("")), 0u);
    // 15 loop frames: steps of 22.5 degrees.
    EXPECT_EQ(ChooseLoopImage(10, 22.5, 11.25, true).set, kImageSetNormal);
    // 90 degrees is four steps of 22.5. The upright position uses the normal image, so the first
    // step is frame 0 and the fourth is frame 3.
    EXPECT_EQ(ChooseLoopImage(90, 22.5, 11.25, true).frame, 3u);
    // 350 degrees is only 10 short of a full circle, within the half step of 11.25, so the loop
    // closes on the normal image.
    EXPECT_EQ(ChooseLoopImage(350, 22.5, 11.25, true).set, kImageSetNormal);
    // Without a looping image the normal one stays at any angle.
    EXPECT_EQ(ChooseLoopImage(90, 22.5, 11.25, false).set, kImageSetNormal);
}

} // namespace
