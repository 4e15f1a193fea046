#include "GoodyManager.h"

#include <span>

#include "ExplosionManager.h"
#include "ParticleManager.h"
#include "PlayerAircraftManager.h"
#include "SoundCategoryManager.h"
#include "WeaponManager.h"

using namespace GoodyLayout;

// Goody records have one layout: old or current, a record is exactly its
// size. A goody added by hand is resolved at once.
const FamilyDescription<GoodyPropertiesResource> GoodyManager::kFamily{
    .name = "Goody", .noun = "goody", .capacityNoun = "goody", .reportsMissingResource = true, .type = kType,
    .firstID = kFirstID, .lastID = kLastID, .fields = kFields, .ownFields = kOwnFields,
    .olderRecordsMayBeLonger = false, .validate = ValidateGoodyRecord, .makeDefault = MakeDefaultGoodyRecord,
    .same = SameGoodyValues, .resolveAfterAdding = true};

namespace {

using R = GoodyPropertiesResource;

// A sound a goody names: its ID, index and flag words and the line a missing
// one is logged with.
struct GoodySound
{
    uint32_t R::*id;
    uint32_t R::*index;
    uint32_t R::*flag;
    const char* missing;
};

// The sounds of a goody's pick-up, hits, destruction and loop, resolved
// after its explosions.
constexpr GoodySound kPickupSounds[] = {
    {&R::primaryCollectionSoundID, &R::primaryCollectionSoundIndex, &R::primaryCollectionSoundFlag,
     "Could not get index for primary collection sound ID %d."},
    {&R::secondaryCollectionSoundID, &R::secondaryCollectionSoundIndex, &R::secondaryCollectionSoundFlag,
     "Could not get index for secondary collection sound ID %d."},
    {&R::primaryDamageSoundID, &R::primaryDamageSoundIndex, &R::primaryDamageSoundFlag,
     "Could not get index for primary damage sound ID %d."},
    {&R::secondaryDamageSoundID, &R::secondaryDamageSoundIndex, &R::secondaryDamageSoundFlag,
     "Could not get index for secondary damage sound ID %d."},
    {&R::primaryDestructionSoundID, &R::primaryDestructionSoundIndex, &R::primaryDestructionSoundFlag,
     "Could not get index for primary destruction sound ID %d."},
    {&R::secondaryDestructionSoundID, &R::secondaryDestructionSoundIndex, &R::secondaryDestructionSoundFlag,
     "Could not get index for secondary destruction sound ID %d."},
    {&R::loopingSoundID, &R::loopingSoundIndex, &R::loopingSoundFlag, "Could not get index for looping sound ID %d."},
};

// The sounds of its power's activation and end, resolved after its mega
// weapon's images.
constexpr GoodySound kActivationSounds[] = {
    {&R::activationSoundID, &R::activationSoundIndex, &R::activationSoundFlag,
     "Could not get index for activation sound ID %d."},
    {&R::activationVocalID, &R::activationVocalIndex, &R::activationVocalFlag,
     "Could not get index for activation vocal ID %d."},
    {&R::endingSoundID, &R::endingSoundIndex, &R::endingSoundFlag, "Could not get index for ending sound ID %d."},
    {&R::beamSoundID, &R::beamSoundIndex, &R::beamSoundFlag, "Could not get index for beam sound ID %d."},
};

} // namespace

void GoodyManager::References(ReferenceWalk& walk, GoodyPropertiesResource& r, GoodyImages& out) const
{
    using namespace family_references;
    // An image keeps its stored index word when found; a missing one has it
    // set to none. The sprite and the inventory image are listed whatever
    // their flags.
    walk.ImageOrNone(r.spriteImageID, r.spriteImageIndex, r.spriteImage, out.sprite, true);
    TrailParticles(walk, particleManager, r, r.primaryParticleFlag == 1, r.secondaryParticleFlag == 1,
                   r.flightParticleFlag == 1);
    walk.ImageOrNone(r.glowImageID, r.glowImageIndex, r.glowImage, out.glow, r.glowFlag == 1,
                     "Could not get image for goody glow ID %d.");
    walk.ImageOrNone(r.overlayImageID, r.overlayImageIndex, r.overlayImage, out.overlay, r.overlayFlag == 1,
                     "Could not get image for goody glow ID %d.");
    walk(explosionManager, r.damageExplosionID, r.damageExplosionIndex, r.damageExplosionFlag == 1, kImpactExplosion);
    walk(explosionManager, r.destructionExplosionID, r.destructionExplosionIndex,
         r.destructionExplosionFlag == 1, kImpactExplosion);
    auto sounds = [&](std::span<const GoodySound> run) {
        for (const GoodySound& sound : run)
            walk(soundCategoryManager, r.*sound.id, r.*sound.index, r.*sound.flag == 1, sound.missing);
    };
    sounds(kPickupSounds);
    walk(playerAircraftManager, r.extraAircraftID, r.extraAircraftIndex, r.extraAircraftFlag == 1,
         "Could not get index for player aircraft ID %d.");
    walk(weaponManager, r.megaWeaponID, r.megaWeaponIndex, r.megaWeaponFlag == 1,
         "Could not get index for mega weapon ID %d.");
    walk.ImageOrNone(r.megaBombImageID, r.megaBombImageIndex, r.megaBombImage, out.megaBomb, r.megaBombFlag == 1,
                     "Could not get image for mega bomb ID %d.");
    walk.ImageOrNone(r.megaBallImageID, r.megaBallImageIndex, r.megaBallImage, out.megaBall, r.megaBallFlag == 1,
                     "Could not get image for mega ball ID %d.");
    sounds(kActivationSounds);
    walk.ImageOrNone(r.inventoryImageID, r.inventoryImageIndex, r.inventoryImage, out.inventory, true,
                     "Could not get image for inventory ID %d.");
}
