#include "CarrierManager.h"

#include <array>

#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "PropertiesReferences.h"
#include "ResourceListManager.h"
#include "SoundCategoryManager.h"
#include "SpriteManager.h"
#include "TurretManager.h"

using namespace CarrierLayout;
using properties_references::ListThrough;
using properties_references::Resolve;

namespace {

const char kNoun[] = "carrier";
const char kSoundMessage[] = "Could not get index for sound category ID %d.";

// The nine sound and speech slots, in the order they are resolved.
template <typename Record>
auto Sounds(Record& r)
{
    return std::array{&r.droneSound,        &r.impactSound,           &r.deathSound,
                      &r.underAttackSpeech, &r.halfShieldsSpeech,     &r.criticalShieldsSpeech,
                      &r.destroyedSpeech,   &r.takeoffSpeech,         &r.landedSpeech};
}

} // namespace

// An older record passes the upgrade hook as it is; one too short to hold
// every field is dropped, since every later step reads the whole record.
const FamilyDescription<CarrierPropertiesResource> CarrierManager::kFamily{
    "Carrier", kNoun, "carriers", true, kType, kFirstID, kLastID, kFields, kOwnFields, true,
    ValidateCarrierRecord, MakeDefaultCarrierRecord, SameCarrierValues};

bool CarrierManager::ResolveRecord(CarrierPropertiesResource* r, CarrierImages* out) const
{
    bool complete = true;
    const ImageLoading image{spriteManager, complete};
    image(r->hullImageID, r->hullImage, out->hull);
    // An overlay whose sheet is not loaded yet keeps its ID: the briefing
    // resolves it again once the level's sprites are there.
    r->overlaysEnabled = r->overlayCount = 0;
    for (uint32_t i = 0; i < kOverlays; i++)
        if (image(r->overlayImageID[i], r->overlayImage[i], out->overlay[i]))
        {
            r->overlaysEnabled = 1;
            r->overlayCount++;
        }
    image(r->damageDecalImageID, r->damageDecalImage, out->damageDecal);
    image(r->guideLightImageID, r->guideLightImage, out->guideLight);
    complete &= ResolveCounted(turretManager, r->turretID, r->turretIndex, kTurrets,
                               "Could not get index for turret ID %d.", r->turretCount);
    complete &= Resolve(explosionManager, r->impactExplosion.id, &r->impactExplosion.index,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->deathExplosion.id, &r->deathExplosion.index,
                        "Could not get index for death explosion ID %d.");
    for (uint32_t i = 0; i < kSmokeKinds; i++)
        complete &= Resolve(particleManager, r->smokeParticleID[i], &r->smokeParticleIndex[i],
                            "Could not get index for particle ID %d.");
    for (CarrierReference* sound : Sounds(*r))
        complete &= Resolve(soundCategoryManager, sound->id, &sound->index, kSoundMessage);
    image(r->glowImageID, r->glowImage, out->glow);
    return complete;
}

bool CarrierManager::StatusCarriersHaveBaseImages(uint32_t* count) const
{
    return CountPassing(count, [this](const CarrierPropertiesResource&, uint32_t index) {
        return ImagesAt(index)->hull != nullptr;
    });
}

bool CarrierManager::StatusCarriersHaveTurrets(uint32_t* count) const
{
    return CountPassing(count, [](const CarrierPropertiesResource& r, uint32_t) { return r.turretCount != 0; });
}

bool CarrierManager::StatusCarriersHaveTurretWeapons(uint32_t* count) const
{
    return CountPassing(count, [this](const CarrierPropertiesResource& r, uint32_t) {
        if (r.turretCount == 0)
            return false;
        for (uint32_t i = 0; i < kTurrets; i++)
            if (r.turretEnabled[i] == 1 && r.turretIndex[i] != kNone &&
                !TurretArmed(r.turretIndex[i]))
                return false;
        return true;
    });
}

bool CarrierManager::StatusCarriersHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count, [](const CarrierPropertiesResource& r, uint32_t) {
        return r.impactExplosion.enabled == 1 && r.impactExplosion.index != kNone;
    });
}

bool CarrierManager::StatusCarriersHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, [](const CarrierPropertiesResource& r, uint32_t) {
        return r.deathExplosion.enabled == 1 && r.deathExplosion.index != kNone;
    });
}

bool CarrierManager::StatusCarriersHaveCaptureAreas(uint32_t* count) const
{
    return CountPassing(count, [](const CarrierPropertiesResource& r, uint32_t) {
        return r.captureWidth >= 8 && r.approachLength >= 16 && r.captureAngle >= 5;
    });
}

bool CarrierManager::StatusCarriersHaveCollisionCircles(uint32_t* count) const
{
    return CountPassing(count, [](const CarrierPropertiesResource& r, uint32_t) {
        return r.collisionCircleCount != 0 && r.collisionCircleEnabled[0] == 1 && r.collisionCircleRadius[0] > 0;
    });
}

bool CarrierManager::StatusCarriersHaveAwarenessDistance(uint32_t* count) const
{
    return CountPassing(count, [](const CarrierPropertiesResource& r, uint32_t) { return r.awarenessDistance > 32; });
}

bool CarrierManager::StatusCarriersHaveEscortVelocity(uint32_t* count) const
{
    return CountPassing(count, [](const CarrierPropertiesResource& r, uint32_t) {
        return r.escortSpeed >= 50 && r.escortSpeed >= r.cruiseSpeed;
    });
}

bool CarrierManager::StatusCarriersHaveEscortYawRate(uint32_t* count) const
{
    return CountPassing(count, [](const CarrierPropertiesResource& r, uint32_t) {
        return r.escortYawRate > 5 && r.escortYawRate >= r.cruiseYawRate;
    });
}

void CarrierManager::RenumberRecord(CarrierPropertiesResource* r, const RecordRenumbering& translate)
{
    for (uint32_t* id : {&r->hullImageID, &r->damageDecalImageID, &r->guideLightImageID, &r->glowImageID})
        translate("SPRT", *id);
    for (uint32_t& id : r->overlayImageID)
        translate("SPRT", id);
    translate("EXPL", r->impactExplosion.id);
    translate("EXPL", r->deathExplosion.id);
    for (uint32_t& id : r->turretID)
        translate("TURR", id);
    for (uint32_t& id : r->smokeParticleID)
        translate("PART", id);
    for (CarrierReference* sound : Sounds(*r))
        translate("SCAT", sound->id);
}

void CarrierManager::AddResourceListInfo(uint32_t level, uint32_t carrierID) const
{
    ResourceListManager* lists = nullptr;
    const CarrierPropertiesResource* r = ListedRecord(carrierID, lists);
    if (r == nullptr)
        return;
    const uint32_t sprite = FourCharCode("SPRT");
    auto listImage = [&](uint32_t enabled, uint32_t id) {
        if (enabled == 1)
            lists->AddResource(level, sprite, id, kNoun, carrierID);
    };
    listImage(r->hullImageEnabled, r->hullImageID);
    listImage(r->damageDecalImageEnabled, r->damageDecalImageID);
    listImage(r->guideLightImageEnabled, r->guideLightImageID);
    if (r->overlaysEnabled == 1)
        for (uint32_t i = 0; i < kOverlays; i++)
            listImage(r->overlayEnabled[i], r->overlayImageID[i]);
    listImage(r->glowEnabled, r->glowImageID);
    if (r->impactExplosion.enabled == 1)
        ListThrough(explosionManager, level, r->impactExplosion.id);
    if (r->deathExplosion.enabled == 1)
        ListThrough(explosionManager, level, r->deathExplosion.id);
    for (uint32_t i = 0; i < kTurrets; i++)
        if (r->turretEnabled[i] == 1)
            ListThrough(turretManager, level, r->turretID[i]);
    for (uint32_t i = 0; i < kSmokeKinds; i++)
        if (r->smokeEnabled[i] == 1)
            ListThrough(particleManager, level, r->smokeParticleID[i]);
    for (const CarrierReference* sound : Sounds(*r))
        if (sound->enabled == 1)
            ListThrough(soundCategoryManager, level, sound->id);
}
