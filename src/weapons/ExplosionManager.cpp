/*
 * Turns explosion records into particles, debris and sound. At load the reference walk resolves
 * the IDs to indexes and rebuilds each entry's flag from them. StartExplosion then copies the
 * record into a local ExplosionProperties with scaled counts and hands the used entries to the
 * lists of the world it is given. The copy goes by the flags alone, so a record whose entries are
 * edited later needs its flags worked out again before it is started.
 */
#include "ExplosionManager.h"

#include "DebrisList.h"
#include "DebrisManager.h"
#include "EffectPools.h"
#include "Logger.h"
#include "MResource.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "PropertiesReading.h"
#include "SoundCategoryManager.h"
#include "SoundEffects.h"
#include "SpriteManager.h"
#include "WorldTables.h"

namespace {

using Record = ExplosionPropertiesResource;
constexpr const char* kNoun = "explosion";
constexpr uint32_t kEntries = Record::kEntries;

// An entry is used exactly when it names a record that was found and starts
// something; a count of 2^31 or more means nothing and starts nothing.
void RecomputeFlags(uint32_t (&used)[kEntries], const uint32_t (&ids)[kEntries], const uint32_t (&indexes)[kEntries],
                    const uint32_t (&counts)[kEntries])
{
    // The old flag is overwritten without being consulted. An entry with ID 1003, index 5 and
    // count 20 gets 1; with count 0, or with its index at kNone, it gets 0.
    for (uint32_t n = 0; n < kEntries; n++)
        used[n] = ids[n] != Record::kNone && indexes[n] != Record::kNone && counts[n] != 0 &&
                          counts[n] < 0x80000000u
                      ? 1
                      : 0;
}

// True at the first entry that is flagged, resolved and has a nonzero count. Index and count are
// tested beside the flag, so a flag still at 1 after an edit is not enough on its own.
bool HasItems(const uint32_t (&used)[kEntries], const uint32_t (&indexes)[kEntries], const uint32_t (&counts)[kEntries])
{
    for (uint32_t n = 0; n < kEntries; n++)
        if (used[n] == 1 && indexes[n] != Record::kNone && counts[n] != 0)
            return true;
    return false;
}

// Copies one kind of entry slot by slot, keeping positions. The array references fix the length at
// kEntries, so an array of another size does not compile.
void CopyEntries(ExplosionProperties::Entry (&out)[kEntries], const uint32_t (&used)[kEntries],
                 const uint32_t (&ids)[kEntries], const uint32_t (&indexes)[kEntries],
                 const uint32_t (&counts)[kEntries], const WorldConversions* complexity)
{
    for (uint32_t n = 0; n < kEntries; n++)
    {
        // Resetting every slot first means an output used before keeps nothing from its last
        // record. An unused slot then has index 0, which looks like a real index, so readers must
        // test used before index.
        out[n] = ExplosionProperties::Entry{};
        if (used[n] != 1)
            continue;
        out[n].used = 1;
        out[n].id = ids[n];
        out[n].index = indexes[n];
        // Only the copy is scaled. The record keeps its stored count, so repeated starts never
        // scale an already scaled number.
        out[n].count = ScaledCount(complexity, counts[n]);
    }
}

} // namespace

const FamilyDescription<ExplosionPropertiesResource> ExplosionManager::kFamily{
    .name = "Explosion", .noun = kNoun, .capacityNoun = kNoun, .reportsMissingResource = true, .type = kType,
    .firstID = ExplosionLayout::kFirstID, .lastID = ExplosionLayout::kLastID, .fields = ExplosionLayout::kFields,
    .ownFields = ExplosionLayout::kOwnFields, .olderRecordsMayBeLonger = true, .validate = ValidateExplosionRecord,
    .makeDefault = MakeDefaultExplosionRecord, .same = SameExplosionValues};

bool ExplosionManager::BindManagers()
{
    using enum FamilyService;
    return BindServices({sprites, particles, debris, soundCategories, soundEffects});
}

void ExplosionManager::References(ReferenceWalk& walk, ExplosionPropertiesResource& r, NoFamilyImages&) const
{
    // Every entry is looked up and renumbered whatever its flag says (a
    // missing one is logged by its number); only the used ones are listed.
    // Once both kinds are resolved the flags are worked out again.
    walk.NumberedRun(particleManager, r.particleID, r.particleIndex, family_references::Flagged(r.particleUsed),
                     "Could not get index for particle %d with ID %d.");
    walk.NumberedRun(debrisManager, r.debrisID, r.debrisIndex, family_references::Flagged(r.debrisUsed),
                     "Could not get index for debris %d with ID %d.");
    if (walk.Resolves())
    {
        // The flags are derived from the indexes, so this must come after both runs above. A walk
        // that does not resolve leaves the flags as they stand.
        RecomputeFlags(r.particleUsed, r.particleID, r.particleIndex, r.particleCount);
        RecomputeFlags(r.debrisUsed, r.debrisID, r.debrisIndex, r.debrisCount);
    }
    // The sound is listed whenever it names one, found or not.
    walk(soundCategoryManager, r.soundID, r.soundIndex, r.soundID != Record::kNone,
         "Could not get index for sound with ID %d.");
}

// Fills the caller's copy from the record; when either pointer is null it returns with the output
// untouched.
void ExplosionManager::SetExplosionProperties(ExplosionProperties* out, const ExplosionPropertiesResource* record) const
{
    if (out == nullptr || record == nullptr)
        return;
    CopyEntries(out->particles, record->particleUsed, record->particleID, record->particleIndex,
                record->particleCount, complexity);
    CopyEntries(out->debris, record->debrisUsed, record->debrisID, record->debrisIndex, record->debrisCount,
                complexity);
    // The record has no flag for its sound, so the resolved index decides: a sound ID whose index
    // is kNone makes no sound.
    out->soundUsed = record->soundIndex != Record::kNone ? 1 : 0;
    out->soundIndex = out->soundUsed != 0 ? record->soundIndex : Record::kNone;
}

bool ExplosionManager::StartExplosion(const EffectPools* effects, uint32_t explosionIndex, SpriteImage* sourceImage,
                                      double x, double y, double height, double bearing, double velocityX,
                                      double velocityY)
{
    TRACE_FUNCTION();
    // The bound is tested before the table is read, so an index such as kNone is refused here and
    // never reaches the subscript.
    if (explosionIndex >= table.Count() || table[explosionIndex] == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    const Record* record = GetExplosion(explosionIndex);
    // The slot can hold a resource and still give no record, for instance when its data is not of
    // the full size, hence this second test.
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    ExplosionProperties properties;
    SetExplosionProperties(&properties, record);
    // Each list is optional. A world that lends no particles or no debris loses only that part of
    // the explosion, and the rest still starts.
    ParticleList* const particleList = effects != nullptr ? effects->particles : nullptr;
    DebrisList* const debrisList = effects != nullptr ? effects->debris : nullptr;
    // The manager's own soundEffects serves only as a switch here: without it the explosion is
    // silent, and with it the sound plays through whatever EffectSounds picks for this world.
    const SoundEffectsFor* const sounds = soundEffects != nullptr ? EffectSounds(effects) : nullptr;
    // Particles take the bearing, while debris takes the height and the source image instead; both
    // kinds get the position and the velocity.
    for (const ExplosionProperties::Entry& entry : properties.particles)
        if (entry.used == 1 && particleList != nullptr)
            particleList->StartParticleCluster(entry.index, entry.count, x, y, bearing, velocityX, velocityY);
    for (const ExplosionProperties::Entry& entry : properties.debris)
        if (entry.used == 1 && debrisList != nullptr)
            debrisList->StartDebrisCluster(entry.index, sourceImage, entry.count, x, y, height, velocityX, velocityY);
    if (properties.soundUsed == 1 && sounds != nullptr)
        sounds->PlayLocalizedSound(properties.soundIndex, x, y, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);
    // True means that the record was found, not that anything was started: a record without used
    // entries or a call without effects gets here too.
    return true;
}

bool ExplosionManager::StartExplosionWithResourceID(const EffectPools* effects, uint32_t explosionID,
                                                    SpriteImage* sourceImage, double x, double y, double height,
                                                    double bearing, double velocityX, double velocityY)
{
    uint32_t index = 0;
    // The failed lookup has to return here, since index is still at its initial 0 and going on
    // could start the record in the first slot.
    if (!GetResourceIndex(explosionID, &index))
    {
        LOG_FORMAT("Could not get explosion resource index from resource %d.", static_cast<int>(explosionID));
        return false;
    }
    return StartExplosion(effects, index, sourceImage, x, y, height, bearing, velocityX, velocityY);
}

bool ExplosionManager::StatusExplosionsHaveItems(uint32_t* count) const
{
    // One usable particle or debris entry is enough to pass. A record that has only a sound does
    // not count as having items.
    return CountPassing(count, [](const Record& r, uint32_t) {
        return HasItems(r.particleUsed, r.particleIndex, r.particleCount) ||
               HasItems(r.debrisUsed, r.debrisIndex, r.debrisCount);
    });
}
