#include "TurretManager.h"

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
#include "WorldTables.h"

using namespace TurretLayout;
using properties_references::ListThrough;
using properties_references::LoadSprite;
using properties_references::Resolve;


namespace {

const char kNoun[] = "turret";
const char kExternalReferencesMessage[] = "There were problems finding all the external references for the turret.";

} // namespace

TurretManager::TurretManager() {}

TurretManager::~TurretManager()
{
    managerInitialized = 0;
}

bool TurretManager::Initialize()
{
    TRACE_FUNCTION();
    if (managerInitialized != 0)
    {
        LOG_MESSAGE("TurretManager object is already initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(weaponManager, WorldTables::Records(tables, &WorldRecords::weapons),
                         "The WeaponManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(explosionManager, WorldTables::Records(tables, &WorldRecords::explosions),
                         "The ExplosionManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(soundCategoryManager, SoundCategoryManager::soundCategoryManager,
                         "The SoundCategoryManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(particleManager, WorldTables::Records(tables, &WorldRecords::particles),
                         "The ParticleManager singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!ResourceManager::Initialize(kType, kFirstID, kCapacity))
    {
        LOG_FORMAT("Could not initialize resource manager with %d turret.", static_cast<int>(kCapacity));
        TRACE_FAILURE();
        return false;
    }
    managerInitialized = 1;
    return true;
}

bool TurretManager::ReadTurretResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    ResourceReadingRules rules = PropertiesReadingRules(
        kFirstID, kLastID, VersionedRecordHeader::kCurrentVersion, kRecordSize, kOwnFields,
        "TurretManager object is not initialized.", "Could not load turret resources from the resource file.",
        kExternalReferencesMessage);
    // Turret records have one layout: old or current, a record is exactly its size.
    rules.olderRecordsMayBeLonger = false;
    const ResourceReadingHooks hooks =
        PropertiesReadingHooks<&TurretManager::UpdateTurretResource, &TurretManager::UpdateExternalReferences,
                               &TurretManager::ValidateTurretProperties>(this);
    if (!ReadManagedResources(managerInitialized != 0, file, rules, hooks, callback))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

TurretPropertiesResource* TurretManager::GetTurretRecord(uint32_t index) const
{
    if (index >= table.Count() || table[index] == nullptr || table[index]->GetResourceDataPointer() == nullptr ||
        table[index]->GetResourceLength() < kRecordSize)
        return nullptr;
    return reinterpret_cast<TurretPropertiesResource*>(table[index]->GetResourceDataPointer());
}

const TurretImages* TurretManager::GetTurretImages(uint32_t index) const
{
    static const TurretImages none;
    return index < images.size() && index < table.Count() ? &images[index] : &none;
}

bool TurretManager::UpdateTurretResource(uint32_t index)
{
    // No older layout differs from the current one: the record stays as stored.
    return CheckedRecordData(index, kNoun, 0) != nullptr;
}

bool TurretManager::FlipNecessaryBytes(uint32_t index)
{
    return FlipPropertiesRecord(*this, index, kNoun, kRecordSize, kOwnFields);
}

bool TurretManager::ValidateTurretProperties(uint32_t index)
{
    uint8_t* data = CheckedRecordData(index, kNoun, kRecordSize);
    if (data == nullptr)
        return false;
    return ValidateTurretRecord(reinterpret_cast<TurretPropertiesResource*>(data));
}

bool TurretManager::ResolveRecord(TurretPropertiesResource* r, TurretImages* out) const
{
    bool complete = true;
    auto image = [&](uint32_t id, uint32_t& slot, SpriteImage*& loaded) {
        slot = 0;
        complete &= LoadSprite(spriteManager, id, loaded);
    };
    image(r->baseImageID, r->baseImage, out->base);
    image(r->gunImageID, r->gunImage, out->gun);
    image(r->barrelImageID, r->barrelImage, out->barrel);
    image(r->wreckImageID, r->wreckImage, out->wreck);
    complete &= Resolve(weaponManager, r->weaponID, &r->weaponIndex, "Could not get index for weapon ID %d.");
    complete &= Resolve(explosionManager, r->deathExplosionID, &r->deathExplosionIndex,
                        "Could not get index for explosion ID %d.");
    complete &= Resolve(soundCategoryManager, r->deathSoundID, &r->deathSoundIndex,
                        "Could not get index for sound category ID %d.");
    complete &= Resolve(particleManager, r->smokeParticleID, &r->smokeParticleIndex,
                        "Could not get index for particle ID %d.");
    return complete;
}

bool TurretManager::UpdateExternalReferences()
{
    TRACE_FUNCTION();
    bool complete = true;
    images.fill(TurretImages{});
    for (uint32_t index = 0; index < table.Count() && index < images.size(); index++)
    {
        if (table[index] == nullptr)
        {
            LOG_FORMAT("Could not obtain turret resource %d.", static_cast<int>(index));
            continue;
        }
        TurretPropertiesResource* record = GetTurretRecord(index);
        if (record == nullptr)
        {
            LOG_FORMAT("Could not obtain turret resource data pointer %d.", static_cast<int>(index));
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

bool TurretManager::TurretHasWeapon(uint32_t index) const
{
    const TurretPropertiesResource* r = GetTurretRecord(index);
    return r != nullptr && r->weaponFlag == 1 && r->weaponIndex != kNone;
}

template <typename Passes>
bool TurretManager::CountPassing(uint32_t* count, Passes passes) const
{
    uint32_t passed = 0;
    bool all = true;
    for (uint32_t index = 0; index < table.Count(); index++)
    {
        const TurretPropertiesResource* r = GetTurretRecord(index);
        if (r == nullptr)
            continue;
        if (passes(index, *r))
            passed++;
        else
            all = false;
    }
    if (count != nullptr)
        *count = passed;
    return all;
}

bool TurretManager::StatusTurretsHaveImages(uint32_t* count) const
{
    return CountPassing(count, [this](uint32_t index, const TurretPropertiesResource&) {
        const TurretImages* loaded = GetTurretImages(index);
        return loaded->base != nullptr || loaded->gun != nullptr;
    });
}

bool TurretManager::StatusTurretsHaveWeapons(uint32_t* count) const
{
    return CountPassing(count, [this](uint32_t, const TurretPropertiesResource& r) {
        return r.weaponFlag == 1 && r.weaponIndex != kNone && weaponManager != nullptr &&
               weaponManager->WeaponHasProjectile(r.weaponIndex);
    });
}

bool TurretManager::StatusTurretsHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, [](uint32_t, const TurretPropertiesResource& r) {
        return r.deathExplosionFlag == 1 && r.deathExplosionIndex != kNone;
    });
}

uint32_t TurretManager::CreateNewDefaultTurret(const MString& description)
{
    TRACE_FUNCTION();
    TurretPropertiesResource record;
    MakeDefaultTurretRecord(&record);
    const uint32_t index = AddNewRecord(kType, kFirstID, description.Data(), &record, kRecordSize, kNoun, kNoun);
    UpdateExternalReferences();
    LOG_FORMAT("Number of turret resources now %d.", static_cast<int>(table.Count()));
    return index;
}

bool TurretManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const
{
    return FindMatchingRecord(
        candidate, kRecordSize,
        [](const uint8_t* data, const uint8_t* candidateData) {
            TurretPropertiesResource stored, given;
            std::memcpy(&stored, data, sizeof(stored));
            std::memcpy(&given, candidateData, sizeof(given));
            return SameTurretValues(stored, given);
        },
        foundID);
}

bool TurretManager::InitializeFromResource(MResource* resource, uint32_t* newID)
{
    return AddResourceAtNextUnusedID(resource, kFirstID, newID);
}

void TurretManager::TranslateResourceIDs(MResource* resource) const
{
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (translator == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
        resource->GetResourceLength() < kRecordSize)
        return;
    auto* r = reinterpret_cast<TurretPropertiesResource*>(resource->GetResourceDataPointer());
    auto translate = [translator](const char (&type)[5], uint32_t& id) {
        id = translator->GetTranslatedResourceID(FourCharCode(type), id);
    };
    for (uint32_t* id : {&r->baseImageID, &r->gunImageID, &r->barrelImageID, &r->wreckImageID})
        translate("SPRT", *id);
    translate("WEAP", r->weaponID);
    translate("EXPL", r->deathExplosionID);
    translate("SCAT", r->deathSoundID);
    translate("PART", r->smokeParticleID);
}

void TurretManager::AddResourceListInfo(uint32_t level, uint32_t turretID) const
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (lists == nullptr || !GetResourceIndex(turretID, &index))
        return;
    const TurretPropertiesResource* r = GetTurretRecord(index);
    if (r == nullptr)
        return;
    const uint32_t sprite = FourCharCode("SPRT");
    const struct
    {
        uint32_t flag, id;
    } images[] = {{r->baseImageFlag, r->baseImageID},
                  {r->gunImageFlag, r->gunImageID},
                  {r->barrelImageFlag, r->barrelImageID},
                  {r->wreckImageFlag, r->wreckImageID}};
    for (const auto& image : images)
        if (image.flag == 1)
            lists->AddResource(level, sprite, image.id, kNoun, turretID);
    if (r->weaponFlag == 1)
        ListThrough(weaponManager, level, r->weaponID);
    if (r->deathExplosionFlag == 1)
        ListThrough(explosionManager, level, r->deathExplosionID);
    if (r->deathSoundFlag == 1)
        ListThrough(soundCategoryManager, level, r->deathSoundID);
    if (r->smokeFlag == 1)
        ListThrough(particleManager, level, r->smokeParticleID);
}

void TurretManager::WriteRecord(const TurretPropertiesResource& record, int byteOrder, uint8_t* out)
{
    RecordLayout::Write(record, kFields, byteOrder != ResourceLayout::HostByteOrder(), out);
}
