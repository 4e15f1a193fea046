#include "GoodyManager.h"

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
using properties_references::ListThrough;
using properties_references::LoadSprite;
using properties_references::Resolve;

namespace {

const char kNoun[] = "goody";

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
    const struct
    {
        uint32_t id;
        uint32_t* index;
        const char* message;
    } sounds[] = {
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
    };
    for (const auto& sound : sounds)
        complete &= Resolve(soundCategoryManager, sound.id, sound.index, sound.message);
    complete &= Resolve(playerAircraftManager, r->extraAircraftID, &r->extraAircraftIndex,
                        "Could not get index for player aircraft ID %d.");
    complete &= Resolve(weaponManager, r->megaWeaponID, &r->megaWeaponIndex,
                        "Could not get index for mega weapon ID %d.");
    image(r->megaBombImageID, r->megaBombImageIndex, r->megaBombImage, out->megaBomb,
          "Could not get image for mega bomb ID %d.");
    image(r->megaBallImageID, r->megaBallImageIndex, r->megaBallImage, out->megaBall,
          "Could not get image for mega ball ID %d.");
    const struct
    {
        uint32_t id;
        uint32_t* index;
        const char* message;
    } specialSounds[] = {
        {r->activationSoundID, &r->activationSoundIndex, "Could not get index for activation sound ID %d."},
        {r->activationVocalID, &r->activationVocalIndex, "Could not get index for activation vocal ID %d."},
        {r->endingSoundID, &r->endingSoundIndex, "Could not get index for ending sound ID %d."},
        {r->beamSoundID, &r->beamSoundIndex, "Could not get index for beam sound ID %d."},
    };
    for (const auto& sound : specialSounds)
        complete &= Resolve(soundCategoryManager, sound.id, sound.index, sound.message);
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
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (lists == nullptr || !GetResourceIndex(goodyID, &index))
        return;
    const GoodyPropertiesResource* r = RecordAt(index);
    if (r == nullptr)
        return;
    const uint32_t sprite = FourCharCode("SPRT");
    auto image = [&](uint32_t id) { lists->AddResource(level, sprite, id, kNoun, goodyID); };
    image(r->spriteImageID);
    const struct
    {
        uint32_t flag, id;
    } particles[] = {{r->primaryParticleFlag, r->primaryParticleID},
                     {r->secondaryParticleFlag, r->secondaryParticleID},
                     {r->flightParticleFlag, r->flightParticleID}};
    for (const auto& particle : particles)
        if (particle.flag == 1)
            ListThrough(particleManager, level, particle.id);
    if (r->glowFlag == 1)
        image(r->glowImageID);
    if (r->overlayFlag == 1)
        image(r->overlayImageID);
    if (r->damageExplosionFlag == 1)
        ListThrough(explosionManager, level, r->damageExplosionID);
    if (r->destructionExplosionFlag == 1)
        ListThrough(explosionManager, level, r->destructionExplosionID);
    const struct
    {
        uint32_t flag, id;
    } sounds[] = {{r->primaryCollectionSoundFlag, r->primaryCollectionSoundID},
                  {r->secondaryCollectionSoundFlag, r->secondaryCollectionSoundID},
                  {r->primaryDamageSoundFlag, r->primaryDamageSoundID},
                  {r->secondaryDamageSoundFlag, r->secondaryDamageSoundID},
                  {r->primaryDestructionSoundFlag, r->primaryDestructionSoundID},
                  {r->secondaryDestructionSoundFlag, r->secondaryDestructionSoundID},
                  {r->loopingSoundFlag, r->loopingSoundID}};
    for (const auto& sound : sounds)
        if (sound.flag == 1)
            ListThrough(soundCategoryManager, level, sound.id);
    if (r->extraAircraftFlag == 1)
        ListThrough(playerAircraftManager, level, r->extraAircraftID);
    if (r->megaWeaponFlag == 1)
        ListThrough(weaponManager, level, r->megaWeaponID);
    if (r->megaBombFlag == 1)
        image(r->megaBombImageID);
    if (r->megaBallFlag == 1)
        image(r->megaBallImageID);
    const struct
    {
        uint32_t flag, id;
    } specialSounds[] = {{r->activationSoundFlag, r->activationSoundID},
                         {r->activationVocalFlag, r->activationVocalID},
                         {r->endingSoundFlag, r->endingSoundID},
                         {r->beamSoundFlag, r->beamSoundID}};
    for (const auto& sound : specialSounds)
        if (sound.flag == 1)
            ListThrough(soundCategoryManager, level, sound.id);
    image(r->inventoryImageID);
}
