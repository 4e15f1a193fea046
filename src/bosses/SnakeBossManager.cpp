#include "SnakeBossManager.h"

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
#include "TentacleManager.h"
#include "TurretManager.h"

using namespace SnakeBossLayout;
using properties_references::ListThrough;
using properties_references::Resolve;

namespace {

const char kNoun[] = "snake boss";

} // namespace

const FamilyDescription<SnakeBossPropertiesResource> SnakeBossManager::kFamily{
    "SnakeBoss", kNoun, "snake bosses", false, kType, kFirstID, kLastID, kFields, kOwnFields, true,
    ValidateSnakeBossRecord, MakeDefaultSnakeBossRecord, SameSnakeBossValues};

bool SnakeBossManager::ResolveRecord(SnakeBossPropertiesResource* r, SnakeBossImages* out) const
{
    bool complete = true;
    auto image = [&](SnakeBossReference& reference, SpriteImage*& loaded) {
        complete &= LoadImage(spriteManager, reference.id, kNone, reference.index, loaded);
    };
    image(r->headImage, out->headImage);
    image(r->tailImage, out->tailImage);
    image(r->unitImage, out->unitImage);
    // The counts are the number of IDs of their group that resolve.
    auto group = [&](auto* manager, SnakeBossMounts& mounts, const char* message) {
        complete &= ResolveCounted(manager, mounts.id, mounts.index, kSlots, message, mounts.count);
    };
    group(turretManager, r->headTurrets, "Could not get index for turret ID %d.");
    group(turretManager, r->tailTurrets, "Could not get index for turret ID %d.");
    group(turretManager, r->unitTurrets, "Could not get index for turret ID %d.");
    group(tentacleManager, r->headTentacles, "Could not get index for tentacle ID %d.");
    group(tentacleManager, r->tailTentacles, "Could not get index for tentacle ID %d.");
    auto reference = [&](auto* manager, SnakeBossReference& ref, const char* message) {
        complete &= Resolve(manager, ref.id, &ref.index, message);
    };
    reference(explosionManager, r->impactExplosion, "Could not get index for impact explosion ID %d.");
    for (SnakeBossReference* ref : {&r->headDestructionExplosion, &r->tailDestructionExplosion, &r->unitDestructionExplosion})
        reference(explosionManager, *ref, "Could not get index for death explosion ID %d.");
    for (uint32_t i = 0; i < kSlots; i++)
        complete &= Resolve(particleManager, r->smokeParticleID[i], &r->smokeParticleIndex[i],
                            "Could not get index for particle ID %d.");
    for (uint32_t i = 0; i < kSlots; i++)
        complete &= Resolve(enemyAircraftManager, r->launchBayAircraftID[i], &r->launchBayAircraftIndex[i],
                            "Could not get index for enemy aircraft ID %d.");
    const char soundMessage[] = "Could not get index for sound category ID %d.";
    for (SnakeBossReference* ref : {&r->droneSound, &r->impactSound, &r->deathStartSound, &r->spareSound2})
        reference(soundCategoryManager, *ref, soundMessage);
    for (uint32_t i = 0; i < kSlots; i++)
        complete &= Resolve(goodyManager, r->goodyID[i], &r->goodyIndex[i], "Could not get index for goody ID %d.");
    for (SnakeBossReference* ref : {&r->messageEnter, &r->messageLeave, &r->messageTaunt, &r->messageDeath})
        reference(soundCategoryManager, *ref, soundMessage);
    for (SnakeBossReference* ref : {&r->headFinalExplosion, &r->tailFinalExplosion, &r->unitFinalExplosion,
                                    &r->headInitialExplosion, &r->tailInitialExplosion, &r->unitInitialExplosion})
        reference(explosionManager, *ref, "Could not get index for death 2 explosion ID %d.");
    for (SnakeBossReference* ref : {&r->finalDeathSound, &r->arrivalSound})
        reference(soundCategoryManager, *ref, soundMessage);
    for (uint32_t i = 0; i < kTrailEmitters; i++)
        complete &= Resolve(particleManager, r->trailParticleID[i], &r->trailParticleIndex[i],
                            "Could not get index for particle ID %d.");
    return complete;
}

void SnakeBossManager::RenumberRecord(SnakeBossPropertiesResource* r, const RecordRenumbering& translate)
{
    for (SnakeBossReference* ref : {&r->headImage, &r->tailImage, &r->unitImage})
        translate("SPRT", ref->id);
    for (SnakeBossMounts* mounts : {&r->headTurrets, &r->tailTurrets, &r->unitTurrets})
        for (uint32_t& id : mounts->id)
            translate("TURR", id);
    for (SnakeBossMounts* mounts : {&r->headTentacles, &r->tailTentacles})
        for (uint32_t& id : mounts->id)
            translate("TENT", id);
    for (SnakeBossReference* ref : {&r->impactExplosion, &r->headDestructionExplosion, &r->tailDestructionExplosion,
                                    &r->unitDestructionExplosion, &r->headFinalExplosion, &r->tailFinalExplosion,
                                    &r->unitFinalExplosion, &r->headInitialExplosion, &r->tailInitialExplosion,
                                    &r->unitInitialExplosion})
        translate("EXPL", ref->id);
    for (uint32_t& id : r->smokeParticleID)
        translate("PART", id);
    for (uint32_t& id : r->trailParticleID)
        translate("PART", id);
    for (uint32_t& id : r->launchBayAircraftID)
        translate("EAIR", id);
    for (SnakeBossReference* ref : {&r->droneSound, &r->impactSound, &r->deathStartSound, &r->spareSound2,
                                    &r->finalDeathSound, &r->arrivalSound, &r->messageEnter, &r->messageLeave,
                                    &r->messageTaunt, &r->messageDeath})
        translate("SCAT", ref->id);
    for (uint32_t& id : r->goodyID)
        translate("GOOD", id);
}

void SnakeBossManager::AddResourceListInfo(uint32_t level, uint32_t snakeBossID) const
{
    ResourceListManager* lists = nullptr;
    const SnakeBossPropertiesResource* r = ListedRecord(snakeBossID, lists);
    if (r == nullptr)
        return;
    for (const SnakeBossReference* ref : {&r->headImage, &r->tailImage, &r->unitImage})
        if (ref->used == 1)
            lists->AddResource(level, FourCharCode("SPRT"), ref->id, kNoun, snakeBossID);
    for (const SnakeBossMounts* mounts : {&r->headTurrets, &r->tailTurrets, &r->unitTurrets})
        for (uint32_t i = 0; i < kSlots; i++)
            if (mounts->used[i] == 1)
                ListThrough(turretManager, level, mounts->id[i]);
    for (const SnakeBossMounts* mounts : {&r->headTentacles, &r->tailTentacles})
        for (uint32_t i = 0; i < kSlots; i++)
            if (mounts->used[i] == 1)
                ListThrough(tentacleManager, level, mounts->id[i]);
    for (const SnakeBossReference* ref :
         {&r->impactExplosion, &r->headDestructionExplosion, &r->tailDestructionExplosion, &r->unitDestructionExplosion})
        if (ref->used == 1)
            ListThrough(explosionManager, level, ref->id);
    for (uint32_t i = 0; i < kSlots; i++)
        if (r->damageImages[i] != 0)
            ListThrough(particleManager, level, r->smokeParticleID[i]);
    if (r->launchBaysEnabled == 1)
        for (uint32_t i = 0; i < kSlots; i++)
            if (r->launchBayUsed[i] == 1)
                ListThrough(enemyAircraftManager, level, r->launchBayAircraftID[i]);
    for (const SnakeBossReference* ref : {&r->droneSound, &r->impactSound, &r->deathStartSound, &r->spareSound2})
        if (ref->used == 1)
            ListThrough(soundCategoryManager, level, ref->id);
    if (r->goodiesEnabled == 1)
        for (uint32_t i = 0; i < kSlots; i++)
            if (r->goodyUsed[i] == 1)
                ListThrough(goodyManager, level, r->goodyID[i]);
    for (const SnakeBossReference* ref : {&r->messageEnter, &r->messageLeave, &r->messageTaunt, &r->messageDeath})
        if (ref->used == 1)
            ListThrough(soundCategoryManager, level, ref->id);
    for (const SnakeBossReference* ref : {&r->headFinalExplosion, &r->tailFinalExplosion, &r->unitFinalExplosion,
                                          &r->headInitialExplosion, &r->tailInitialExplosion, &r->unitInitialExplosion})
        if (ref->used == 1)
            ListThrough(explosionManager, level, ref->id);
    for (const SnakeBossReference* ref : {&r->finalDeathSound, &r->arrivalSound})
        if (ref->used == 1)
            ListThrough(soundCategoryManager, level, ref->id);
    for (uint32_t i = 0; i < kTrailEmitters; i++)
        if (r->trailParticleIndex[i] != kNone)
            ListThrough(particleManager, level, r->trailParticleID[i]);
}

namespace {

bool HasTurrets(const SnakeBossPropertiesResource& r)
{
    return r.headTurrets.count != 0 || r.tailTurrets.count != 0 || r.unitTurrets.count != 0;
}

bool HasTentacles(const SnakeBossPropertiesResource& r)
{
    return r.headTentacles.count != 0 || r.tailTentacles.count != 0;
}

bool Resolved(const SnakeBossReference& reference)
{
    return reference.used == 1 && reference.index != SnakeBossLayout::kNone;
}

template <uint32_t N>
bool FirstCircleReady(const SnakeBossCircles<N>& circles)
{
    return circles.count != 0 && circles.used[0] == 1 && circles.radius[0] > 0.0f;
}

} // namespace

bool SnakeBossManager::HasTurretWeapons(const SnakeBossPropertiesResource& r) const
{
    if (!HasTurrets(r))
        return false;
    for (const SnakeBossMounts* mounts : {&r.headTurrets, &r.tailTurrets, &r.unitTurrets})
        for (uint32_t i = 0; i < kSlots; i++)
            if (mounts->used[i] == 1 && mounts->index[i] != kNone && !TurretArmed(mounts->index[i]))
                return false;
    return true;
}

bool SnakeBossManager::HasTentacleWeapons(const SnakeBossPropertiesResource& r) const
{
    if (!HasTentacles(r))
        return false;
    for (const SnakeBossMounts* mounts : {&r.headTentacles, &r.tailTentacles})
        for (uint32_t i = 0; i < kSlots; i++)
            if (mounts->used[i] == 1 && mounts->index[i] != kNone && !TentacleArmed(mounts->index[i]))
                return false;
    return true;
}

bool SnakeBossManager::StatusSnakeBossesHaveImages(uint32_t* count) const
{
    return CountPassing(count, [this](const SnakeBossPropertiesResource& r, uint32_t i) {
        const SnakeBossImages* loaded = ImagesAt(i);
        return (r.headImage.used == 1 && loaded->headImage != nullptr) ||
               (r.tailImage.used == 1 && loaded->tailImage != nullptr) ||
               (r.unitImage.used == 1 && loaded->unitImage != nullptr);
    });
}

bool SnakeBossManager::StatusSnakeBossesHaveTurretsOrTentacles(uint32_t* count) const
{
    return CountPassing(count, [](const SnakeBossPropertiesResource& r, uint32_t) {
        return HasTurrets(r) || HasTentacles(r);
    });
}

bool SnakeBossManager::StatusSnakeBossesHaveTurrets(uint32_t* count) const
{
    return CountPassing(count, [](const SnakeBossPropertiesResource& r, uint32_t) { return HasTurrets(r); });
}

bool SnakeBossManager::StatusSnakeBossesHaveTentacles(uint32_t* count) const
{
    return CountPassing(count, [](const SnakeBossPropertiesResource& r, uint32_t) { return HasTentacles(r); });
}

bool SnakeBossManager::StatusSnakeBossesHaveTurretWeapons(uint32_t* count) const
{
    return CountPassing(count,
                        [this](const SnakeBossPropertiesResource& r, uint32_t) { return HasTurretWeapons(r); });
}

bool SnakeBossManager::StatusSnakeBossesHaveTentacleWeapons(uint32_t* count) const
{
    return CountPassing(count,
                        [this](const SnakeBossPropertiesResource& r, uint32_t) { return HasTentacleWeapons(r); });
}

bool SnakeBossManager::StatusSnakeBossesHaveTurretOrTentacleWeapons(uint32_t* count) const
{
    return CountPassing(count, [this](const SnakeBossPropertiesResource& r, uint32_t) {
        return HasTurretWeapons(r) || HasTentacleWeapons(r);
    });
}

bool SnakeBossManager::StatusSnakeBossesHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count,
                        [](const SnakeBossPropertiesResource& r, uint32_t) { return Resolved(r.impactExplosion); });
}

bool SnakeBossManager::StatusSnakeBossesHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, [](const SnakeBossPropertiesResource& r, uint32_t) {
        return Resolved(r.headDestructionExplosion) || Resolved(r.tailDestructionExplosion) ||
               Resolved(r.unitDestructionExplosion);
    });
}

bool SnakeBossManager::StatusSnakeBossesHaveCollisionCircles(uint32_t* count) const
{
    return CountPassing(count, [](const SnakeBossPropertiesResource& r, uint32_t) {
        return FirstCircleReady(r.headCircles) || FirstCircleReady(r.tailCircles) || FirstCircleReady(r.unitCircles);
    });
}

bool SnakeBossManager::StatusSnakeBossesHaveDestructionScore(uint32_t* count) const
{
    return CountPassing(count, [](const SnakeBossPropertiesResource& r, uint32_t) {
        return r.destructionScore != 0 || r.destructionScorePerLevel != 0;
    });
}

bool SnakeBossManager::StatusSnakeBossesHaveAwarenessDistance(uint32_t* count) const
{
    return CountPassing(count,
                        [](const SnakeBossPropertiesResource& r, uint32_t) { return r.awarenessDistance > 32.0f; });
}
