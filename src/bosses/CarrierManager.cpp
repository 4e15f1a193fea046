#include "CarrierManager.h"

#include <array>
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
#include "TurretManager.h"
#include "VersionedRecordHeader.h"
#include "WorldTables.h"

using namespace CarrierLayout;
using properties_references::ListThrough;
using properties_references::LoadSprite;
using properties_references::Resolve;

namespace {

const char kNoun[] = "carrier";
const char kExternalReferencesMessage[] =
    "There were problems finding all the external references for the carrier.";
const char kSoundMessage[] = "Could not get index for sound category ID %d.";

// The nine sound and speech slots, in the order they are resolved.
template <typename Record>
auto Sounds(Record& r)
{
    return std::array{&r.droneSound,        &r.impactSound,           &r.deathSound,
                      &r.underAttackSpeech, &r.halfShieldsSpeech,     &r.criticalShieldsSpeech,
                      &r.destroyedSpeech,   &r.takeoffSpeech,         &r.landedSpeech};
}

} // namespace

CarrierManager::CarrierManager()
{}

CarrierManager::~CarrierManager()
{
    managerInitialized = 0;
}

bool CarrierManager::Initialize()
{
    TRACE_FUNCTION();
    if (managerInitialized != 0)
    {
        LOG_MESSAGE("CarrierManager object is already initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(turretManager, WorldTables::Records(tables, &WorldRecords::turrets),
                         "The TurretManager singleton pointer could not be obtained.") ||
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
        LOG_FORMAT("Could not initialize resource manager with %d carriers.", static_cast<int>(kCapacity));
        TRACE_FAILURE();
        return false;
    }
    managerInitialized = 1;
    return true;
}

bool CarrierManager::ReadCarrierResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    ResourceReadingRules rules = PropertiesReadingRules(
        kFirstID, kLastID, VersionedRecordHeader::kCurrentVersion, kRecordSize, kOwnFields,
        "CarrierManager object is not initialized.", "Could not load carrier resources from the resource file.",
        kExternalReferencesMessage);
    // An older record passes the upgrade hook as it is; one too short to hold
    // every field is dropped, since every later step reads the whole record.
    rules.olderRecordsMayBeLonger = true;
    const ResourceReadingHooks hooks =
        PropertiesReadingHooks<&CarrierManager::UpdateCarrierResource, &CarrierManager::UpdateExternalReferences,
                               &CarrierManager::ValidateCarrierProperties>(this);
    if (!ReadManagedResources(managerInitialized != 0, file, rules, hooks, callback))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

CarrierPropertiesResource* CarrierManager::GetCarrierRecord(uint32_t index) const
{
    if (index >= table.Count() || table[index] == nullptr || table[index]->GetResourceDataPointer() == nullptr ||
        table[index]->GetResourceLength() < kRecordSize)
        return nullptr;
    return reinterpret_cast<CarrierPropertiesResource*>(table[index]->GetResourceDataPointer());
}

const CarrierImages* CarrierManager::GetCarrierImages(uint32_t index) const
{
    static const CarrierImages none;
    return index < images.size() && index < table.Count() ? &images[index] : &none;
}

bool CarrierManager::UpdateCarrierResource(uint32_t index)
{
    // No older layout differs from the current one: the record stays as stored.
    return CheckedRecordData(index, kNoun, 0) != nullptr;
}

bool CarrierManager::FlipNecessaryBytes(uint32_t index)
{
    return FlipPropertiesRecord(*this, index, kNoun, kRecordSize, kOwnFields);
}

bool CarrierManager::ValidateCarrierProperties(uint32_t index)
{
    uint8_t* data = CheckedRecordData(index, kNoun, kRecordSize);
    if (data == nullptr)
        return false;
    return ValidateCarrierRecord(reinterpret_cast<CarrierPropertiesResource*>(data));
}

bool CarrierManager::ResolveRecord(CarrierPropertiesResource* r, CarrierImages* out) const
{
    bool complete = true;
    auto image = [&](uint32_t id, uint32_t& slot, SpriteImage*& loaded) {
        slot = 0;
        complete &= LoadSprite(spriteManager, id, loaded);
        return loaded != nullptr;
    };
    image(r->hullImageID, r->hullImage, out->hull);
    // An overlay whose sheet is not loaded yet keeps its ID: the briefing
    // resolves it again once the level's sprites are there.
    r->overlaysEnabled = r->overlayCount = 0;
    for (uint32_t i = 0; i < kOverlays; i++)
        if (image(r->overlayImageID[i], r->overlayImage[i], out->overlay[i]))
        {
            r->overlaysEnabled = 1;
            r->overlayCount++;
        }
    image(r->damageDecalImageID, r->damageDecalImage, out->damageDecal);
    image(r->guideLightImageID, r->guideLightImage, out->guideLight);
    r->turretCount = 0;
    for (uint32_t i = 0; i < kTurrets; i++)
    {
        complete &= Resolve(turretManager, r->turretID[i], &r->turretIndex[i], "Could not get index for turret ID %d.");
        if (r->turretIndex[i] != kNone)
            r->turretCount++;
    }
    complete &= Resolve(explosionManager, r->impactExplosion.id, &r->impactExplosion.index,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->deathExplosion.id, &r->deathExplosion.index,
                        "Could not get index for death explosion ID %d.");
    for (uint32_t i = 0; i < kSmokeKinds; i++)
        complete &= Resolve(particleManager, r->smokeParticleID[i], &r->smokeParticleIndex[i],
                            "Could not get index for particle ID %d.");
    for (CarrierReference* sound : Sounds(*r))
        complete &= Resolve(soundCategoryManager, sound->id, &sound->index, kSoundMessage);
    image(r->glowImageID, r->glowImage, out->glow);
    return complete;
}

bool CarrierManager::UpdateExternalReferences()
{
    TRACE_FUNCTION();
    bool complete = true;
    images.fill(CarrierImages{});
    for (uint32_t index = 0; index < table.Count() && index < images.size(); index++)
    {
        if (table[index] == nullptr)
        {
            LOG_FORMAT("Could not obtain carrier resource %d.", static_cast<int>(index));
            continue;
        }
        CarrierPropertiesResource* record = GetCarrierRecord(index);
        if (record == nullptr)
        {
            LOG_FORMAT("Could not obtain carrier resource data pointer %d.", static_cast<int>(index));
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

template <typename Passes>
bool CarrierManager::CountPassing(uint32_t* count, Passes passes) const
{
    uint32_t passed = 0;
    bool all = true;
    for (uint32_t index = 0; index < table.Count(); index++)
    {
        const CarrierPropertiesResource* r = GetCarrierRecord(index);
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

bool CarrierManager::StatusCarriersHaveBaseImages(uint32_t* count) const
{
    return CountPassing(count, [this](uint32_t index, const CarrierPropertiesResource&) {
        return GetCarrierImages(index)->hull != nullptr;
    });
}

bool CarrierManager::StatusCarriersHaveTurrets(uint32_t* count) const
{
    return CountPassing(count, [](uint32_t, const CarrierPropertiesResource& r) { return r.turretCount != 0; });
}

bool CarrierManager::StatusCarriersHaveTurretWeapons(uint32_t* count) const
{
    return CountPassing(count, [this](uint32_t, const CarrierPropertiesResource& r) {
        if (r.turretCount == 0)
            return false;
        for (uint32_t i = 0; i < kTurrets; i++)
            if (r.turretEnabled[i] == 1 && r.turretIndex[i] != kNone &&
                (turretManager == nullptr || !turretManager->TurretHasWeapon(r.turretIndex[i])))
                return false;
        return true;
    });
}

bool CarrierManager::StatusCarriersHaveImpactExplosions(uint32_t* count) const
{
    return CountPassing(count, [](uint32_t, const CarrierPropertiesResource& r) {
        return r.impactExplosion.enabled == 1 && r.impactExplosion.index != kNone;
    });
}

bool CarrierManager::StatusCarriersHaveDeathExplosions(uint32_t* count) const
{
    return CountPassing(count, [](uint32_t, const CarrierPropertiesResource& r) {
        return r.deathExplosion.enabled == 1 && r.deathExplosion.index != kNone;
    });
}

bool CarrierManager::StatusCarriersHaveCaptureAreas(uint32_t* count) const
{
    return CountPassing(count, [](uint32_t, const CarrierPropertiesResource& r) {
        return r.captureWidth >= 8 && r.approachLength >= 16 && r.captureAngle >= 5;
    });
}

bool CarrierManager::StatusCarriersHaveCollisionCircles(uint32_t* count) const
{
    return CountPassing(count, [](uint32_t, const CarrierPropertiesResource& r) {
        return r.collisionCircleCount != 0 && r.collisionCircleEnabled[0] == 1 && r.collisionCircleRadius[0] > 0;
    });
}

bool CarrierManager::StatusCarriersHaveAwarenessDistance(uint32_t* count) const
{
    return CountPassing(count, [](uint32_t, const CarrierPropertiesResource& r) { return r.awarenessDistance > 32; });
}

bool CarrierManager::StatusCarriersHaveEscortVelocity(uint32_t* count) const
{
    return CountPassing(count, [](uint32_t, const CarrierPropertiesResource& r) {
        return r.escortSpeed >= 50 && r.escortSpeed >= r.cruiseSpeed;
    });
}

bool CarrierManager::StatusCarriersHaveEscortYawRate(uint32_t* count) const
{
    return CountPassing(count, [](uint32_t, const CarrierPropertiesResource& r) {
        return r.escortYawRate > 5 && r.escortYawRate >= r.cruiseYawRate;
    });
}

uint32_t CarrierManager::CreateNewDefaultCarrier(const MString& description)
{
    TRACE_FUNCTION();
    CarrierPropertiesResource record;
    MakeDefaultCarrierRecord(&record);
    const uint32_t index = AddNewRecord(kType, kFirstID, description.Data(), &record, kRecordSize, kNoun, kNoun);
    LOG_FORMAT("Number of carrier resources now %d.", static_cast<int>(table.Count()));
    return index;
}

bool CarrierManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const
{
    return FindMatchingRecord(
        candidate, kRecordSize,
        [](const uint8_t* data, const uint8_t* candidateData) {
            CarrierPropertiesResource stored, given;
            std::memcpy(&stored, data, sizeof(stored));
            std::memcpy(&given, candidateData, sizeof(given));
            return SameCarrierValues(stored, given);
        },
        foundID);
}

bool CarrierManager::InitializeFromResource(MResource* resource, uint32_t* newID)
{
    return AddResourceAtNextUnusedID(resource, kFirstID, newID);
}

void CarrierManager::TranslateResourceIDs(MResource* resource) const
{
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (translator == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
        resource->GetResourceLength() < kRecordSize)
        return;
    auto* r = reinterpret_cast<CarrierPropertiesResource*>(resource->GetResourceDataPointer());
    auto translate = [translator](const char (&type)[5], uint32_t& id) {
        id = translator->GetTranslatedResourceID(FourCharCode(type), id);
    };
    for (uint32_t* id : {&r->hullImageID, &r->damageDecalImageID, &r->guideLightImageID, &r->glowImageID})
        translate("SPRT", *id);
    for (uint32_t& id : r->overlayImageID)
        translate("SPRT", id);
    translate("EXPL", r->impactExplosion.id);
    translate("EXPL", r->deathExplosion.id);
    for (uint32_t& id : r->turretID)
        translate("TURR", id);
    for (uint32_t& id : r->smokeParticleID)
        translate("PART", id);
    for (CarrierReference* sound : Sounds(*r))
        translate("SCAT", sound->id);
}

void CarrierManager::AddResourceListInfo(uint32_t level, uint32_t carrierID) const
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (lists == nullptr || !GetResourceIndex(carrierID, &index))
        return;
    const CarrierPropertiesResource* r = GetCarrierRecord(index);
    if (r == nullptr)
        return;
    const uint32_t sprite = FourCharCode("SPRT");
    auto listImage = [&](uint32_t enabled, uint32_t id) {
        if (enabled == 1)
            lists->AddResource(level, sprite, id, kNoun, carrierID);
    };
    listImage(r->hullImageEnabled, r->hullImageID);
    listImage(r->damageDecalImageEnabled, r->damageDecalImageID);
    listImage(r->guideLightImageEnabled, r->guideLightImageID);
    if (r->overlaysEnabled == 1)
        for (uint32_t i = 0; i < kOverlays; i++)
            listImage(r->overlayEnabled[i], r->overlayImageID[i]);
    listImage(r->glowEnabled, r->glowImageID);
    if (r->impactExplosion.enabled == 1)
        ListThrough(explosionManager, level, r->impactExplosion.id);
    if (r->deathExplosion.enabled == 1)
        ListThrough(explosionManager, level, r->deathExplosion.id);
    for (uint32_t i = 0; i < kTurrets; i++)
        if (r->turretEnabled[i] == 1)
            ListThrough(turretManager, level, r->turretID[i]);
    for (uint32_t i = 0; i < kSmokeKinds; i++)
        if (r->smokeEnabled[i] == 1)
            ListThrough(particleManager, level, r->smokeParticleID[i]);
    for (const CarrierReference* sound : Sounds(*r))
        if (sound->enabled == 1)
            ListThrough(soundCategoryManager, level, sound->id);
}

void CarrierManager::WriteRecord(const CarrierPropertiesResource& record, int byteOrder, uint8_t* out)
{
    RecordLayout::Write(record, kFields, byteOrder != ResourceLayout::HostByteOrder(), out);
}
