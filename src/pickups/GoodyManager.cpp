#include "GoodyManager.h"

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
    walk(explosionManager, "EXPL", r.damageExplosionID, r.damageExplosionIndex, r.damageExplosionFlag == 1,
         kImpactExplosion);
    walk(explosionManager, "EXPL", r.destructionExplosionID, r.destructionExplosionIndex,
         r.destructionExplosionFlag == 1, kImpactExplosion);
    auto sound = [&](uint32_t& id, uint32_t& index, uint32_t flag, const char* message) {
        walk(soundCategoryManager, "SCAT", id, index, flag == 1, message);
    };
    sound(r.primaryCollectionSoundID, r.primaryCollectionSoundIndex, r.primaryCollectionSoundFlag,
          "Could not get index for primary collection sound ID %d.");
    sound(r.secondaryCollectionSoundID, r.secondaryCollectionSoundIndex, r.secondaryCollectionSoundFlag,
          "Could not get index for secondary collection sound ID %d.");
    sound(r.primaryDamageSoundID, r.primaryDamageSoundIndex, r.primaryDamageSoundFlag,
          "Could not get index for primary damage sound ID %d.");
    sound(r.secondaryDamageSoundID, r.secondaryDamageSoundIndex, r.secondaryDamageSoundFlag,
          "Could not get index for secondary damage sound ID %d.");
    sound(r.primaryDestructionSoundID, r.primaryDestructionSoundIndex, r.primaryDestructionSoundFlag,
          "Could not get index for primary destruction sound ID %d.");
    sound(r.secondaryDestructionSoundID, r.secondaryDestructionSoundIndex, r.secondaryDestructionSoundFlag,
          "Could not get index for secondary destruction sound ID %d.");
    sound(r.loopingSoundID, r.loopingSoundIndex, r.loopingSoundFlag, "Could not get index for looping sound ID %d.");
    walk(playerAircraftManager, "SHIP", r.extraAircraftID, r.extraAircraftIndex, r.extraAircraftFlag == 1,
         "Could not get index for player aircraft ID %d.");
    walk(weaponManager, "WEAP", r.megaWeaponID, r.megaWeaponIndex, r.megaWeaponFlag == 1,
         "Could not get index for mega weapon ID %d.");
    walk.ImageOrNone(r.megaBombImageID, r.megaBombImageIndex, r.megaBombImage, out.megaBomb, r.megaBombFlag == 1,
                     "Could not get image for mega bomb ID %d.");
    walk.ImageOrNone(r.megaBallImageID, r.megaBallImageIndex, r.megaBallImage, out.megaBall, r.megaBallFlag == 1,
                     "Could not get image for mega ball ID %d.");
    sound(r.activationSoundID, r.activationSoundIndex, r.activationSoundFlag,
          "Could not get index for activation sound ID %d.");
    sound(r.activationVocalID, r.activationVocalIndex, r.activationVocalFlag,
          "Could not get index for activation vocal ID %d.");
    sound(r.endingSoundID, r.endingSoundIndex, r.endingSoundFlag, "Could not get index for ending sound ID %d.");
    sound(r.beamSoundID, r.beamSoundIndex, r.beamSoundFlag, "Could not get index for beam sound ID %d.");
    walk.ImageOrNone(r.inventoryImageID, r.inventoryImageIndex, r.inventoryImage, out.inventory, true,
                     "Could not get image for inventory ID %d.");
}
