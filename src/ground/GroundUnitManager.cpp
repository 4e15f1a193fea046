#include "GroundUnitManager.h"

#include <cstring>

#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "GoodyManager.h"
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

using namespace GroundUnitLayout;
using properties_references::ListThrough;
using properties_references::Resolve;

GroundUnitManager* GroundUnitManager::groundUnitManager = nullptr;
GroundUnitManager groundUnitManager;

namespace {

const char kNoun[] = "ground unit";
const char kExternalReferencesMessage[] = "There were problems finding all the external references for the ground unit.";

// Whether the turret record at a table index carries a weapon; without a
// turret manager, no.
bool TurretHasWeapon(const TurretManager* manager, uint32_t index)
{
    return manager != nullptr && manager->TurretHasWeapon(index);
}

} // namespace

GroundUnitManager::GroundUnitManager()
{
    groundUnitManager = this;
}

GroundUnitManager::~GroundUnitManager()
{
    managerInitialized = 0;
    if (groundUnitManager == this)
        groundUnitManager = nullptr;
}

bool GroundUnitManager::Initialize()
{
    TRACE_FUNCTION();
    if (managerInitialized != 0)
    {
        LOG_MESSAGE("GroundUnitManager object is already initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(turretManager, TurretManager::turretManager,
                         "The TurretManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(explosionManager, ExplosionManager::explosionManager,
                         "The ExplosionManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(enemyAircraftManager, EnemyAircraftManager::enemyAircraftManager,
                         "The EnemyAircraftManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(particleManager, ParticleManager::particleManager,
                         "The ParticleManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(soundCategoryManager, SoundCategoryManager::soundCategoryManager,
                         "The SoundCategoryManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(goodyManager, GoodyManager::goodyManager,
                         "The GoodyManager singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!ResourceManager::Initialize(kType, kFirstID, kCapacity))
    {
        LOG_FORMAT("Could not initialize resource manager with %d ground units.", static_cast<int>(kCapacity));
        TRACE_FAILURE();
        return false;
    }
    managerInitialized = 1;
    return true;
}

bool GroundUnitManager::ReadGroundUnitResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    ResourceReadingRules rules = PropertiesReadingRules(
        kFirstID, kLastID, VersionedRecordHeader::kCurrentVersion, kRecordSize, kOwnFields,
        "GroundUnitManager object is not initialized.", "Could not load ground unit resources from the resource file.",
        kExternalReferencesMessage);
    // One layout: old or current, a record is exactly its size.
    rules.olderRecordsMayBeLonger = false;
    const ResourceReadingHooks hooks =
        PropertiesReadingHooks<&GroundUnitManager::UpdateGroundUnitResource,
                               &GroundUnitManager::UpdateExternalReferences,
                               &GroundUnitManager::ValidateGroundUnitProperties>(this);
    if (!ReadManagedResources(managerInitialized != 0, file, rules, hooks, callback))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

GroundUnitPropertiesResource* GroundUnitManager::GetGroundUnitRecord(uint32_t index) const
{
    if (index >= table.Count() || table[index] == nullptr || table[index]->GetResourceDataPointer() == nullptr ||
        table[index]->GetResourceLength() < kRecordSize)
        return nullptr;
    return reinterpret_cast<GroundUnitPropertiesResource*>(table[index]->GetResourceDataPointer());
}

const GroundUnitImages* GroundUnitManager::GetGroundUnitImages(uint32_t index) const
{
    static const GroundUnitImages none;
    return index < images.size() && index < table.Count() ? &images[index] : &none;
}

bool GroundUnitManager::UpdateGroundUnitResource(uint32_t index)
{
    return CheckedRecordData(index, kNoun, 0) != nullptr;
}

bool GroundUnitManager::FlipNecessaryBytes(uint32_t index)
{
    return FlipPropertiesRecord(*this, index, kNoun, kRecordSize, kOwnFields);
}

bool GroundUnitManager::ValidateGroundUnitProperties(uint32_t index)
{
    uint8_t* data = CheckedRecordData(index, kNoun, kRecordSize);
    if (data == nullptr)
        return false;
    return ValidateGroundUnitRecord(reinterpret_cast<GroundUnitPropertiesResource*>(data));
}

bool GroundUnitManager::ResolveRecord(GroundUnitPropertiesResource* r, GroundUnitImages* out) const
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
    image(r->bodyImageID, r->bodyImage, out->body);
    image(r->topImageID, r->topImage, out->top);
    image(r->bodyWreckImageID, r->bodyWreckImage, out->bodyWreck);
    image(r->topWreckImageID, r->topWreckImage, out->topWreck);
    r->turretCount = 0;
    for (uint32_t i = 0; i < kTurrets; i++)
        if (Resolve(turretManager, r->turretID[i], &r->turretIndex[i], "Could not get index for turret ID %d."))
            r->turretCount++;
        else
            complete = false;
    complete &= Resolve(explosionManager, r->impactExplosionID, &r->impactExplosionIndex,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->deathExplosionID, &r->deathExplosionIndex,
                        "Could not get index for death explosion ID %d.");
    for (uint32_t i = 0; i < kDamageStages; i++)
        complete &= Resolve(particleManager, r->damageStageParticleID[i], &r->damageStageParticleIndex[i],
                            "Could not get index for particle ID %d.");
    for (uint32_t i = 0; i < kBays; i++)
        complete &= Resolve(enemyAircraftManager, r->bayAircraftID[i], &r->bayAircraftIndex[i],
                            "Could not get index for enemy aircraft ID %d.");
    for (auto [id, index] : {std::pair{r->droneSoundID, &r->droneSoundIndex},
                             std::pair{r->impactSoundID, &r->impactSoundIndex},
                             std::pair{r->deathSoundID, &r->deathSoundIndex},
                             std::pair{r->fourthSoundID, &r->fourthSoundIndex}})
        complete &= Resolve(soundCategoryManager, id, index, "Could not get index for sound category ID %d.");
    for (uint32_t i = 0; i < kGoodies; i++)
        complete &= Resolve(goodyManager, r->goodyID[i], &r->goodyIndex[i], "Could not get index for goody ID %d.");
    // The searchlight's index word only records that its image is missing.
    r->searchlightImage = 0;
    out->searchlight = spriteManager != nullptr && r->searchlightImageID != kNone
                           ? spriteManager->GetSpriteFromResourceID(r->searchlightImageID)
                           : nullptr;
    if (out->searchlight == nullptr)
    {
        LOG_FORMAT("Could not get sprite image for image resource %d.", static_cast<int>(r->searchlightImageID));
        r->searchlightImageIndex = kNone;
        complete = false;
    }
    complete &= Resolve(soundCategoryManager, r->flakSoundID, &r->flakSoundIndex,
                        "Could not get index for sound category ID %d.");
    complete &= Resolve(particleManager, r->flakParticleID, &r->flakParticleIndex,
                        "Could not get index for particle ID %d.");
    complete &= Resolve(soundCategoryManager, r->searchlightSoundID, &r->searchlightSoundIndex,
                        "Could not get index for sound category ID %d.");
    return complete;
}

bool GroundUnitManager::UpdateExternalReferences()
{
    TRACE_FUNCTION();
    bool complete = true;
    images.fill(GroundUnitImages{});
    for (uint32_t index = 0; index < table.Count() && index < images.size(); index++)
    {
        if (table[index] == nullptr)
        {
            LOG_FORMAT("Could not obtain ground unit resource %d.", static_cast<int>(index));
            continue;
        }
        GroundUnitPropertiesResource* record = GetGroundUnitRecord(index);
        if (record == nullptr)
        {
            LOG_FORMAT("Could not obtain ground unit resource data pointer %d.", static_cast<int>(index));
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

uint32_t GroundUnitManager::CreateNewDefaultGroundUnit(const MString& description)
{
    TRACE_FUNCTION();
    GroundUnitPropertiesResource record;
    MakeDefaultGroundUnitRecord(&record);
    const uint32_t index = AddNewRecord(kType, kFirstID, description.Data(), &record, kRecordSize, kNoun, kNoun);
    UpdateExternalReferences();
    LOG_FORMAT("Number of ground unit resources now %d.", static_cast<int>(table.Count()));
    return index;
}

bool GroundUnitManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const
{
    return FindMatchingRecord(
        candidate, kRecordSize,
        [](const uint8_t* data, const uint8_t* candidateData) {
            GroundUnitPropertiesResource stored, given;
            std::memcpy(&stored, data, sizeof(stored));
            std::memcpy(&given, candidateData, sizeof(given));
            return SameGroundUnitValues(stored, given);
        },
        foundID);
}

bool GroundUnitManager::InitializeFromResource(MResource* resource, uint32_t* newID)
{
    return AddResourceAtNextUnusedID(resource, kFirstID, newID);
}

void GroundUnitManager::TranslateResourceIDs(MResource* resource) const
{
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (translator == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
        resource->GetResourceLength() < kRecordSize)
        return;
    auto* r = reinterpret_cast<GroundUnitPropertiesResource*>(resource->GetResourceDataPointer());
    auto translate = [translator](const char (&type)[5], uint32_t& id) {
        id = translator->GetTranslatedResourceID(FourCharCode(type), id);
    };
    for (uint32_t* id : {&r->bodyImageID, &r->topImageID, &r->bodyWreckImageID, &r->topWreckImageID,
                         &r->searchlightImageID})
        translate("SPRT", *id);
    for (uint32_t& id : r->turretID)
        translate("TURR", id);
    translate("EXPL", r->impactExplosionID);
    translate("EXPL", r->deathExplosionID);
    for (uint32_t& id : r->damageStageParticleID)
        translate("PART", id);
    translate("PART", r->flakParticleID);
    for (uint32_t& id : r->bayAircraftID)
        translate("EAIR", id);
    for (uint32_t* id : {&r->droneSoundID, &r->impactSoundID, &r->deathSoundID, &r->fourthSoundID, &r->flakSoundID,
                         &r->searchlightSoundID})
        translate("SCAT", *id);
    for (uint32_t& id : r->goodyID)
        translate("GOOD", id);
}

void GroundUnitManager::AddResourceListInfo(uint32_t level, uint32_t groundUnitID) const
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (!GetResourceIndex(groundUnitID, &index))
        return;
    const GroundUnitPropertiesResource* r = GetGroundUnitRecord(index);
    if (r == nullptr)
        return;
    const uint32_t sprite = FourCharCode("SPRT");
    for (auto [flag, id] : {std::pair{r->bodyImageFlag, r->bodyImageID}, std::pair{r->topImageFlag, r->topImageID},
                            std::pair{r->bodyWreckImageFlag, r->bodyWreckImageID},
                            std::pair{r->topWreckImageFlag, r->topWreckImageID}})
        if (flag == 1 && lists != nullptr)
            lists->AddResource(level, sprite, id, kNoun, groundUnitID);
    for (uint32_t i = 0; i < kTurrets; i++)
        if (r->turretFlag[i] == 1)
            ListThrough(turretManager, level, r->turretID[i]);
    if (r->impactExplosionFlag == 1)
        ListThrough(explosionManager, level, r->impactExplosionID);
    if (r->deathExplosionFlag == 1)
        ListThrough(explosionManager, level, r->deathExplosionID);
    for (uint32_t i = 0; i < kDamageStages; i++)
        if (r->damageStageFlag[i] == 1)
            ListThrough(particleManager, level, r->damageStageParticleID[i]);
    if (r->launchFlag == 1)
        for (uint32_t i = 0; i < kBays; i++)
            if (r->bayFlag[i] == 1)
                ListThrough(enemyAircraftManager, level, r->bayAircraftID[i]);
    for (auto [flag, id] : {std::pair{r->droneSoundFlag, r->droneSoundID}, std::pair{r->impactSoundFlag, r->impactSoundID},
                            std::pair{r->deathSoundFlag, r->deathSoundID},
                            std::pair{r->fourthSoundFlag, r->fourthSoundID}})
        if (flag == 1)
            ListThrough(soundCategoryManager, level, id);
    if (r->goodyDropFlag == 1)
        for (uint32_t i = 0; i < kGoodies; i++)
            if (r->goodyFlag[i] == 1)
                ListThrough(goodyManager, level, r->goodyID[i]);
    if (r->flakFlag == 1)
    {
        ListThrough(particleManager, level, r->flakParticleID);
        ListThrough(soundCategoryManager, level, r->flakSoundID);
    }
    if (r->searchlightFlag == 1)
    {
        if (lists != nullptr)
            lists->AddResource(level, sprite, r->searchlightImageID, kNoun, groundUnitID);
        ListThrough(soundCategoryManager, level, r->searchlightSoundID);
    }
}

namespace {

template <typename Passes>
bool CountPassingRecords(const GroundUnitManager& manager, uint32_t* count, Passes passes)
{
    return StatusOfRecords(
        manager.ResourceCount(), [&manager](uint32_t i) { return manager.GetGroundUnitRecord(i); }, passes, count);
}

} // namespace

bool GroundUnitManager::StatusGroundUnitsHaveImages(uint32_t* count) const
{
    return CountPassingRecords(*this, count, [this](uint32_t i, const GroundUnitPropertiesResource& r) {
        const GroundUnitImages* loaded = GetGroundUnitImages(i);
        return (r.bodyImageFlag == 1 && loaded->body != nullptr) || (r.topImageFlag == 1 && loaded->top != nullptr);
    });
}

bool GroundUnitManager::StatusGroundUnitsHaveTurrets(uint32_t* count) const
{
    return CountPassingRecords(*this, count,
                               [](uint32_t, const GroundUnitPropertiesResource& r) { return r.turretCount != 0; });
}

bool GroundUnitManager::StatusGroundUnitsHaveTurretWeapons(uint32_t* count) const
{
    return CountPassingRecords(*this, count, [this](uint32_t, const GroundUnitPropertiesResource& r) {
        if (r.turretCount == 0)
            return false;
        for (uint32_t i = 0; i < kTurrets; i++)
            if (r.turretFlag[i] == 1 && r.turretIndex[i] != kNone && !TurretHasWeapon(turretManager, r.turretIndex[i]))
                return false;
        return true;
    });
}

bool GroundUnitManager::StatusGroundUnitsHaveImpactExplosions(uint32_t* count) const
{
    return CountPassingRecords(*this, count, [](uint32_t, const GroundUnitPropertiesResource& r) {
        return r.impactExplosionFlag == 1 && r.impactExplosionIndex != kNone;
    });
}

bool GroundUnitManager::StatusGroundUnitsHaveDeathExplosions(uint32_t* count) const
{
    return CountPassingRecords(*this, count, [](uint32_t, const GroundUnitPropertiesResource& r) {
        return r.deathExplosionFlag == 1 && r.deathExplosionIndex != kNone;
    });
}

bool GroundUnitManager::StatusGroundUnitsHaveCollisionCircles(uint32_t* count) const
{
    return CountPassingRecords(*this, count, [](uint32_t, const GroundUnitPropertiesResource& r) {
        return r.collisionCircleCount != 0 && r.circleFlag[0] == 1 && r.circleRadius[0] > 0.0f;
    });
}

bool GroundUnitManager::StatusGroundUnitsHaveDestructionScore(uint32_t* count) const
{
    return CountPassingRecords(*this, count, [](uint32_t, const GroundUnitPropertiesResource& r) {
        return r.destructionScore != 0 || r.destructionScorePerLevel != 0;
    });
}

bool GroundUnitManager::StatusGroundUnitsHaveAwarenessDistance(uint32_t* count) const
{
    return CountPassingRecords(*this, count, [](uint32_t, const GroundUnitPropertiesResource& r) {
        return r.awarenessDistance > 32.0f;
    });
}

void GroundUnitManager::WriteRecord(const GroundUnitPropertiesResource& record, int byteOrder, uint8_t* out)
{
    RecordLayout::Write(record, kFields, byteOrder != ResourceLayout::HostByteOrder(), out);
}
