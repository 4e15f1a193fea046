/*
 * Ties carrier records to the shared record family code: a description of the record's layout and
 * hooks, a walk over the resources a record refers to, and a set of status checks. The walk turns
 * IDs into images and indexes, and it also enters them in a level's list, so its order is part of
 * the result. The checks hand a test to CountPassing, which applies it to the records and reports
 * through count. Some tests look at what the walk resolved, others at plain numbers in the record.
 */
#include "CarrierManager.h"

#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "FamilyStatusChecks.h"
#include "ParticleManager.h"
#include "SoundCategoryManager.h"
#include "TurretManager.h"

using namespace CarrierLayout;

// An older record passes the upgrade hook as it is; one too short to hold
// every field is dropped, since every later step reads the whole record.
const FamilyDescription<CarrierPropertiesResource> CarrierManager::kFamily{
    .name = "Carrier", .noun = "carrier", .capacityNoun = "carriers", .reportsMissingResource = true, .type = kType,
    .firstID = kFirstID, .lastID = kLastID, .fields = kFields, .ownFields = kOwnFields,
    .olderRecordsMayBeLonger = true, .validate = ValidateCarrierRecord, .makeDefault = MakeDefaultCarrierRecord,
    .same = SameCarrierValues};

// Moving a call here changes the order in which a level's list receives its resources, even where
// the resolved values stay the same.
void CarrierManager::References(ReferenceWalk& walk, CarrierPropertiesResource& r, CarrierImages& out) const
{
    using namespace family_references;
    walk.Image(r.hullImageID, r.hullImage, out.hull, r.hullImageEnabled == 1);
    // An overlay whose sheet is not loaded yet keeps its ID: the briefing
    // resolves it again once the level's sprites are there.
    walk.CountedImages(r.overlayImageID, r.overlayImage, out.overlay, r.overlaysEnabled, r.overlayCount);
    walk.Image(r.damageDecalImageID, r.damageDecalImage, out.damageDecal, r.damageDecalImageEnabled == 1);
    walk.Image(r.guideLightImageID, r.guideLightImage, out.guideLight, r.guideLightImageEnabled == 1);
    // A level's list takes every image first, the overlays and the glow last of them.
    walk.ListImages(r.overlayImageID, Flagged(r.overlayEnabled, r.overlaysEnabled == 1));
    walk.ListImage(r.glowImageID, r.glowEnabled == 1);
    // Resolves the turrets without listing them; their entry in the list waits until the
    // explosions have been walked.
    walk.CountedRun(turretManager, r.turretID, r.turretIndex, r.turretCount, kUnlisted, kTurret);
    ImpactAndDeathExplosions(walk, explosionManager, r);
    // ... and the turrets after the explosions.
    walk.ListRun(turretManager, r.turretID, Flagged(r.turretEnabled));
    walk.Run(particleManager, r.smokeParticleID, r.smokeParticleIndex, Flagged(r.smokeEnabled), kParticle);
    // The nine sound and speech slots.
    for (CarrierReference* sound : {&r.droneSound, &r.impactSound, &r.deathSound, &r.underAttackSpeech,
                                    &r.halfShieldsSpeech, &r.criticalShieldsSpeech, &r.destroyedSpeech,
                                    &r.takeoffSpeech, &r.landedSpeech})
        walk(soundCategoryManager, *sound, kSoundCategory);
    // The glow was already listed above under its own switch, so this call passes false and is
    // there to fill the record's image and out.glow.
    walk.Image(r.glowImageID, r.glowImage, out.glow, false);
}

bool CarrierManager::StatusCarriersHaveBaseImages(uint32_t* count) const
{
    // Looks at the resolved image, not the ID: a carrier that names a hull image which was not
    // found fails.
    return CountPassing(count, [this](const CarrierPropertiesResource&, uint32_t index) {
        return ImagesAt(index)->hull != nullptr;
    });
}

bool CarrierManager::StatusCarriersHaveTurrets(uint32_t* count) const
{
    return CountPassing(count, family_checks::turrets);
}

bool CarrierManager::StatusCarriersHaveTurretWeapons(uint32_t* count) const
{
    return CountPassing(count, [this](const CarrierPropertiesResource& r, uint32_t) {
        // A carrier without turrets fails here, whatever TurretsArmed would say about an empty
        // set.
        return r.turretCount != 0 && TurretsArmed(r.turretEnabled, r.turretIndex);
    });
}

bool CarrierManager::StatusCarriersHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::impactExplosion);
}

bool CarrierManager::StatusCarriersHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::deathExplosion);
}

bool CarrierManager::StatusCarriersHaveCaptureAreas(uint32_t* count) const
{
    return CountPassing(count, [](const CarrierPropertiesResource& r, uint32_t) {
        // All three minimums are inclusive: width 8, length 16 and angle 5 pass together, while an
        // angle of 4 fails.
        return r.captureWidth >= 8 && r.approachLength >= 16 && r.captureAngle >= 5;
    });
}

bool CarrierManager::StatusCarriersHaveCollisionCircles(uint32_t* count) const
{
    return CountPassing(count, family_checks::collisionCircle);
}

bool CarrierManager::StatusCarriersHaveAwarenessDistance(uint32_t* count) const
{
    return CountPassing(count, family_checks::awarenessDistance);
}

bool CarrierManager::StatusCarriersHaveEscortVelocity(uint32_t* count) const
{
    return CountPassing(count, [](const CarrierPropertiesResource& r, uint32_t) {
        // Carrier::Update uses escortSpeed as the ceiling while escorting, so it must not be below
        // cruising speed: cruising at 80, an escort speed of 60 fails and 80 passes.
        return r.escortSpeed >= 50 && r.escortSpeed >= r.cruiseSpeed;
    });
}

bool CarrierManager::StatusCarriersHaveEscortYawRate(uint32_t* count) const
{
    return CountPassing(count, [](const CarrierPropertiesResource& r, uint32_t) {
        // The lower bound is strict, unlike the speed check: exactly 5 fails. Carrier::Steer takes
        // this rate as its limit while escorting.
        return r.escortYawRate > 5 && r.escortYawRate >= r.cruiseYawRate;
    });
}
