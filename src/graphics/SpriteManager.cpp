/*
 * Loads sprite sheets from container files, bare data, ready records or finished images and keeps
 * them in one table ordered by resource ID, which the look-ups search. Initialize has to succeed
 * first: until then the loaders and deleters log and refuse, while the look-ups quietly answer
 * null, false or zero. A load checks readiness and room, and that the ID is free unless it picks
 * an unused one itself, sets the sheet up outside the table, and inserts it at the place
 * LowerBound gives. A sheet that fails to load therefore never appears in the table. Deleting
 * closes the gap, so table indexes move with every insertion and removal.
 */
#include "SpriteManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "Logger.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "MString.h"
#include "PlatformFileMapping.h"
#include "PlatformMemory.h"
#include "ResourceManager.h"
#include "SpriteImage.h"
#include "SpriteRecord.h"

namespace {

// A new sheet for `id`, set up by `load(sheet)`; null when it cannot be
// made, after logging it (as sprite number `number`, or as the sheet that
// would have stood at `position`).
template <typename Load>
SpriteImage* MadeSheet(uint32_t number, uint32_t position, uint32_t id, Load load)
{
    // The nothrow form turns a lack of memory into a logged null, which the callers treat like a
    // failed load.
    SpriteImage* image = new (std::nothrow) SpriteImage();
    if (image == nullptr)
    {
        LOG_FORMAT("Could not allocate sprite number %d.", static_cast<int>(number));
        return nullptr;
    }
    if (!load(*image))
    {
        LOG_FORMAT("Could not initialize sprite image %d.", static_cast<int>(position));
        LOG_FORMAT("Trying to initialize sprite with resource ID %d.", static_cast<int>(id));
        // A half-loaded sheet may already hold a texture or record, so these are released before
        // the object goes. The table has not seen the sheet yet and needs no repair.
        image->DeleteSpriteResource();
        delete image;
        return nullptr;
    }
    // Set after the load, so the ID chosen by the caller stands whatever the load itself stored.
    // The caller inserts by this same ID.
    image->resourceID = id;
    return image;
}

} // namespace

// The null is a constant initialiser, in place before any constructor runs. The global object
// below can therefore register itself here through its instanceSlot without being overwritten
// later.
SpriteManager* SpriteManager::spriteManager = nullptr;
SpriteManager spriteManager;

// The table orders its sheets by this value, so the resourceID of a sheet it holds must not
// change. To renumber one, take it out and insert it again.
uint32_t SpriteIDOf(const SpriteImage& image)
{
    return image.resourceID;
}

SpriteManager::SpriteManager() = default;

SpriteManager::~SpriteManager()
{
    // Cleared before the table is emptied, so a look-up made while the sheets are being destroyed
    // stops at its guard instead of reading the table.
    initialized = 0;
    // The sheets and the table go with the manager, so nothing is left behind.
    table.Clear();
}

// The logging form of the guard, for calls that change the table. The look-ups make the same two
// tests inline without logging, since asking too early is an ordinary miss for them.
bool SpriteManager::CheckReady() const
{
    if (!initialized)
    {
        LOG_MESSAGE("The sprite manager is not initialized yet.");
        return false;
    }
    if (!table.Allocated())
    {
        LOG_MESSAGE("The sprite array has not been allocated yet.");
        return false;
    }
    return true;
}

bool SpriteManager::CheckHasSprites() const
{
    if (!CheckReady())
        return false;
    if (table.Count() == 0)
    {
        LOG_MESSAGE("There are no sprites in the list.");
        return false;
    }
    return true;
}

// Going by its use here, RefuseSecondSetUp returns true when set-up may go on. Allocate is an
// argument of the second call, so the short circuit keeps a repeated Initialize from allocating
// over a live table. The flag is set last and stays 0 when either step fails.
bool SpriteManager::Initialize()
{
    TRACE_FUNCTION();
    if (!ResourceManager::RefuseSecondSetUp(initialized, "SpriteManager") ||
        !ResourceManager::TableAllocated(table.Allocate(kMaxSprites), kMaxSprites, "SpriteImage"))
    {
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    LOG_MESSAGE("DebugNew: Validating pointer for sprite array.");
    return true;
}

// A visitor that returns false throughout turns the search into a walk over the whole table, which
// is how GetTotalVRAMInRange uses it. Visitors must not insert or delete sheets, because the walk
// goes by index.
template <typename Visit>
bool SpriteManager::AnySprite(Visit visit) const
{
    for (uint32_t i = 0; i < table.Count(); ++i)
    {
        if (table[i] == nullptr)
        {
            LOG_ASSERT("Sprite image was unexpectedly undefined.");
            continue;
        }
        if (visit(*table[i]))
            return true;
    }
    return false;
}

bool SpriteManager::HasRoom() const
{
    if (table.Full())
    {
        LOG_FORMAT("The sprite table is full: it holds %d sprites already.", static_cast<int>(kMaxSprites));
        return false;
    }
    return true;
}

// The position must come from LowerBound with no change to the table in between, or the ID order
// breaks. On false the image has not been taken and still belongs to the caller.
bool SpriteManager::Insert(SpriteImage* image, uint32_t position)
{
    if (!HasRoom())
        return false;
    table.InsertAt(position, image);
    return true;
}

// Looks at each sheet's own resourceID from the front instead of searching, so it costs time in
// proportion to the table. The match is logged inside the visit, which then ends the walk.
bool SpriteManager::IDTakenInOrder(uint32_t id) const
{
    return AnySprite([id](const SpriteImage& image) {
        if (image.resourceID != id)
            return false;
        LOG_FORMAT("Trying to load another sprite with resource ID %d.", static_cast<int>(id));
        return true;
    });
}

bool SpriteManager::IDHeld(uint32_t id) const
{
    if (!GetSpriteImageIndex(id, nullptr))
        return false;
    LOG_FORMAT("Trying to load another sprite with resource ID %d.", static_cast<int>(id));
    return true;
}

bool SpriteManager::InitializeNewSprite(MResourceFile* file, uint32_t id)
{
    return LoadSprite(file, id, nullptr);
}

bool SpriteManager::LoadSprite(MResourceFile* file, uint32_t id, const uint32_t* index)
{
    // Traced under the public name: a batch load reads like single loads.
    TraceScope orvexTraceScope_(__FILE__, __LINE__, "InitializeNewSprite");
    // All refusals come before the allocation, so a duplicate ID or a full table costs no file
    // read. CheckReady stands first because the other two read the table.
    if (!CheckReady() || IDHeld(id) || !HasRoom())
    {
        TRACE_FAILURE();
        return false;
    }
    SpriteImage* image = new (std::nothrow) SpriteImage();
    if (image == nullptr)
    {
        LOG_FORMAT("Could not allocate sprite for resource %d.", static_cast<int>(id));
        TRACE_FAILURE();
        return false;
    }
    // A batch load already knows the record's entry and passes it on, which saves a second look-up
    // in the container.
    const bool loaded = index != nullptr ? image->InitializeFromFile(file, id, *index)
                                         : image->InitializeFromFile(file, id);
    if (!loaded)
    {
        LOG_FORMAT("Could not initialize sprite with resource ID %d.", static_cast<int>(id));
        image->DeleteSpriteResource();
        delete image;
        TRACE_FAILURE();
        return false;
    }
    // The room was checked before the load, so the result is not tested. With sheets 100, 200 and
    // 300 held, a new 250 goes to position 2 and moves 300 up to 3.
    Insert(image, table.LowerBound(id));
    return true;
}

// True means that the batch ran, not that every sheet loaded. Failures of single sheets reach the
// caller only through the callback.
bool SpriteManager::InitializeNewSprites(MResourceFile* file, uint32_t firstID, uint32_t lastID,
                                         SpriteLoadCallback callback)
{
    TraceScope orvexTraceScope_(__FILE__, __LINE__, "InitializeAllSprites");
    if (!CheckReady() || !GivenOrLogged(file, "The resource file pointer is NULL."))
    {
        TRACE_FAILURE();
        return false;
    }
    // Sheets of a batch are released together and the next batch loads the
    // same sizes again: keep their memory in the process for reuse.
    platform::KeepReleasedMemoryForReuse();
    // Every ID from the first up to the largest one present in [first, last];
    // the container reports the largest as the first when first >= last, so
    // such a call tries the first ID alone. The container finds the range in
    // one look-up, each ID with the entry that GetResource would read.
    const uint32_t highestID = lastID > firstID ? lastID : firstID;
    std::vector<MResourceFile::ResourceLocation> locations;
    // With first 500 and last 400, highestID is 500 and only that ID is looked up. When the
    // container reports nothing for the range, the batch ends as a success without any callback.
    if (!file->GetResourceIndexesInRange(SpriteRecord::kResourceType, firstID, highestID, &locations))
        return true;
    uint32_t tried = 0;
    for (const MResourceFile::ResourceLocation& location : locations)
    {
        // A sheet that fails does not stop the batch. It still counts in tried, so the callback
        // sees 0, 1, 2 and so on without gaps.
        const bool loaded = LoadSprite(file, location.id, &location.index);
        if (callback != nullptr)
            callback(tried, location.id, loaded);
        ++tried;
    }
    // The pixels the batch uploaded leave the resident memory together.
    platform::FileMapping::ReleaseLetGoPages();
    return true;
}

bool SpriteManager::InitializeNewSpriteFromData(const uint8_t* record, uint32_t length, uint32_t id)
{
    TRACE_FUNCTION();
    if (!CheckReady() || IDTakenInOrder(id) || !HasRoom())
    {
        TRACE_FAILURE();
        return false;
    }
    const uint32_t position = table.LowerBound(id);
    SpriteImage* image = MadeSheet(table.Count(), position, id,
                                   [&](SpriteImage& made) { return made.InitializeFromMemory(record, length); });
    if (image == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    // The sheet came from bare bytes, so a record is made for it under its new ID.
    // DoesResourceAlreadyExist passes over sheets that have no record.
    image->ConvertToResource(id, image->spriteName.Data());
    Insert(image, position);
    return true;
}

bool SpriteManager::InitializeNewSpriteFromResource(MResource* record, uint32_t lowestID, uint32_t* givenID)
{
    TRACE_FUNCTION();
    if (!CheckReady() || !GivenOrLogged(record, "The resource pointer is NULL.") || !HasRoom())
    {
        TRACE_FAILURE();
        return false;
    }
    // The ID is picked as unused, which is why this loader needs no duplicate check. The record is
    // renumbered before the load reads it.
    const uint32_t id = GetNextUnusedResourceID(lowestID);
    record->SetResourceID(id);
    const uint32_t position = table.LowerBound(id);
    SpriteImage* image =
        MadeSheet(position, position, id, [record](SpriteImage& made) { return made.InitializeFromResource(record); });
    if (image == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    // The sheet keeps the given record as its own; only a reduced sheet,
    // which holds a copy instead, needs a record made for it.
    if (image->resource == nullptr)
        image->ConvertToResource(id, image->spriteName.Data());
    Insert(image, position);
    if (givenID != nullptr)
        *givenID = id;
    return true;
}

// The image must already carry its final resourceID, which decides its place. The null test
// precedes the reads of that ID, and Insert comes last so that it acts only when all checks have
// passed. On true the manager owns the image; on false it stays with the caller.
bool SpriteManager::InitializeNewSpriteFromPointer(SpriteImage* image)
{
    TRACE_FUNCTION();
    if (!CheckReady() || !GivenOrLogged(image, "The sprite image pointer is NULL.") ||
        IDTakenInOrder(image->resourceID) || !Insert(image, table.LowerBound(image->resourceID)))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// With deleteImage false the sheet only leaves the table and the caller must free it. An ID that
// is not held returns false without a failure trace.
bool SpriteManager::DeleteSprite(uint32_t id, bool deleteImage)
{
    TRACE_FUNCTION();
    if (!CheckHasSprites())
    {
        TRACE_FAILURE();
        return false;
    }
    uint32_t index = 0;
    if (!GetSpriteImageIndex(id, &index))
        return false;
    LOG_FORMAT("Proceeding with deletion of sprite with resource ID %d.", static_cast<int>(id));
    if (deleteImage)
    {
        LOG_MESSAGE("Deleting the sprite resource itself.");
        table[index]->DeleteSpriteResource();
        LOG_MESSAGE("Deleting the sprite pointed at from the sprite pointer list.");
        delete table[index];
    }
    // Removes the half-open run from index up to but not including index + 1, which is one slot.
    // After a deletion that slot holds a dangling pointer, so nothing may read the table between
    // the delete and this line.
    table.RemoveRun(index, index + 1);
    LOG_FORMAT("Total number of sprites left: %d", static_cast<int>(table.Count()));
    return true;
}

bool SpriteManager::DeleteSprites(uint32_t firstID, uint32_t lastID)
{
    TRACE_FUNCTION();
    if (!CheckHasSprites())
    {
        TRACE_FAILURE();
        return false;
    }
    const uint32_t largest = GetLargestResourceIDInRange(firstID, lastID);
    LOG_FORMAT("Starting resource ID for deletion: %d", static_cast<int>(firstID));
    LOG_FORMAT("Ending   resource ID for deletion: %d", static_cast<int>(lastID));
    // Walk the sheets of the range rather than every ID of it: the same
    // deletions, without testing IDs that no sheet has.
    uint32_t index = table.LowerBound(firstID);
    // The index stays put because each deletion moves the next sheet into the same slot. With 100,
    // 200, 300 and 400 held and a range of 150 to 350, slot 1 gives 200, then 300, and the loop
    // stops at 400. It ends only because every DeleteSprite call shortens the table.
    while (index < table.Count() && table[index]->resourceID <= largest)
        DeleteSprite(table[index]->resourceID, true);
    return true;
}

bool SpriteManager::GetSpriteImageIndex(uint32_t id, uint32_t* index) const
{
    if (!initialized || !table.Allocated())
        return false;
    return table.Find(id, index);
}

// kNoResourceID stands for no sprite and gives null without a search. The returned sheet is
// borrowed and is gone once it is deleted from the manager.
SpriteImage* SpriteManager::GetSpriteFromResourceID(uint32_t id) const
{
    if (id == kNoResourceID)
        return nullptr;
    uint32_t index = 0;
    return GetSpriteImageIndex(id, &index) ? table[index] : nullptr;
}

SpriteImage* SpriteManager::GetSpriteImage(uint32_t index) const
{
    if (!initialized || !table.Allocated() || index >= table.Count())
        return nullptr;
    return table[index];
}

// Asks for Texture() and not textureID, since a sheet loaded under DeferredUploads has a name
// before its pixels. This call may therefore upload them.
bool SpriteManager::GetSpriteTextureID(uint32_t index, uint32_t* textureID) const
{
    if (!initialized || !table.Allocated() || index >= table.Count() || table[index] == nullptr || textureID == nullptr)
        return false;
    *textureID = table[index]->Texture();
    return true;
}

bool SpriteManager::SpriteExists(uint32_t id) const
{
    if (!initialized || !table.Allocated())
        return false;
    return GetSpriteImageIndex(id, nullptr);
}

// Stops at the first missing ID in the order of the list. An empty list gives true, and missingID
// is left untouched on success.
bool SpriteManager::AllSpritesExist(std::initializer_list<uint32_t> ids, uint32_t* missingID) const
{
    for (uint32_t id : ids)
    {
        if (!SpriteExists(id))
        {
            if (missingID != nullptr)
                *missingID = id;
            return false;
        }
    }
    return true;
}

// Counts sheets, not ID numbers: with 100, 105 and 110 held, id 100 and n 2 give 110, and n 0
// gives 100 itself. A sheet above lastID gives null.
SpriteImage* SpriteManager::GetNthSpriteFromResourceID(uint32_t id, uint32_t lastID, uint32_t n) const
{
    if (!initialized || !table.Allocated())
        return nullptr;
    uint32_t index = 0;
    GetSpriteImageIndex(id, &index);
    // Added in 64 bits so that a huge n cannot wrap round to a valid index: 5 + 0xFFFFFFFF would
    // be 4 in 32 bits.
    const uint64_t place = static_cast<uint64_t>(index) + n;
    if (place >= table.Count() || table[static_cast<uint32_t>(place)] == nullptr || table[static_cast<uint32_t>(place)]->resourceID > lastID)
        return nullptr;
    return table[static_cast<uint32_t>(place)];
}

// The position is the number of sheets from firstID up to id - 1. With 100, 105 and 110 held and
// firstID 100, id 110 gives 2. Zero is ambiguous: it is the first place as well as the answer when
// no sheet lies between id and lastID. The test against firstID also keeps id - 1 from wrapping
// below zero.
uint32_t SpriteManager::GetSpriteIndexInRange(uint32_t id, uint32_t firstID, uint32_t lastID) const
{
    if (!initialized || !table.Allocated() || id <= firstID)
        return 0;
    if (GetSpriteCountInRange(id, lastID) == 0)
        return 0;
    return GetSpriteCountInRange(firstID, id - 1);
}

uint32_t SpriteManager::GetSpriteCountInRange(uint32_t firstID, uint32_t lastID) const
{
    if (!initialized || !table.Allocated())
        return 0;
    return table.CountInRange(firstID, lastID);
}

// An empty table gives 0. The result is capped, so if the lowest sheet were 1500000000 the answer
// would still be 1000000000.
uint32_t SpriteManager::GetSmallestResourceID() const
{
    if (!initialized || !table.Allocated() || table.Count() == 0)
        return 0;
    // The smallest is sought from a start of 1000000000 down.
    return std::min<uint32_t>(table.IDAt(0), 1000000000);
}

uint32_t SpriteManager::GetLargestResourceID() const
{
    return GetLargestResourceIDInRange(0, 0xFFFFFFFFu);
}

uint32_t SpriteManager::GetLargestResourceIDInRange(uint32_t firstID, uint32_t lastID) const
{
    if (!initialized || !table.Allocated())
        return 0;
    return table.LargestInRange(firstID, lastID);
}

uint64_t SpriteManager::GetTotalVRAMInRange(uint32_t firstID, uint32_t lastID) const
{
    if (!initialized || !table.Allocated())
        return 0;
    // Summed in 64 bits, so many large sheets cannot overflow the total.
    uint64_t total = 0;
    AnySprite([&](const SpriteImage& image) {
        if (image.resourceID >= firstID && image.resourceID <= lastID)
            total += image.textureBytes;
        return false;
    });
    return total;
}

uint32_t SpriteManager::GetNextUnusedResourceID(uint32_t firstID) const
{
    if (!initialized || !table.Allocated())
        return 0;
    return table.NextUnusedID(firstID);
}

uint32_t SpriteManager::GetNextUnusedResourceIDRange(uint32_t firstID, uint32_t length) const
{
    if (!initialized || !table.Allocated())
        return 0;
    // The sprite manager tries as many runs as it holds sheets, plus one.
    return table.NextUnusedIDRange(firstID, length, static_cast<uint64_t>(table.Count()) + 1);
}

// Trailing blanks are stripped from a copy of the sheet's name but not from the name asked for. A
// sheet named "SHIP" plus two blanks matches "SHIP", while asking for "SHIP" plus a blank finds
// nothing. Case matters.
bool SpriteManager::GetResourceByName(const char* name, uint32_t* id, uint32_t* index) const
{
    if (!initialized || !table.Allocated() || table.Count() == 0 || name == nullptr)
        return false;
    return table.FindFirst(
        [name](const SpriteImage& image) {
            MString stripped(image.spriteName);
            stripped.Strip(' ', MString::MStringStripTrailing);
            return std::strcmp(stripped.Data(), name) == 0;
        },
        id, index);
}

// Compares record bytes and not IDs, to find a sheet already loaded under another number. The walk
// goes up the table, so the first match has the lowest ID in the range.
bool SpriteManager::DoesResourceAlreadyExist(MResource* record, uint32_t firstID, uint32_t lastID,
                                             uint32_t* matchingID) const
{
    if (!initialized || !table.Allocated() || table.Count() == 0 || record == nullptr)
        return false;
    const uint8_t* wanted = record->GetResourceDataPointer();
    const uint32_t length = record->GetResourceLength();
    if (wanted == nullptr)
        return false;
    for (uint32_t i = 0; i < table.Count(); ++i)
    {
        const SpriteImage* image = table[i];
        if (image == nullptr || image->resource == nullptr)
            continue;
        if (image->resourceID < firstID || image->resourceID > lastID)
            continue;
        // Equal lengths are required before any byte is compared, which keeps the loop below
        // within both records.
        if (image->resource->GetResourceLength() != length)
            continue;
        const uint8_t* held = image->resource->GetResourceDataPointer();
        if (held == nullptr)
            continue;
        bool same = true;
        for (uint32_t b = 0; b < length && same; ++b)
        {
            // Bytes from kVolatileFirst to kVolatileLast, both included, are left out, so two
            // records that differ only there count as the same.
            if (b >= SpriteRecord::kVolatileFirst && b <= SpriteRecord::kVolatileLast)
                continue;
            same = held[b] == wanted[b];
        }
        if (same)
        {
            if (matchingID != nullptr)
                *matchingID = image->resourceID;
            return true;
        }
    }
    return false;
}
