// The order an enemy kind's record resolves its references in, which is the
// order the missing ones are logged in: a record naming every reference it
// holds, none of them there, logs each once, in that order, with its line.
// And the order a level's resource list takes a rogue's sprites, particles and
// explosions in, which is not the order they resolve in.
#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <utility>
#include <string>
#include <type_traits>
#include <vector>

#include "DebrisManager.h"
#include "EnemyAircraftFixture.h"
#include "EnemyHelicopterFixture.h"
#include "EnemyRogueFixture.h"
#include "ExplosionManager.h"
#include "LogCapture.h"
#include "MString.h"
#include "ParticleManager.h"
#include "ResourceListManager.h"

namespace {

using Lines = std::vector<std::string>;

// Hands out IDs no manager holds, each once, and the line its miss is logged with.
struct Missing
{
    uint32_t next = 7000;
    Lines expected;

    uint32_t Sprite()
    {
        expected.push_back("Could not get sprite image for image resource " + std::to_string(next) + ".");
        return next++;
    }
    uint32_t Named(const std::string& what)
    {
        expected.push_back("Could not get index for " + what + " ID " + std::to_string(next) + ".");
        return next++;
    }
};

// The references every kind holds after its body images, in their order.
template <typename Record>
void NameArms(Record& r, Missing& m)
{
    if constexpr (std::is_array_v<decltype(r.primaryWeaponID)>)
        for (uint32_t& id : r.primaryWeaponID)
            id = m.Named("weapon");
    else
        r.primaryWeaponID = m.Named("weapon");
    r.bombWeaponID = m.Named("bomb weapon");
    r.impactExplosionID = m.Named("impact explosion");
    r.deathExplosionID = m.Named("death explosion");
    r.damageSmokeParticleID = m.Named("particle");
    r.glowImageID = m.Sprite();
}

template <typename Record>
void NameAirframe(Record& r, Missing& m)
{
    r.normalImageID = m.Sprite();
    r.rollingImageID = m.Sprite();
    r.fullRollImageID = m.Sprite();
    r.loopingImageID = m.Sprite();
    NameArms(r, m);
    for (uint32_t* id : {&r.droneSoundID, &r.impactSoundID, &r.deathSoundID, &r.rollSoundID, &r.loopSoundID,
                         &r.crashSoundID})
        *id = m.Named("sound category");
}

using EnemyAircraftReferenceOrderTest = enemy_test::EnemyAircraftFixture;

TEST_F(EnemyAircraftReferenceOrderTest, MissingReferencesAreLoggedInTheOrderTheyResolve)
{
    EnemyAircraftPropertiesResource r = enemy_test::AgileRecord();
    Missing m;
    NameAirframe(r, m);
    ASSERT_TRUE(LoadRecords({r}));
    EXPECT_EQ(MissingReferenceLines(log.Content(), true), m.expected);
}

using EnemyHelicopterReferenceOrderTest = helicopter_test::EnemyHelicopterFixture;

TEST_F(EnemyHelicopterReferenceOrderTest, MissingReferencesAreLoggedInTheOrderTheyResolve)
{
    EnemyHelicopterPropertiesResource r = helicopter_test::GunshipRecord();
    Missing m;
    for (uint32_t* id : {&r.normalImageID, &r.rollingImageID, &r.pitchingImageID, &r.rotorImageID,
                         &r.secondRotorImageID})
        *id = m.Sprite();
    NameArms(r, m);
    for (uint32_t* id : {&r.droneSoundID, &r.impactSoundID, &r.deathSoundID, &r.crashSoundID})
        *id = m.Named("sound category");
    ASSERT_TRUE(LoadRecords({r}));
    EXPECT_EQ(MissingReferenceLines(log.Content(), true), m.expected);
    // The glow that could not be found is no longer named.
    EXPECT_EQ(manager->GetHelicopterRecord(0)->glowImageID, EnemyHelicopterLayout::kNone);
}

using EnemyRogueReferenceOrderTest = rogue_test::EnemyRogueFixture;

TEST_F(EnemyRogueReferenceOrderTest, MissingReferencesAreLoggedInTheOrderTheyResolve)
{
    EnemyRoguePropertiesResource r = rogue_test::AceRecord();
    Missing m;
    NameAirframe(r, m);
    r.parachuteImageID = m.Sprite();
    r.bailOutParticleID = m.Named("particle");
    r.landingParticleID = m.Named("particle");
    for (uint32_t* id : {&r.sightingMessageID, &r.outOfViewMessageID, &r.tauntMessageID, &r.defeatMessageID})
        *id = m.Named("sound category");
    r.escapeParticlesAID = m.Named("particle");
    r.escapeParticlesBID = m.Named("particle");
    r.arrivalSoundID = m.Named("sound category");
    r.escapeUnitExplosionID = m.Named("escape unit explosion");
    r.escapeUnitHitSoundID = m.Named("sound category");
    r.escapeUnitCrySoundID = m.Named("sound category");
    ASSERT_TRUE(LoadRecords({r}));
    EXPECT_EQ(MissingReferenceLines(log.Content(), true), m.expected);
    // The parachute that could not be found leaves its index word none.
    EXPECT_EQ(manager->GetRogueRecord(0)->parachuteImageSpare, EnemyRogueLayout::kNone);
}

// A level's list keeps the first of two entries for the same sheet, so the
// order a rogue hands its references on shows in which one a shared sheet is
// listed from. The rogue's glow and parachute, each particle held by the
// test's own manager (each explosion spreading one of them) all show sheet
// 9100: listing, then turning off the one the sheet came from, until none
// lists it, gives the order.
TEST_F(EnemyRogueReferenceOrderTest, ALevelsListTakesTheSpritesThenTheArmsThenThePilotsEffects)
{
    constexpr uint32_t kSheet = 9100;
    ParticleManager particles;
    DebrisManager debris; // none: the explosions bind it
    ExplosionManager explosions;
    tables.records.particles = &particles;
    tables.records.debris = &debris;
    tables.records.explosions = &explosions;
    debris.tables = explosions.tables = &tables;
    ASSERT_TRUE(particles.Initialize());
    ASSERT_TRUE(debris.Initialize());
    ASSERT_TRUE(explosions.Initialize());
    for (uint32_t i = 0; i < 8; i++) // particles 1000 to 1007
    {
        ParticlePropertiesResource* p = particles.GetParticle(particles.CreateNewDefaultParticle(MString("Listed")));
        ASSERT_NE(p, nullptr);
        p->imageID = kSheet;
        p->childParticleID = properties_references::kNone;
    }
    for (uint32_t i = 0; i < 3; i++) // explosion 1000 + i spreads particle 1005 + i
    {
        ExplosionPropertiesResource* e = explosions.GetExplosion(explosions.CreateNewDefaultExplosion(MString("Listed")));
        ASSERT_NE(e, nullptr);
        e->particleUsed[0] = 1;
        e->particleID[0] = 1005 + i;
    }
    manager = std::make_unique<EnemyRogueManager>();
    manager->tables = &tables;
    ASSERT_TRUE(manager->Initialize());

    using ERR = EnemyRoguePropertiesResource;
    ERR r = rogue_test::AceRecord();
    r.hasGlow = 1;
    r.glowImageID = r.parachuteImageID = kSheet;
    r.hasImpactExplosion = r.hasDeathExplosion = 1;
    r.impactExplosionID = 1000, r.deathExplosionID = 1001;
    r.hasDamageSmoke = 1;
    r.damageSmokeParticleID = 1000;
    r.hasBailOutParticles = r.hasLandingParticles = r.hasEscapeParticlesA = r.hasEscapeParticlesB = 1;
    r.bailOutParticleID = 1001, r.landingParticleID = 1002;
    r.escapeParticlesAID = 1003, r.escapeParticlesBID = 1004;
    r.hasEscapeUnitExplosion = 1;
    r.escapeUnitExplosionID = 1002;
    ASSERT_TRUE(LoadRecords({r}));
    ERR* held = manager->GetRogueRecord(0);
    const ERR loaded = *held;

    // The flag of what listed the sheet from particle `id` (the particle's own, or the explosion's).
    const std::pair<uint32_t ERR::*, const char*> byParticle[] = {
        {&ERR::hasDamageSmoke, "smoke"},        {&ERR::hasBailOutParticles, "bail-out"},
        {&ERR::hasLandingParticles, "landing"}, {&ERR::hasEscapeParticlesA, "escape A"},
        {&ERR::hasEscapeParticlesB, "escape B"}, {&ERR::hasImpactExplosion, "impact"},
        {&ERR::hasDeathExplosion, "death"},     {&ERR::hasEscapeUnitExplosion, "escape explosion"},
    };
    auto order = [&](uint32_t escapeEffects) {
        *held = loaded;
        held->hasEscapeUnitEffects = escapeEffects;
        std::vector<std::string> names;
        for (int round = 0; round < 16; round++)
        {
            SavedGlobals saved(ResourceListManager::resourceListManager);
            ResourceListManager lists;
            ResourceListManager::resourceListManager = &lists;
            manager->AddResourceListInfo(4, EnemyRogueLayout::kFirstID);
            const ResourceListItem* sheet = nullptr;
            for (int i = 0; i < lists.Items().Count(); i++)
                if (lists.Items().GetItem(i)->resourceID == kSheet)
                    sheet = lists.Items().GetItem(i);
            if (sheet == nullptr)
                break;
            uint32_t ERR::*flag = &ERR::hasParachute;
            const char* name = "parachute";
            if (std::string(sheet->fromText) == "particle")
                std::tie(flag, name) = byParticle[sheet->fromResourceID - 1000];
            else if (held->hasGlow == 1)
                flag = &ERR::hasGlow, name = "glow";
            names.push_back(name);
            held->*flag = 0;
        }
        return names;
    };
    std::vector<std::string> expected = {"glow",     "parachute", "impact",   "death",   "smoke",
                                         "bail-out", "landing",   "escape A", "escape B"};
    EXPECT_EQ(order(0), expected) << "the escape effects are off";
    expected.push_back("escape explosion");
    EXPECT_EQ(order(1), expected);
}

} // namespace
