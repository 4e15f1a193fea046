#include "GoodyManager.h"

#include <initializer_list>

#include "ExplosionManager.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "PlayerAircraftManager.h"
#include "PropertiesReferences.h"
#include "ResourceListManager.h"
#include "SoundCategoryManager.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "WeaponManager.h"

using namespace GoodyLayout;
using properties_references::LoadSprite;
using properties_references::Resolve;

namespace {

const char kNoun[] = "goody";

// A sound reference and the line its missing sound is logged with.
struct NamedSound
{
    uint32_t id;
    uint32_t* index;
    const char* message;
};

// Resolves each of `sounds` in turn; false when any named one is missing.
bool ResolveSounds(const SoundCategoryManager* categories, std::initializer_list<NamedSound> sounds)
{
    bool complete = true;
    for (const NamedSound& sound : sounds)
        complete &= Resolve(categories, sound.id, sound.index, sound.message);
    return complete;
}

} // namespace

// Goody records have one layout: old or current, a record is exactly its
// size. A goody added by hand is resolved at once.
const FamilyDescription<GoodyPropertiesResource> GoodyManager::kFamily{
    "Goody", kNoun, kNoun, true, kType, kFirstID, kLastID, kFields, kOwnFields, false,
    ValidateGoodyRecord, MakeDefaultGoodyRecord, SameGoodyValues, false, true};

bool GoodyManager::ResolveRecord(GoodyPropertiesResource* r, GoodyImages* out) const
{
    bool complete = true;
    // An image keeps its stored index word when found; a missing one has it set to none.
    auto image = [&](uint32_t id, uint32_t& index, uint32_t& slot, SpriteImage*& loaded, const char* message) {
        slot = 0;
        complete &= LoadSprite(spriteManager, id, loaded, message);
        if (loaded == nullptr)
            index = kNone;
    };
    image(r->spriteImageID, r->spriteImageIndex, r->spriteImage, out->sprite,
          "Could not get sprite image for image resource %d.");
    complete &= properties_references::ResolveTrailParticles(particleManager, *r);
    image(r->glowImageID, r->glowImageIndex, r->glowImage, out->glow, "Could not get image for goody glow ID %d.");
    image(r->overlayImageID, r->overlayImageIndex, r->overlayImage, out->overlay,
          "Could not get image for goody glow ID %d.");
    complete &= Resolve(explosionManager, r->damageExplosionID, &r->damageExplosionIndex,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->destructionExplosionID, &r->destructionExplosionIndex,
                        "Could not get index for impact explosion ID %d.");
    complete &= ResolveSounds(soundCategoryManager, {
        {r->primaryCollectionSoundID, &r->primaryCollectionSoundIndex,
         "Could not get index for primary collection sound ID %d."},
        {r->secondaryCollectionSoundID, &r->secondaryCollectionSoundIndex,
         "Could not get index for secondary collection sound ID %d."},
        {r->primaryDamageSoundID, &r->primaryDamageSoundIndex, "Could not get index for primary damage sound ID %d."},
        {r->secondaryDamageSoundID, &r->secondaryDamageSoundIndex,
         "Could not get index for secondary damage sound ID %d."},
        {r->primaryDestructionSoundID, &r->primaryDestructionSoundIndex,
         "Could not get index for primary destruction sound ID %d."},
        {r->secondaryDestructionSoundID, &r->secondaryDestructionSoundIndex,
         "Could not get index for secondary destruction sound ID %d."},
        {r->loopingSoundID, &r->loopingSoundIndex, "Could not get index for looping sound ID %d."},
    });
    complete &= Resolve(playerAircraftManager, r->extraAircraftID, &r->extraAircraftIndex,
                        "Could not get index for player aircraft ID %d.");
    complete &= Resolve(weaponManager, r->megaWeaponID, &r->megaWeaponIndex,
                        "Could not get index for mega weapon ID %d.");
    image(r->megaBombImageID, r->megaBombImageIndex, r->megaBombImage, out->megaBomb,
          "Could not get image for mega bomb ID %d.");
    image(r->megaBallImageID, r->megaBallImageIndex, r->megaBallImage, out->megaBall,
          "Could not get image for mega ball ID %d.");
    complete &= ResolveSounds(soundCategoryManager, {
        {r->activationSoundID, &r->activationSoundIndex, "Could not get index for activation sound ID %d."},
        {r->activationVocalID, &r->activationVocalIndex, "Could not get index for activation vocal ID %d."},
        {r->endingSoundID, &r->endingSoundIndex, "Could not get index for ending sound ID %d."},
        {r->beamSoundID, &r->beamSoundIndex, "Could not get index for beam sound ID %d."},
    });
    image(r->inventoryImageID, r->inventoryImageIndex, r->inventoryImage, out->inventory,
          "Could not get image for inventory ID %d.");
    return complete;
}

void GoodyManager::RenumberRecord(GoodyPropertiesResource* r, const RecordRenumbering& translate)
{
    for (uint32_t* id : {&r->spriteImageID, &r->glowImageID, &r->overlayImageID, &r->megaBombImageID,
                         &r->megaBallImageID, &r->inventoryImageID})
        translate("SPRT", *id);
    for (uint32_t* id : {&r->primaryParticleID, &r->secondaryParticleID, &r->flightParticleID})
        translate("PART", *id);
    translate("EXPL", r->damageExplosionID);
    translate("EXPL", r->destructionExplosionID);
    for (uint32_t* id : {&r->primaryCollectionSoundID, &r->secondaryCollectionSoundID, &r->primaryDamageSoundID,
                         &r->secondaryDamageSoundID, &r->primaryDestructionSoundID, &r->secondaryDestructionSoundID,
                         &r->loopingSoundID, &r->activationSoundID, &r->activationVocalID, &r->endingSoundID,
                         &r->beamSoundID})
        translate("SCAT", *id);
    translate("SHIP", r->extraAircraftID);
    translate("WEAP", r->megaWeaponID);
}

void GoodyManager::AddResourceListInfo(uint32_t level, uint32_t goodyID) const
{
    ResourceListManager* lists = nullptr;
    const GoodyPropertiesResource* r = ListedRecord(goodyID, lists);
    if (r == nullptr)
        return;
    // The sprite and the inventory image are listed whatever their flags.
    auto image = [&](uint32_t flag, uint32_t id) { ListImage(lists, level, goodyID, flag, id); };
    image(1, r->spriteImageID);
    ListEach(particleManager, level,
             {{r->primaryParticleFlag, r->primaryParticleID},
              {r->secondaryParticleFlag, r->secondaryParticleID},
              {r->flightParticleFlag, r->flightParticleID}});
    image(r->glowFlag, r->glowImageID);
    image(r->overlayFlag, r->overlayImageID);
    ListEach(explosionManager, level,
             {{r->damageExplosionFlag, r->damageExplosionID},
              {r->destructionExplosionFlag, r->destructionExplosionID}});
    ListEach(soundCategoryManager, level,
             {{r->primaryCollectionSoundFlag, r->primaryCollectionSoundID},
              {r->secondaryCollectionSoundFlag, r->secondaryCollectionSoundID},
              {r->primaryDamageSoundFlag, r->primaryDamageSoundID},
              {r->secondaryDamageSoundFlag, r->secondaryDamageSoundID},
              {r->primaryDestructionSoundFlag, r->primaryDestructionSoundID},
              {r->secondaryDestructionSoundFlag, r->secondaryDestructionSoundID},
              {r->loopingSoundFlag, r->loopingSoundID}});
    ListEach(playerAircraftManager, level, {{r->extraAircraftFlag, r->extraAircraftID}});
    ListEach(weaponManager, level, {{r->megaWeaponFlag, r->megaWeaponID}});
    image(r->megaBombFlag, r->megaBombImageID);
    image(r->megaBallFlag, r->megaBallImageID);
    ListEach(soundCategoryManager, level,
             {{r->activationSoundFlag, r->activationSoundID},
              {r->activationVocalFlag, r->activationVocalID},
              {r->endingSoundFlag, r->endingSoundID},
              {r->beamSoundFlag, r->beamSoundID}});
    image(1, r->inventoryImageID);
}
