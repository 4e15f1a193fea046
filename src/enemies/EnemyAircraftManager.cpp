#include "EnemyAircraftManager.h"

#include <cstring>

#include "ExplosionManager.h"
#include "Logger.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "MResourceIDTranslator.h"
#include "ParticleManager.h"
#include "PropertiesReading.h"
#include "PropertiesReferences.h"
#include "ResourceListManager.h"
#include "SingletonLookup.h"
#include "SoundCategoryManager.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "VersionedRecordHeader.h"
#include "WeaponManager.h"

using namespace EnemyAircraftLayout;
using properties_references::ListThrough;
using properties_references::Resolve;

EnemyAircraftManager* EnemyAircraftManager::enemyAircraftManager = nullptr;
EnemyAircraftManager enemyAircraftManager;

namespace {

const char kNoun[] = "enemy aircraft";
const char kExternalReferencesMessage[] =
    "There were problems finding all the external references for the enemy aircraft.";

} // namespace

EnemyAircraftManager::EnemyAircraftManager()
{
    enemyAircraftManager = this;
}

EnemyAircraftManager::~EnemyAircraftManager()
{
    managerInitialized = 0;
    if (enemyAircraftManager == this)
        enemyAircraftManager = nullptr;
}

bool EnemyAircraftManager::Initialize()
{
    TRACE_FUNCTION();
    if (managerInitialized != 0)
    {
        LOG_MESSAGE("EnemyAircraftManager object is already initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(weaponManager, WeaponManager::weaponManager,
                         "The WeaponManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(explosionManager, ExplosionManager::explosionManager,
                         "The ExplosionManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(particleManager, ParticleManager::particleManager,
                         "The ParticleManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(soundCategoryManager, SoundCategoryManager::soundCategoryManager,
                         "The SoundCategoryManager singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!ResourceManager::Initialize(kType, kFirstID, kCapacity))
    {
        LOG_FORMAT("Could not initialize resource manager with %d enemy aircraft.", static_cast<int>(kCapacity));
        TRACE_FAILURE();
        return false;
    }
    managerInitialized = 1;
    return true;
}

bool EnemyAircraftManager::ReadEnemyAircraftResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    const ResourceReadingRules rules =
        PropertiesReadingRules(kFirstID, kLastID, VersionedRecordHeader::kCurrentVersion, kRecordSize, kOwnFields,
                               "EnemyAircraftManager object is not initialized.",
                               "Could not load enemy aircraft resources from the resource file.",
                               kExternalReferencesMessage);
    // The byte order is converted by the field table as the record is read.
    const ResourceReadingHooks hooks =
        PropertiesReadingHooks<&EnemyAircraftManager::UpdateEnemyAircraftResource,
                               &EnemyAircraftManager::UpdateExternalReferences,
                               &EnemyAircraftManager::ValidateEnemyAircraftProperties>(this);
    if (!ReadManagedResources(managerInitialized != 0, file, rules, hooks, callback))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

EnemyAircraftPropertiesResource* EnemyAircraftManager::GetAircraftRecord(uint32_t index) const
{
    if (index >= table.Count() || table[index] == nullptr || table[index]->GetResourceDataPointer() == nullptr ||
        table[index]->GetResourceLength() < kRecordSize)
        return nullptr;
    return reinterpret_cast<EnemyAircraftPropertiesResource*>(table[index]->GetResourceDataPointer());
}

const EnemyAircraftImages* EnemyAircraftManager::GetAircraftImages(uint32_t index) const
{
    static const EnemyAircraftImages none;
    return index < images.size() && index < table.Count() ? &images[index] : &none;
}

bool EnemyAircraftManager::UpdateEnemyAircraftResource(uint32_t index)
{
    // No older layout differs from the current one: the record stays as stored.
    return CheckedRecordData(index, kNoun, 0) != nullptr;
}

bool EnemyAircraftManager::FlipNecessaryBytes(uint32_t index)
{
    return FlipPropertiesRecord(*this, index, kNoun, kRecordSize, kOwnFields);
}

bool EnemyAircraftManager::ValidateEnemyAircraftProperties(uint32_t index)
{
    uint8_t* data = CheckedRecordData(index, kNoun, kRecordSize);
    if (data == nullptr)
        return false;
    return ValidateEnemyAircraftRecord(reinterpret_cast<EnemyAircraftPropertiesResource*>(data));
}

bool EnemyAircraftManager::ResolveRecord(EnemyAircraftPropertiesResource* r, EnemyAircraftImages* out) const
{
    bool complete = true;
    auto image = [&](uint32_t id, uint32_t& slot, SpriteImage*& loaded) {
        slot = 0;
        loaded = spriteManager != nullptr && id != kNone ? spriteManager->GetSpriteFromResourceID(id) : nullptr;
        if (loaded == nullptr)
        {
            LOG_FORMAT("Could not get sprite image for image resource %d.", static_cast<int>(id));
            complete = false;
        }
    };
    image(r->normalImageID, r->normalImage, out->normalImage);
    image(r->rollingImageID, r->rollingImage, out->rollingImage);
    image(r->fullRollImageID, r->fullRollImage, out->fullRollImage);
    image(r->loopingImageID, r->loopingImage, out->loopingImage);
    complete &= Resolve(weaponManager, r->primaryWeaponID, &r->primaryWeaponIndex,
                        "Could not get index for weapon ID %d.");
    complete &= Resolve(weaponManager, r->bombWeaponID, &r->bombWeaponIndex,
                        "Could not get index for bomb weapon ID %d.");
    complete &= Resolve(explosionManager, r->impactExplosionID, &r->impactExplosionIndex,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->deathExplosionID, &r->deathExplosionIndex,
                        "Could not get index for death explosion ID %d.");
    complete &= Resolve(particleManager, r->damageSmokeParticleID, &r->damageSmokeParticleIndex,
                        "Could not get index for particle ID %d.");
    image(r->glowImageID, r->glowImage, out->glowImage);
    const char soundMessage[] = "Could not get index for sound category ID %d.";
    const struct
    {
        uint32_t id;
        uint32_t* index;
    } sounds[] = {{r->droneSoundID, &r->droneSoundIndex}, {r->impactSoundID, &r->impactSoundIndex},
                  {r->deathSoundID, &r->deathSoundIndex}, {r->rollSoundID, &r->rollSoundIndex},
                  {r->loopSoundID, &r->loopSoundIndex},   {r->crashSoundID, &r->crashSoundIndex}};
    for (const auto& sound : sounds)
        complete &= Resolve(soundCategoryManager, sound.id, sound.index, soundMessage);
    return complete;
}

bool EnemyAircraftManager::UpdateExternalReferences()
{
    TRACE_FUNCTION();
    bool complete = true;
    images.fill(EnemyAircraftImages{});
    for (uint32_t index = 0; index < table.Count() && index < images.size(); index++)
    {
        EnemyAircraftPropertiesResource* record = GetAircraftRecord(index);
        if (record == nullptr)
        {
            LOG_FORMAT("Could not obtain enemy aircraft resource data pointer %d.", static_cast<int>(index));
            continue;
        }
        complete &= ResolveRecord(record, &images[index]);
    }
    if (!complete)
    {
        LOG_MESSAGE(kExternalReferencesMessage);
        TRACE_FAILURE();
    }
    return complete;
}

uint32_t EnemyAircraftManager::CreateNewDefaultEnemyAircraft(const MString& description)
{
    TRACE_FUNCTION();
    EnemyAircraftPropertiesResource record;
    MakeDefaultEnemyAircraftRecord(&record);
    const uint32_t index = AddNewRecord(kType, kFirstID, description.Data(), &record, kRecordSize, kNoun, kNoun);
    LOG_FORMAT("Number of enemy aircraft resources now %d.", static_cast<int>(table.Count()));
    return index;
}

bool EnemyAircraftManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const
{
    return FindMatchingRecord(
        candidate, kRecordSize,
        [](const uint8_t* data, const uint8_t* candidateData) {
            EnemyAircraftPropertiesResource stored, given;
            std::memcpy(&stored, data, sizeof(stored));
            std::memcpy(&given, candidateData, sizeof(given));
            return SameEnemyAircraftValues(stored, given);
        },
        foundID);
}

bool EnemyAircraftManager::InitializeFromResource(MResource* resource, uint32_t* newID)
{
    return AddResourceAtNextUnusedID(resource, kFirstID, newID);
}

void EnemyAircraftManager::TranslateResourceIDs(MResource* resource) const
{
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (translator == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
        resource->GetResourceLength() < kRecordSize)
        return;
    auto* r = reinterpret_cast<EnemyAircraftPropertiesResource*>(resource->GetResourceDataPointer());
    auto translate = [translator](const char (&type)[5], uint32_t& id) {
        id = translator->GetTranslatedResourceID(FourCharCode(type), id);
    };
    for (uint32_t* id : {&r->normalImageID, &r->rollingImageID, &r->fullRollImageID, &r->loopingImageID,
                         &r->glowImageID})
        translate("SPRT", *id);
    translate("WEAP", r->primaryWeaponID);
    translate("WEAP", r->bombWeaponID);
    translate("EXPL", r->impactExplosionID);
    translate("EXPL", r->deathExplosionID);
    translate("PART", r->damageSmokeParticleID);
    for (uint32_t* id : {&r->droneSoundID, &r->impactSoundID, &r->deathSoundID, &r->rollSoundID, &r->loopSoundID,
                         &r->crashSoundID})
        translate("SCAT", *id);
}

void EnemyAircraftManager::AddResourceListInfo(uint32_t level, uint32_t resourceID) const
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (lists == nullptr || !GetResourceIndex(resourceID, &index))
        return;
    const EnemyAircraftPropertiesResource* r = GetAircraftRecord(index);
    if (r == nullptr)
        return;
    auto image = [&](uint32_t flag, uint32_t id) {
        if (flag == 1)
            lists->AddResource(level, FourCharCode("SPRT"), id, kNoun, resourceID);
    };
    image(r->hasNormalImage, r->normalImageID);
    image(r->hasRollingImage, r->rollingImageID);
    image(r->hasFullRollImage, r->fullRollImageID);
    image(r->hasLoopingImage, r->loopingImageID);
    image(r->hasGlow, r->glowImageID);
    if (r->hasPrimaryWeapon == 1)
        ListThrough(weaponManager, level, r->primaryWeaponID);
    if (r->hasBombWeapon == 1)
        ListThrough(weaponManager, level, r->bombWeaponID);
    if (r->hasImpactExplosion == 1)
        ListThrough(explosionManager, level, r->impactExplosionID);
    if (r->hasDeathExplosion == 1)
        ListThrough(explosionManager, level, r->deathExplosionID);
    if (r->hasDamageSmoke == 1)
        ListThrough(particleManager, level, r->damageSmokeParticleID);
    const uint32_t flags[] = {r->hasDroneSound, r->hasImpactSound, r->hasDeathSound,
                              r->hasRollSound,  r->hasLoopSound,   r->hasCrashSound};
    const uint32_t ids[] = {r->droneSoundID, r->impactSoundID, r->deathSoundID,
                            r->rollSoundID,  r->loopSoundID,   r->crashSoundID};
    for (size_t i = 0; i < std::size(flags); i++)
        if (flags[i] == 1)
            ListThrough(soundCategoryManager, level, ids[i]);
}

template <typename Passes>
bool EnemyAircraftManager::CountPassing(uint32_t* count, Passes passes) const
{
    uint32_t passing = 0, total = 0;
    for (uint32_t i = 0; i < table.Count(); i++)
    {
        const EnemyAircraftPropertiesResource* r = GetAircraftRecord(i);
        if (r == nullptr)
            continue;
        total++;
        if (passes(*r, i))
            passing++;
    }
    if (count != nullptr)
        *count = passing;
    return passing == total;
}

bool EnemyAircraftManager::StatusAircraftHaveNormalImages(uint32_t* count) const
{
    return CountPassing(count, [this](const EnemyAircraftPropertiesResource& r, uint32_t i) {
        return r.hasNormalImage == 1 && GetAircraftImages(i)->normalImage != nullptr;
    });
}

bool EnemyAircraftManager::StatusAircraftHavePrimaryWeapons(uint32_t* count) const
{
    return CountPassing(count, [](const EnemyAircraftPropertiesResource& r, uint32_t) {
        return r.hasPrimaryWeapon == 1 && r.primaryWeaponIndex != kNone;
    });
}

bool EnemyAircraftManager::StatusAircraftHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count, [](const EnemyAircraftPropertiesResource& r, uint32_t) {
        return r.hasImpactExplosion == 1 && r.impactExplosionIndex != kNone;
    });
}

bool EnemyAircraftManager::StatusAircraftHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, [](const EnemyAircraftPropertiesResource& r, uint32_t) {
        return r.hasDeathExplosion == 1 && r.deathExplosionIndex != kNone;
    });
}

bool EnemyAircraftManager::StatusAircraftHaveManufacturers(uint32_t* count) const
{
    return CountPassing(count, [](const EnemyAircraftPropertiesResource& r, uint32_t) {
        return r.manufacturerName[0] != 0 || r.modelName[0] != 0;
    });
}

bool EnemyAircraftManager::StatusAircraftHaveCollisionDamages(uint32_t* count) const
{
    return CountPassing(count,
                        [](const EnemyAircraftPropertiesResource& r, uint32_t) { return r.collisionDamage > 0.0f; });
}

bool EnemyAircraftManager::StatusAircraftHaveCollisionCircles(uint32_t* count) const
{
    return CountPassing(count, [](const EnemyAircraftPropertiesResource& r, uint32_t) {
        return r.collisionCircleCount != 0 && r.collisionCircleEnabled[0] == 1 && r.collisionCircleRadius[0] > 0.0f;
    });
}

bool EnemyAircraftManager::StatusAircraftHaveDestructionScore(uint32_t* count) const
{
    return CountPassing(count, [](const EnemyAircraftPropertiesResource& r, uint32_t) {
        return r.destructionScore != 0 || r.destructionScorePerLevel != 0;
    });
}

bool EnemyAircraftManager::StatusAircraftHaveAwarenessDistance(uint32_t* count) const
{
    return CountPassing(count,
                        [](const EnemyAircraftPropertiesResource& r, uint32_t) { return r.awarenessDistance > 32.0f; });
}

void EnemyAircraftManager::WriteRecord(const EnemyAircraftPropertiesResource& record, int byteOrder, uint8_t* out)
{
    RecordLayout::Write(record, kFields, byteOrder != ResourceLayout::HostByteOrder(), out);
}
