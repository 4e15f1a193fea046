/*
 * Describes the teleporter records to the shared record manager and lists the references each of
 * them holds. The family description supplies the type, the ID range, the field tables and the
 * functions that validate, default and compare a record, while References pairs each stored ID
 * with the place its result goes to.
 */
#include "TeleporterManager.h"

#include "ExplosionManager.h"
#include "ParticleManager.h"
#include "SoundCategoryManager.h"

using namespace TeleporterLayout;

// Teleporter records have one layout: old or current, a record is exactly its
// size. One added by hand is resolved at once.
const FamilyDescription<TeleporterPropertiesResource> TeleporterManager::kFamily{
    .name = "Teleporter", .noun = "teleporter", .capacityNoun = "teleporters", .reportsMissingResource = true,
    .type = kType, .firstID = kFirstID, .lastID = kLastID, .fields = kFields, .ownFields = kOwnFields,
    .olderRecordsMayBeLonger = false, .validate = ValidateTeleporterRecord, .makeDefault = MakeDefaultTeleporterRecord,
    .same = SameTeleporterValues, .resolveAfterAdding = true};

// The record and the images come in as writable references because the walk's results belong
// there: indexes in the record, sprites in `out`. A new reference field in the record needs a line
// here as well, or it is not visited.
void TeleporterManager::References(ReferenceWalk& walk, TeleporterPropertiesResource& r, TeleporterImages& out) const
{
    using namespace family_references;
    walk.Image(r.bodyImageID, r.bodyImage, out.body, r.bodyImageFlag == 1);
    walk.Image(r.secondImageID, r.secondImage, out.second, r.secondImageFlag == 1);
    walk.Image(r.glowImageID, r.glowImage, out.glow, r.glowImageFlag == 1);
    walk.Image(r.disarmedImageID, r.disarmedImage, out.disarmed, r.disarmedImageFlag == 1);
    ImpactAndDeathExplosions(walk, explosionManager, r);
    // The damage stages are arrays of four, so the ID, index and flag arrays go in together as one
    // run.
    walk.Run(particleManager, r.damageStageParticleID, r.damageStageParticleIndex,
             Flagged(r.damageStageFlag), kParticle);
    walk(soundCategoryManager, r.droneSoundID, r.droneSoundIndex, r.droneSoundFlag == 1, kSoundCategory);
    walk(soundCategoryManager, r.impactSoundID, r.impactSoundIndex, r.impactSoundFlag == 1, kSoundCategory);
    walk(soundCategoryManager, r.deathSoundID, r.deathSoundIndex, r.deathSoundFlag == 1, kSoundCategory);
    walk(soundCategoryManager, r.teleportSoundID, r.teleportSoundIndex, r.teleportSoundFlag == 1, kSoundCategory);
    walk(soundCategoryManager, r.secondTeleportSoundID, r.secondTeleportSoundIndex,
         r.secondTeleportSoundFlag == 1, kSoundCategory);
    walk(particleManager, r.emergenceParticleID, r.emergenceParticleIndex, r.emergenceParticleFlag == 1, kParticle);
    walk(particleManager, r.secondEmergenceParticleID, r.secondEmergenceParticleIndex,
         r.secondEmergenceParticleFlag == 1, kParticle);
}
