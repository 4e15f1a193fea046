#include "BackgroundDisplay.h"

#include "Logger.h"
#include "SpriteManager.h"

BackgroundDisplay* BackgroundDisplay::backgroundDisplay = nullptr;
BackgroundDisplay backgroundDisplay;

BackgroundDisplay::BackgroundDisplay()
{
    backgroundDisplay = this;
}

BackgroundDisplay::~BackgroundDisplay()
{
    if (backgroundDisplay == this)
        backgroundDisplay = nullptr;
}

bool BackgroundDisplay::Initialize(uint32_t whiteSpriteID, uint32_t firstSpriteID, uint32_t secondSpriteID)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The background display is not built yet; only its sprites are looked up.");
    // Its sprites must be loaded, as they will have to be for the real object.
    SpriteManager* sprites = SpriteManager::spriteManager;
    uint32_t missingID = 0;
    if (sprites == nullptr || !sprites->AllSpritesExist({whiteSpriteID, firstSpriteID, secondSpriteID}, &missingID))
    {
        LOG_FORMAT("The sprite with ID %d could not be found.", static_cast<int>(missingID));
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    return true;
}
