#include "GroundUnitManager.h"

#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "GoodyManager.h"
#include "Logger.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "PropertiesReading.h"
#include "PropertiesReferences.h"
#include "ResourceListManager.h"
#include "SoundCategoryManager.h"
#include "SpriteManager.h"
#include "TurretManager.h"

using namespace GroundUnitLayout;
using properties_references::ListThrough;
using properties_references::LoadSprite;
using properties_references::Resolve;

namespace {

const char kNoun[] = "ground unit";

} // namespace

// One layout: old or current, a record is exactly its size. A record added by
// hand is resolved at once.
const FamilyDescription<GroundUnitPropertiesResource> GroundUnitManager::kFamily{
    "GroundUnit", kNoun, "ground units", true, kType, kFirstID, kLastID, kFields, kOwnFields, false,
    ValidateGroundUnitRecord, MakeDefaultGroundUnitRecord, SameGroundUnitValues, false, true};

bool GroundUnitManager::ResolveRecord(GroundUnitPropertiesResource* r, GroundUnitImages* out) const
{
    bool complete = true;
    const ImageLoading image{spriteManager, complete};
    image(r->bodyImageID, r->bodyImage, out->body);
    image(r->topImageID, r->topImage, out->top);
    image(r->bodyWreckImageID, r->bodyWreckImage, out->bodyWreck);
    image(r->topWreckImageID, r->topWreckImage, out->topWreck);
    complete &= ResolveCounted(turretManager, r->turretID, r->turretIndex, kTurrets,
                               "Could not get index for turret ID %d.", r->turretCount);
    complete &= Resolve(explosionManager, r->impactExplosionID, &r->impactExplosionIndex,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->deathExplosionID, &r->deathExplosionIndex,
                        "Could not get index for death explosion ID %d.");
    for (uint32_t i = 0; i < kDamageStages; i++)
        complete &= Resolve(particleManager, r->damageStageParticleID[i], &r->damageStageParticleIndex[i],
                            "Could not get index for particle ID %d.");
    for (uint32_t i = 0; i < kBays; i++)
        complete &= Resolve(enemyAircraftManager, r->bayAircraftID[i], &r->bayAircraftIndex[i],
                            "Could not get index for enemy aircraft ID %d.");
    for (auto [id, index] : {std::pair{r->droneSoundID, &r->droneSoundIndex},
                             std::pair{r->impactSoundID, &r->impactSoundIndex},
                             std::pair{r->deathSoundID, &r->deathSoundIndex},
                             std::pair{r->fourthSoundID, &r->fourthSoundIndex}})
        complete &= Resolve(soundCategoryManager, id, index, "Could not get index for sound category ID %d.");
    for (uint32_t i = 0; i < kGoodies; i++)
        complete &= Resolve(goodyManager, r->goodyID[i], &r->goodyIndex[i], "Could not get index for goody ID %d.");
    // The searchlight's index word only records that its image is missing.
    r->searchlightImage = 0;
    complete &= LoadSprite(spriteManager, r->searchlightImageID, out->searchlight);
    if (out->searchlight == nullptr)
        r->searchlightImageIndex = kNone;
    complete &= Resolve(soundCategoryManager, r->flakSoundID, &r->flakSoundIndex,
                        "Could not get index for sound category ID %d.");
    complete &= Resolve(particleManager, r->flakParticleID, &r->flakParticleIndex,
                        "Could not get index for particle ID %d.");
    complete &= Resolve(soundCategoryManager, r->searchlightSoundID, &r->searchlightSoundIndex,
                        "Could not get index for sound category ID %d.");
    return complete;
}

void GroundUnitManager::RenumberRecord(GroundUnitPropertiesResource* r, const RecordRenumbering& translate)
{
    for (uint32_t* id : {&r->bodyImageID, &r->topImageID, &r->bodyWreckImageID, &r->topWreckImageID,
                         &r->searchlightImageID})
        translate("SPRT", *id);
    for (uint32_t& id : r->turretID)
        translate("TURR", id);
    translate("EXPL", r->impactExplosionID);
    translate("EXPL", r->deathExplosionID);
    for (uint32_t& id : r->damageStageParticleID)
        translate("PART", id);
    translate("PART", r->flakParticleID);
    for (uint32_t& id : r->bayAircraftID)
        translate("EAIR", id);
    for (uint32_t* id : {&r->droneSoundID, &r->impactSoundID, &r->deathSoundID, &r->fourthSoundID, &r->flakSoundID,
                         &r->searchlightSoundID})
        translate("SCAT", *id);
    for (uint32_t& id : r->goodyID)
        translate("GOOD", id);
}

void GroundUnitManager::AddResourceListInfo(uint32_t level, uint32_t groundUnitID) const
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (!GetResourceIndex(groundUnitID, &index))
        return;
    const GroundUnitPropertiesResource* r = RecordAt(index);
    if (r == nullptr)
        return;
    const uint32_t sprite = FourCharCode("SPRT");
    for (auto [flag, id] : {std::pair{r->bodyImageFlag, r->bodyImageID}, std::pair{r->topImageFlag, r->topImageID},
                            std::pair{r->bodyWreckImageFlag, r->bodyWreckImageID},
                            std::pair{r->topWreckImageFlag, r->topWreckImageID}})
        if (flag == 1 && lists != nullptr)
            lists->AddResource(level, sprite, id, kNoun, groundUnitID);
    for (uint32_t i = 0; i < kTurrets; i++)
        if (r->turretFlag[i] == 1)
            ListThrough(turretManager, level, r->turretID[i]);
    if (r->impactExplosionFlag == 1)
        ListThrough(explosionManager, level, r->impactExplosionID);
    if (r->deathExplosionFlag == 1)
        ListThrough(explosionManager, level, r->deathExplosionID);
    for (uint32_t i = 0; i < kDamageStages; i++)
        if (r->damageStageFlag[i] == 1)
            ListThrough(particleManager, level, r->damageStageParticleID[i]);
    if (r->launchFlag == 1)
        for (uint32_t i = 0; i < kBays; i++)
            if (r->bayFlag[i] == 1)
                ListThrough(enemyAircraftManager, level, r->bayAircraftID[i]);
    for (auto [flag, id] : {std::pair{r->droneSoundFlag, r->droneSoundID}, std::pair{r->impactSoundFlag, r->impactSoundID},
                            std::pair{r->deathSoundFlag, r->deathSoundID},
                            std::pair{r->fourthSoundFlag, r->fourthSoundID}})
        if (flag == 1)
            ListThrough(soundCategoryManager, level, id);
    if (r->goodyDropFlag == 1)
        for (uint32_t i = 0; i < kGoodies; i++)
            if (r->goodyFlag[i] == 1)
                ListThrough(goodyManager, level, r->goodyID[i]);
    if (r->flakFlag == 1)
    {
        ListThrough(particleManager, level, r->flakParticleID);
        ListThrough(soundCategoryManager, level, r->flakSoundID);
    }
    if (r->searchlightFlag == 1)
    {
        if (lists != nullptr)
            lists->AddResource(level, sprite, r->searchlightImageID, kNoun, groundUnitID);
        ListThrough(soundCategoryManager, level, r->searchlightSoundID);
    }
}

bool GroundUnitManager::StatusGroundUnitsHaveImages(uint32_t* count) const
{
    return CountPassing(count, [this](const GroundUnitPropertiesResource& r, uint32_t i) {
        const GroundUnitImages* loaded = ImagesAt(i);
        return (r.bodyImageFlag == 1 && loaded->body != nullptr) || (r.topImageFlag == 1 && loaded->top != nullptr);
    });
}

bool GroundUnitManager::StatusGroundUnitsHaveTurrets(uint32_t* count) const
{
    return CountPassing(count, [](const GroundUnitPropertiesResource& r, uint32_t) { return r.turretCount != 0; });
}

bool GroundUnitManager::StatusGroundUnitsHaveTurretWeapons(uint32_t* count) const
{
    return CountPassing(count, [this](const GroundUnitPropertiesResource& r, uint32_t) {
        if (r.turretCount == 0)
            return false;
        for (uint32_t i = 0; i < kTurrets; i++)
            if (r.turretFlag[i] == 1 && r.turretIndex[i] != kNone && !TurretArmed(r.turretIndex[i]))
                return false;
        return true;
    });
}

bool GroundUnitManager::StatusGroundUnitsHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count, [](const GroundUnitPropertiesResource& r, uint32_t) {
        return r.impactExplosionFlag == 1 && r.impactExplosionIndex != kNone;
    });
}

bool GroundUnitManager::StatusGroundUnitsHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, [](const GroundUnitPropertiesResource& r, uint32_t) {
        return r.deathExplosionFlag == 1 && r.deathExplosionIndex != kNone;
    });
}

bool GroundUnitManager::StatusGroundUnitsHaveCollisionCircles(uint32_t* count) const
{
    return CountPassing(count, [](const GroundUnitPropertiesResource& r, uint32_t) {
        return r.collisionCircleCount != 0 && r.circleFlag[0] == 1 && r.circleRadius[0] > 0.0f;
    });
}

bool GroundUnitManager::StatusGroundUnitsHaveDestructionScore(uint32_t* count) const
{
    return CountPassing(count, [](const GroundUnitPropertiesResource& r, uint32_t) {
        return r.destructionScore != 0 || r.destructionScorePerLevel != 0;
    });
}

bool GroundUnitManager::StatusGroundUnitsHaveAwarenessDistance(uint32_t* count) const
{
    return CountPassing(count, [](const GroundUnitPropertiesResource& r, uint32_t) {
        return r.awarenessDistance > 32.0f;
    });
}
