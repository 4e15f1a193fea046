// What the record managers of the enemy kinds (aircraft, helicopters, rogues)
// share beyond FamilyRecordManager: the references their records hold under
// the same names, resolved, renumbered and listed in the order every kind
// takes them. A kind names its body images and its sounds once, in a table
// (`KindReferences`) these steps walk; what it holds besides, it handles
// itself around them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "FamilyServices.h"
#include "PropertiesReferences.h"

class ResourceListManager;
class SpriteImage;

namespace enemy_records {

// Binds the managers every kind's records name, in this order.
inline bool BindServices(FamilyServices& services)
{
    using enum FamilyService;
    return services.BindServices({sprites, weapons, explosions, particles, soundCategories});
}

// One image of a kind's body: its flag, ID and slot in the record and the
// sprite kept beside the record.
template <typename Record, typename Images>
struct BodyImage
{
    uint32_t Record::*flag;
    uint32_t Record::*id;
    uint32_t Record::*slot;
    SpriteImage* Images::*loaded;
};

// One sound of a kind: its flag, the sound category it names and the index
// that resolves into.
template <typename Record>
struct SoundReference
{
    uint32_t Record::*flag;
    uint32_t Record::*id;
    uint32_t Record::*index;
};

// A kind's body images (the glow aside, which every kind holds) and sounds,
// each in the order the kind loads and lists them.
template <typename Record, typename Images>
struct KindReferences
{
    std::span<const BodyImage<Record, Images>> body;
    std::span<const SoundReference<Record>> sounds;
};

// The body images of an enemy aircraft and of a rogue, which fly the same
// airframe: level, rolling, full roll and looping.
template <typename Record, typename Images>
inline constexpr BodyImage<Record, Images> kAircraftBodyImages[] = {
    {&Record::hasNormalImage, &Record::normalImageID, &Record::normalImage, &Images::normalImage},
    {&Record::hasRollingImage, &Record::rollingImageID, &Record::rollingImage, &Images::rollingImage},
    {&Record::hasFullRollImage, &Record::fullRollImageID, &Record::fullRollImage, &Images::fullRollImage},
    {&Record::hasLoopingImage, &Record::loopingImageID, &Record::loopingImage, &Images::loopingImage},
};

// Their sounds: the drone, impact, death, roll, loop and crash.
template <typename Record>
inline constexpr SoundReference<Record> kAircraftSounds[] = {
    {&Record::hasDroneSound, &Record::droneSoundID, &Record::droneSoundIndex},
    {&Record::hasImpactSound, &Record::impactSoundID, &Record::impactSoundIndex},
    {&Record::hasDeathSound, &Record::deathSoundID, &Record::deathSoundIndex},
    {&Record::hasRollSound, &Record::rollSoundID, &Record::rollSoundIndex},
    {&Record::hasLoopSound, &Record::loopSoundID, &Record::loopSoundIndex},
    {&Record::hasCrashSound, &Record::crashSoundID, &Record::crashSoundIndex},
};

// The tables of both.
template <typename Record, typename Images>
inline constexpr KindReferences<Record, Images> kAircraftReferences{kAircraftBodyImages<Record, Images>,
                                                                    kAircraftSounds<Record>};

// A kind holds one primary weapon (the rogue four): its flags, IDs and
// indexes as runs of one or more.
template <typename T>
std::span<T> Slots(T& one)
{
    return {&one, 1};
}

template <typename T, size_t N>
std::span<T> Slots(T (&many)[N])
{
    return many;
}

// Loads a record's body images, then resolves its primary weapons, bomb
// weapon, impact and death explosions, damage smoke, glow image and sounds
// (the sprites kept in `out`). False when any named one is missing; every
// one is looked up regardless.
template <typename Manager, typename Record, typename Images>
bool ResolveReferences(const Manager& manager, Record* r, Images* out, const KindReferences<Record, Images>& kind)
{
    using properties_references::Resolve;
    bool complete = true;
    const typename Manager::ImageLoading image{manager.spriteManager, complete};
    for (const BodyImage<Record, Images>& each : kind.body)
        image(r->*each.id, r->*each.slot, out->*each.loaded);
    const std::span<uint32_t> weaponIDs = Slots(r->primaryWeaponID);
    const std::span<uint32_t> weaponIndexes = Slots(r->primaryWeaponIndex);
    for (size_t i = 0; i < weaponIDs.size(); i++)
        complete &= Resolve(manager.weaponManager, weaponIDs[i], &weaponIndexes[i],
                            "Could not get index for weapon ID %d.");
    complete &= Resolve(manager.weaponManager, r->bombWeaponID, &r->bombWeaponIndex,
                        "Could not get index for bomb weapon ID %d.");
    complete &= Resolve(manager.explosionManager, r->impactExplosionID, &r->impactExplosionIndex,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(manager.explosionManager, r->deathExplosionID, &r->deathExplosionIndex,
                        "Could not get index for death explosion ID %d.");
    complete &= Resolve(manager.particleManager, r->damageSmokeParticleID, &r->damageSmokeParticleIndex,
                        "Could not get index for particle ID %d.");
    image(r->glowImageID, r->glowImage, out->glowImage);
    for (const SoundReference<Record>& sound : kind.sounds)
        complete &= Resolve(manager.soundCategoryManager, r->*sound.id, &(r->*sound.index),
                            "Could not get index for sound category ID %d.");
    return complete;
}

// Hands the same references of a record being merged into another file to
// `translate` (a RecordRenumbering).
template <typename Record, typename Images, typename Translate>
void RenumberReferences(Record* r, const Translate& translate, const KindReferences<Record, Images>& kind)
{
    for (const BodyImage<Record, Images>& each : kind.body)
        translate("SPRT", r->*each.id);
    translate("SPRT", r->glowImageID);
    for (uint32_t& id : Slots(r->primaryWeaponID))
        translate("WEAP", id);
    translate("WEAP", r->bombWeaponID);
    translate("EXPL", r->impactExplosionID);
    translate("EXPL", r->deathExplosionID);
    translate("PART", r->damageSmokeParticleID);
    for (const SoundReference<Record>& sound : kind.sounds)
        translate("SCAT", r->*sound.id);
}

// The record with ID `resourceID` a level's resource list asks for, its body
// images and glow listed that its flags name (the list's manager through
// `lists`); null, nothing listed, when the record or the list is missing.
template <typename Manager, typename Record, typename Images>
const Record* ListImages(const Manager& manager, uint32_t level, uint32_t resourceID,
                         const KindReferences<Record, Images>& kind, ResourceListManager*& lists)
{
    const Record* r = manager.ListedRecord(resourceID, lists);
    if (r == nullptr)
        return nullptr;
    for (const BodyImage<Record, Images>& each : kind.body)
        Manager::ListImage(lists, level, resourceID, r->*each.flag, r->*each.id);
    Manager::ListImage(lists, level, resourceID, r->hasGlow, r->glowImageID);
    return r;
}

// What the list follows of the record's weapons and effects, in this order:
// the primary weapons, the bomb weapon, the impact and death explosions and
// the damage smoke that the record's flags name.
template <typename Manager, typename Record>
void ListArms(const Manager& manager, uint32_t level, const Record& r)
{
    const std::span<const uint32_t> weaponFlags = Slots(r.hasPrimaryWeapon);
    const std::span<const uint32_t> weaponIDs = Slots(r.primaryWeaponID);
    for (size_t i = 0; i < weaponFlags.size(); i++)
        Manager::ListEach(manager.weaponManager, level, {{weaponFlags[i], weaponIDs[i]}});
    Manager::ListEach(manager.weaponManager, level, {{r.hasBombWeapon, r.bombWeaponID}});
    Manager::ListEach(manager.explosionManager, level,
                      {{r.hasImpactExplosion, r.impactExplosionID}, {r.hasDeathExplosion, r.deathExplosionID}});
    Manager::ListEach(manager.particleManager, level, {{r.hasDamageSmoke, r.damageSmokeParticleID}});
}

// The sounds of the kind's table that the record's flags name.
template <typename Manager, typename Record, typename Images>
void ListSounds(const Manager& manager, uint32_t level, const Record& r, const KindReferences<Record, Images>& kind)
{
    for (const SoundReference<Record>& sound : kind.sounds)
        Manager::ListEach(manager.soundCategoryManager, level, {{r.*sound.flag, r.*sound.id}});
}

// All a level's resource list follows of a record of a kind that holds
// nothing besides: its images, weapons and effects, then its sounds.
template <typename Manager, typename Record, typename Images>
void ListReferences(const Manager& manager, uint32_t level, uint32_t resourceID,
                    const KindReferences<Record, Images>& kind)
{
    ResourceListManager* lists = nullptr;
    const Record* r = ListImages(manager, level, resourceID, kind, lists);
    if (r == nullptr)
        return;
    ListArms(manager, level, *r);
    ListSounds(manager, level, *r, kind);
}

} // namespace enemy_records
