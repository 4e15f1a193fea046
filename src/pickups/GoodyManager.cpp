#include "GoodyManager.h"

#include <cstring>

#include "ExplosionManager.h"
#include "Logger.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "MResourceIDTranslator.h"
#include "ParticleManager.h"
#include "PlayerAircraftManager.h"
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

using namespace GoodyLayout;
using properties_references::ListThrough;
using properties_references::LoadSprite;
using properties_references::Resolve;

namespace {

const char kNoun[] = "goody";
const char kExternalReferencesMessage[] = "There were problems finding all the external references for the goody.";

} // namespace

GoodyManager::GoodyManager()
{}

GoodyManager::~GoodyManager()
{
    managerInitialized = 0;
}

bool GoodyManager::Initialize()
{
    TRACE_FUNCTION();
    if (managerInitialized != 0)
    {
        LOG_MESSAGE("GoodyManager object is already initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(particleManager, WorldTables::Records(tables, &WorldRecords::particles),
                         "The ParticleManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(explosionManager, WorldTables::Records(tables, &WorldRecords::explosions),
                         "The ExplosionManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(soundCategoryManager, SoundCategoryManager::soundCategoryManager,
                         "The SoundCategoryManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(playerAircraftManager, WorldTables::Records(tables, &WorldRecords::playerAircraft),
                         "The PlayerAircraftManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(weaponManager, WorldTables::Records(tables, &WorldRecords::weapons),
                         "The WeaponManager singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!ResourceManager::Initialize(kType, kFirstID, kCapacity))
    {
        LOG_FORMAT("Could not initialize resource manager with %d goody.", static_cast<int>(kCapacity));
        TRACE_FAILURE();
        return false;
    }
    managerInitialized = 1;
    return true;
}

bool GoodyManager::ReadGoodyResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    ResourceReadingRules rules = PropertiesReadingRules(
        kFirstID, kLastID, VersionedRecordHeader::kCurrentVersion, kRecordSize, kOwnFields,
        "GoodyManager object is not initialized.", "Could not load goody resources from the resource file.",
        kExternalReferencesMessage);
    // Goody records have one layout: old or current, a record is exactly its size.
    rules.olderRecordsMayBeLonger = false;
    const ResourceReadingHooks hooks =
        PropertiesReadingHooks<&GoodyManager::UpdateGoodyResource, &GoodyManager::UpdateExternalReferences,
                               &GoodyManager::ValidateGoodyProperties>(this);
    if (!ReadManagedResources(managerInitialized != 0, file, rules, hooks, callback))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

GoodyPropertiesResource* GoodyManager::GetGoodyRecord(uint32_t index) const
{
    if (index >= table.Count() || table[index] == nullptr || table[index]->GetResourceDataPointer() == nullptr ||
        table[index]->GetResourceLength() < kRecordSize)
        return nullptr;
    return reinterpret_cast<GoodyPropertiesResource*>(table[index]->GetResourceDataPointer());
}

const GoodyImages* GoodyManager::GetGoodyImages(uint32_t index) const
{
    static const GoodyImages none;
    return index < images.size() && index < table.Count() ? &images[index] : &none;
}

bool GoodyManager::UpdateGoodyResource(uint32_t index)
{
    // No older layout differs from the current one: the record stays as stored.
    return CheckedRecordData(index, kNoun, 0) != nullptr;
}

bool GoodyManager::FlipNecessaryBytes(uint32_t index)
{
    return FlipPropertiesRecord(*this, index, kNoun, kRecordSize, kOwnFields);
}

bool GoodyManager::ValidateGoodyProperties(uint32_t index)
{
    uint8_t* data = CheckedRecordData(index, kNoun, kRecordSize);
    if (data == nullptr)
        return false;
    return ValidateGoodyRecord(reinterpret_cast<GoodyPropertiesResource*>(data));
}

bool GoodyManager::ResolveRecord(GoodyPropertiesResource* r, GoodyImages* out) const
{
    bool complete = true;
    // An image keeps its stored index word when found; a missing one has it set to none.
    auto image = [&](uint32_t id, uint32_t& index, uint32_t& slot, SpriteImage*& loaded, const char* message) {
        slot = 0;
        complete &= LoadSprite(spriteManager, id, loaded, message);
        if (loaded == nullptr)
            index = kNone;
    };
    image(r->spriteImageID, r->spriteImageIndex, r->spriteImage, out->sprite,
          "Could not get sprite image for image resource %d.");
    complete &= properties_references::ResolveTrailParticles(particleManager, *r);
    image(r->glowImageID, r->glowImageIndex, r->glowImage, out->glow, "Could not get image for goody glow ID %d.");
    image(r->overlayImageID, r->overlayImageIndex, r->overlayImage, out->overlay,
          "Could not get image for goody glow ID %d.");
    complete &= Resolve(explosionManager, r->damageExplosionID, &r->damageExplosionIndex,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->destructionExplosionID, &r->destructionExplosionIndex,
                        "Could not get index for impact explosion ID %d.");
    const struct
    {
        uint32_t id;
        uint32_t* index;
        const char* message;
    } sounds[] = {
        {r->primaryCollectionSoundID, &r->primaryCollectionSoundIndex,
         "Could not get index for primary collection sound ID %d."},
        {r->secondaryCollectionSoundID, &r->secondaryCollectionSoundIndex,
         "Could not get index for secondary collection sound ID %d."},
        {r->primaryDamageSoundID, &r->primaryDamageSoundIndex, "Could not get index for primary damage sound ID %d."},
        {r->secondaryDamageSoundID, &r->secondaryDamageSoundIndex,
         "Could not get index for secondary damage sound ID %d."},
        {r->primaryDestructionSoundID, &r->primaryDestructionSoundIndex,
         "Could not get index for primary destruction sound ID %d."},
        {r->secondaryDestructionSoundID, &r->secondaryDestructionSoundIndex,
         "Could not get index for secondary destruction sound ID %d."},
        {r->loopingSoundID, &r->loopingSoundIndex, "Could not get index for looping sound ID %d."},
    };
    for (const auto& sound : sounds)
        complete &= Resolve(soundCategoryManager, sound.id, sound.index, sound.message);
    complete &= Resolve(playerAircraftManager, r->extraAircraftID, &r->extraAircraftIndex,
                        "Could not get index for player aircraft ID %d.");
    complete &= Resolve(weaponManager, r->megaWeaponID, &r->megaWeaponIndex,
                        "Could not get index for mega weapon ID %d.");
    image(r->megaBombImageID, r->megaBombImageIndex, r->megaBombImage, out->megaBomb,
          "Could not get image for mega bomb ID %d.");
    image(r->megaBallImageID, r->megaBallImageIndex, r->megaBallImage, out->megaBall,
          "Could not get image for mega ball ID %d.");
    const struct
    {
        uint32_t id;
        uint32_t* index;
        const char* message;
    } specialSounds[] = {
        {r->activationSoundID, &r->activationSoundIndex, "Could not get index for activation sound ID %d."},
        {r->activationVocalID, &r->activationVocalIndex, "Could not get index for activation vocal ID %d."},
        {r->endingSoundID, &r->endingSoundIndex, "Could not get index for ending sound ID %d."},
        {r->beamSoundID, &r->beamSoundIndex, "Could not get index for beam sound ID %d."},
    };
    for (const auto& sound : specialSounds)
        complete &= Resolve(soundCategoryManager, sound.id, sound.index, sound.message);
    image(r->inventoryImageID, r->inventoryImageIndex, r->inventoryImage, out->inventory,
          "Could not get image for inventory ID %d.");
    return complete;
}

bool GoodyManager::UpdateExternalReferences()
{
    TRACE_FUNCTION();
    bool complete = true;
    images.fill(GoodyImages{});
    for (uint32_t index = 0; index < table.Count() && index < images.size(); index++)
    {
        if (table[index] == nullptr)
        {
            LOG_FORMAT("Could not obtain goody resource %d.", static_cast<int>(index));
            continue;
        }
        GoodyPropertiesResource* record = GetGoodyRecord(index);
        if (record == nullptr)
        {
            LOG_FORMAT("Could not obtain goody resource data pointer %d.", static_cast<int>(index));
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

uint32_t GoodyManager::CreateNewDefaultGoody(const MString& description)
{
    TRACE_FUNCTION();
    GoodyPropertiesResource record;
    MakeDefaultGoodyRecord(&record);
    const uint32_t index = AddNewRecord(kType, kFirstID, description.Data(), &record, kRecordSize, kNoun, kNoun);
    UpdateExternalReferences();
    LOG_FORMAT("Number of goody resources now %d.", static_cast<int>(table.Count()));
    return index;
}

bool GoodyManager::DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const
{
    return FindMatchingRecord(
        candidate, kRecordSize,
        [](const uint8_t* data, const uint8_t* candidateData) {
            GoodyPropertiesResource stored, given;
            std::memcpy(&stored, data, sizeof(stored));
            std::memcpy(&given, candidateData, sizeof(given));
            return SameGoodyValues(stored, given);
        },
        foundID);
}

bool GoodyManager::InitializeFromResource(MResource* resource, uint32_t* newID)
{
    return AddResourceAtNextUnusedID(resource, kFirstID, newID);
}

void GoodyManager::TranslateResourceIDs(MResource* resource) const
{
    MResourceIDTranslator* translator = MResourceIDTranslator::resourceIDTranslator;
    if (translator == nullptr || resource == nullptr || resource->GetResourceDataPointer() == nullptr ||
        resource->GetResourceLength() < kRecordSize)
        return;
    auto* r = reinterpret_cast<GoodyPropertiesResource*>(resource->GetResourceDataPointer());
    auto translate = [translator](const char (&type)[5], uint32_t& id) {
        id = translator->GetTranslatedResourceID(FourCharCode(type), id);
    };
    for (uint32_t* id : {&r->spriteImageID, &r->glowImageID, &r->overlayImageID, &r->megaBombImageID,
                         &r->megaBallImageID, &r->inventoryImageID})
        translate("SPRT", *id);
    for (uint32_t* id : {&r->primaryParticleID, &r->secondaryParticleID, &r->flightParticleID})
        translate("PART", *id);
    translate("EXPL", r->damageExplosionID);
    translate("EXPL", r->destructionExplosionID);
    for (uint32_t* id : {&r->primaryCollectionSoundID, &r->secondaryCollectionSoundID, &r->primaryDamageSoundID,
                         &r->secondaryDamageSoundID, &r->primaryDestructionSoundID, &r->secondaryDestructionSoundID,
                         &r->loopingSoundID, &r->activationSoundID, &r->activationVocalID, &r->endingSoundID,
                         &r->beamSoundID})
        translate("SCAT", *id);
    translate("SHIP", r->extraAircraftID);
    translate("WEAP", r->megaWeaponID);
}

void GoodyManager::AddResourceListInfo(uint32_t level, uint32_t goodyID) const
{
    ResourceListManager* lists = ResourceListManager::resourceListManager;
    uint32_t index = 0;
    if (lists == nullptr || !GetResourceIndex(goodyID, &index))
        return;
    const GoodyPropertiesResource* r = GetGoodyRecord(index);
    if (r == nullptr)
        return;
    const uint32_t sprite = FourCharCode("SPRT");
    auto image = [&](uint32_t id) { lists->AddResource(level, sprite, id, kNoun, goodyID); };
    image(r->spriteImageID);
    const struct
    {
        uint32_t flag, id;
    } particles[] = {{r->primaryParticleFlag, r->primaryParticleID},
                     {r->secondaryParticleFlag, r->secondaryParticleID},
                     {r->flightParticleFlag, r->flightParticleID}};
    for (const auto& particle : particles)
        if (particle.flag == 1)
            ListThrough(particleManager, level, particle.id);
    if (r->glowFlag == 1)
        image(r->glowImageID);
    if (r->overlayFlag == 1)
        image(r->overlayImageID);
    if (r->damageExplosionFlag == 1)
        ListThrough(explosionManager, level, r->damageExplosionID);
    if (r->destructionExplosionFlag == 1)
        ListThrough(explosionManager, level, r->destructionExplosionID);
    const struct
    {
        uint32_t flag, id;
    } sounds[] = {{r->primaryCollectionSoundFlag, r->primaryCollectionSoundID},
                  {r->secondaryCollectionSoundFlag, r->secondaryCollectionSoundID},
                  {r->primaryDamageSoundFlag, r->primaryDamageSoundID},
                  {r->secondaryDamageSoundFlag, r->secondaryDamageSoundID},
                  {r->primaryDestructionSoundFlag, r->primaryDestructionSoundID},
                  {r->secondaryDestructionSoundFlag, r->secondaryDestructionSoundID},
                  {r->loopingSoundFlag, r->loopingSoundID}};
    for (const auto& sound : sounds)
        if (sound.flag == 1)
            ListThrough(soundCategoryManager, level, sound.id);
    if (r->extraAircraftFlag == 1)
        ListThrough(playerAircraftManager, level, r->extraAircraftID);
    if (r->megaWeaponFlag == 1)
        ListThrough(weaponManager, level, r->megaWeaponID);
    if (r->megaBombFlag == 1)
        image(r->megaBombImageID);
    if (r->megaBallFlag == 1)
        image(r->megaBallImageID);
    const struct
    {
        uint32_t flag, id;
    } specialSounds[] = {{r->activationSoundFlag, r->activationSoundID},
                         {r->activationVocalFlag, r->activationVocalID},
                         {r->endingSoundFlag, r->endingSoundID},
                         {r->beamSoundFlag, r->beamSoundID}};
    for (const auto& sound : specialSounds)
        if (sound.flag == 1)
            ListThrough(soundCategoryManager, level, sound.id);
    image(r->inventoryImageID);
}

void GoodyManager::WriteRecord(const GoodyPropertiesResource& record, int byteOrder, uint8_t* out)
{
    RecordLayout::Write(record, kFields, byteOrder != ResourceLayout::HostByteOrder(), out);
}
