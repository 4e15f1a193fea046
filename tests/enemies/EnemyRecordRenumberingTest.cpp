// The enemy kinds' records merged into another file: every ID a record names
// is handed to the translator under its own type (sprites, weapons,
// explosions, particles, sound categories), and no other word of the record
// changes, the indexes filled at load included.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "EnemyAircraftManager.h"
#include "EnemyHelicopterManager.h"
#include "EnemyRogueManager.h"
#include "MResource.h"
#include "MResourceIDTranslator.h"
#include "PlatformFolders.h"
#include "SavedGlobals.h"

namespace {

// Every word of the merged record holds this; each type renumbers it to its own new ID.
constexpr uint32_t kOld = 7;

// A resource type and the ID that kOld becomes under it.
struct Renumbering
{
    uint32_t type;
    uint32_t newID;
};

// The five new IDs differ from each other and from kOld, so a failure shows what went wrong: an
// explosion translated as a sprite gives 81 instead of 83, and one passed over stays 7.
constexpr Renumbering kSprite{FourCharCode("SPRT"), 81}, kWeapon{FourCharCode("WEAP"), 82},
    kExplosion{FourCharCode("EXPL"), 83}, kParticle{FourCharCode("PART"), 84}, kSound{FourCharCode("SCAT"), 85};

// A word of the record that names a resource: its offset and its type.
struct Named
{
    // In bytes from the start of the record, as offsetof gives it.
    size_t offset;
    Renumbering type;
};

// The words of a record of `Record` after the manager has renumbered a record
// whose every word is kOld, with a translator that knows kOld in every type.
template <typename Manager, typename Record>
std::vector<uint32_t> Renumbered()
{
    // The translator is reached through a static pointer, which is about to point at a local. The
    // old pointer is put back when the function returns, so later tests do not see one that is
    // gone.
    SavedGlobals saved(MResourceIDTranslator::resourceIDTranslator);
    MResourceIDTranslator translator;
    MResourceIDTranslator::resourceIDTranslator = &translator;
    // kOld is known under each of the five types, so a word translated by mistake changes too and
    // does not slip through for want of a translation.
    for (const Renumbering& each : {kSprite, kWeapon, kExplosion, kParticle, kSound})
        EXPECT_TRUE(translator.AddNewTranslation(each.type, kOld, each.newID));
    // Flags, counts and measures hold 7 as well, so a translation that strays onto a word that is
    // no ID shows.
    std::vector<uint32_t> words(sizeof(Record) / sizeof(uint32_t), kOld);
    auto resource = std::make_unique<MResource>();
    EXPECT_TRUE(resource->CreateResource(Manager::kFamily.type, 5000, "Merged", sizeof(Record), words.data()));
    const Manager manager;
    manager.TranslateResourceIDs(resource.get());
    // The result is read from the resource's own data and copied over the input words, since the
    // resource is gone once the function returns.
    std::memcpy(words.data(), resource->GetResourceDataPointer(), sizeof(Record));
    return words;
}

// Builds the expected record from the list: kOld in each word, then the new ID of its type in each
// named one. Comparing word by word catches both an ID left out and a word changed that is not in
// the list.
template <typename Manager, typename Record>
void ExpectOnlyTheNamedRenumbered(std::initializer_list<Named> named)
{
    std::vector<uint32_t> expected(sizeof(Record) / sizeof(uint32_t), kOld);
    // Byte offsets become word indexes here: offset 0x10 is word 4.
    for (const Named& each : named)
        expected[each.offset / sizeof(uint32_t)] = each.type.newID;
    const std::vector<uint32_t> words = Renumbered<Manager, Record>();
    // Stops before the loop if the sizes differ, since it indexes both vectors by the same number.
    ASSERT_EQ(words.size(), expected.size());
    // The failure message gives the byte offset in hexadecimal, so it can be matched with the
    // record's layout: word 5 is reported as 0x14.
    for (size_t i = 0; i < words.size(); i++)
        EXPECT_EQ(words[i], expected[i]) << "the word at offset 0x" << std::hex << i * sizeof(uint32_t);
}

// The word `slot` of an array of words at `offset`.
constexpr size_t Slot(size_t offset, size_t slot)
{
    // Slot 3 lies 12 bytes after the start of its array.
    return offset + slot * sizeof(uint32_t);
}

// The list must name every ID word of the aircraft record. A new ID field needs a row here as well
// as its translation in the manager, or its word is expected to stay 7.
TEST(EnemyRecordRenumberingTest, AnAircraftRenumbersItsImagesWeaponsEffectsAndSounds)
{
    using R = EnemyAircraftPropertiesResource;
    ExpectOnlyTheNamedRenumbered<EnemyAircraftManager, R>({
        {offsetof(R, normalImageID), kSprite},
        {offsetof(R, rollingImageID), kSprite},
        {offsetof(R, fullRollImageID), kSprite},
        {offsetof(R, loopingImageID), kSprite},
        {offsetof(R, primaryWeaponID), kWeapon},
        {offsetof(R, impactExplosionID), kExplosion},
        {offsetof(R, deathExplosionID), kExplosion},
        {offsetof(R, damageSmokeParticleID), kParticle},
        {offsetof(R, glowImageID), kSprite},
        {offsetof(R, droneSoundID), kSound},
        {offsetof(R, impactSoundID), kSound},
        {offsetof(R, deathSoundID), kSound},
        {offsetof(R, rollSoundID), kSound},
        {offsetof(R, loopSoundID), kSound},
        {offsetof(R, crashSoundID), kSound},
        {offsetof(R, bombWeaponID), kWeapon},
    });
}

// The pitching image and the two rotor images take the place of the aircraft's full roll and
// looping images, and there are no roll or loop sounds.
TEST(EnemyRecordRenumberingTest, AHelicopterRenumbersItsBodyRotorsWeaponsEffectsAndSounds)
{
    using R = EnemyHelicopterPropertiesResource;
    ExpectOnlyTheNamedRenumbered<EnemyHelicopterManager, R>({
        {offsetof(R, normalImageID), kSprite},
        {offsetof(R, rollingImageID), kSprite},
        {offsetof(R, pitchingImageID), kSprite},
        {offsetof(R, rotorImageID), kSprite},
        {offsetof(R, secondRotorImageID), kSprite},
        {offsetof(R, primaryWeaponID), kWeapon},
        {offsetof(R, impactExplosionID), kExplosion},
        {offsetof(R, deathExplosionID), kExplosion},
        {offsetof(R, damageSmokeParticleID), kParticle},
        {offsetof(R, glowImageID), kSprite},
        {offsetof(R, droneSoundID), kSound},
        {offsetof(R, impactSoundID), kSound},
        {offsetof(R, deathSoundID), kSound},
        {offsetof(R, crashSoundID), kSound},
        {offsetof(R, bombWeaponID), kWeapon},
    });
}

// The four primary weapons are one array, so each slot is named by itself; a translation that
// stops after the first would leave 7 in the other three. The pilot's messages are looked up as
// sound categories, under the same type as the drone and crash sounds.
TEST(EnemyRecordRenumberingTest, ARogueRenumbersItsFourWeaponsItsPilotsEffectsAndMessagesToo)
{
    using R = EnemyRoguePropertiesResource;
    ExpectOnlyTheNamedRenumbered<EnemyRogueManager, R>({
        {offsetof(R, normalImageID), kSprite},
        {offsetof(R, rollingImageID), kSprite},
        {offsetof(R, fullRollImageID), kSprite},
        {offsetof(R, loopingImageID), kSprite},
        {Slot(offsetof(R, primaryWeaponID), 0), kWeapon},
        {Slot(offsetof(R, primaryWeaponID), 1), kWeapon},
        {Slot(offsetof(R, primaryWeaponID), 2), kWeapon},
        {Slot(offsetof(R, primaryWeaponID), 3), kWeapon},
        {offsetof(R, impactExplosionID), kExplosion},
        {offsetof(R, deathExplosionID), kExplosion},
        {offsetof(R, damageSmokeParticleID), kParticle},
        {offsetof(R, glowImageID), kSprite},
        {offsetof(R, droneSoundID), kSound},
        {offsetof(R, impactSoundID), kSound},
        {offsetof(R, deathSoundID), kSound},
        {offsetof(R, rollSoundID), kSound},
        {offsetof(R, loopSoundID), kSound},
        {offsetof(R, crashSoundID), kSound},
        {offsetof(R, bombWeaponID), kWeapon},
        {offsetof(R, parachuteImageID), kSprite},
        {offsetof(R, bailOutParticleID), kParticle},
        {offsetof(R, landingParticleID), kParticle},
        {offsetof(R, sightingMessageID), kSound},
        {offsetof(R, outOfViewMessageID), kSound},
        {offsetof(R, tauntMessageID), kSound},
        {offsetof(R, defeatMessageID), kSound},
        {offsetof(R, escapeParticlesAID), kParticle},
        {offsetof(R, escapeParticlesBID), kParticle},
        {offsetof(R, arrivalSoundID), kSound},
        {offsetof(R, escapeUnitExplosionID), kExplosion},
        {offsetof(R, escapeUnitHitSoundID), kSound},
        {offsetof(R, escapeUnitCrySoundID), kSound},
    });
}

} // namespace
