#include "GroundBossManager.h"

#include "BossManager.h"
#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "GoodyManager.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "PropertiesReferences.h"
#include "ResourceListManager.h"
#include "SnakeBossManager.h"
#include "SoundCategoryManager.h"
#include "SpriteManager.h"
#include "TentacleManager.h"
#include "TurretManager.h"

using namespace GroundBossLayout;
using properties_references::ListThrough;
using properties_references::LoadSprite;
using properties_references::Resolve;

namespace {

const char kNoun[] = "ground boss";
const char kParticleMessage[] = "Could not get index for particle ID %d.";
const char kSoundMessage[] = "Could not get index for sound category ID %d.";
const char kExplosionMessage[] = "Could not get index for death 2 explosion ID %d.";

// The air boss manager lists a released boss with two more arguments.
template <typename Manager>
void ListAirBoss(Manager* manager, uint32_t level, uint32_t id)
{
    if constexpr (requires(Manager* m) { m->AddResourceListInfo(level, id, 0u, 0u); })
    {
        if (manager != nullptr)
            manager->AddResourceListInfo(level, id, 0, 0);
    }
}

// The four image triples in record order.
struct PartImage
{
    uint32_t GroundBossPropertiesResource::*flag;
    uint32_t GroundBossPropertiesResource::*id;
    uint32_t GroundBossPropertiesResource::*slot;
    SpriteImage* GroundBossImages::*image;
};
constexpr PartImage kPartImages[] = {
    {&GBR::hullImageFlag, &GBR::hullImageID, &GBR::hullImage, &GroundBossImages::hull},
    {&GBR::topImageFlag, &GBR::topImageID, &GBR::topImage, &GroundBossImages::top},
    {&GBR::hullWreckImageFlag, &GBR::hullWreckImageID, &GBR::hullWreckImage, &GroundBossImages::hullWreck},
    {&GBR::topWreckImageFlag, &GBR::topWreckImageID, &GBR::topWreckImage, &GroundBossImages::topWreck},
};

// The sound triples in record order, the radio messages and the rest.
constexpr GroundBossReference GroundBossPropertiesResource::*kSounds[] = {
    &GBR::droneSound, &GBR::impactSound, &GBR::deathStartSound, &GBR::spareSound2};
constexpr GroundBossReference GroundBossPropertiesResource::*kMessages[] = {
    &GBR::messageEnter, &GBR::messageLeave, &GBR::messageTaunt, &GBR::messageDeath};

} // namespace

// Old or current, a record is read as this layout and must hold all of it: a
// shorter one is dropped rather than read past its end. A ground boss added
// by hand is resolved at once.
const FamilyDescription<GroundBossPropertiesResource> GroundBossManager::kFamily{
    "GroundBoss", kNoun, "ground bosses", true, kType, kFirstID, kLastID, kFields, kOwnFields, false,
    ValidateGroundBossRecord, MakeDefaultGroundBossRecord, SameGroundBossValues, false, true};

bool GroundBossManager::ResolveRecord(GroundBossPropertiesResource* r, GroundBossImages* out) const
{
    bool complete = true;
    auto image = [&](uint32_t id, SpriteImage*& loaded) {
        complete &= LoadSprite(spriteManager, id, loaded);
        return loaded != nullptr;
    };
    for (const PartImage& part : kPartImages)
    {
        r->*part.slot = 0;
        image(r->*part.id, out->*part.image);
    }
    complete &= ResolveCounted(turretManager, r->turretID, r->turretIndex, kTurrets,
                               "Could not get index for turret ID %d.", r->turretCount);
    complete &= ResolveCounted(tentacleManager, r->tentacleID, r->tentacleIndex, kTentacles,
                               "Could not get index for tentacle ID %d.", r->tentacleCount);
    complete &= Resolve(explosionManager, r->impactExplosion.id, &r->impactExplosion.index,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->destructionExplosion.id, &r->destructionExplosion.index,
                        "Could not get index for death explosion ID %d.");
    for (uint32_t i = 0; i < kStages; i++)
        complete &= Resolve(particleManager, r->smokeParticleID[i], &r->smokeParticleIndex[i], kParticleMessage);
    for (uint32_t i = 0; i < kBays; i++)
        complete &= Resolve(enemyAircraftManager, r->launchBayAircraftID[i], &r->launchBayAircraftIndex[i],
                            "Could not get index for enemy aircraft ID %d.");
    for (auto sound : kSounds)
        complete &= Resolve(soundCategoryManager, (r->*sound).id, &(r->*sound).index, kSoundMessage);
    for (uint32_t i = 0; i < kGoodySlots; i++)
        complete &= Resolve(goodyManager, r->goodyID[i], &r->goodyIndex[i], "Could not get index for goody ID %d.");
    r->glowImage = 0;
    if (!image(r->glowImageID, out->glow))
        r->glowImageIndex = kNone;
    complete &= Resolve(soundCategoryManager, r->attackSoundID, &r->attackSoundIndex, kSoundMessage);
    complete &= Resolve(particleManager, r->attackTrail.id, &r->attackTrail.index, kParticleMessage);
    complete &= Resolve(soundCategoryManager, r->glowSoundID, &r->glowSoundIndex, kSoundMessage);
    for (auto message : kMessages)
        complete &= Resolve(soundCategoryManager, (r->*message).id, &(r->*message).index, kSoundMessage);
    r->detailsPresent = 0;
    r->detailCount = 0;
    for (uint32_t i = 0; i < kDetails; i++)
    {
        r->detailImage[i] = 0;
        if (image(r->detailImageID[i], out->detail[i]))
        {
            r->detailsPresent = 1;
            r->detailCount++;
        }
    }
    complete &= Resolve(explosionManager, r->finalExplosion.id, &r->finalExplosion.index, kExplosionMessage);
    complete &= Resolve(explosionManager, r->initialExplosion.id, &r->initialExplosion.index,
                        "Could not get index for pre death explosion ID %d.");
    complete &= Resolve(soundCategoryManager, r->finalDeathSound.id, &r->finalDeathSound.index, kSoundMessage);
    for (uint32_t i = 0; i < kReleases; i++)
        complete &= Resolve(bossManager, r->releaseBossID[i], &r->releaseBossIndex[i],
                            "Could not get index for boss ID %d.");
    for (uint32_t i = 0; i < kReleases; i++)
        complete &= Resolve(snakeBossManager, r->releaseSnakeBossID[i], &r->releaseSnakeBossIndex[i],
                            "Could not get index for snake boss ID %d.");
    for (GroundBossReference* sound : {&r->arrivalSound, &r->stealSound, &r->messageSteal})
        complete &= Resolve(soundCategoryManager, sound->id, &sound->index, kSoundMessage);
    for (uint32_t i = 0; i < kTrails; i++)
        complete &= Resolve(particleManager, r->trailParticleID[i], &r->trailParticleIndex[i], kParticleMessage);
    return complete;
}

void GroundBossManager::RenumberRecord(GroundBossPropertiesResource* r, const RecordRenumbering& translate)
{
    for (uint32_t* id : {&r->hullImageID, &r->topImageID, &r->hullWreckImageID, &r->topWreckImageID, &r->glowImageID})
        translate("SPRT", *id);
    for (uint32_t& id : r->detailImageID)
        translate("SPRT", id);
    for (uint32_t& id : r->turretID)
        translate("TURR", id);
    for (uint32_t& id : r->tentacleID)
        translate("TENT", id);
    for (GroundBossReference* explosion :
         {&r->impactExplosion, &r->destructionExplosion, &r->finalExplosion, &r->initialExplosion})
        translate("EXPL", explosion->id);
    for (uint32_t& id : r->smokeParticleID)
        translate("PART", id);
    translate("PART", r->attackTrail.id);
    for (uint32_t& id : r->trailParticleID)
        translate("PART", id);
    for (uint32_t& id : r->launchBayAircraftID)
        translate("EAIR", id);
    for (auto sound : kSounds)
        translate("SCAT", (r->*sound).id);
    translate("SCAT", r->attackSoundID);
    translate("SCAT", r->glowSoundID);
    for (auto message : kMessages)
        translate("SCAT", (r->*message).id);
    translate("SCAT", r->finalDeathSound.id);
    translate("SCAT", r->arrivalSound.id);
    for (uint32_t& id : r->goodyID)
        translate("GOOD", id);
    for (uint32_t& id : r->releaseBossID)
        translate("BOSS", id);
    for (uint32_t& id : r->releaseSnakeBossID)
        translate("ESBS", id);
}

void GroundBossManager::AddResourceListInfo(uint32_t level, uint32_t groundBossID) const
{
    ResourceListManager* lists = nullptr;
    const GroundBossPropertiesResource* r = ListedRecord(groundBossID, lists);
    if (r == nullptr)
        return;
    const uint32_t sprite = FourCharCode("SPRT");
    for (const PartImage& part : kPartImages)
        if (r->*part.flag == 1)
            lists->AddResource(level, sprite, r->*part.id, kNoun, groundBossID);
    if (r->glowImageFlag == 1)
    {
        lists->AddResource(level, sprite, r->glowImageID, kNoun, groundBossID);
        ListThrough(soundCategoryManager, level, r->glowSoundID);
    }
    if (r->detailsPresent == 1)
        for (uint32_t i = 0; i < kDetails; i++)
            if (r->detailUsed[i] == 1)
                lists->AddResource(level, sprite, r->detailImageID[i], kNoun, groundBossID);
    for (uint32_t i = 0; i < kTurrets; i++)
        if (r->turretUsed[i] == 1)
            ListThrough(turretManager, level, r->turretID[i]);
    for (uint32_t i = 0; i < kTentacles; i++)
        if (r->tentacleUsed[i] == 1)
            ListThrough(tentacleManager, level, r->tentacleID[i]);
    if (r->impactExplosion.used == 1)
        ListThrough(explosionManager, level, r->impactExplosion.id);
    if (r->destructionExplosion.used == 1)
        ListThrough(explosionManager, level, r->destructionExplosion.id);
    for (uint32_t i = 0; i < kStages; i++)
        if (r->damageImages[i] == 1)
            ListThrough(particleManager, level, r->smokeParticleID[i]);
    if (r->launchBaysEnabled == 1)
        for (uint32_t i = 0; i < kBays; i++)
            if (r->launchBayUsed[i] == 1)
                ListThrough(enemyAircraftManager, level, r->launchBayAircraftID[i]);
    for (auto sound : kSounds)
        if ((r->*sound).used == 1)
            ListThrough(soundCategoryManager, level, (r->*sound).id);
    for (uint32_t i = 0; i < kGoodySlots; i++)
        if (r->goodyUsed[i] == 1)
            ListThrough(goodyManager, level, r->goodyID[i]);
    if (r->attackTrail.used == 1)
        ListThrough(particleManager, level, r->attackTrail.id);
    for (auto message : kMessages)
        if ((r->*message).used == 1)
            ListThrough(soundCategoryManager, level, (r->*message).id);
    if (r->finalExplosion.used == 1)
        ListThrough(explosionManager, level, r->finalExplosion.id);
    if (r->initialExplosion.used == 1)
        ListThrough(explosionManager, level, r->initialExplosion.id);
    if (r->finalDeathSound.used == 1)
        ListThrough(soundCategoryManager, level, r->finalDeathSound.id);
    if (r->releaseBossesEnabled == 1)
        for (uint32_t id : r->releaseBossID)
            ListAirBoss(bossManager, level, id);
    if (r->releaseSnakeBossesEnabled == 1)
        for (uint32_t id : r->releaseSnakeBossID)
            ListThrough(snakeBossManager, level, id);
    if (r->arrivalSound.used == 1)
        ListThrough(soundCategoryManager, level, r->arrivalSound.id);
    for (uint32_t i = 0; i < kTrails; i++)
        if (r->trailParticleIndex[i] != kNone)
            ListThrough(particleManager, level, r->trailParticleID[i]);
}

template <typename Passes>
bool GroundBossManager::Status(Passes passes, uint32_t* count) const
{
    return CountPassing(count, [&passes](const GroundBossPropertiesResource& r, uint32_t i) { return passes(i, r); });
}

bool GroundBossManager::StatusGroundBossesHaveImages(uint32_t* count) const
{
    return Status(
        [this](uint32_t i, const GroundBossPropertiesResource& r) {
            const GroundBossImages* loaded = ImagesAt(i);
            return (r.hullImageFlag == 1 && loaded->hull != nullptr) || (r.topImageFlag == 1 && loaded->top != nullptr);
        },
        count);
}

bool GroundBossManager::StatusGroundBossesHaveTurretsOrTentacles(uint32_t* count) const
{
    return Status([](uint32_t, const GroundBossPropertiesResource& r) { return r.turretCount + r.tentacleCount != 0; },
                  count);
}

bool GroundBossManager::HasTurretWeapons(const GroundBossPropertiesResource& r) const
{
    if (r.turretCount == 0)
        return false;
    for (uint32_t i = 0; i < kTurrets; i++)
        if (r.turretUsed[i] == 1 && r.turretIndex[i] != kNone &&
            !TurretArmed(r.turretIndex[i]))
            return false;
    return true;
}

bool GroundBossManager::HasTentacleWeapons(const GroundBossPropertiesResource& r) const
{
    if (r.tentacleCount == 0)
        return false;
    for (uint32_t i = 0; i < kTentacles; i++)
        if (r.tentacleUsed[i] == 1 && r.tentacleIndex[i] != kNone &&
            !TentacleArmed(r.tentacleIndex[i]))
            return false;
    return true;
}

bool GroundBossManager::StatusGroundBossesHaveTurretOrTentacleWeapons(uint32_t* count) const
{
    return Status(
        [this](uint32_t, const GroundBossPropertiesResource& r) { return HasTurretWeapons(r) || HasTentacleWeapons(r); },
        count);
}

bool GroundBossManager::StatusGroundBossesHaveTurrets(uint32_t* count) const
{
    return Status([](uint32_t, const GroundBossPropertiesResource& r) { return r.turretCount != 0; }, count);
}

bool GroundBossManager::StatusGroundBossesHaveTurretWeapons(uint32_t* count) const
{
    return Status([this](uint32_t, const GroundBossPropertiesResource& r) { return HasTurretWeapons(r); }, count);
}

bool GroundBossManager::StatusGroundBossesHaveTentacles(uint32_t* count) const
{
    return Status([](uint32_t, const GroundBossPropertiesResource& r) { return r.tentacleCount != 0; }, count);
}

bool GroundBossManager::StatusGroundBossesHaveTentacleWeapons(uint32_t* count) const
{
    return Status([this](uint32_t, const GroundBossPropertiesResource& r) { return HasTentacleWeapons(r); }, count);
}

bool GroundBossManager::StatusGroundBossesHaveImpactExplosions(uint32_t* count) const
{
    return Status(
        [](uint32_t, const GroundBossPropertiesResource& r) {
            return r.impactExplosion.used == 1 && r.impactExplosion.index != kNone;
        },
        count);
}

bool GroundBossManager::StatusGroundBossesHaveDeathExplosions(uint32_t* count) const
{
    return Status(
        [](uint32_t, const GroundBossPropertiesResource& r) {
            return r.destructionExplosion.used == 1 && r.destructionExplosion.index != kNone;
        },
        count);
}

bool GroundBossManager::StatusGroundBossesHaveCollisionCircles(uint32_t* count) const
{
    return Status(
        [](uint32_t, const GroundBossPropertiesResource& r) {
            return r.circleCount != 0 && r.circleUsed[0] == 1 && r.circleRadius[0] > 0.0f;
        },
        count);
}

bool GroundBossManager::StatusGroundBossesHaveDestructionScore(uint32_t* count) const
{
    return Status(
        [](uint32_t, const GroundBossPropertiesResource& r) {
            return r.destructionScore != 0 || r.destructionScorePerLevel != 0;
        },
        count);
}

bool GroundBossManager::StatusGroundBossesHaveAwarenessDistance(uint32_t* count) const
{
    return Status([](uint32_t, const GroundBossPropertiesResource& r) { return r.awarenessDistance > 32.0f; },
                  count);
}
