// The pilots' photo thumbnails ('THUM').
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the thumbnails are not there yet.
#pragma once

#include <cstdint>

class ThumbnailManager
{
public:
    static ThumbnailManager* thumbnailManager;

    ThumbnailManager();
    ~ThumbnailManager();
    ThumbnailManager(const ThumbnailManager&) = delete;
    ThumbnailManager& operator=(const ThumbnailManager&) = delete;

    bool Initialize();
    bool GetThumbnailsFromPreferences(uint32_t firstID, uint32_t lastID);
    bool AddThumbnailsToPreferences(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern ThumbnailManager thumbnailManager;
