/*
 * Ties the emitter record's layout and rules to the shared record reader, resolves the IDs a
 * record stores into indexes, and tells what kind of projectile an emitter fires. The kind tests
 * follow the projectileIndex that the reference walk fills in, so their answers mean something
 * only after that walk has run. The editor's projectile check is built on the same tests.
 */
#include "EmitterManager.h"

#include "Logger.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "ProjectileManager.h"
#include "PropertiesReading.h"
#include "ResourceListManager.h"
#include "SoundCategoryManager.h"
#include "SpriteManager.h"
#include "WorldTables.h"

namespace {

using Record = EmitterPropertiesResource;
constexpr const char* kNoun = "emitter";

} // namespace

const FamilyDescription<EmitterPropertiesResource> EmitterManager::kFamily{
    .name = "Emitter", .noun = kNoun, .capacityNoun = kNoun, .reportsMissingResource = true, .type = kType,
    .firstID = EmitterLayout::kFirstID, .lastID = EmitterLayout::kLastID, .fields = EmitterLayout::kFields,
    .ownFields = EmitterLayout::kOwnFields, .olderRecordsMayBeLonger = true, .validate = ValidateEmitterRecord,
    .makeDefault = MakeDefaultEmitterRecord, .same = SameEmitterValues};

void EmitterManager::References(ReferenceWalk& walk, EmitterPropertiesResource& r, NoFamilyImages&) const
{
    using namespace family_references;
    // Every reference is looked up whatever its flag says; the projectile is
    // always listed.
    walk(projectileManager, r.projectileID, r.projectileIndex, true, "Could not get index for projectile ID %d.");
    // Only a flag of exactly 1 gets the particle listed, and the same goes for the sound below;
    // any other nonzero value counts as unset.
    walk(particleManager, r.muzzleParticleID, r.muzzleParticleIndex, r.hasMuzzleParticles == 1, kParticle);
    walk(soundCategoryManager, r.fireSoundID, r.fireSoundIndex, r.hasFireSound == 1, kSoundCategory);
}

// Test is a pointer to a ProjectileManager member, so the four public tests differ only in the
// member they pass. A missing record or an unbound projectile manager gives false, so false alone
// does not prove that the projectile is of another kind.
template <typename Test>
bool EmitterManager::ProjectileKind(uint32_t index, Test test) const
{
    const Record* record = RecordAt(index);
    return record != nullptr && projectileManager != nullptr && (projectileManager->*test)(record->projectileIndex);
}

bool EmitterManager::EmitterIsBullet(uint32_t index) const
{
    return ProjectileKind(index, &ProjectileManager::ProjectileIsBullet);
}

bool EmitterManager::EmitterIsMissile(uint32_t index) const
{
    return ProjectileKind(index, &ProjectileManager::ProjectileIsMissile);
}

bool EmitterManager::EmitterIsBeam(uint32_t index) const
{
    return ProjectileKind(index, &ProjectileManager::ProjectileIsBeam);
}

bool EmitterManager::EmitterIsBomb(uint32_t index) const
{
    return ProjectileKind(index, &ProjectileManager::ProjectileIsBomb);
}

bool EmitterManager::StatusEmittersHaveProjectiles(uint32_t* count) const
{
    return CountPassing(count, [this](const Record&, uint32_t i) {
        return EmitterIsBullet(i) || EmitterIsBeam(i) || EmitterIsMissile(i) || EmitterIsBomb(i);
    });
}

bool EmitterManager::StatusEmittersHaveDamage(uint32_t* count) const
{
    // A damage that is not a number compares false and so does not pass.
    return CountPassing(count, [](const Record& r, uint32_t) { return r.damage > 0.0f; });
}
