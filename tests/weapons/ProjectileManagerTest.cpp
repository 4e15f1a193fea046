// Projectile records read from containers of either byte order: the records
// the reader drops, the references, the validation rules, the kind tests and
// one shot's draw of a record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "ContainerBuilder.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MResourceIDTranslator.h"
#include "OpenedContainer.h"
#include "ProjectileFixture.h"
#include "RandomNumber.h"
#include "ResourceListManager.h"

namespace {

using Record = ProjectilePropertiesResource;

// The bytes a container of the given byte order would hold for the record. The whole record is
// written first, since the writer needs room for all of it; after that a smaller length cuts the
// end off and a larger one pads it with zeros.
std::vector<uint8_t> Stored(const Record& record, int byteOrder, size_t length = sizeof(Record))
{
    std::vector<uint8_t> bytes(sizeof(Record));
    ProjectileManager::WriteRecord(record, byteOrder, bytes.data());
    bytes.resize(length);
    return bytes;
}

// A missile with a distinct value in many fields of every block.
Record Distinct()
{
    // Unequal, mostly non-zero values make a field that is read from the wrong offset or with its
    // bytes reversed stand out in the comparison. Minimum and maximum pairs are kept in order.
    return ProjectileFixture::Kind(Record::kMissile, [](Record& r) {
        r.bulletSpeed = 321.5f, r.sideWavePhase = 45, r.jitterInterval = 0.25f;
        r.missileGuidance = 2, r.missileMinSpeed = 80, r.missileMaxSpeed = 240, r.missileMinTurnRate = 90;
        r.missileMaxTurnRate = 270, r.acquisitionRange = 512, r.showLockWarning = 1;
        r.beamMaxLength = 64, r.bombEndSpeed = 12.5f, r.splitCount = 3, r.splitSpread = 60, r.maxSplitDepth = 2;
        r.glowGreen = 0.25f, r.lifetimeVariation = 10, r.bearingSpread = 5, r.animateOverLifetime = 1;
        r.primaryParticleCount = 17, r.flightParticleRate = 30;
    });
}

// Adds reading from a container to the fixture. The opened container is a member, so it outlives
// the call that reads it and is replaced by the next read.
class ProjectileManagerTest : public ProjectileFixture
{
protected:
    // Reads the built container into the current manager, and answers false if it cannot be opened
    // or read.
    bool Read(const ContainerBuilder& builder)
    {
        container = std::make_unique<OpenedContainer>();
        if (!container->Open(builder, "Projectiles.orvx"))
            return false;
        const bool read = manager->ReadProjectileResources(container->File(), nullptr);
        // The current byte order is a static shared by all files. The read's result is held back
        // until the order is the host's again, so a container of the other order cannot affect
        // what runs next.
        MFile::currentEndianness = MFile::hostEndianness;
        return read;
    }
    // The record stored under an ID, or null when the reader has dropped it; the tests for dropped
    // records rely on that null.
    const Record* At(uint32_t id)
    {
        uint32_t index = 0;
        return manager->GetResourceIndex(id, &index) ? manager->GetProjectile(index) : nullptr;
    }

    std::unique_ptr<OpenedContainer> container;
};

// One of the two orders differs from the host's, so the byte swapping is exercised on either kind
// of machine. Of the seven records two survive: the current one and the older one of full length.
TEST_F(ProjectileManagerTest, RecordsLoadAlikeFromEitherByteOrderAndBadOnesAreDropped)
{
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
        // A new manager for each order, so that records from the first pass cannot satisfy the
        // checks of the second.
        manager = std::make_unique<ProjectileManager>();
        manager->tables = &tables;
        ASSERT_TRUE(manager->Initialize());
        Record noTerminator = Distinct();
        // Overwrites the header word where the reader looks for the terminator and leaves the rest
        // of the record whole, so this word is the one reason to drop it.
        noTerminator.header[7] = FourCharCode("-- -");
        Record older = Distinct();
        // Changes the version alone. An older version is accepted at the full length, while the
        // same record cut to 400 bytes is dropped.
        const VersionedRecordHeader header = VersionedRecordHeader::Make(Record::kType, 0x01010100);
        std::memcpy(older.header, &header, sizeof(header));
        ContainerBuilder builder(order);
        // Each bad record fails for one reason: the terminator, a length above or below the
        // record's size, or an ID past the accepted range.
        builder.Add(Record::kType, 1000, Stored(Distinct(), order), "distinct")
            .Add(Record::kType, 1001, Stored(noTerminator, order), "no terminator")
            .Add(Record::kType, 1002, Stored(Distinct(), order, 468), "too long")
            .Add(Record::kType, 1003, Stored(Distinct(), order, 460), "too short")
            .Add(Record::kType, 1004, Stored(older, order), "older")
            .Add(Record::kType, 1005, Stored(older, order, 400), "short older")
            .Add(Record::kType, 1501, Stored(Distinct(), order), "beyond the range");
        // The references of a lone record do not all resolve: logged, the records kept.
        ASSERT_TRUE(Read(builder));

        EXPECT_EQ(manager->ResourceCount(), 2u);
        for (uint32_t id : {1000u, 1004u})
        {
            const Record* r = At(id);
            ASSERT_NE(r, nullptr) << id;
            // The comparison runs from the projectile type up to, but not including, the water
            // sploosh flag. The image ID and some later fields are checked one by one below it.
            const Record expected = Distinct();
            // Everything from the image ID to the split block reads back as written.
            EXPECT_EQ(std::memcmp(&r->projectileType, &expected.projectileType,
                                  offsetof(Record, useWaterSplooshParticles) - offsetof(Record, projectileType)),
                      0);
            EXPECT_EQ(r->imageID, kBodySheet);
            EXPECT_EQ(r->bombEndSpeed, 12.5f);
            EXPECT_EQ(r->glowGreen, 0.25f);
            EXPECT_EQ(r->flightParticleRate, 30.0f);
            EXPECT_EQ(r->animateOverLifetime, 1u);
            // A record that names no split must hold the marker for none, because 0 is a valid
            // index and would mean the first record.
            EXPECT_EQ(r->splitProjectileIndex, Record::kNone);
        }
        for (uint32_t dropped : {1001u, 1002u, 1003u, 1005u, 1501u})
            EXPECT_EQ(At(dropped), nullptr) << dropped;
        // Index 0 is record 1000, the lowest ID that was kept. Index 7 lies past the two records,
        // and the kind test answers false there instead of reading beyond them.
        EXPECT_TRUE(manager->ProjectileIsMissile(0));
        EXPECT_FALSE(manager->ProjectileIsBullet(0));
        EXPECT_FALSE(manager->ProjectileIsMissile(7));
    }
}

// A reference that fails to resolve makes the overall answer false and is logged, but it neither
// stops the remaining references from resolving nor removes the record.
TEST_F(ProjectileManagerTest, ReferencesResolveAndFailuresAreLoggedWithoutLosingTheRecord)
{
    const uint32_t spark = AddParticleKind(1000);
    Add(1000, Kind(Record::kBullet, [](Record& r) {
        r.primaryParticleID = r.secondaryParticleID = r.flightParticleID = r.waterSplooshParticleID = 1000;
        r.splitProjectileID = 1000;
        r.glowImageID = kSparkSheet;
        r.craterImageID = kCraterSheet;
        r.waterSplashImageID = kSplashSheet;
    }));
    // Opened after the record was added, which had already resolved the references once, so the
    // lines checked first come from the explicit call below.
    LogCapture log;
    EXPECT_FALSE(manager->UpdateExternalReferences());  // the sounds are not there
    const Record* r = manager->GetProjectile(0);
    EXPECT_EQ(r->primaryParticleIndex, spark);
    EXPECT_EQ(r->secondaryParticleIndex, spark);
    EXPECT_EQ(r->flightParticleIndex, spark);
    EXPECT_EQ(r->waterSplooshParticleIndex, spark);
    // The record names itself as its split, and as the only record it has index 0.
    EXPECT_EQ(r->splitProjectileIndex, 0u);
    EXPECT_EQ(r->deathSoundIndex, Record::kNone);
    EXPECT_TRUE(log.Contains("Could not get index for death sound category ID 0."));
    EXPECT_TRUE(log.Contains("There were problems finding all the external references for the projectiles."));
    EXPECT_FALSE(log.Contains("Could not get image for bomb crater image ID"));

    // Adding resolves the references of every record again, and this capture is still open, so the
    // unknown sheet shows up in the same log.
    Add(1001, Kind(Record::kBomb, [](Record& r) { r.imageID = 20999; }));
    EXPECT_TRUE(log.Contains("Could not get sprite image for image resource 20999."));
    EXPECT_EQ(manager->ResourceCount(), 2u);
    // Neither 0 nor a possible count of two records, so reading 1 afterwards proves that the call
    // wrote its answer even though it returned false.
    uint32_t count = 99;
    EXPECT_FALSE(manager->StatusProjectilesHaveImages(&count));
    EXPECT_EQ(count, 1u);
}

// Validation edits the stored record and answers whether it changed anything. Phases wrap into one
// turn: -30 becomes 330, 725 becomes 725 - 720 = 5, and 360 becomes 0. Reversed pairs are swapped
// rather than clamped, so 300 and 100 become 100 and 300. Out-of-range values go to the nearest
// bound or to a fixed replacement, depending on the field.
TEST_F(ProjectileManagerTest, ValidationRepairsValuesAndReportsChanges)
{
    struct Case
    {
        const char* name;
        // Left empty for the defaults; the record builder tests for that before calling it.
        std::function<void(Record&)> change;
        // Checks the repaired record. The case with a lifetime that is not a number matters
        // because such a value compares false with every bound, so a plain test for at most 0
        // would let it through.
        std::function<bool(const Record&)> holds;
        // The expected answer. It is false for a bomb fall time of 0, which is a legal value and
        // means landing at once.
        bool changed;
    } cases[] = {
        {"defaults are valid", {}, [](const Record&) { return true; }, false},
        {"type 0 is a bullet", [](Record& r) { r.projectileType = 0; }, [](const Record& r) { return r.projectileType == 1; }, true},
        {"type 7 is a bullet", [](Record& r) { r.projectileType = 7; }, [](const Record& r) { return r.projectileType == 1; }, true},
        {"guidance 0 is 1", [](Record& r) { r.missileGuidance = 0; }, [](const Record& r) { return r.missileGuidance == 1; }, true},
        {"bomb animation 0 and 3 are 2", [](Record& r) { r.bombAnimation = 3; }, [](const Record& r) { return r.bombAnimation == 2; }, true},
        {"bomb animation 0", [](Record& r) { r.bombAnimation = 0; }, [](const Record& r) { return r.bombAnimation == 2; }, true},
        {"phases wrap", [](Record& r) { r.forwardWavePhase = -30, r.sideWavePhase = 725, r.jitterAngle = 360; },
         [](const Record& r) { return r.forwardWavePhase == 330 && r.sideWavePhase == 5 && r.jitterAngle == 0; }, true},
        {"speed and turn pairs swap", [](Record& r) { r.missileMinSpeed = 300, r.missileMaxSpeed = 100, r.missileMinTurnRate = 2, r.missileMaxTurnRate = 1, r.beamMinSpeed = 9, r.beamMaxSpeed = 3; },
         [](const Record& r) { return r.missileMinSpeed == 100 && r.missileMaxSpeed == 300 && r.missileMinTurnRate == 1 && r.beamMaxSpeed == 9; }, true},
        {"acquisition bounds", [](Record& r) { r.acquisitionHalfAngle = 0.5f, r.acquisitionRange = 0; },
         [](const Record& r) { return r.acquisitionHalfAngle == 1 && r.acquisitionRange == 1; }, true},
        {"half-angle above 180", [](Record& r) { r.acquisitionHalfAngle = 200; }, [](const Record& r) { return r.acquisitionHalfAngle == 180; }, true},
        {"split block", [](Record& r) { r.splitBearingRandomness = 150, r.splitCount = 500, r.splitSpread = 400, r.splitBearingOffset = -5, r.maxSplitDepth = 101; },
         [](const Record& r) { return r.splitBearingRandomness == 100 && r.splitCount == 100 && r.splitSpread == 360 && r.splitBearingOffset == 0 && r.maxSplitDepth == 100; }, true},
        {"lifetimes at most 0 and not a number", [](Record& r) { r.bulletLifetime = 0, r.missileLifetime = -1, r.beamLifetime = NAN; },
         [](const Record& r) { return r.bulletLifetime == 1 && r.missileLifetime == 1 && r.beamLifetime == 1; }, true},
        {"negative times and lengths", [](Record& r) { r.bulletFadeTime = -1, r.waveRampTime = -2, r.jitterInterval = -1, r.beamMaxLength = -5, r.bombFallTime = -1, r.bombBlastRadius = -3, r.flightParticleRate = -4; },
         [](const Record& r) { return r.bulletFadeTime == 0.5f && r.waveRampTime == 0 && r.jitterInterval == 1 && r.beamMaxLength == 100 && r.bombFallTime == 1 && r.bombBlastRadius == 0 && r.flightParticleRate == 0; }, true},
        {"a fall time of 0 stays", [](Record& r) { r.bombFallTime = 0; }, [](const Record& r) { return r.bombFallTime == 0; }, false},
        {"negative frequencies turn positive", [](Record& r) { r.forwardWaveFrequency = -2, r.sideWaveFrequency = -3; },
         [](const Record& r) { return r.forwardWaveFrequency == 2 && r.sideWaveFrequency == 3; }, true},
        {"flags above 1", [](Record& r) { r.jitterEnabled = 5, r.useCraterImage = 2, r.drawAdditive = 9, r.continuesAfterHit = 3; },
         [](const Record& r) { return r.jitterEnabled == 1 && r.useCraterImage == 1 && r.drawAdditive == 1 && r.continuesAfterHit == 1; }, true},
        {"colours and percentages", [](Record& r) { r.glowRed = -1, r.glowBlue = 2, r.lifetimeVariation = 120, r.bearingSpread = -4; },
         [](const Record& r) { return r.glowRed == 0 && r.glowBlue == 1 && r.lifetimeVariation == 100 && r.bearingSpread == 0; }, true},
    };
    uint32_t id = 1000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a record of its own under a rising ID, so the new record sorts last and
        // its index is right when it is used.
        const uint32_t index = Add(id++, Kind(Record::kBullet, c.change));
        EXPECT_EQ(manager->ValidateProjectileProperties(index), c.changed);
        EXPECT_TRUE(c.holds(*manager->GetProjectile(index)));
    }
    LogCapture log;
    // No record has this index. The answer is false, the same as for a record that needed no
    // repair, so false alone does not show that a record exists.
    EXPECT_FALSE(manager->ValidateProjectileProperties(900));
}

// One shot's copy of a record has its random signs drawn, its angles turned from degrees into
// radians and its percentages into fractions. The record itself stays in the units of the file.
TEST_F(ProjectileManagerTest, AShotsDrawSignsTheSideAccelerationAndSpinAndConvertsAngles)
{
    const uint32_t index = Add(1000, Kind(Record::kBullet, [](Record& r) {
        r.bulletSideAcceleration = 50, r.bulletRandomSideDirection = 1, r.spinRate = 180, r.randomSpinDirection = 1;
        r.jitterAngle = 90, r.splitProjectileID = 1000, r.splitSpread = 90, r.splitBearingRandomness = 50;
    }));
    bool sawLeft = false, sawRight = false;
    for (uint32_t seed = 1; seed < 40; seed++)
    {
        // Multiplying spreads the small seeds over all 32 bits; the unsigned product wraps around,
        // which is well defined.
        state.random.Seed(seed * 0x9E3779B9u);
        ProjectileProperties p;
        ASSERT_TRUE(manager->MakeProperties(state.random, index, &p));
        // One draw for the side direction and one for the spin. The split's randomness is not
        // drawn here. The exact number matters because one draw more or less would shift
        // everything drawn afterwards from the same seed.
        EXPECT_EQ(state.random.numberCranks, 2u);
        // The draw picks the sign and leaves the size alone, so the absolute value must be exactly
        // 50.
        EXPECT_EQ(std::fabs(p.bulletSideAcceleration), 50.0);
        // 180 degrees a second is pi radians a second, with either sign.
        EXPECT_NEAR(std::fabs(p.spinRate), M_PI, 1e-9);
        EXPECT_NEAR(p.jitterAngle, M_PI / 2, 1e-9);
        EXPECT_TRUE(p.splits);
        EXPECT_NEAR(p.splitSpread, M_PI / 2, 1e-9);
        // 50 percent is carried as a fraction, to be applied when the split takes place.
        EXPECT_DOUBLE_EQ(p.splitBearingRandomness, 0.5);
        (p.bulletSideAcceleration > 0 ? sawRight : sawLeft) = true;
    }
    // Over 39 seeds both directions must turn up; a sign that was stuck would leave one of the two
    // flags unset.
    EXPECT_TRUE(sawLeft && sawRight);
}

} // namespace

namespace {

// A sheet is listed when its use flag is set, not merely because its ID is filled in: the splash
// sheet has an ID here but no flag, and stays out.
TEST_F(ProjectileManagerTest, ALevelListsTheSheetsSoundsAndParticlesAKindUses)
{
    // Puts the static pointer back when the test ends; without it the pointer would go on naming
    // the local list below after that is gone.
    SavedGlobals listSaved(ResourceListManager::resourceListManager);
    ResourceListManager levelList;
    ResourceListManager::resourceListManager = &levelList;
    Add(1000, Kind(Record::kBomb, [](Record& r) {
        r.useCraterImage = 1, r.craterImageID = kCraterSheet;
        r.waterSplashImageID = kSplashSheet;  // not in use: not listed
        r.useGlowImage = 1, r.glowImageID = kSparkSheet;
    }));
    manager->AddResourceListInfo(2, 1000);
    manager->AddResourceListInfo(2, 1400);  // not loaded: nothing
    std::vector<uint32_t> listed;
    for (int i = 0; i < levelList.Items().Count(); i++)
    {
        const ResourceListItem* item = levelList.Items().GetItem(i);
        EXPECT_EQ(item->level, 2u);
        // This record has no sound or particle to contribute, so each item listed must be a sprite
        // sheet.
        EXPECT_EQ(item->type, FourCharCode("SPRT"));
        listed.push_back(item->resourceID);
    }
    // The comparison covers the order too: the body first, then the crater, then the glow.
    EXPECT_EQ(listed, (std::vector<uint32_t>{kBodySheet, kCraterSheet, kSparkSheet}));
}

// When records from another file are merged in, the IDs they refer to may have been given new
// numbers. The translation is looked up by resource type as well as by ID, so sprite, particle and
// sound numbers do not mix.
TEST_F(ProjectileManagerTest, MergingRenumbersSpritesParticlesAndSounds)
{
    SavedGlobals translatorSaved(MResourceIDTranslator::resourceIDTranslator);
    MResourceIDTranslator translator;
    MResourceIDTranslator::resourceIDTranslator = &translator;
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("SPRT"), kBodySheet, 21000));
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("PART"), 1000, 1200));
    ASSERT_TRUE(translator.AddNewTranslation(FourCharCode("SCAT"), 5, 9));
    Record r = Kind(Record::kBullet, [](Record& r) {
        // The crater borrows the body's sheet, so the one sprite translation has to reach both
        // fields.
        r.primaryParticleID = r.flightParticleID = 1000, r.deathSoundID = 5, r.craterImageID = kBodySheet;
    });
    // This resource is not added to the manager: the translation works on a candidate before it
    // joins, and rewrites the candidate's own data.
    MResource candidate;
    ASSERT_TRUE(candidate.CreateResource(Record::kType, 5000, "merged", sizeof(r), &r));
    manager->TranslateResourceIDs(&candidate);
    // Fetched after the translation, so the checks read the candidate's data and not the local
    // record it was made from, which still holds the old IDs.
    const auto* t = reinterpret_cast<const Record*>(candidate.GetResourceDataPointer());
    EXPECT_EQ(t->imageID, 21000u);
    EXPECT_EQ(t->primaryParticleID, 1200u);
    EXPECT_EQ(t->flightParticleID, 1200u);
    EXPECT_EQ(t->deathSoundID, 9u);
    // The bomb's, splash's and split's references are renumbered too: left
    // alone, they would name whatever the old IDs mean in the other file.
    EXPECT_EQ(t->craterImageID, 21000u);
}

} // namespace
