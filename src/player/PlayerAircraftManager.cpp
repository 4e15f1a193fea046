#include "PlayerAircraftManager.h"

#include "ExplosionManager.h"
#include "Logger.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "PropertiesReading.h"
#include "PropertiesReferences.h"
#include "ResourceListManager.h"
#include "ResourceListRouting.h"
#include "SoundCategoryManager.h"
#include "SpriteManager.h"
#include "WeaponManager.h"
#include "WorldTables.h"

using namespace PlayerAircraftLayout;
using properties_references::LoadSprite;
using properties_references::Resolve;

namespace {

// The record noun of the messages, as the system has always worded them.
const char kNoun[] = "enemy aircraft";

// The duplicate test: the record's compared stretches agree.
bool SamePlayerAircraftValues(const PlayerAircraftPropertiesResource& a, const PlayerAircraftPropertiesResource& b)
{
    return record_editing::SameStretches(reinterpret_cast<const uint8_t*>(&a), reinterpret_cast<const uint8_t*>(&b),
                                         kComparedStretches);
}

} // namespace

// Player aircraft records have one layout; an older one may be longer.
const FamilyDescription<PlayerAircraftPropertiesResource> PlayerAircraftManager::kFamily{
    "PlayerAircraft", kNoun, kNoun, true, kType, kFirstID, kLastID, kFields, kOwnFields, true,
    ValidatePlayerAircraftRecord, MakeDefaultPlayerAircraftRecord, SamePlayerAircraftValues};

PlayerAircraftPropertiesResource* PlayerAircraftManager::GetAircraftRecord(uint32_t index) const
{
    // A record too short to hold an aircraft record is never read as one.
    return reinterpret_cast<PlayerAircraftPropertiesResource*>(CheckedRecordData(index, kNoun, kRecordSize));
}

bool PlayerAircraftManager::ResolveRecord(PlayerAircraftPropertiesResource* r, PlayerAircraftImages* out) const
{
    bool complete = true;
    struct ImageRef
    {
        uint32_t id;
        uint32_t* slot;
        SpriteImage** image;
    };
    const ImageRef refs[] = {
        {r->normalImageID, &r->normalImageSlot, &out->normalImage},
        {r->rollImageID, &r->rollImageSlot, &out->rollImage},
        {r->fullRollImageID, &r->fullRollImageSlot, &out->fullRollImage},
        {r->loopImageID, &r->loopImageSlot, &out->loopImage},
        {r->glowImageID, &r->glowImageSlot, &out->glowImage},
        {r->invincibilityImageID, &r->invincibilityImageSlot, &out->invincibilityImage},
        {r->parachuteImageID, &r->parachuteImageSlot, &out->parachuteImage},
        {r->mechaImageID, &r->mechaImageSlot, &out->mechaImage},
        {r->chargeImageID, &r->chargeImageSlot, &out->chargeImage},
    };
    for (const ImageRef& ref : refs)
    {
        *ref.slot = 0;
        complete &= LoadSprite(spriteManager, ref.id, *ref.image);
        if (*ref.image == nullptr && ref.slot == &r->parachuteImageSlot)
            r->parachuteSpare = kNone;
    }

    for (PlayerAircraftWeaponSlot* slot : {&r->primary, &r->secondary, &r->tertiary})
    {
        for (uint32_t level = 0; level < kWeaponLevels; level++)
            complete &= Resolve(weaponManager, slot->weaponID[level], &slot->weaponIndex[level],
                                "Could not get index for weapon ID %d.");
        // The usable levels are the leading ones that resolved.
        slot->levelCount = 0;
        while (slot->levelCount < kWeaponLevels && slot->weaponIndex[slot->levelCount] != kNone)
            slot->levelCount++;
    }

    complete &= Resolve(explosionManager, r->impactExplosionID, &r->impactExplosionIndex,
                        "Could not get index for impact explosion ID %d.");
    complete &= Resolve(explosionManager, r->deathExplosionID, &r->deathExplosionIndex,
                        "Could not get index for death explosion ID %d.");

    const char particleMessage[] = "Could not get index for particle ID %d.";
    complete &= Resolve(particleManager, r->damageSmokeParticleID, &r->damageSmokeParticleIndex, particleMessage);
    complete &= Resolve(particleManager, r->exhaustParticleID, &r->exhaustParticleIndex, particleMessage);
    if (!Resolve(particleManager, r->ejectParticleID, &r->ejectParticleIndex, particleMessage))
    {
        r->ejectParticleID = kNone;
        complete = false;
    }
    complete &= Resolve(particleManager, r->parachuteParticleID, &r->parachuteParticleIndex, particleMessage);
    complete &= Resolve(particleManager, r->chargeParticleID, &r->chargeParticleIndex, particleMessage);
    complete &= Resolve(particleManager, r->chargeParticle2ID, &r->chargeParticle2Index, particleMessage);

    const char soundMessage[] = "Could not get index for sound category ID %d.";
    for (uint32_t i = 0; i < 5; i++)
        complete &= Resolve(soundCategoryManager, r->soundID[i], &r->soundIndex[i], soundMessage);
    for (PlayerAircraftSound* sound :
         {&r->deathFallSound, &r->afterburnerSound, &r->fuelLowSpeech, &r->fuelCriticalSpeech, &r->outOfFuelSpeech,
          &r->shieldLowSpeech, &r->shieldCriticalSpeech, &r->destroyedSpeech, &r->bingoFuelSpeech,
          &r->aerobrakeSound})
        complete &= Resolve(soundCategoryManager, sound->id, &sound->index, soundMessage);
    return complete;
}

void PlayerAircraftManager::AddResourceListInfo(uint32_t level, uint32_t shipID) const
{
    if (ResourceListManager::resourceListManager == nullptr)
        return;
    ForEachListedReference(shipID, kRecordSize, kReferences, [&](uint32_t type, uint32_t id, const char* label) {
        ListReferencedResource(tables, level, type, id, label, shipID);
    });
}
