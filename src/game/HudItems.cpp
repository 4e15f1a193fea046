/*
 * Keeps one HUD object reachable through a static pointer that its constructor sets and its
 * destructor clears only while it still points at that object. Initialize must succeed before
 * StartKessaEntry will play anything.
 */
#include "HudItems.h"

#include "Logger.h"
#include "SoundEffects.h"
#include "SpriteManager.h"

HudItems* HudItems::hudItems = nullptr;
HudItems hudItems;

HudItems::HudItems()
{
    hudItems = this;
}

HudItems::~HudItems()
{
    if (hudItems == this)
        hudItems = nullptr;
}

bool HudItems::Initialize(uint32_t placardSpriteID)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The HUD items are not built yet; only the placard sprite is looked up.");
    // Its sprites must be loaded, as they will have to be for the real object.
    SpriteManager* sprites = SpriteManager::spriteManager;
    uint32_t missingID = 0;
    if (sprites == nullptr || !sprites->AllSpritesExist({placardSpriteID}, &missingID))
    {
        LOG_FORMAT("The sprite with ID %d could not be found.", static_cast<int>(missingID));
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    return true;
}

bool HudItems::StartKessaEntry(HudKessaType type, uint32_t soundIndex, double* length, double delay)
{
    if (initialized == 0 || !SpeechSlotFree())
        return false;
    // The request is recorded before the sound is tried, so a speech that fails to play still
    // counts and still becomes the last one.
    speechRequests++;
    lastSpeechType = type;
    lastSpeechSound = soundIndex;
    double played = 0;
    SoundEffects* sounds = SoundEffects::soundEffects;
    if (sounds == nullptr || !sounds->PlaySound(soundIndex, soundEffectsPriorityHigh, &played, delay, nullptr, false))
        return false;
    // The length is written only on success; after a false return the caller's value is unchanged.
    if (length != nullptr)
        *length = played;
    return true;
}
