// The registry of every loaded sprite sheet: at most 2000 `SpriteImage`
// objects in ascending resource-ID order. Everything that draws turns a stored
// sprite resource ID into its sheet through GetSpriteFromResourceID.
//
// One instance, the global `spriteManager`, reached through
// `SpriteManager::spriteManager`. The manager owns every image in its table.
// A batch loader sets the loading statics of SpriteImage (detail reduction)
// around InitializeNewSprites. Table indexes stay valid until the next sheet
// is added or deleted.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "InstanceSlot.h"
#include "SortedIDTable.h"

class MResource;
class MResourceFile;
class SpriteImage;

// A sheet's resource ID, as the manager's table orders it.
uint32_t SpriteIDOf(const SpriteImage& image);

// Progress of a batch load: sheets tried before this one, its ID, whether it loaded.
using SpriteLoadCallback = void (*)(uint32_t tried, uint32_t resourceID, bool loaded);

class SpriteManager
{
public:
    static SpriteManager* spriteManager;
    static constexpr uint32_t kMaxSprites = 2000;
    static constexpr uint32_t kNoResourceID = 99999999;

    // Made and destroyed where a sheet's type is known, for the table's sake.
    SpriteManager();
    ~SpriteManager();

    bool Initialize();
    bool InitializeNewSprite(MResourceFile* file, uint32_t id);
    bool InitializeNewSprites(MResourceFile* file, uint32_t firstID, uint32_t lastID,
                              SpriteLoadCallback callback);
    bool InitializeNewSpriteFromData(const uint8_t* record, uint32_t length, uint32_t id);
    // On success the new sheet takes the record over (and renumbers it);
    // on failure the record stays the caller's.
    bool InitializeNewSpriteFromResource(MResource* record, uint32_t lowestID, uint32_t* givenID);
    bool InitializeNewSpriteFromPointer(SpriteImage* image);
    bool DeleteSprite(uint32_t id, bool deleteImage);
    bool DeleteSprites(uint32_t firstID, uint32_t lastID);

    SpriteImage* GetSpriteFromResourceID(uint32_t id) const;
    bool GetSpriteImageIndex(uint32_t id, uint32_t* index) const;
    SpriteImage* GetSpriteImage(uint32_t index) const;
    bool GetSpriteTextureID(uint32_t index, uint32_t* textureID) const;
    bool SpriteExists(uint32_t id) const;
    // True when every ID is loaded; otherwise `missingID` gets the first one that is not.
    bool AllSpritesExist(std::initializer_list<uint32_t> ids, uint32_t* missingID) const;
    SpriteImage* GetNthSpriteFromResourceID(uint32_t id, uint32_t lastID, uint32_t n) const;
    uint32_t GetSpriteIndexInRange(uint32_t id, uint32_t firstID, uint32_t lastID) const;
    uint32_t GetSpriteCountInRange(uint32_t firstID, uint32_t lastID) const;
    uint32_t GetSmallestResourceID() const;
    uint32_t GetLargestResourceID() const;
    uint32_t GetLargestResourceIDInRange(uint32_t firstID, uint32_t lastID) const;
    uint64_t GetTotalVRAMInRange(uint32_t firstID, uint32_t lastID) const;
    uint32_t GetNextUnusedResourceID(uint32_t firstID) const;
    uint32_t GetNextUnusedResourceIDRange(uint32_t firstID, uint32_t length) const;
    bool GetResourceByName(const char* name, uint32_t* id, uint32_t* index) const;
    bool DoesResourceAlreadyExist(MResource* record, uint32_t firstID, uint32_t lastID,
                                  uint32_t* matchingID) const;

    uint32_t Count() const { return table.Count(); }

    int32_t initialized = 0;

private:
    bool CheckReady() const;
    // CheckReady, and at least one sprite in the table.
    bool CheckHasSprites() const;
    // Logs and refuses when the table holds kMaxSprites already.
    bool HasRoom() const;
    // Calls `visit` on each sheet in table order until it returns true; an
    // empty slot is reported and passed over. True when a visit returned true.
    template <typename Visit>
    bool AnySprite(Visit visit) const;
    // InitializeNewSprite; `index` (may be null) is the record's entry in the
    // container's table when the caller has found it already.
    bool LoadSprite(MResourceFile* file, uint32_t id, const uint32_t* index);
    // Whether a sheet of `id` is held already (the table's search; the walk in
    // table order), logged when it is.
    bool IDHeld(uint32_t id) const;
    bool IDTakenInOrder(uint32_t id) const;
    bool Insert(SpriteImage* image, uint32_t position);

    SortedIDTable<SpriteImage, &SpriteIDOf> table;
    // Last, so that `spriteManager` names this one only while it is whole.
    InstanceSlot<SpriteManager> instanceSlot{spriteManager, this};
};

extern SpriteManager spriteManager;
