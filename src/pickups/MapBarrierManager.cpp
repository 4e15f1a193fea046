#include "MapBarrierManager.h"

#include <cstring>

#include "EnemyAircraftManager.h"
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
#include "WorldTables.h"

using namespace MapBarrierLayout;
using properties_references::ListThrough;
using properties_references::LoadSprite;
using properties_references::Resolve;

namespace {

const char kNoun[] = "map barrier";
const char kExternalReferencesMessage[] = "There were problems finding all the external references for the map barrier.";

} // namespace

MapBarrierManager::MapBarrierManager()
{}

MapBarrierManager::~MapBarrierManager()
{
    managerInitialized = 0;
}

bool MapBarrierManager::Initialize()
{
    TRACE_FUNCTION();
    if (managerInitialized != 0)
    {
        LOG_MESSAGE("MapBarrierManager object is already initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(explosionManager, WorldTables::Records(tables, &WorldRecords::explosions),
                         "The ExplosionManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(enemyAircraftManager, WorldTables::Records(tables, &WorldRecords::enemyAircraft),
                         "The EnemyAircraftManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(particleManager, WorldTables::Records(tables, &WorldRecords::particles),
                         "The ParticleManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(soundCategoryManager, SoundCategoryManager::soundCategoryManager,
                         "The SoundCategoryManager singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!ResourceManager::Initialize(kType, kFirstID, kCapacity))
    {
        LOG_FORMAT("Could not initialize resource manager with %d map barrier.", static_cast<int>(kCapacity));
        TRACE_FAILURE();
        return false;
    }
    managerInitialized = 1;
    return true;
}

bool MapBarrierManager::ReadMapBarrierResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    ResourceReadingRules rules = PropertiesReadingRules(
        kFirstID, kLastID, VersionedRecordHeader::kCurrentVersion, kRecordSize, kOwnFields,
        "MapBarrierManager object is not initialized.", "Could not load map barrier resources from the resource file.",
        kExternalReferencesMessage);
    // One layout: old or current, a record is exactly its size.
    rules.olderRecordsMayBeLonger = false;
    const ResourceReadingHooks hooks =
        PropertiesReadingHooks<&MapBarrierManager::UpdateMapBarrierResource,
                               &MapBarrierManager::UpdateExternalReferences,
                               &MapBarrierManager::ValidateMapBarrierProperties>(this);
    if (!ReadManagedResources(managerInitialized != 0, file, rules, hooks, callback))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

MapBarrierPropertiesResource* MapBarrierManager::GetMapBarrierRecord(uint32_t index) const
{
    if (index >= table.Count() || table[index] == nullptr || table[index]->GetResourceDataPointer() == nullptr ||
        table[index]->GetResourceLength() < kRecordSize)
        return nullptr;
    return reinterpret_cast<MapBarrierPropertiesResource*>(table[index]->GetResourceDataPointer());
}

const MapBarrierImages* MapBarrierManager::GetMapBarrierImages(uint32_t index) const
{
    static const MapBarrierImages none;
    return index < images.size() && index < table.Count() ? &images[index] : &none;
}

bool MapBarrierManager::UpdateMapBarrierResource(uint32_t index)
{
    return CheckedRecordData(index, kNoun, 0) != nullptr;
}

bool MapBarrierManager::FlipNecessaryBytes(uint32_t index)
{
    return FlipPropertiesRecord(*this, index, kNoun, kRecordSize, kOwnFields);
}

bool MapBarrierManager::ValidateMapBarrierProperties(uint32_t index)
{
    uint8_t* data = CheckedRecordData(index, kNoun, kRecordSize);
    if (data == nullptr)
        return false;
    return ValidateMapBarrierRecord(reinterpret_cast<MapBarrierPropertiesResource*>(data));
}

bool MapBarrierManager::ResolveRecord(MapBarrierPropertiesResource* r, MapBarrierImages* out) const
{
    bool complete = true;
    auto image = [&](uint32_t id, uint32_t& slot, SpriteImage*& loaded) {
        slot = 0;
        complete &= LoadSprite(spriteManager, id, loaded);
    };
    image(r->baseMiddleID, r->baseMiddleImage, out->baseMiddle);
    image(r->overlayMiddleID, r->overlayMiddleImage, out->overlayMiddle);
    image(r->baseEndID, r->baseEndImage, out->baseEnd);
    image(r->overlayEndID, r->overlayEndImage, out->overlayEnd);
    complete &= Resolve(explosionManager, r->weaponImpactExplosionID, &r->weaponImpactExplosionIndex,
                        "Could not get index for weapon impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->craftImpactExplosionID, &r->craftImpactExplosionIndex,
                        "Could not get index for craft impact explosion ID %d.");
    for (auto [id, index] : {std::pair{r->weaponImpactSoundID, &r->weaponImpactSoundIndex},
                             std::pair{r->craftImpactSoundID, &r->craftImpactSoundIndex},
                             std::pair{r->thirdSoundID, &r->thirdSoundIndex}})
        complete &= Resolve(soundCategoryManager, id, index, "Could not get index for sound category ID %d.");
    return complete;
}

bool MapBarrierManager::UpdateExternalReferences()
{
    TRACE_FUNCTION();
    bool complete = true;
    images.fill(MapBarrierImages{});
    for (uint32_t index = 0; index < table.Count() && index < images.size(); index++)
    {
        if (table[index] == nullptr)
        {
            LOG_FORMAT("Could not obtain map barrier resource %d.", static_cast<int>(index));
            continue;
        }
        MapBarrierPropertiesResource* record = GetMapBarrierRecord(index);
        if (record == nullptr)
        {
            LOG_FORMAT("Could not obtain map barrier resource data pointer %d.", static_cast<int>(index));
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

uint32_t MapBarrierManager::CreateNewDefaultMapBarrier(const MString& description)
{
    TRACE_FUNCTION();
    MapBarrierPropertiesResource record;
    MakeDefaultMapBarrierRecord(&record);
    const uint32_t index = AddNewRecord(kType, kFirstID, description.Data(), &record, kRecordSize, kNoun, kNoun);
    UpdateExternalReferences();
    LOG_FORMAT("Number of map barrier resources now %d.", static_cast<int>(table.Count()));
    return index;
}

bool MapBarrierManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const
{
    return FindMatchingRecord(
        candidate, kRecordSize,
        [](const uint8_t* data, const uint8_t* candidateData) {
            MapBarrierPropertiesResource stored, given;
            std::memcpy(&stored, data, sizeof(stored));
            std::memcpy(&given, candidateData, sizeof(given));
            return SameMapBarrierValues(stored, given);
        },
        foundID);
}

bool MapBarrierManager::InitializeFromResource(MResource* resource, uint32_t* newID)
{
    return AddResourceAtNextUnusedID(resource, kFirstID, newID);
}

void MapBarrierManager::TranslateResourceIDs(MResource* resource) const
{
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (translator == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
        resource->GetResourceLength() < kRecordSize)
        return;
    auto* r = reinterpret_cast<MapBarrierPropertiesResource*>(resource->GetResourceDataPointer());
    auto translate = [translator](const char (&type)[5], uint32_t& id) {
        id = translator->GetTranslatedResourceID(FourCharCode(type), id);
    };
    for (uint32_t* id : {&r->baseMiddleID, &r->overlayMiddleID, &r->baseEndID, &r->overlayEndID})
        translate("SPRT", *id);
    translate("EXPL", r->weaponImpactExplosionID);
    translate("EXPL", r->craftImpactExplosionID);
    for (uint32_t* id : {&r->weaponImpactSoundID, &r->craftImpactSoundID, &r->thirdSoundID})
        translate("SCAT", *id);
}

void MapBarrierManager::AddResourceListInfo(uint32_t level, uint32_t mapBarrierID) const
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (lists == nullptr || !GetResourceIndex(mapBarrierID, &index))
        return;
    const MapBarrierPropertiesResource* r = GetMapBarrierRecord(index);
    if (r == nullptr)
        return;
    const uint32_t sprite = FourCharCode("SPRT");
    for (auto [flag, id] : {std::pair{r->baseMiddleFlag, r->baseMiddleID}, std::pair{r->overlayMiddleFlag, r->overlayMiddleID},
                            std::pair{r->baseEndFlag, r->baseEndID}, std::pair{r->overlayEndFlag, r->overlayEndID}})
        if (flag == 1)
            lists->AddResource(level, sprite, id, kNoun, mapBarrierID);
    if (r->weaponImpactExplosionFlag == 1)
        ListThrough(explosionManager, level, r->weaponImpactExplosionID);
    if (r->craftImpactExplosionFlag == 1)
        ListThrough(explosionManager, level, r->craftImpactExplosionID);
    for (auto [flag, id] : {std::pair{r->weaponImpactSoundFlag, r->weaponImpactSoundID},
                            std::pair{r->craftImpactSoundFlag, r->craftImpactSoundID},
                            std::pair{r->thirdSoundFlag, r->thirdSoundID}})
        if (flag == 1)
            ListThrough(soundCategoryManager, level, id);
}

void MapBarrierManager::WriteRecord(const MapBarrierPropertiesResource& record, int byteOrder, uint8_t* out)
{
    RecordLayout::Write(record, kFields, byteOrder != ResourceLayout::HostByteOrder(), out);
}
