#include "EnemyHelicopterManager.h"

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

using namespace EnemyHelicopterLayout;
using properties_references::ListThrough;
using properties_references::Resolve;

EnemyHelicopterManager* EnemyHelicopterManager::enemyHelicopterManager = nullptr;
EnemyHelicopterManager enemyHelicopterManager;

namespace {

const char kNoun[] = "enemy helicopter";
const char kExternalReferencesMessage[] =
    "There were problems finding all the external references for the enemy helicopter.";

} // namespace

EnemyHelicopterManager::EnemyHelicopterManager()
{
    enemyHelicopterManager = this;
}

EnemyHelicopterManager::~EnemyHelicopterManager()
{
    managerInitialized = 0;
    if (enemyHelicopterManager == this)
        enemyHelicopterManager = nullptr;
}

bool EnemyHelicopterManager::Initialize()
{
    TRACE_FUNCTION();
    if (managerInitialized != 0)
    {
        LOG_MESSAGE("EnemyHelicopterManager object is already initialized.");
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
        LOG_FORMAT("Could not initialize resource manager with %d enemy helicopter.", static_cast<int>(kCapacity));
        TRACE_FAILURE();
        return false;
    }
    managerInitialized = 1;
    return true;
}

bool EnemyHelicopterManager::ReadEnemyHelicopterResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    const ResourceReadingRules rules =
        PropertiesReadingRules(kFirstID, kLastID, VersionedRecordHeader::kCurrentVersion, kRecordSize, kOwnFields,
                               "EnemyHelicopterManager object is not initialized.",
                               "Could not load enemy helicopter resources from the resource file.",
                               kExternalReferencesMessage);
    // The byte order is converted by the field table as the record is read.
    const ResourceReadingHooks hooks =
        PropertiesReadingHooks<&EnemyHelicopterManager::UpdateEnemyHelicopterResource,
                               &EnemyHelicopterManager::UpdateExternalReferences,
                               &EnemyHelicopterManager::ValidateEnemyHelicopterProperties>(this);
    if (!ReadManagedResources(managerInitialized != 0, file, rules, hooks, callback))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

EnemyHelicopterPropertiesResource* EnemyHelicopterManager::GetHelicopterRecord(uint32_t index) const
{
    if (index >= table.Count() || table[index] == nullptr || table[index]->GetResourceDataPointer() == nullptr ||
        table[index]->GetResourceLength() < kRecordSize)
        return nullptr;
    return reinterpret_cast<EnemyHelicopterPropertiesResource*>(table[index]->GetResourceDataPointer());
}

const EnemyHelicopterImages* EnemyHelicopterManager::GetHelicopterImages(uint32_t index) const
{
    static const EnemyHelicopterImages none;
    return index < images.size() && index < table.Count() ? &images[index] : &none;
}

bool EnemyHelicopterManager::UpdateEnemyHelicopterResource(uint32_t index)
{
    // No older layout differs from the current one: the record stays as stored.
    return CheckedRecordData(index, kNoun, 0) != nullptr;
}

bool EnemyHelicopterManager::FlipNecessaryBytes(uint32_t index)
{
    return FlipPropertiesRecord(*this, index, kNoun, kRecordSize, kOwnFields);
}

bool EnemyHelicopterManager::ValidateEnemyHelicopterProperties(uint32_t index)
{
    uint8_t* data = CheckedRecordData(index, kNoun, kRecordSize);
    if (data == nullptr)
        return false;
    return ValidateEnemyHelicopterRecord(reinterpret_cast<EnemyHelicopterPropertiesResource*>(data));
}

bool EnemyHelicopterManager::ResolveRecord(EnemyHelicopterPropertiesResource* r, EnemyHelicopterImages* out) const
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
    image(r->pitchingImageID, r->pitchingImage, out->pitchingImage);
    image(r->rotorImageID, r->rotorImage, out->rotorImage);
    image(r->secondRotorImageID, r->secondRotorImage, out->secondRotorImage);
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
    // A glow that cannot be found is no longer named, so a record written
    // out again does not carry the dangling reference.
    if (out->glowImage == nullptr)
        r->glowImageID = kNone;
    const char soundMessage[] = "Could not get index for sound category ID %d.";
    const struct
    {
        uint32_t id;
        uint32_t* index;
    } sounds[] = {{r->droneSoundID, &r->droneSoundIndex}, {r->impactSoundID, &r->impactSoundIndex},
                  {r->deathSoundID, &r->deathSoundIndex}, {r->crashSoundID, &r->crashSoundIndex}};
    for (const auto& sound : sounds)
        complete &= Resolve(soundCategoryManager, sound.id, sound.index, soundMessage);
    return complete;
}

bool EnemyHelicopterManager::UpdateExternalReferences()
{
    TRACE_FUNCTION();
    bool complete = true;
    images.fill(EnemyHelicopterImages{});
    for (uint32_t index = 0; index < table.Count() && index < images.size(); index++)
    {
        EnemyHelicopterPropertiesResource* record = GetHelicopterRecord(index);
        if (record == nullptr)
        {
            LOG_FORMAT("Could not obtain enemy helicopter resource data pointer %d.", static_cast<int>(index));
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

uint32_t EnemyHelicopterManager::CreateNewDefaultEnemyHelicopter(const MString& description)
{
    TRACE_FUNCTION();
    EnemyHelicopterPropertiesResource record;
    MakeDefaultEnemyHelicopterRecord(&record);
    const uint32_t index = AddNewRecord(kType, kFirstID, description.Data(), &record, kRecordSize, kNoun, kNoun);
    LOG_FORMAT("Number of enemy helicopter resources now %d.", static_cast<int>(table.Count()));
    return index;
}

bool EnemyHelicopterManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const
{
    return FindMatchingRecord(
        candidate, kRecordSize,
        [](const uint8_t* data, const uint8_t* candidateData) {
            EnemyHelicopterPropertiesResource stored, given;
            std::memcpy(&stored, data, sizeof(stored));
            std::memcpy(&given, candidateData, sizeof(given));
            return SameEnemyHelicopterValues(stored, given);
        },
        foundID);
}

bool EnemyHelicopterManager::InitializeFromResource(MResource* resource, uint32_t* newID)
{
    return AddResourceAtNextUnusedID(resource, kFirstID, newID);
}

void EnemyHelicopterManager::TranslateResourceIDs(MResource* resource) const
{
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (translator == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
        resource->GetResourceLength() < kRecordSize)
        return;
    auto* r = reinterpret_cast<EnemyHelicopterPropertiesResource*>(resource->GetResourceDataPointer());
    auto translate = [translator](const char (&type)[5], uint32_t& id) {
        id = translator->GetTranslatedResourceID(FourCharCode(type), id);
    };
    for (uint32_t* id : {&r->normalImageID, &r->rollingImageID, &r->pitchingImageID, &r->rotorImageID, &r->secondRotorImageID,
                         &r->glowImageID})
        translate("SPRT", *id);
    translate("WEAP", r->primaryWeaponID);
    translate("WEAP", r->bombWeaponID);
    translate("EXPL", r->impactExplosionID);
    translate("EXPL", r->deathExplosionID);
    translate("PART", r->damageSmokeParticleID);
    for (uint32_t* id : {&r->droneSoundID, &r->impactSoundID, &r->deathSoundID, &r->crashSoundID})
        translate("SCAT", *id);
}

void EnemyHelicopterManager::AddResourceListInfo(uint32_t level, uint32_t resourceID) const
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (lists == nullptr || !GetResourceIndex(resourceID, &index))
        return;
    const EnemyHelicopterPropertiesResource* r = GetHelicopterRecord(index);
    if (r == nullptr)
        return;
    auto image = [&](uint32_t flag, uint32_t id) {
        if (flag == 1)
            lists->AddResource(level, FourCharCode("SPRT"), id, kNoun, resourceID);
    };
    image(r->hasNormalImage, r->normalImageID);
    image(r->hasRollingImage, r->rollingImageID);
    image(r->hasPitchingImage, r->pitchingImageID);
    image(r->hasRotorImage, r->rotorImageID);
    image(r->hasSecondRotorImage, r->secondRotorImageID);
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
    const uint32_t flags[] = {r->hasDroneSound, r->hasImpactSound, r->hasDeathSound, r->hasCrashSound};
    const uint32_t ids[] = {r->droneSoundID, r->impactSoundID, r->deathSoundID, r->crashSoundID};
    for (size_t i = 0; i < std::size(flags); i++)
        if (flags[i] == 1)
            ListThrough(soundCategoryManager, level, ids[i]);
}

template <typename Passes>
bool EnemyHelicopterManager::CountPassing(uint32_t* count, Passes passes) const
{
    uint32_t passing = 0, total = 0;
    for (uint32_t i = 0; i < table.Count(); i++)
    {
        const EnemyHelicopterPropertiesResource* r = GetHelicopterRecord(i);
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

bool EnemyHelicopterManager::StatusHelicopterHaveNormalImages(uint32_t* count) const
{
    return CountPassing(count, [this](const EnemyHelicopterPropertiesResource& r, uint32_t i) {
        return r.hasNormalImage == 1 && GetHelicopterImages(i)->normalImage != nullptr;
    });
}

bool EnemyHelicopterManager::StatusHelicopterHavePrimaryWeapons(uint32_t* count) const
{
    return CountPassing(count, [](const EnemyHelicopterPropertiesResource& r, uint32_t) {
        return r.hasPrimaryWeapon == 1 && r.primaryWeaponIndex != kNone;
    });
}

bool EnemyHelicopterManager::StatusHelicopterHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count, [](const EnemyHelicopterPropertiesResource& r, uint32_t) {
        return r.hasImpactExplosion == 1 && r.impactExplosionIndex != kNone;
    });
}

bool EnemyHelicopterManager::StatusHelicopterHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, [](const EnemyHelicopterPropertiesResource& r, uint32_t) {
        return r.hasDeathExplosion == 1 && r.deathExplosionIndex != kNone;
    });
}

bool EnemyHelicopterManager::StatusHelicopterHaveManufacturers(uint32_t* count) const
{
    return CountPassing(count, [](const EnemyHelicopterPropertiesResource& r, uint32_t) {
        return r.manufacturerName[0] != 0 || r.modelName[0] != 0;
    });
}

bool EnemyHelicopterManager::StatusHelicopterHaveCollisionDamages(uint32_t* count) const
{
    return CountPassing(count,
                        [](const EnemyHelicopterPropertiesResource& r, uint32_t) { return r.collisionDamage > 0.0f; });
}

bool EnemyHelicopterManager::StatusHelicopterHaveCollisionCircles(uint32_t* count) const
{
    return CountPassing(count, [](const EnemyHelicopterPropertiesResource& r, uint32_t) {
        return r.collisionCircleCount != 0 && r.collisionCircleEnabled[0] == 1 && r.collisionCircleRadius[0] > 0.0f;
    });
}

bool EnemyHelicopterManager::StatusHelicopterHaveDestructionScore(uint32_t* count) const
{
    return CountPassing(count, [](const EnemyHelicopterPropertiesResource& r, uint32_t) {
        return r.destructionScore != 0 || r.destructionScorePerLevel != 0;
    });
}

bool EnemyHelicopterManager::StatusHelicopterHaveAwarenessDistance(uint32_t* count) const
{
    return CountPassing(count,
                        [](const EnemyHelicopterPropertiesResource& r, uint32_t) { return r.awarenessDistance > 32.0f; });
}

void EnemyHelicopterManager::WriteRecord(const EnemyHelicopterPropertiesResource& record, int byteOrder, uint8_t* out)
{
    RecordLayout::Write(record, kFields, byteOrder != ResourceLayout::HostByteOrder(), out);
}
