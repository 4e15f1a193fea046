#include "PlayerAircraftManager.h"

#include "ExplosionManager.h"
#include "Logger.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "PropertiesReading.h"
#include "PropertiesReferences.h"
#include "ResourceListManager.h"
#include "SoundCategoryManager.h"
#include "SpriteManager.h"
#include "WeaponManager.h"
#include "WorldTables.h"

using namespace PlayerAircraftLayout;

namespace {

// The record noun of the messages, as the system has always worded them.
const char kNoun[] = "enemy aircraft";

// The duplicate test: the record's compared stretches agree.
bool SamePlayerAircraftValues(const PlayerAircraftPropertiesResource& a, const PlayerAircraftPropertiesResource& b)
{
    return record_editing::SameStretches(reinterpret_cast<const uint8_t*>(&a), reinterpret_cast<const uint8_t*>(&b),
                                         kComparedStretches);
}

} // namespace

// Player aircraft records have one layout; an older one may be longer.
const FamilyDescription<PlayerAircraftPropertiesResource> PlayerAircraftManager::kFamily{
    .name = "PlayerAircraft", .noun = kNoun, .capacityNoun = kNoun, .reportsMissingResource = true, .type = kType,
    .firstID = kFirstID, .lastID = kLastID, .fields = kFields, .ownFields = kOwnFields, .olderRecordsMayBeLonger = true,
    .validate = ValidatePlayerAircraftRecord, .makeDefault = MakeDefaultPlayerAircraftRecord,
    .same = SamePlayerAircraftValues};

PlayerAircraftPropertiesResource* PlayerAircraftManager::GetAircraftRecord(uint32_t index) const
{
    // A record too short to hold an aircraft record is never read as one.
    return reinterpret_cast<PlayerAircraftPropertiesResource*>(CheckedRecordData(index, kNoun, kRecordSize));
}

void PlayerAircraftManager::References(ReferenceWalk& walk, PlayerAircraftPropertiesResource& r,
                                       PlayerAircraftImages& out) const
{
    using namespace family_references;
    // A level's list takes the body images, the weapons, the explosions and
    // the smoke and exhaust, the glow and invincibility images, the sounds,
    // and then the parachute, mecha and charge images with their particles.
    walk.Image(r.normalImageID, r.normalImageSlot, out.normalImage, r.normalImageEnabled == 1);
    walk.Image(r.rollImageID, r.rollImageSlot, out.rollImage, r.rollImageEnabled == 1);
    walk.Image(r.fullRollImageID, r.fullRollImageSlot, out.fullRollImage, r.fullRollImageEnabled == 1);
    walk.Image(r.loopImageID, r.loopImageSlot, out.loopImage, r.loopImageEnabled == 1);
    walk.Image(r.glowImageID, r.glowImageSlot, out.glowImage, false);
    walk.Image(r.invincibilityImageID, r.invincibilityImageSlot, out.invincibilityImage, false);
    walk.ImageOrNone(r.parachuteImageID, r.parachuteSpare, r.parachuteImageSlot, out.parachuteImage, false);
    walk.Image(r.mechaImageID, r.mechaImageSlot, out.mechaImage, false);
    walk.Image(r.chargeImageID, r.chargeImageSlot, out.chargeImage, false);

    // The usable levels of a slot are the leading ones that resolved.
    for (PlayerAircraftWeaponSlot* slot : {&r.primary, &r.secondary, &r.tertiary})
        walk.LeadingRun(weaponManager, slot->weaponID, slot->weaponIndex, slot->levelCount,
                        AllWhile(slot->enabled == 1), "Could not get index for weapon ID %d.");

    walk(explosionManager, r.impactExplosionID, r.impactExplosionIndex, r.impactExplosionEnabled == 1,
         kImpactExplosion);
    walk(explosionManager, r.deathExplosionID, r.deathExplosionIndex, r.deathExplosionEnabled == 1, kDeathExplosion);

    walk(particleManager, r.damageSmokeParticleID, r.damageSmokeParticleIndex, r.damageSmokeEnabled == 1, kParticle);
    walk(particleManager, r.exhaustParticleID, r.exhaustParticleIndex, r.exhaustEnabled == 1, kParticle);
    walk.ListImage(r.glowImageID, r.glowImageEnabled == 1);
    walk.ListImage(r.invincibilityImageID, r.invincibilityImageEnabled == 1);
    walk(particleManager, r.ejectParticleID, r.ejectParticleIndex, false, kParticle);
    // A missing eject particle is forgotten: the record names none from then on.
    if (walk.Resolves() && r.ejectParticleID != kNone && r.ejectParticleIndex == kNone)
        r.ejectParticleID = kNone;
    walk(particleManager, r.parachuteParticleID, r.parachuteParticleIndex, false, kParticle);
    walk(particleManager, r.chargeParticleID, r.chargeParticleIndex, false, kParticle);
    walk(particleManager, r.chargeParticle2ID, r.chargeParticle2Index, false, kParticle);

    walk.Run(soundCategoryManager, r.soundID, r.soundIndex, Flagged(r.soundEnabled), kSoundCategory);
    for (PlayerAircraftSound* sound :
         {&r.deathFallSound, &r.afterburnerSound, &r.fuelLowSpeech, &r.fuelCriticalSpeech, &r.outOfFuelSpeech,
          &r.shieldLowSpeech, &r.shieldCriticalSpeech, &r.destroyedSpeech, &r.bingoFuelSpeech, &r.aerobrakeSound})
        walk(soundCategoryManager, *sound, kSoundCategory);

    walk.ListImage(r.parachuteImageID, r.parachuteEnabled == 1);
    walk.List(particleManager, r.ejectParticleID, r.ejectParticlesEnabled == 1);
    walk.List(particleManager, r.parachuteParticleID, r.parachuteParticlesEnabled == 1);
    walk.ListImage(r.mechaImageID, r.mechaImageEnabled == 1);
    walk.ListImage(r.chargeImageID, r.chargeImageEnabled == 1);
    walk.List(particleManager, r.chargeParticleID, true);
    walk.List(particleManager, r.chargeParticle2ID, true);
}
