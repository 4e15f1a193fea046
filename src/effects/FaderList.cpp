#include "FaderList.h"

#include "Logger.h"
#include "SpriteManager.h"

FaderList* FaderList::faderList = nullptr;
FaderList faderList;

FaderList::FaderList()
{
    faderList = this;
}

FaderList::~FaderList()
{
    if (faderList == this)
        faderList = nullptr;
}

bool FaderList::FaderInitialize(uint32_t firstSpriteID, uint32_t secondSpriteID, uint32_t thirdSpriteID)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The fader list is not built yet; only its sprites are looked up.");
    // Its sprites must be loaded, as they will have to be for the real object.
    SpriteManager* sprites = SpriteManager::spriteManager;
    uint32_t missingID = 0;
    if (sprites == nullptr || !sprites->AllSpritesExist({firstSpriteID, secondSpriteID, thirdSpriteID}, &missingID))
    {
        LOG_FORMAT("The sprite with ID %d could not be found.", static_cast<int>(missingID));
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    return true;
}
