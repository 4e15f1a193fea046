#include "TurretManager.h"

#include "ExplosionManager.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "PropertiesReferences.h"
#include "ResourceListManager.h"
#include "SoundCategoryManager.h"
#include "SpriteManager.h"
#include "WeaponManager.h"

using namespace TurretLayout;
using properties_references::ListThrough;
using properties_references::Resolve;

namespace {

const char kNoun[] = "turret";

} // namespace

// Turret records have one layout: old or current, a record is exactly its
// size. A turret added by hand is resolved at once.
const FamilyDescription<TurretPropertiesResource> TurretManager::kFamily{
    "Turret", kNoun, "turret", true, kType, kFirstID, kLastID, kFields, kOwnFields, false,
    ValidateTurretRecord, MakeDefaultTurretRecord, SameTurretValues, false, true};

bool TurretManager::ResolveRecord(TurretPropertiesResource* r, TurretImages* out) const
{
    bool complete = true;
    const ImageLoading image{spriteManager, complete};
    image(r->baseImageID, r->baseImage, out->base);
    image(r->gunImageID, r->gunImage, out->gun);
    image(r->barrelImageID, r->barrelImage, out->barrel);
    image(r->wreckImageID, r->wreckImage, out->wreck);
    complete &= Resolve(weaponManager, r->weaponID, &r->weaponIndex, "Could not get index for weapon ID %d.");
    complete &= Resolve(explosionManager, r->deathExplosionID, &r->deathExplosionIndex,
                        "Could not get index for explosion ID %d.");
    complete &= Resolve(soundCategoryManager, r->deathSoundID, &r->deathSoundIndex,
                        "Could not get index for sound category ID %d.");
    complete &= Resolve(particleManager, r->smokeParticleID, &r->smokeParticleIndex,
                        "Could not get index for particle ID %d.");
    return complete;
}

bool TurretManager::TurretHasWeapon(uint32_t index) const
{
    const TurretPropertiesResource* r = RecordAt(index);
    return r != nullptr && r->weaponFlag == 1 && r->weaponIndex != kNone;
}

bool TurretManager::StatusTurretsHaveImages(uint32_t* count) const
{
    return CountPassing(count, [this](const TurretPropertiesResource&, uint32_t index) {
        const TurretImages* loaded = ImagesAt(index);
        return loaded->base != nullptr || loaded->gun != nullptr;
    });
}

bool TurretManager::StatusTurretsHaveWeapons(uint32_t* count) const
{
    return CountPassing(count, [this](const TurretPropertiesResource& r, uint32_t) {
        return r.weaponFlag == 1 && r.weaponIndex != kNone && weaponManager != nullptr &&
               weaponManager->WeaponHasProjectile(r.weaponIndex);
    });
}

bool TurretManager::StatusTurretsHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, [](const TurretPropertiesResource& r, uint32_t) {
        return r.deathExplosionFlag == 1 && r.deathExplosionIndex != kNone;
    });
}

void TurretManager::RenumberRecord(TurretPropertiesResource* r, const RecordRenumbering& translate)
{
    for (uint32_t* id : {&r->baseImageID, &r->gunImageID, &r->barrelImageID, &r->wreckImageID})
        translate("SPRT", *id);
    translate("WEAP", r->weaponID);
    translate("EXPL", r->deathExplosionID);
    translate("SCAT", r->deathSoundID);
    translate("PART", r->smokeParticleID);
}

void TurretManager::AddResourceListInfo(uint32_t level, uint32_t turretID) const
{
    ResourceListManager* lists = nullptr;
    const TurretPropertiesResource* r = ListedRecord(turretID, lists);
    if (r == nullptr)
        return;
    const uint32_t sprite = FourCharCode("SPRT");
    const struct
    {
        uint32_t flag, id;
    } images[] = {{r->baseImageFlag, r->baseImageID},
                  {r->gunImageFlag, r->gunImageID},
                  {r->barrelImageFlag, r->barrelImageID},
                  {r->wreckImageFlag, r->wreckImageID}};
    for (const auto& image : images)
        if (image.flag == 1)
            lists->AddResource(level, sprite, image.id, kNoun, turretID);
    if (r->weaponFlag == 1)
        ListThrough(weaponManager, level, r->weaponID);
    if (r->deathExplosionFlag == 1)
        ListThrough(explosionManager, level, r->deathExplosionID);
    if (r->deathSoundFlag == 1)
        ListThrough(soundCategoryManager, level, r->deathSoundID);
    if (r->smokeFlag == 1)
        ListThrough(particleManager, level, r->smokeParticleID);
}
