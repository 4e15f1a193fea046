// The 'THUM' records in which thumbnails are stored: the pilots' portraits
// (IDs 10000 to 10016, kept in the preferences) and the pictures of the
// high-score entries (IDs from 20000, kept in the high-score file).
//
// A record is the 32-byte versioned header followed by the square picture's
// RGB or RGBA bytes, row 0 first; neither side nor format is stored: RGB when
// the pixel byte count divides by 3, else RGBA, and the side from the count.
//
// One instance, the global `thumbnailManager`, reached through
// `ThumbnailManager::thumbnailManager`. It owns its records.
#pragma once

#include <cstdint>

#include "InstanceSlot.h"
#include "ResourceManager.h"

class MResource;
class MResourceFile;
class Thumbnail;

class ThumbnailManager : public ResourceManager
{
public:
    static ThumbnailManager* thumbnailManager;

    static constexpr uint32_t kThumbnailType = FourCharCode("THUM");
    static constexpr uint32_t kFirstThumbnailID = 10000;
    static constexpr uint32_t kMaxThumbnails = 100;
    static constexpr uint32_t kNoThumbnail = 99999999;
    static constexpr const char* kDescription = "Thumbnail Image";

    bool Initialize();
    // Stores the picture under `resourceID` when the table holds that ID
    // (replacing the record), else under the first unused ID at or above
    // `lowestID`. Returns the ID, or kNoThumbnail on failure.
    uint32_t AddThumbnailResource(uint32_t resourceID, const Thumbnail* thumbnail, uint32_t lowestID);
    // Renumbers the record to the first unused ID at or above `lowestID` and
    // takes it over when it is inserted.
    bool InitializeFromResource(MResource* resource, uint32_t* outID, uint32_t lowestID);
    bool GetThumbnailsFromPreferences(uint32_t firstID, uint32_t lastID);
    // Hands copies of the table's records of the range to the preferences.
    bool AddThumbnailsToPreferences(uint32_t firstID, uint32_t lastID);
    bool ReadThumbnailResources(MResourceFile* file, uint32_t firstID, uint32_t lastID);
    bool ReadThumbnailResource(MResourceFile* file, uint32_t resourceID);

    // Hooks of the reading pattern.
    bool UpdateThumbnailResource(uint32_t index);
    bool FlipNecessaryBytes(uint32_t index);
    bool ValidateThumbnailProperties(uint32_t index);
    bool UpdateExternalReferences();

    int32_t managerInitialized = 0;

private:
    // Whether the record at `index` is there, logged by the record check and
    // traced under the name of the per-record `step` asking.
    bool CheckIndex(uint32_t index, const char* step);
    ResourceReadingRules Rules(uint32_t firstID, uint32_t lastID) const;
    ResourceReadingHooks Hooks();
    // Last, so that `thumbnailManager` names this one only while it is whole.
    InstanceSlot<ThumbnailManager> instanceSlot{thumbnailManager, this};
};

extern ThumbnailManager thumbnailManager;
