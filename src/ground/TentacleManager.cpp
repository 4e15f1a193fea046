#include "TentacleManager.h"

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
#include "TurretManager.h"
#include "VersionedRecordHeader.h"
#include "WorldTables.h"

using namespace TentacleLayout;
using properties_references::ListThrough;
using properties_references::LoadSprite;
using properties_references::Resolve;

namespace {

const char kNoun[] = "tentacle";
const char kExternalReferencesMessage[] =
    "There were problems finding all the external references for the tentacle.";

} // namespace

TentacleManager::TentacleManager() {}

TentacleManager::~TentacleManager()
{
    managerInitialized = 0;
}

bool TentacleManager::Initialize()
{
    TRACE_FUNCTION();
    if (managerInitialized != 0)
    {
        LOG_MESSAGE("TentacleManager object is already initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(turretManager, WorldTables::Records(tables, &WorldRecords::turrets),
                         "The TurretManager singleton pointer could not be obtained.") ||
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
        LOG_FORMAT("Could not initialize resource manager with %d tentacle.", static_cast<int>(kCapacity));
        TRACE_FAILURE();
        return false;
    }
    managerInitialized = 1;
    return true;
}

bool TentacleManager::ReadTentacleResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    ResourceReadingRules rules = PropertiesReadingRules(
        kFirstID, kLastID, VersionedRecordHeader::kCurrentVersion, kRecordSize, kOwnFields,
        "TentacleManager object is not initialized.", "Could not load tentacle resources from the resource file.",
        kExternalReferencesMessage);
    // Tentacle records have one layout: old or current, a record is exactly its size.
    rules.olderRecordsMayBeLonger = false;
    const ResourceReadingHooks hooks =
        PropertiesReadingHooks<&TentacleManager::UpdateTentacleResource, &TentacleManager::UpdateExternalReferences,
                               &TentacleManager::ValidateTentacleProperties>(this);
    if (!ReadManagedResources(managerInitialized != 0, file, rules, hooks, callback))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

TentaclePropertiesResource* TentacleManager::GetTentacleRecord(uint32_t index) const
{
    if (index >= table.Count() || table[index] == nullptr || table[index]->GetResourceDataPointer() == nullptr ||
        table[index]->GetResourceLength() < kRecordSize)
        return nullptr;
    return reinterpret_cast<TentaclePropertiesResource*>(table[index]->GetResourceDataPointer());
}

const TentacleImages* TentacleManager::GetTentacleImages(uint32_t index) const
{
    static const TentacleImages none;
    return index < images.size() && index < table.Count() ? &images[index] : &none;
}

bool TentacleManager::UpdateTentacleResource(uint32_t index)
{
    // No older layout differs from the current one: the record stays as stored.
    return CheckedRecordData(index, kNoun, 0) != nullptr;
}

bool TentacleManager::FlipNecessaryBytes(uint32_t index)
{
    return FlipPropertiesRecord(*this, index, kNoun, kRecordSize, kOwnFields);
}

bool TentacleManager::ValidateTentacleProperties(uint32_t index)
{
    uint8_t* data = CheckedRecordData(index, kNoun, kRecordSize);
    if (data == nullptr)
        return false;
    return ValidateTentacleRecord(reinterpret_cast<TentaclePropertiesResource*>(data));
}

bool TentacleManager::ResolveRecord(TentaclePropertiesResource* r, TentacleImages* out) const
{
    bool complete = true;
    auto image = [&](uint32_t id, uint32_t& slot, SpriteImage*& loaded) {
        slot = 0;
        complete &= LoadSprite(spriteManager, id, loaded);
    };
    image(r->rootImageID, r->rootImage, out->root);
    image(r->segmentImageID, r->segmentImage, out->segment);
    image(r->tipImageID, r->tipImage, out->tip);
    complete &= Resolve(turretManager, r->turretID, &r->turretIndex, "Could not get index for turret ID %d.");
    complete &= Resolve(explosionManager, r->impactExplosionID, &r->impactExplosionIndex,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->deathExplosionID, &r->deathExplosionIndex,
                        "Could not get index for death explosion ID %d.");
    const char kSoundMessage[] = "Could not get index for sound category ID %d.";
    complete &= Resolve(soundCategoryManager, r->impactSoundID, &r->impactSoundIndex, kSoundMessage);
    complete &= Resolve(soundCategoryManager, r->deathSoundID, &r->deathSoundIndex, kSoundMessage);
    complete &= Resolve(particleManager, r->smokeParticleID, &r->smokeParticleIndex,
                        "Could not get index for particle ID %d.");
    return complete;
}

bool TentacleManager::UpdateExternalReferences()
{
    TRACE_FUNCTION();
    bool complete = true;
    images.fill(TentacleImages{});
    for (uint32_t index = 0; index < table.Count() && index < images.size(); index++)
    {
        if (table[index] == nullptr)
        {
            LOG_FORMAT("Could not obtain tentacle resource %d.", static_cast<int>(index));
            continue;
        }
        TentaclePropertiesResource* record = GetTentacleRecord(index);
        if (record == nullptr)
        {
            LOG_FORMAT("Could not obtain tentacle resource data pointer %d.", static_cast<int>(index));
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

bool TentacleManager::TentacleHasTurret(uint32_t index) const
{
    const TentaclePropertiesResource* r = GetTentacleRecord(index);
    return r != nullptr && r->turretFlag == 1 && r->turretIndex != kNone;
}

template <typename Passes>
bool TentacleManager::CountPassing(uint32_t* count, Passes passes) const
{
    uint32_t passed = 0;
    bool all = true;
    for (uint32_t index = 0; index < table.Count(); index++)
    {
        const TentaclePropertiesResource* r = GetTentacleRecord(index);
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

bool TentacleManager::StatusTentaclesHaveImages(uint32_t* count) const
{
    return CountPassing(count, [this](uint32_t index, const TentaclePropertiesResource&) {
        const TentacleImages* loaded = GetTentacleImages(index);
        return loaded->root != nullptr || loaded->segment != nullptr;
    });
}

bool TentacleManager::StatusTentaclesHaveTurrets(uint32_t* count) const
{
    return CountPassing(count, [this](uint32_t, const TentaclePropertiesResource& r) {
        return r.turretFlag == 1 && r.turretIndex != kNone && turretManager != nullptr &&
               turretManager->TurretHasWeapon(r.turretIndex);
    });
}

bool TentacleManager::StatusTentaclesHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, [](uint32_t, const TentaclePropertiesResource& r) {
        return r.deathExplosionFlag == 1 && r.deathExplosionIndex != kNone;
    });
}

uint32_t TentacleManager::CreateNewDefaultTentacle(const MString& description)
{
    TRACE_FUNCTION();
    TentaclePropertiesResource record;
    MakeDefaultTentacleRecord(&record);
    const uint32_t index = AddNewRecord(kType, kFirstID, description.Data(), &record, kRecordSize, kNoun, kNoun);
    UpdateExternalReferences();
    LOG_FORMAT("Number of tentacle resources now %d.", static_cast<int>(table.Count()));
    return index;
}

bool TentacleManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const
{
    return FindMatchingRecord(
        candidate, kRecordSize,
        [](const uint8_t* data, const uint8_t* candidateData) {
            TentaclePropertiesResource stored, given;
            std::memcpy(&stored, data, sizeof(stored));
            std::memcpy(&given, candidateData, sizeof(given));
            return SameTentacleValues(stored, given);
        },
        foundID);
}

bool TentacleManager::InitializeFromResource(MResource* resource, uint32_t* newID)
{
    return AddResourceAtNextUnusedID(resource, kFirstID, newID);
}

void TentacleManager::TranslateResourceIDs(MResource* resource) const
{
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (translator == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
        resource->GetResourceLength() < kRecordSize)
        return;
    auto* r = reinterpret_cast<TentaclePropertiesResource*>(resource->GetResourceDataPointer());
    auto translate = [translator](const char (&type)[5], uint32_t& id) {
        id = translator->GetTranslatedResourceID(FourCharCode(type), id);
    };
    for (uint32_t* id : {&r->rootImageID, &r->segmentImageID, &r->tipImageID})
        translate("SPRT", *id);
    translate("TURR", r->turretID);
    translate("EXPL", r->impactExplosionID);
    translate("EXPL", r->deathExplosionID);
    translate("SCAT", r->impactSoundID);
    translate("SCAT", r->deathSoundID);
    translate("PART", r->smokeParticleID);
}

void TentacleManager::AddResourceListInfo(uint32_t level, uint32_t tentacleID) const
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (lists == nullptr || !GetResourceIndex(tentacleID, &index))
        return;
    const TentaclePropertiesResource* r = GetTentacleRecord(index);
    if (r == nullptr)
        return;
    const uint32_t sprite = FourCharCode("SPRT");
    const struct
    {
        uint32_t flag, id;
    } images[] = {{r->rootImageFlag, r->rootImageID},
                  {r->segmentImageFlag, r->segmentImageID},
                  {r->tipImageFlag, r->tipImageID}};
    for (const auto& image : images)
        if (image.flag == 1)
            lists->AddResource(level, sprite, image.id, kNoun, tentacleID);
    if (r->turretFlag == 1)
        ListThrough(turretManager, level, r->turretID);
    if (r->impactExplosionFlag == 1)
        ListThrough(explosionManager, level, r->impactExplosionID);
    if (r->deathExplosionFlag == 1)
        ListThrough(explosionManager, level, r->deathExplosionID);
    if (r->impactSoundFlag == 1)
        ListThrough(soundCategoryManager, level, r->impactSoundID);
    if (r->deathSoundFlag == 1)
        ListThrough(soundCategoryManager, level, r->deathSoundID);
    if (r->smokeFlag == 1)
        ListThrough(particleManager, level, r->smokeParticleID);
}

void TentacleManager::WriteRecord(const TentaclePropertiesResource& record, int byteOrder, uint8_t* out)
{
    RecordLayout::Write(record, kFields, byteOrder != ResourceLayout::HostByteOrder(), out);
}
