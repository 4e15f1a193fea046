/*
 * Keeps, for each level of a scenario, the run of (type, ID) pairs it needs, in two separate
 * forms. AddResource gathers items in an editing list, and saving turns that list into a record;
 * reading fills the tables that the queries use, and a successful save replaces those tables with
 * the new record's. The tables are a header block of counts and starts per level plus one flat
 * entry array, held in host byte order. Reading must copy, then swap, then validate, and the
 * queries answer as if the list were empty until that has succeeded.
 */
#include "ResourceListManager.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "Logger.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "VersionedRecordHeader.h"

// Null from static initialization, before the constructor of the global object below runs, so that
// object's instance slot finds it ready.
ResourceListManager* ResourceListManager::resourceListManager = nullptr;

ResourceListManager resourceListManager;

namespace {

const char kNotInitialized[] = "ResourceListManager object is not initialized.";
const char kNotAvailable[] = "The resource list resource is not available.";
constexpr uint32_t kLastValidID = 99999998;

// Copies through memcpy because the header and record are plain bytes; this makes no demand on
// alignment and keeps the host's byte order.
uint32_t LoadWord(const uint8_t* bytes)
{
    uint32_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

void StoreWord(uint8_t* bytes, uint32_t word)
{
    std::memcpy(bytes, &word, sizeof(word));
}

} // namespace

ResourceListManager::ResourceListManager()
{
    initialized = 1;
}

ResourceListManager::~ResourceListManager()
{
    initialized = 0;
    listAvailable = 0;
    itemList.ClearList();
    ReleaseTables();
}

// Safe to repeat, as the pointers are nulled. It does not touch listAvailable, which callers set
// themselves.
void ResourceListManager::ReleaseTables()
{
    delete[] listHeader;
    listHeader = nullptr;
    delete[] entries;
    entries = nullptr;
    entryCount = 0;
}

// Copies, so the caller may free `data` afterwards. `data` must hold the fixed part and `count`
// whole entries, and must not point into the current tables, which are released first. Either both
// blocks are held on return or neither is.
bool ResourceListManager::TakeTables(const uint8_t* data, uint32_t count)
{
    ReleaseTables();
    listHeader = new (std::nothrow) uint8_t[ResourceListLayout::kFixedSize];
    // A list without entries still gets a small block, so a null pointer means only that the
    // allocation failed.
    entries = new (std::nothrow) uint32_t[count == 0 ? 2 : 2 * static_cast<size_t>(count)];
    if (listHeader == nullptr || entries == nullptr)
    {
        ReleaseTables();
        return false;
    }
    std::memcpy(listHeader, data, ResourceListLayout::kFixedSize);
    std::memcpy(entries, data + ResourceListLayout::kFixedSize,
                static_cast<size_t>(count) * ResourceListLayout::kEntrySize);
    entryCount = count;
    return true;
}

// Checks nothing: callers make sure that the header is held and that the level is below
// kLevelCount. The same goes for LevelStart.
uint32_t ResourceListManager::LevelCount(uint32_t level) const
{
    return LoadWord(listHeader + ResourceListLayout::kCountsOffset + 4 * level);
}

uint32_t ResourceListManager::LevelStart(uint32_t level) const
{
    return LoadWord(listHeader + ResourceListLayout::kStartsOffset + 4 * level);
}

bool ResourceListManager::ReadResourceListPropertiesResource(MResourceFile* file)
{
    TraceScope orvexTraceScope_(__FILE__, __LINE__, "ReadResourceListResources");
    if (initialized == 0)
    {
        LOG_MESSAGE(kNotInitialized);
        TRACE_FAILURE();
        return false;
    }
    // The old list is dropped before anything can fail, so a failed read leaves no list rather
    // than the previous scenario's. The loaded marks are cleared with it, since they described
    // that list.
    listAvailable = 0;
    levelResourcesLoaded.fill(0);
    ReleaseTables();
    if (file == nullptr || !file->ResourceExists(ResourceListLayout::kType, ResourceListLayout::kResourceID))
    {
        LOG_MESSAGE(kNotAvailable);
        TRACE_FAILURE();
        return false;
    }
    MResource* resource = file->GetResource(ResourceListLayout::kType, ResourceListLayout::kResourceID);
    if (resource == nullptr)
    {
        LOG_MESSAGE(kNotAvailable);
        TRACE_FAILURE();
        return false;
    }
    uint32_t length = resource->GetResourceLength();
    const uint8_t* data = resource->GetResourceDataPointer();
    // Without its fixed part the record carries no usable tables.
    if (data == nullptr || length < ResourceListLayout::kFixedSize)
    {
        delete resource;
        LOG_FORMAT("The resource list resource is %d bytes long, shorter than its 1456-byte tables.",
                   static_cast<int>(length));
        LOG_MESSAGE(kNotAvailable);
        TRACE_FAILURE();
        return false;
    }
    // A tail shorter than one entry is ignored.
    uint32_t count = (length - ResourceListLayout::kFixedSize) / ResourceListLayout::kEntrySize;
    bool taken = TakeTables(data, count);
    delete resource;
    if (!taken)
    {
        LOG_MESSAGE(kNotAvailable);
        TRACE_FAILURE();
        return false;
    }
    // The swap has to come before validation, which reads the counts and starts as host numbers.
    FlipNecessaryBytes();
    if (!ValidateResourceListProperties())
    {
        ReleaseTables();
        LOG_MESSAGE(kNotAvailable);
        TRACE_FAILURE();
        return false;
    }
    listAvailable = 1;
    return true;
}

// Swaps in place and keeps no note of having done so: when the byte orders differ, a second call
// on the same tables would turn them back. It relies on MFile::currentEndianness still describing
// the container the tables came from.
bool ResourceListManager::FlipNecessaryBytes()
{
    if (listHeader == nullptr)
        return true;
    if (MFile::currentEndianness == MFile::hostEndianness)
        return true;
    ResourceLayout::SwapFields(listHeader, ResourceListHeaderLayout::kOwnFields, ResourceLayout::kSwapAlways);
    uint8_t* entryBytes = reinterpret_cast<uint8_t*>(entries);
    for (uint32_t i = 0; i < entryCount; i++)
        ResourceLayout::SwapFields(entryBytes + ResourceListLayout::kEntrySize * static_cast<size_t>(i),
                                   ResourceListEntryLayout::kFields, ResourceLayout::kSwapAlways);
    return true;
}

bool ResourceListManager::ValidateResourceListProperties()
{
    TRACE_FUNCTION();
    if (listHeader == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    // Every level's run of entries must lie inside the entry table that is there.
    for (uint32_t level = 0; level < kLevelCount; level++)
    {
        // Added in 64 bits because a damaged record could wrap a 32-bit sum: start 4294967295 with
        // count 2 would come to 1 and pass. An empty level may start right at the end of the
        // table.
        uint64_t end = static_cast<uint64_t>(LevelStart(level)) + LevelCount(level);
        if (end > entryCount)
        {
            LOG_FORMAT("Level %d of the resource list lies outside its entry table.", static_cast<int>(level));
            LOG_FORMAT("Start %u, count %u, entries %u.", LevelStart(level), LevelCount(level), entryCount);
            TRACE_FAILURE();
            return false;
        }
    }
    return true;
}

// Builds the record from the editing list alone; tables read earlier play no part. The words are
// stored in host order, which is why the tables can be taken from the same bytes at the end
// without a swap.
bool ResourceListManager::SaveResourceListPropertiesResource(MResourceFile* file)
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        LOG_MESSAGE(kNotInitialized);
        TRACE_FAILURE();
        return false;
    }
    // The size is worked out in 64 bits so that a list too long for a 32-bit record length is
    // caught instead of wrapping. It counts every item and so is an upper limit, as some may be
    // skipped below.
    uint64_t itemCount = static_cast<uint64_t>(itemList.Count());
    uint64_t size = ResourceListLayout::kFixedSize + ResourceListLayout::kEntrySize * itemCount;
    if (size > UINT32_MAX)
    {
        LOG_FORMAT("Could not allocate %d bytes for resource list.", static_cast<int>(size));
        TRACE_FAILURE();
        return false;
    }
    // Zero-filled, so any header bytes not set below are written as zeros.
    std::vector<uint8_t> bytes(static_cast<size_t>(size), 0);
    VersionedRecordHeader::Make(ResourceListLayout::kType).Write(bytes.data(), false);
    uint32_t counts[kLevelCount] = {};
    uint32_t written = 0;
    // Entries are written in list order while only a count is kept per level, so the starts
    // computed below are right only if the list holds its items in rising level order.
    for (MListItemContainer<ResourceListItem>* node = itemList.FirstItemContainer(); node != nullptr;
         node = node->next)
    {
        const ResourceListItem* item = node->item;
        // Skipped items leave no gap, because `written` advances only for stored entries; a level
        // past the end would also write outside `counts`.
        if (item == nullptr || item->level >= kLevelCount)
            continue;
        counts[item->level]++;
        uint8_t* entry = bytes.data() + ResourceListLayout::kFixedSize + ResourceListLayout::kEntrySize * written;
        StoreWord(entry, item->type);
        StoreWord(entry + 4, item->resourceID);
        written++;
    }
    // Each start is the sum of the counts before it: counts 2, 0, 3 give starts 0, 2, 2. An empty
    // level shares its start with the next one.
    uint32_t start = 0;
    for (uint32_t level = 0; level < kLevelCount; level++)
    {
        StoreWord(bytes.data() + ResourceListLayout::kCountsOffset + 4 * level, counts[level]);
        StoreWord(bytes.data() + ResourceListLayout::kStartsOffset + 4 * level, start);
        start += counts[level];
    }
    // The length covers only the entries written, so room reserved for skipped items is not part
    // of the record.
    uint32_t length = ResourceListLayout::kFixedSize + ResourceListLayout::kEntrySize * written;
    MResource resource;
    if (!resource.CreateResource(ResourceListLayout::kType, ResourceListLayout::kResourceID, "Resource list", length,
                                 bytes.data()))
    {
        LOG_MESSAGE("Could not create the resource data for the resource list.");
        TRACE_FAILURE();
        return false;
    }
    if (file == nullptr || !file->AddNewResource(&resource))
    {
        LOG_MESSAGE("Could not add the resource list resource to the resource file.");
        TRACE_FAILURE();
        return false;
    }
    // Makes the queries answer from the record just saved, without reading it back.
    if (!TakeTables(bytes.data(), written))
    {
        listAvailable = 0;
        LOG_FORMAT("Could not allocate %d bytes for resource list.", static_cast<int>(length));
        TRACE_FAILURE();
        return false;
    }
    listAvailable = 1;
    return true;
}

uint32_t ResourceListManager::GetNumberResourcesForLevel(uint32_t level) const
{
    if (initialized == 0 || listAvailable == 0 || listHeader == nullptr || level >= kLevelCount)
        return 0;
    return LevelCount(level);
}

// `n` counts from 0 within the level. If level 3 starts at entry 5, its n = 2 is entry 7, held in
// words 14 (type) and 15 (ID). Either output may be null, and on false neither is written.
bool ResourceListManager::GetResourceInformation(uint32_t level, uint32_t n, uint32_t* outType,
                                                 uint32_t* outResourceID) const
{
    if (initialized == 0 || listAvailable == 0 || listHeader == nullptr || level >= kLevelCount)
        return false;
    if (n >= LevelCount(level))
        return false;
    uint64_t index = static_cast<uint64_t>(LevelStart(level)) + n;
    if (index >= entryCount)
        return false;
    if (outType != nullptr)
        *outType = entries[2 * index];
    if (outResourceID != nullptr)
        *outResourceID = entries[2 * index + 1];
    return true;
}

// Looks only at lower levels, so a resource listed for `level` alone gives false, and level 0 has
// nothing below it. The search is linear over all those entries. Without a list the answer is also
// false, so callers that must tell the two apart need IsListAvailable.
bool ResourceListManager::IsResourceNeeded(uint32_t level, uint32_t type, uint32_t resourceID) const
{
    if (level == 0)
        return false;
    if (level >= kLevelCount)
        level = kLevelCount - 1;
    if (initialized == 0 || listAvailable == 0 || listHeader == nullptr)
        return false;
    for (uint32_t l = 0; l < level; l++)
    {
        uint32_t count = LevelCount(l);
        for (uint32_t n = 0; n < count; n++)
        {
            uint32_t entryType = 0;
            uint32_t entryID = 0;
            if (!GetResourceInformation(l, n, &entryType, &entryID))
                break;
            if (entryType == type && entryID == resourceID)
                return true;
        }
    }
    return false;
}

// Changes only the editing list; the queries do not see the item until a save. IDs outside 1 to
// 99999998 are dropped without a message, while a level out of range is logged.
void ResourceListManager::AddResource(uint32_t level, uint32_t type, uint32_t resourceID, const char* fromText,
                                      uint32_t fromResourceID)
{
    if (resourceID == 0 || resourceID > kLastValidID)
        return;
    // The record has slots for levels 0 to 49 only.
    if (level >= kLevelCount)
    {
        LOG_FORMAT("Level %u is beyond the last level of the resource list; resource %u is not listed.", level,
                   resourceID);
        return;
    }
    ResourceListItem item;
    item.level = level;
    item.type = type;
    item.resourceID = resourceID;
    // Longer text is cut to 63 characters and stays terminated; a null text leaves the field
    // empty.
    if (fromText != nullptr)
        std::snprintf(item.fromText, sizeof(item.fromText), "%s", fromText);
    item.fromResourceID = fromResourceID;
    itemList.AddItemSortedUnique(&item);
}

// Empties the editing list only; tables already read or saved stay available.
void ResourceListManager::ClearList()
{
    itemList.ClearList();
}

void ResourceListManager::PrintList() const
{
    std::printf("\nResourceListManager::PrintList {\n");
    std::printf("Number items = %d\n", static_cast<int>(itemList.Count()));
    int number = 0;
    for (MListItemContainer<ResourceListItem>* node = itemList.FirstItemContainer(); node != nullptr;
         node = node->next, number++)
    {
        const ResourceListItem* item = node->item;
        if (item == nullptr)
            continue;
        // The type is printed as four characters, highest byte first, so 0x50494354 shows as PICT.
        // The number is the place in the list, as it also advances past containers without an
        // item.
        std::printf("%3d:  Level %2d  Type %c%c%c%c  ID %5d  From %20s ID %5d\n", number,
                    static_cast<int>(item->level), static_cast<char>((item->type >> 24) & 0xFF),
                    static_cast<char>((item->type >> 16) & 0xFF), static_cast<char>((item->type >> 8) & 0xFF),
                    static_cast<char>(item->type & 0xFF), static_cast<int>(item->resourceID), item->fromText,
                    static_cast<int>(item->fromResourceID));
    }
    std::printf("} ResourceListManager::PrintList\n");
}
