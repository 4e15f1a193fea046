/*
 * Ties the ground boss records to the resource families they draw on, and answers checks on how
 * complete the records are. The family description gives the shared manager code the record's
 * type, ID range, fields and validation. References names each reference a record holds, once, for
 * a walk that may be resolving, merging or listing for a level. The status checks each hand a test
 * of a single record to CountPassing, which applies it and fills the count; those on weapons
 * depend on indices that References has resolved.
 */
#include "GroundBossManager.h"

#include "BossManager.h"
#include "BossRecordReferences.h"
#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "FamilyStatusChecks.h"
#include "GoodyManager.h"
#include "ParticleManager.h"
#include "SnakeBossManager.h"
#include "SoundCategoryManager.h"
#include "TentacleManager.h"
#include "TurretManager.h"

using namespace GroundBossLayout;

// Old or current, a record is read as this layout and must hold all of it: a
// shorter one is dropped rather than read past its end. A ground boss added
// by hand is resolved at once.
const FamilyDescription<GroundBossPropertiesResource> GroundBossManager::kFamily{
    .name = "GroundBoss", .noun = "ground boss", .capacityNoun = "ground bosses", .reportsMissingResource = true,
    .type = kType, .firstID = kFirstID, .lastID = kLastID, .fields = kFields, .ownFields = kOwnFields,
    .olderRecordsMayBeLonger = false, .validate = ValidateGroundBossRecord,
    .makeDefault = MakeDefaultGroundBossRecord, .same = SameGroundBossValues, .resolveAfterAdding = true};

// One routine serves several kinds of walk, so a new reference in the record has to be added here
// to take part in them. The flag given with a reference tells whether the record really uses it,
// and the walk object decides what to do with that.
void GroundBossManager::References(ReferenceWalk& walk, GroundBossPropertiesResource& r, GroundBossImages& out) const
{
    using namespace family_references;
    // Each image goes with its own flag, so a hull without a wreck or a top is a valid record.
    walk.Image(r.hullImageID, r.hullImage, out.hull, r.hullImageFlag == 1);
    walk.Image(r.topImageID, r.topImage, out.top, r.topImageFlag == 1);
    walk.Image(r.hullWreckImageID, r.hullWreckImage, out.hullWreck, r.hullWreckImageFlag == 1);
    walk.Image(r.topWreckImageID, r.topWreckImage, out.topWreck, r.topWreckImageFlag == 1);
    // A level's list takes the glow with its sound and the details with the hull's images.
    walk.ListImage(r.glowImageID, r.glowImageFlag == 1);
    // The sound hangs on the glow image's flag: a record with the glow off does not bring its
    // sound into the level's list.
    walk.List(soundCategoryManager, r.glowSoundID, r.glowImageFlag == 1);
    // A detail is listed only if its own flag is set and the record's details are switched on as a
    // whole.
    walk.ListImages(r.detailImageID, Flagged(r.detailUsed, r.detailsPresent == 1));
    walk.CountedRun(turretManager, r.turretID, r.turretIndex, r.turretCount, Flagged(r.turretUsed), kTurret);
    walk.CountedRun(tentacleManager, r.tentacleID, r.tentacleIndex, r.tentacleCount,
                    Flagged(r.tentacleUsed), kTentacle);
    walk(explosionManager, r.impactExplosion, kImpactExplosion);
    walk(explosionManager, r.destructionExplosion, kDeathExplosion);
    // The smoke has no flags of its own here; the flags of the damage images say which smoke slots
    // are in use.
    walk.Run(particleManager, r.smokeParticleID, r.smokeParticleIndex, Flagged(r.damageImages), kParticle);
    boss_references::LaunchBaysAndSounds(*this, walk, r);
    walk.Run(goodyManager, r.goodyID, r.goodyIndex, Flagged(r.goodyUsed), kGoody);
    // The glow was already listed above, so this call passes false and serves to resolve and load
    // it. The glow's sound is split the same way, listed above and resolved further down.
    walk.ImageOrNone(r.glowImageID, r.glowImageIndex, r.glowImage, out.glow, false);
    walk(soundCategoryManager, r.attackSoundID, r.attackSoundIndex, false, kSoundCategory);
    walk(particleManager, r.attackTrail, kParticle);
    walk(soundCategoryManager, r.glowSoundID, r.glowSoundIndex, false, kSoundCategory);
    boss_references::RadioMessages(*this, walk, r);
    // The details too come a second time, now to be loaded by their count rather than listed.
    walk.CountedImages(r.detailImageID, r.detailImage, out.detail, r.detailsPresent, r.detailCount);
    walk(explosionManager, r.finalExplosion, kSecondDeathExplosion);
    walk(explosionManager, r.initialExplosion, kPreDeathExplosion);
    walk(soundCategoryManager, r.finalDeathSound, kSoundCategory);
    // A released air boss is listed from its first generation; every slot
    // is listed while the releases are on.
    walk.Run(bossManager, r.releaseBossID, r.releaseBossIndex, kUnlisted, "Could not get index for boss ID %d.");
    // The run above is marked unlisted, so this loop alone puts the air bosses in the level's list
    // and none is entered twice. It calls the manager directly, which is why it tests the pointer
    // itself.
    if (walk.Lists() && r.releaseBossesEnabled == 1 && bossManager != nullptr)
        for (uint32_t id : r.releaseBossID)
            bossManager->AddResourceListInfo(walk.Level(), id, 0, 0);
    // Snake bosses need no loop of their own: one switch covers all their slots, and the run lists
    // them by it.
    walk.Run(snakeBossManager, r.releaseSnakeBossID, r.releaseSnakeBossIndex,
             AllWhile(r.releaseSnakeBossesEnabled == 1), "Could not get index for snake boss ID %d.");
    walk(soundCategoryManager, r.arrivalSound, kSoundCategory);
    // The steal sound and message keep their IDs in a merge and are not listed.
    walk.ResolveOnly(soundCategoryManager, r.stealSound.id, r.stealSound.index, kSoundCategory);
    walk.ResolveOnly(soundCategoryManager, r.messageSteal.id, r.messageSteal.index, kSoundCategory);
    // Trails are given no use flags; a slot whose particle index is resolved counts as used.
    walk.Run(particleManager, r.trailParticleID, r.trailParticleIndex, WhereResolved(r.trailParticleIndex), kParticle);
}

// Either part will do, but its flag and its loaded image must go together: a flagged hull whose
// image failed to load does not pass, unless the top does. Wrecks, details and the glow are not
// considered.
bool GroundBossManager::StatusGroundBossesHaveImages(uint32_t* count) const
{
    return CountPassing(count, [this](const GroundBossPropertiesResource& r, uint32_t i) {
        const GroundBossImages* loaded = ImagesAt(i);
        return (r.hullImageFlag == 1 && loaded->hull != nullptr) || (r.topImageFlag == 1 && loaded->top != nullptr);
    });
}

bool GroundBossManager::StatusGroundBossesHaveTurretsOrTentacles(uint32_t* count) const
{
    return CountPassing(count, [](const GroundBossPropertiesResource& r, uint32_t) {
        // The sum is nonzero as soon as either count is, so a boss with no turrets and 2 tentacles
        // passes.
        return r.turretCount + r.tentacleCount != 0;
    });
}

// A count of zero settles it before any slot is looked at. Otherwise the flags and the resolved
// indices lead to the turret records, so the answer is only as good as the last resolving.
bool GroundBossManager::HasTurretWeapons(const GroundBossPropertiesResource& r) const
{
    return r.turretCount != 0 && TurretsArmed(r.turretUsed, r.turretIndex);
}

// The counterpart for tentacles, kept apart so that the combined check and the single one share
// the same test.
bool GroundBossManager::HasTentacleWeapons(const GroundBossPropertiesResource& r) const
{
    return r.tentacleCount != 0 && TentaclesArmed(r.tentacleUsed, r.tentacleIndex);
}

bool GroundBossManager::StatusGroundBossesHaveTurretOrTentacleWeapons(uint32_t* count) const
{
    return CountPassing(count, [this](const GroundBossPropertiesResource& r, uint32_t) {
        // One armed kind is enough; the tentacles are looked at only when the turrets have no
        // weapons.
        return HasTurretWeapons(r) || HasTentacleWeapons(r);
    });
}

bool GroundBossManager::StatusGroundBossesHaveTurrets(uint32_t* count) const
{
    return CountPassing(count, family_checks::turrets);
}

bool GroundBossManager::StatusGroundBossesHaveTurretWeapons(uint32_t* count) const
{
    // The lambda captures the manager because the test has to reach the turret records; the plain
    // count checks need no capture.
    return CountPassing(count, [this](const GroundBossPropertiesResource& r, uint32_t) { return HasTurretWeapons(r); });
}

bool GroundBossManager::StatusGroundBossesHaveTentacles(uint32_t* count) const
{
    return CountPassing(count, [](const GroundBossPropertiesResource& r, uint32_t) { return r.tentacleCount != 0; });
}

bool GroundBossManager::StatusGroundBossesHaveTentacleWeapons(uint32_t* count) const
{
    return CountPassing(count,
                        [this](const GroundBossPropertiesResource& r, uint32_t) { return HasTentacleWeapons(r); });
}

bool GroundBossManager::StatusGroundBossesHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count, family_checks::impactExplosion);
}

// The flag alone is not enough: the explosion must also have been resolved, so a record naming a
// missing explosion does not pass.
bool GroundBossManager::StatusGroundBossesHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, [](const GroundBossPropertiesResource& r, uint32_t) {
        return properties_references::UsedAndResolved(r.destructionExplosion);
    });
}

bool GroundBossManager::StatusGroundBossesHaveCollisionCircles(uint32_t* count) const
{
    return CountPassing(count, [](const GroundBossPropertiesResource& r, uint32_t) {
        // The count, the use flags and the radii are judged together, so a count without a usable
        // circle behind it does not pass.
        return FirstCircleReady(r.circleCount, r.circleUsed, r.circleRadius);
    });
}

bool GroundBossManager::StatusGroundBossesHaveDestructionScore(uint32_t* count) const
{
    return CountPassing(count, family_checks::destructionScore);
}

bool GroundBossManager::StatusGroundBossesHaveAwarenessDistance(uint32_t* count) const
{
    // This test, like those for turrets, impact explosions and score, is shared between families,
    // so a change to it reaches beyond ground bosses.
    return CountPassing(count, family_checks::awarenessDistance);
}
