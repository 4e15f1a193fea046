#include "AirBarrierManager.h"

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

using namespace AirBarrierLayout;
using properties_references::ListThrough;
using properties_references::Resolve;

namespace {

const char kNoun[] = "air barrier";

} // namespace

// One layout: old or current, a record is exactly its size. A record added by
// hand is resolved at once.
const FamilyDescription<AirBarrierPropertiesResource> AirBarrierManager::kFamily{
    "AirBarrier", kNoun, "air barriers", true, kType, kFirstID, kLastID, kFields, kOwnFields, false,
    ValidateAirBarrierRecord, MakeDefaultAirBarrierRecord, SameAirBarrierValues, false, true};

bool AirBarrierManager::ResolveRecord(AirBarrierPropertiesResource* r, AirBarrierImages* out) const
{
    bool complete = true;
    const ImageLoading image{spriteManager, complete};
    image(r->bodyImageID, r->bodyImage, out->body);
    image(r->topImageID, r->topImage, out->top);
    image(r->segmentImageID, r->segmentImage, out->segment);
    image(r->frontPostImageID, r->frontPostImage, out->frontPost);
    image(r->rearPostImageID, r->rearPostImage, out->rearPost);
    // Every slot whose turret is held counts, flag or no flag.
    complete &= ResolveCounted(turretManager, r->turretIDs, r->turretIndexes, kTurrets,
                               "Could not get index for turret ID %d.", r->turretCount);
    complete &= Resolve(explosionManager, r->impactExplosion.id, &r->impactExplosion.index,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->deathExplosion.id, &r->deathExplosion.index,
                        "Could not get index for death explosion ID %d.");
    for (uint32_t i = 0; i < kDamageStages; i++)
        complete &= Resolve(particleManager, r->smokeParticleIDs[i], &r->smokeParticleIndexes[i],
                            "Could not get index for particle ID %d.");
    for (uint32_t i = 0; i < kLaunchBays; i++)
        complete &= Resolve(enemyAircraftManager, r->enemyAircraftIDs[i], &r->enemyAircraftIndexes[i],
                            "Could not get index for enemy aircraft ID %d.");
    for (AirBarrierReference* sound : {&r->droneSound, &r->impactSound, &r->deathSound, &r->fourthSound, &r->fifthSound})
        complete &= Resolve(soundCategoryManager, sound->id, &sound->index, "Could not get index for sound category ID %d.");
    for (uint32_t i = 0; i < kGoodySlots; i++)
        complete &= Resolve(goodyManager, r->goodyIDs[i], &r->goodyIndexes[i], "Could not get index for goody ID %d.");
    return complete;
}

void AirBarrierManager::RenumberRecord(AirBarrierPropertiesResource* r, const RecordRenumbering& translate)
{
    for (uint32_t* id :
         {&r->bodyImageID, &r->topImageID, &r->segmentImageID, &r->frontPostImageID, &r->rearPostImageID})
        translate("SPRT", *id);
    for (uint32_t& id : r->turretIDs)
        translate("TURR", id);
    translate("EXPL", r->impactExplosion.id);
    translate("EXPL", r->deathExplosion.id);
    for (uint32_t& id : r->smokeParticleIDs)
        translate("PART", id);
    for (uint32_t& id : r->enemyAircraftIDs)
        translate("EAIR", id);
    for (AirBarrierReference* sound :
         {&r->droneSound, &r->impactSound, &r->deathSound, &r->fourthSound, &r->fifthSound})
        translate("SCAT", sound->id);
    for (uint32_t& id : r->goodyIDs)
        translate("GOOD", id);
}

void AirBarrierManager::AddResourceListInfo(uint32_t level, uint32_t airBarrierID) const
{
    ResourceListManager* lists = nullptr;
    const AirBarrierPropertiesResource* r = ListedRecord(airBarrierID, lists);
    if (r == nullptr)
        return;
    const uint32_t sprite = FourCharCode("SPRT");
    for (auto [flag, id] : {std::pair{r->bodyImageFlag, r->bodyImageID}, std::pair{r->topImageFlag, r->topImageID},
                            std::pair{r->segmentImageFlag, r->segmentImageID},
                            std::pair{r->frontPostImageFlag, r->frontPostImageID},
                            std::pair{r->rearPostImageFlag, r->rearPostImageID}})
        if (flag == 1)
            lists->AddResource(level, sprite, id, kNoun, airBarrierID);
    for (uint32_t i = 0; i < kTurrets; i++)
        if (r->turretFlags[i] == 1)
            ListThrough(turretManager, level, r->turretIDs[i]);
    for (const AirBarrierReference* explosion : {&r->impactExplosion, &r->deathExplosion})
        if (explosion->flag == 1)
            ListThrough(explosionManager, level, explosion->id);
    for (uint32_t i = 0; i < kDamageStages; i++)
        if (r->damageStageFlags[i] == 1)
            ListThrough(particleManager, level, r->smokeParticleIDs[i]);
    if (r->launchFlag == 1)
        for (uint32_t i = 0; i < kLaunchBays; i++)
            if (r->launchBayFlags[i] == 1)
                ListThrough(enemyAircraftManager, level, r->enemyAircraftIDs[i]);
    for (const AirBarrierReference* sound : {&r->droneSound, &r->impactSound, &r->deathSound, &r->fourthSound, &r->fifthSound})
        if (sound->flag == 1)
            ListThrough(soundCategoryManager, level, sound->id);
    if (r->goodyFlag == 1)
        for (uint32_t i = 0; i < kGoodySlots; i++)
            if (r->goodySlotFlags[i] == 1)
                ListThrough(goodyManager, level, r->goodyIDs[i]);
}

bool AirBarrierManager::StatusAirBarriersHaveImages(uint32_t* count) const
{
    return CountPassing(count, [this](const AirBarrierPropertiesResource& r, uint32_t i) {
        const AirBarrierImages* loaded = ImagesAt(i);
        return (r.bodyImageFlag == 1 && loaded->body != nullptr) || (r.topImageFlag == 1 && loaded->top != nullptr);
    });
}

bool AirBarrierManager::StatusAirBarriersHaveTurrets(uint32_t* count) const
{
    return CountPassing(count, [](const AirBarrierPropertiesResource& r, uint32_t) { return r.turretCount != 0; });
}

bool AirBarrierManager::StatusAirBarriersHaveTurretWeapons(uint32_t* count) const
{
    return CountPassing(count, [this](const AirBarrierPropertiesResource& r, uint32_t) {
        if (r.turretCount == 0)
            return false;
        for (uint32_t i = 0; i < kTurrets; i++)
            if (r.turretFlags[i] == 1 && r.turretIndexes[i] != kNone && !TurretArmed(r.turretIndexes[i]))
                return false;
        return true;
    });
}

bool AirBarrierManager::StatusAirBarriersHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count, [](const AirBarrierPropertiesResource& r, uint32_t) {
        return r.impactExplosion.flag == 1 && r.impactExplosion.index != kNone;
    });
}

bool AirBarrierManager::StatusAirBarriersHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, [](const AirBarrierPropertiesResource& r, uint32_t) {
        return r.deathExplosion.flag == 1 && r.deathExplosion.index != kNone;
    });
}

bool AirBarrierManager::StatusAirBarriersHaveCollisionCircles(uint32_t* count) const
{
    return CountPassing(count, [](const AirBarrierPropertiesResource& r, uint32_t) {
        return r.circleCount != 0 && r.circleFlags[0] == 1 && r.circleRadius[0] > 0.0f;
    });
}

bool AirBarrierManager::StatusAirBarriersHaveDestructionScore(uint32_t* count) const
{
    return CountPassing(count,
                        [](const AirBarrierPropertiesResource& r, uint32_t) { return r.score != 0 || r.scorePerLevel != 0; });
}

bool AirBarrierManager::StatusAirBarriersHaveAwarenessDistance(uint32_t* count) const
{
    return CountPassing(count,
                        [](const AirBarrierPropertiesResource& r, uint32_t) { return r.awarenessDistance > 32.0f; });
}
