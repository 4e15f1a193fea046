// The order an enemy kind's record resolves its references in, which is the
// order the missing ones are logged in: a record naming every reference it
// holds, none of them there, logs each once, in that order, with its line.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <type_traits>
#include <vector>

#include "EnemyAircraftFixture.h"
#include "EnemyHelicopterFixture.h"
#include "EnemyRogueFixture.h"

namespace {

using Lines = std::vector<std::string>;

// The "Could not get ..." lines of a log, in the order they were written.
Lines MissingLines(const std::string& content)
{
    Lines lines;
    const std::regex missing("Could not get [^\\n]*? ID \\d+\\.|Could not get sprite image for image resource \\d+\\.");
    for (auto it = std::sregex_iterator(content.begin(), content.end(), missing); it != std::sregex_iterator(); ++it)
        lines.push_back(it->str());
    return lines;
}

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
    EXPECT_EQ(MissingLines(log.Content()), m.expected);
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
    EXPECT_EQ(MissingLines(log.Content()), m.expected);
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
    EXPECT_EQ(MissingLines(log.Content()), m.expected);
    // The parachute that could not be found leaves its index word none.
    EXPECT_EQ(manager->GetRogueRecord(0)->parachuteImageSpare, EnemyRogueLayout::kNone);
}

} // namespace
