#include "BossManager.h"

#include <algorithm>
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

using namespace BossLayout;
using properties_references::ListThrough;
using properties_references::Resolve;

namespace {

const char kParticleMessage[] = "Could not get index for particle ID %d.";
const char kSoundMessage[] = "Could not get index for sound category ID %d.";

// The five sounds of the record in their stored order.
std::array<BossReference*, 5> Sounds(BossPropertiesResource* r)
{
    return {&r->sound1, &r->impactSound, &r->deathSound, &r->ambientSound, &r->destructionSound};
}

} // namespace

// A split names a record of this table: the whole table is resolved before a
// record is validated. An air boss added by hand is resolved at once.
const FamilyDescription<BossPropertiesResource> BossManager::kFamily{
    "Boss", "boss", "bosss", true, kType, kFirstID, kLastID, kFields, kOwnFields, false,
    ValidateBossRecord, MakeDefaultBossRecord, SameBossValues, true, true};

bool BossManager::ResolveRecord(BossPropertiesResource* r, BossImages* out) const
{
    bool complete = true;
    const ImageLoading image{spriteManager, complete};
    image(r->baseImageID, r->baseImage, out->base);
    r->overlaysPresent = r->overlayCount = 0;
    for (uint32_t i = 0; i < kOverlays; i++)
        if (image(r->overlayImageID[i], r->overlayImage[i], out->overlay[i]))
        {
            r->overlaysPresent = 1;
            r->overlayCount++;
        }
    complete &= ResolveCounted(turretManager, r->turretID, r->turretIndex, kTurrets,
                               "Could not get index for turret ID %d.", r->turretCount);
    complete &= Resolve(explosionManager, r->impactExplosionID, &r->impactExplosionIndex,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->deathExplosionID, &r->deathExplosionIndex,
                        "Could not get index for death explosion ID %d.");
    for (uint32_t i = 0; i < kSpotKinds; i++)
        complete &=
            Resolve(particleManager, r->damageSpotParticleID[i], &r->damageSpotParticleIndex[i], kParticleMessage);
    for (BossReference* sound : Sounds(r))
        complete &= Resolve(soundCategoryManager, sound->id, &sound->index, kSoundMessage);
    for (uint32_t i = 0; i < kSplits; i++)
        complete &= Resolve(this, r->bossSplitID[i], &r->bossSplitIndex[i], "Could not get index for boss split ID %d.");
    for (uint32_t i = 0; i < kSplits; i++)
        complete &= Resolve(enemyAircraftManager, r->aircraftSplitID[i], &r->aircraftSplitIndex[i],
                            "Could not get index for aircraft split ID %d.");
    for (uint32_t i = 0; i < kGoodies; i++)
        complete &= Resolve(goodyManager, r->goodyID[i], &r->goodyIndex[i], "Could not get index for goody ID %d.");
    for (BossReference& entry : r->radio)
        complete &= Resolve(soundCategoryManager, entry.id, &entry.index, kSoundMessage);
    complete &= Resolve(explosionManager, r->secondDeathExplosionID, &r->secondDeathExplosionIndex,
                        "Could not get index for death 2 explosion ID %d.");
    complete &= Resolve(explosionManager, r->preDeathExplosion.id, &r->preDeathExplosion.index,
                        "Could not get index for pre death explosion ID %d.");
    complete &= Resolve(soundCategoryManager, r->finalSound.id, &r->finalSound.index, kSoundMessage);
    complete &= Resolve(soundCategoryManager, r->arrivalSound.id, &r->arrivalSound.index, kSoundMessage);
    for (uint32_t i = 0; i < kEmitters; i++)
        complete &= Resolve(particleManager, r->emitterParticleID[i], &r->emitterParticleIndex[i], kParticleMessage);
    return complete;
}

void BossManager::RenumberRecord(BossPropertiesResource* r, const RecordRenumbering& translate)
{
    translate("SPRT", r->baseImageID);
    for (uint32_t& id : r->overlayImageID)
        translate("SPRT", id);
    for (uint32_t* id : {&r->impactExplosionID, &r->deathExplosionID, &r->secondDeathExplosionID,
                         &r->preDeathExplosion.id})
        translate("EXPL", *id);
    for (uint32_t& id : r->turretID)
        translate("TURR", id);
    for (uint32_t& id : r->damageSpotParticleID)
        translate("PART", id);
    for (uint32_t& id : r->emitterParticleID)
        translate("PART", id);
    for (BossReference* sound : Sounds(r))
        translate("SCAT", sound->id);
    for (BossReference& entry : r->radio)
        translate("SCAT", entry.id);
    translate("SCAT", r->finalSound.id);
    translate("SCAT", r->arrivalSound.id);
    for (uint32_t& id : r->aircraftSplitID)
        translate("EAIR", id);
    for (uint32_t& id : r->goodyID)
        translate("GOOD", id);
}

void BossManager::TranslateBossSplitResourceIDs(MResource* resource) const
{
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (translator == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
        resource->GetResourceLength() < kRecordSize)
        return;
    auto* r = reinterpret_cast<BossPropertiesResource*>(resource->GetResourceDataPointer());
    for (uint32_t& id : r->bossSplitID)
        id = translator->GetTranslatedResourceID(kType, id);
}

void BossManager::AddResourceListInfo(uint32_t level, uint32_t resourceID, uint32_t generation,
                                      uint32_t generationLimit) const
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (lists == nullptr || !GetResourceIndex(resourceID, &index))
        return;
    BossPropertiesResource* r = RecordAt(index);
    if (r == nullptr)
        return;
    const uint32_t sprite = FourCharCode("SPRT");
    if (r->baseImageFlag == 1)
        lists->AddResource(level, sprite, r->baseImageID, "air boss", resourceID);
    if (r->impactExplosionFlag == 1)
        ListThrough(explosionManager, level, r->impactExplosionID);
    if (r->deathExplosionFlag == 1)
        ListThrough(explosionManager, level, r->deathExplosionID);
    if (r->overlaysPresent == 1)
        for (uint32_t i = 0; i < kOverlays; i++)
            if (r->overlayFlag[i] == 1)
                lists->AddResource(level, sprite, r->overlayImageID[i], "air boss", resourceID);
    for (uint32_t i = 0; i < kTurrets; i++)
        if (r->turretFlag[i] == 1)
            ListThrough(turretManager, level, r->turretID[i]);
    for (uint32_t i = 0; i < kSpotKinds; i++)
        if (r->damageStageFlag[i] == 1)
            ListThrough(particleManager, level, r->damageSpotParticleID[i]);
    for (BossReference* sound : Sounds(r))
        if (sound->flag == 1)
            ListThrough(soundCategoryManager, level, sound->id);
    if (r->splitFlag == 1)
    {
        // A record's own maximum generation could send the chain through
        // thousands of calls: it is followed no deeper than bosses can fly.
        const uint32_t limit =
            generation == 0 ? std::min(r->maximumGeneration, kDeepestListedGeneration) + 1 : generationLimit;
        if (generation == 0 || generation <= limit)
            for (uint32_t i = 0; i < kSplits; i++)
                if (r->bossSplitFlag[i] == 1)
                    AddResourceListInfo(level, r->bossSplitID[i], generation + 1, limit);
        for (uint32_t i = 0; i < kSplits; i++)
            if (r->aircraftSplitFlag[i] == 1)
                ListThrough(enemyAircraftManager, level, r->aircraftSplitID[i]);
    }
    if (r->goodyFlag == 1)
        for (uint32_t i = 0; i < kGoodies; i++)
            if (r->goodySlotFlag[i] == 1)
                ListThrough(goodyManager, level, r->goodyID[i]);
    for (const BossReference& entry : r->radio)
        if (entry.flag == 1)
            ListThrough(soundCategoryManager, level, entry.id);
    if (r->dyingSequenceFlag == 1)
        ListThrough(explosionManager, level, r->secondDeathExplosionID);
    if (r->preDeathExplosion.flag == 1)
        ListThrough(explosionManager, level, r->preDeathExplosion.id);
    if (r->finalSound.flag == 1)
        ListThrough(soundCategoryManager, level, r->finalSound.id);
    if (r->arrivalSound.flag == 1)
        ListThrough(soundCategoryManager, level, r->arrivalSound.id);
    for (uint32_t i = 0; i < kEmitters; i++)
        if (r->emitterParticleIndex[i] != kNone)
            ListThrough(particleManager, level, r->emitterParticleID[i]);
}

template <typename Passes>
bool BossManager::Status(Passes passes, uint32_t* passed) const
{
    return CountPassing(passed, [&passes](const BossPropertiesResource& r, uint32_t i) { return passes(i, r); });
}

bool BossManager::StatusBossesHaveBaseImages(uint32_t* passed) const
{
    return Status([this](uint32_t i, const BPR& r) { return r.baseImageFlag == 1 && images[i].base != nullptr; },
                  passed);
}

bool BossManager::StatusBossesHaveTurrets(uint32_t* passed) const
{
    return Status([](uint32_t, const BPR& r) { return r.turretCount != 0; }, passed);
}

bool BossManager::StatusBossesHaveTurretWeapons(uint32_t* passed) const
{
    return Status(
        [this](uint32_t, const BPR& r) {
            if (r.turretCount == 0)
                return false;
            for (uint32_t i = 0; i < kTurrets; i++)
                if (r.turretFlag[i] == 1 && r.turretIndex[i] != kNone &&
                    !TurretArmed(r.turretIndex[i]))
                    return false;
            return true;
        },
        passed);
}

bool BossManager::StatusBossesHaveImpactExplosions(uint32_t* passed) const
{
    return Status([](uint32_t, const BPR& r) { return r.impactExplosionFlag == 1 && r.impactExplosionIndex != kNone; },
                  passed);
}

bool BossManager::StatusBossesHaveDeathExplosions(uint32_t* passed) const
{
    return Status([](uint32_t, const BPR& r) { return r.deathExplosionFlag == 1 && r.deathExplosionIndex != kNone; },
                  passed);
}

bool BossManager::StatusBossesHaveCollisionDamages(uint32_t* passed) const
{
    return Status([](uint32_t, const BPR& r) { return r.collisionDamage > 0.0f; }, passed);
}

bool BossManager::StatusBossesHaveCollisionCircles(uint32_t* passed) const
{
    return Status(
        [](uint32_t, const BPR& r) { return r.circleCount != 0 && r.circleFlag[0] == 1 && r.circleRadius[0] > 0.0f; },
        passed);
}

bool BossManager::StatusBossesHaveDestructionScore(uint32_t* passed) const
{
    return Status([](uint32_t, const BPR& r) { return r.baseScore != 0 || r.scorePerLevel != 0; }, passed);
}

bool BossManager::StatusBossesHaveAwarenessDistance(uint32_t* passed) const
{
    return Status([](uint32_t, const BPR& r) { return r.awarenessDistance > 32.0f; }, passed);
}
