#include "TeleporterManager.h"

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
#include "WorldTables.h"

using namespace TeleporterLayout;
using properties_references::ListThrough;
using properties_references::LoadSprite;
using properties_references::Resolve;

namespace {

const char kNoun[] = "teleporter";
const char kExternalReferencesMessage[] =
    "There were problems finding all the external references for the teleporter.";
const char kParticleMessage[] = "Could not get index for particle ID %d.";
const char kSoundMessage[] = "Could not get index for sound category ID %d.";

} // namespace

TeleporterManager::TeleporterManager()
{}

TeleporterManager::~TeleporterManager()
{
    managerInitialized = 0;
}

bool TeleporterManager::Initialize()
{
    TRACE_FUNCTION();
    if (managerInitialized != 0)
    {
        LOG_MESSAGE("TeleporterManager object is already initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(explosionManager, WorldTables::Records(tables, &WorldRecords::explosions),
                         "The ExplosionManager singleton pointer could not be obtained.") ||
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
        LOG_FORMAT("Could not initialize resource manager with %d teleporters.", static_cast<int>(kCapacity));
        TRACE_FAILURE();
        return false;
    }
    managerInitialized = 1;
    return true;
}

bool TeleporterManager::ReadTeleporterResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    ResourceReadingRules rules = PropertiesReadingRules(
        kFirstID, kLastID, VersionedRecordHeader::kCurrentVersion, kRecordSize, kOwnFields,
        "TeleporterManager object is not initialized.", "Could not load teleporter resources from the resource file.",
        kExternalReferencesMessage);
    // Teleporter records have one layout: old or current, a record is exactly its size.
    rules.olderRecordsMayBeLonger = false;
    const ResourceReadingHooks hooks =
        PropertiesReadingHooks<&TeleporterManager::UpdateTeleporterResource,
                               &TeleporterManager::UpdateExternalReferences,
                               &TeleporterManager::ValidateTeleporterProperties>(this);
    if (!ReadManagedResources(managerInitialized != 0, file, rules, hooks, callback))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

TeleporterPropertiesResource* TeleporterManager::GetTeleporterRecord(uint32_t index) const
{
    if (index >= table.Count() || table[index] == nullptr || table[index]->GetResourceDataPointer() == nullptr ||
        table[index]->GetResourceLength() < kRecordSize)
        return nullptr;
    return reinterpret_cast<TeleporterPropertiesResource*>(table[index]->GetResourceDataPointer());
}

const TeleporterImages* TeleporterManager::GetTeleporterImages(uint32_t index) const
{
    static const TeleporterImages none;
    return index < images.size() && index < table.Count() ? &images[index] : &none;
}

bool TeleporterManager::UpdateTeleporterResource(uint32_t index)
{
    // No older layout differs from the current one: the record stays as stored.
    return CheckedRecordData(index, kNoun, 0) != nullptr;
}

bool TeleporterManager::FlipNecessaryBytes(uint32_t index)
{
    return FlipPropertiesRecord(*this, index, kNoun, kRecordSize, kOwnFields);
}

bool TeleporterManager::ValidateTeleporterProperties(uint32_t index)
{
    uint8_t* data = CheckedRecordData(index, kNoun, kRecordSize);
    if (data == nullptr)
        return false;
    return ValidateTeleporterRecord(reinterpret_cast<TeleporterPropertiesResource*>(data));
}

bool TeleporterManager::ResolveRecord(TeleporterPropertiesResource* r, TeleporterImages* out) const
{
    bool complete = true;
    auto image = [&](uint32_t id, uint32_t& slot, SpriteImage*& loaded) {
        slot = 0;
        complete &= LoadSprite(spriteManager, id, loaded);
    };
    image(r->bodyImageID, r->bodyImage, out->body);
    image(r->secondImageID, r->secondImage, out->second);
    image(r->glowImageID, r->glowImage, out->glow);
    image(r->disarmedImageID, r->disarmedImage, out->disarmed);
    complete &= Resolve(explosionManager, r->impactExplosionID, &r->impactExplosionIndex,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->deathExplosionID, &r->deathExplosionIndex,
                        "Could not get index for death explosion ID %d.");
    for (uint32_t stage = 0; stage < kStages; stage++)
        complete &= Resolve(particleManager, r->damageStageParticleID[stage], &r->damageStageParticleIndex[stage],
                            kParticleMessage);
    const struct
    {
        uint32_t id;
        uint32_t* index;
    } sounds[] = {{r->droneSoundID, &r->droneSoundIndex},
                  {r->impactSoundID, &r->impactSoundIndex},
                  {r->deathSoundID, &r->deathSoundIndex},
                  {r->teleportSoundID, &r->teleportSoundIndex},
                  {r->secondTeleportSoundID, &r->secondTeleportSoundIndex}};
    for (const auto& sound : sounds)
        complete &= Resolve(soundCategoryManager, sound.id, sound.index, kSoundMessage);
    complete &= Resolve(particleManager, r->emergenceParticleID, &r->emergenceParticleIndex, kParticleMessage);
    complete &=
        Resolve(particleManager, r->secondEmergenceParticleID, &r->secondEmergenceParticleIndex, kParticleMessage);
    return complete;
}

bool TeleporterManager::UpdateExternalReferences()
{
    TRACE_FUNCTION();
    bool complete = true;
    images.fill(TeleporterImages{});
    for (uint32_t index = 0; index < table.Count() && index < images.size(); index++)
    {
        if (table[index] == nullptr)
        {
            LOG_FORMAT("Could not obtain teleporter resource %d.", static_cast<int>(index));
            continue;
        }
        TeleporterPropertiesResource* record = GetTeleporterRecord(index);
        if (record == nullptr)
        {
            LOG_FORMAT("Could not obtain teleporter resource data pointer %d.", static_cast<int>(index));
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

uint32_t TeleporterManager::CreateNewDefaultTeleporter(const MString& description)
{
    TRACE_FUNCTION();
    TeleporterPropertiesResource record;
    MakeDefaultTeleporterRecord(&record);
    const uint32_t index = AddNewRecord(kType, kFirstID, description.Data(), &record, kRecordSize, kNoun, kNoun);
    UpdateExternalReferences();
    LOG_FORMAT("Number of teleporter resources now %d.", static_cast<int>(table.Count()));
    return index;
}

bool TeleporterManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const
{
    return FindMatchingRecord(
        candidate, kRecordSize,
        [](const uint8_t* data, const uint8_t* candidateData) {
            TeleporterPropertiesResource stored, given;
            std::memcpy(&stored, data, sizeof(stored));
            std::memcpy(&given, candidateData, sizeof(given));
            return SameTeleporterValues(stored, given);
        },
        foundID);
}

bool TeleporterManager::InitializeFromResource(MResource* resource, uint32_t* newID)
{
    return AddResourceAtNextUnusedID(resource, kFirstID, newID);
}

void TeleporterManager::TranslateResourceIDs(MResource* resource) const
{
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (translator == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
        resource->GetResourceLength() < kRecordSize)
        return;
    auto* r = reinterpret_cast<TeleporterPropertiesResource*>(resource->GetResourceDataPointer());
    auto translate = [translator](const char (&type)[5], uint32_t& id) {
        id = translator->GetTranslatedResourceID(FourCharCode(type), id);
    };
    for (uint32_t* id : {&r->bodyImageID, &r->secondImageID, &r->glowImageID, &r->disarmedImageID})
        translate("SPRT", *id);
    translate("EXPL", r->impactExplosionID);
    translate("EXPL", r->deathExplosionID);
    for (uint32_t& id : r->damageStageParticleID)
        translate("PART", id);
    for (uint32_t* id : {&r->droneSoundID, &r->impactSoundID, &r->deathSoundID, &r->teleportSoundID,
                         &r->secondTeleportSoundID})
        translate("SCAT", *id);
    translate("PART", r->emergenceParticleID);
    translate("PART", r->secondEmergenceParticleID);
}

void TeleporterManager::AddResourceListInfo(uint32_t level, uint32_t teleporterID) const
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (lists == nullptr || !GetResourceIndex(teleporterID, &index))
        return;
    const TeleporterPropertiesResource* r = GetTeleporterRecord(index);
    if (r == nullptr)
        return;
    const uint32_t sprite = FourCharCode("SPRT");
    const struct
    {
        uint32_t flag, id;
    } images[] = {{r->bodyImageFlag, r->bodyImageID},
                  {r->secondImageFlag, r->secondImageID},
                  {r->glowImageFlag, r->glowImageID},
                  {r->disarmedImageFlag, r->disarmedImageID}};
    for (const auto& image : images)
        if (image.flag == 1)
            lists->AddResource(level, sprite, image.id, kNoun, teleporterID);
    if (r->impactExplosionFlag == 1)
        ListThrough(explosionManager, level, r->impactExplosionID);
    if (r->deathExplosionFlag == 1)
        ListThrough(explosionManager, level, r->deathExplosionID);
    for (uint32_t stage = 0; stage < kStages; stage++)
        if (r->damageStageFlag[stage] == 1)
            ListThrough(particleManager, level, r->damageStageParticleID[stage]);
    const struct
    {
        uint32_t flag, id;
    } sounds[] = {{r->droneSoundFlag, r->droneSoundID},
                  {r->impactSoundFlag, r->impactSoundID},
                  {r->deathSoundFlag, r->deathSoundID},
                  {r->teleportSoundFlag, r->teleportSoundID},
                  {r->secondTeleportSoundFlag, r->secondTeleportSoundID}};
    for (const auto& sound : sounds)
        if (sound.flag == 1)
            ListThrough(soundCategoryManager, level, sound.id);
    if (r->emergenceParticleFlag == 1)
        ListThrough(particleManager, level, r->emergenceParticleID);
    if (r->secondEmergenceParticleFlag == 1)
        ListThrough(particleManager, level, r->secondEmergenceParticleID);
}

void TeleporterManager::WriteRecord(const TeleporterPropertiesResource& record, int byteOrder, uint8_t* out)
{
    RecordLayout::Write(record, kFields, byteOrder != ResourceLayout::HostByteOrder(), out);
}
