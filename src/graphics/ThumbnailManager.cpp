#include "ThumbnailManager.h"

#include "Logger.h"

ThumbnailManager* ThumbnailManager::thumbnailManager = nullptr;
ThumbnailManager thumbnailManager;

ThumbnailManager::ThumbnailManager()
{
    thumbnailManager = this;
}

ThumbnailManager::~ThumbnailManager()
{
    if (thumbnailManager == this)
        thumbnailManager = nullptr;
}

bool ThumbnailManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The thumbnails are not built yet.");
    initialized = 1;
    return true;
}

bool ThumbnailManager::GetThumbnailsFromPreferences(uint32_t firstID, uint32_t lastID)
{
    TRACE_FUNCTION();
    (void)firstID;
    (void)lastID;
    LOG_MESSAGE("The thumbnails are not built yet.");
    return true;
}

bool ThumbnailManager::AddThumbnailsToPreferences(uint32_t firstID, uint32_t lastID)
{
    TRACE_FUNCTION();
    (void)firstID;
    (void)lastID;
    LOG_MESSAGE("The thumbnails are not built yet.");
    return true;
}
