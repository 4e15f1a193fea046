/*
 * Keeps records in a table sorted by ID, with one record per ID, and loads, finds, numbers,
 * deletes and writes them. Initialize must succeed first; until then lookups return an empty
 * answer and the loading and writing methods refuse with a log line. New records go through
 * AddResourceSorted, which picks the slot, while range loads run through LoadRange and
 * ResourceRangeLoad. ReadManagedResources adds a per-record step and the hooks of an outer
 * manager. The table owns what it accepted, and an index holds only until the next insertion or
 * removal.
 */
#include "ResourceManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "Logger.h"
#include "MFile.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "RecordReadingStep.h"
#include "ResourceListing.h"
#include "ResourceRangeLoad.h"
#include "VersionedRecordHeader.h"

// One counter for all managers, handed to the table's search by GetResourceIndex. Being static, it
// can be changed from const lookups.
uint32_t ResourceManager::numberIndexSearchIterations = 0;

namespace {

// Upper limit of what GetSmallestResourceID returns.
constexpr uint32_t kSmallestIDStart = 1000000000;

const char kNotInitialized[] = "The resource manager is not initialized yet.";
const char kNoTable[] = "The resource array has not been allocated yet.";
const char kUndefined[] = "Resource was unexpectedly undefined.";

} // namespace

uint32_t ResourceIDOf(const MResource& resource)
{
    return resource.GetResourceID();
}

ResourceManager::ResourceManager() = default;

// The table owns its records and frees them with itself, so a manager that
// goes out of scope (tests, tools) leaves nothing behind.
ResourceManager::~ResourceManager() = default;

// The second set-up is refused before Allocate is reached, so a live table is not allocated again.
// The type, first ID and flag are set only once the table exists, so a failed call leaves the
// manager uninitialized and it may be tried again.
bool ResourceManager::Initialize(uint32_t type, uint32_t firstID, uint32_t capacity)
{
    TRACE_FUNCTION();
    if (!RefuseSecondSetUp(initialized, "The resource manager") ||
        !TableAllocated(table.Allocate(capacity), capacity, "MResource"))
    {
        TRACE_FAILURE();
        return false;
    }
    resourceType = type;
    firstResourceID = firstID;
    initialized = 1;
    return true;
}

// The table takes ownership only when this returns true; on false the caller still holds the
// resource and must free or keep it. With IDs 3, 7 and 9 held, adding 8 finds position 2 and goes
// in before 9, while adding 7 finds position 1, sees the same ID and is refused.
bool ResourceManager::AddResourceSorted(MResource* resource, uint32_t* outIndex)
{
    TRACE_FUNCTION();
    if (!CheckReady() || !GivenOrLogged(resource, "The resource pointer is NULL."))
    {
        TRACE_FAILURE();
        return false;
    }
    // Tested before the duplicate search, so a full table reports its limit even when the ID is
    // already held.
    if (table.Full())
    {
        LOG_FORMAT("Too many resources exist, the limit of %d has been exceeded.", static_cast<int>(table.Capacity()));
        TRACE_FAILURE();
        return false;
    }
    uint32_t newID = resource->GetResourceID();
    // The first entry not below the new ID is both the duplicate test and the
    // insertion point.
    uint32_t position = table.LowerBound(newID);
    if (position < table.Count() && table.IDAt(position) == newID)
    {
        LOG_FORMAT("Trying to load another resource with resource ID %d.", static_cast<int>(newID));
        TRACE_FAILURE();
        return false;
    }
    table.InsertAt(position, resource);
    if (outIndex != nullptr)
        *outIndex = position;
    return true;
}

// The ID is written into the resource before the add, because AddResourceSorted reads it from
// there to choose the slot. On failure the resource stays with the caller and, unless it was null,
// carries the new ID.
bool ResourceManager::AddResourceAtNextUnusedID(MResource* resource, uint32_t firstID, uint32_t* newID)
{
    TRACE_FUNCTION();
    if (resource == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    // Without a ready table this gives 0, and the add below then refuses the resource through
    // CheckReady.
    const uint32_t id = GetNextUnusedResourceID(firstID);
    resource->SetResourceID(id);
    if (!AddResource(resource))
    {
        TRACE_FAILURE();
        return false;
    }
    if (newID != nullptr)
        *newID = id;
    return true;
}

bool ResourceManager::AddResource(MResource* resource, uint32_t* outIndex)
{
    return AddResourceSorted(resource, outIndex);
}

// Makes a record of this manager's own type under the first free ID from firstResourceID up. The
// record belongs to this method until the sorted add succeeds, so both failure paths after the
// allocation delete it.
bool ResourceManager::AddResourceFromMemory(const char* description, uint32_t length, const void* data)
{
    TRACE_FUNCTION();
    if (!CheckReady())
    {
        TRACE_FAILURE();
        return false;
    }
    uint32_t newID = GetNextUnusedResourceID(firstResourceID);
    MResource* resource = new (std::nothrow) MResource();
    if (resource == nullptr)
    {
        LOG_MESSAGE("Could not allocate a new resource.");
        TRACE_FAILURE();
        return false;
    }
    if (!resource->CreateResource(resourceType, newID, description, length, data))
    {
        delete resource;
        LOG_FORMAT("Could not create a new resource %d bytes long.", static_cast<int>(length));
        TRACE_FAILURE();
        return false;
    }
    if (!AddResourceSorted(resource))
    {
        delete resource;
        LOG_FORMAT("Could not add new resource with ID %d.", static_cast<int>(newID));
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// The logging form of the readiness test, for methods where calling too early is an error. The
// lookups repeat the same two conditions without a log line and return an empty answer.
bool ResourceManager::CheckReady() const
{
    if (initialized == 0)
    {
        LOG_MESSAGE(kNotInitialized);
        return false;
    }
    if (!table.Allocated())
    {
        LOG_MESSAGE(kNoTable);
        return false;
    }
    return true;
}

// The file is looked at only when the manager is ready, so a failure logs one reason, the
// manager's first.
bool ResourceManager::CheckReadyForFile(const MResourceFile* file) const
{
    return CheckReady() && CheckFileReady(file);
}

bool ResourceManager::CheckFileReady(const MResourceFile* file)
{
    if (file == nullptr)
    {
        LOG_MESSAGE("The resource file pointer is NULL.");
        return false;
    }
    if (!file->IsInitialized())
    {
        LOG_MESSAGE("The resource file is not initialized.");
        return false;
    }
    return true;
}

// Takes over the resource whatever the outcome: it ends up in the table or is deleted. Callers
// must not use the pointer after a false result. Null is accepted and means the read gave nothing.
bool ResourceManager::TakeReadResource(MResource* resource, uint32_t* outIndex)
{
    if (resource == nullptr)
        return false;
    if (!AddResourceSorted(resource, outIndex))
    {
        // The table refused it (duplicate or full) and logged why.
        delete resource;
        return false;
    }
    return true;
}

// False means only that the manager or the file was not ready. A record that is absent, unreadable
// or refused as a duplicate still gives true, so a caller that needs the record should look it up
// afterwards or watch outIndex, which is written only when the record went in.
bool ResourceManager::AddResourceFromFile(MResourceFile* file, uint32_t resourceID, uint32_t* outIndex,
                                          ProgressCallback callback)
{
    TRACE_FUNCTION();
    if (!CheckReadyForFile(file))
    {
        TRACE_FAILURE();
        return false;
    }
    // An absent record ends here without a call to the callback.
    if (!file->ResourceExists(resourceType, resourceID))
        return true;
    MResource* resource = file->GetResource(resourceType, resourceID);
    // Noted before TakeReadResource, which may delete the record. The callback therefore hears
    // true for a record that was read and then refused as a duplicate.
    bool read = resource != nullptr;
    uint32_t index = 0;
    if (TakeReadResource(resource, &index) && outIndex != nullptr)
        *outIndex = index;
    if (callback != nullptr)
        callback(0, resourceID, read);
    return true;
}

bool ResourceManager::AddResourcesFromFile(MResourceFile* file, uint32_t firstID, uint32_t lastID,
                                           ProgressCallback callback)
{
    return LoadRange(file, firstID, lastID, callback);
}

// The common way for range loads. AddResourcesFromFile leaves out the step, so records come in as
// they are; ReadManagedResources passes one to check and convert them on the way.
bool ResourceManager::LoadRange(MResourceFile* file, uint32_t firstID, uint32_t lastID, ProgressCallback callback,
                                const RecordReadingStep* step)
{
    TRACE_FUNCTION();
    if (!CheckReadyForFile(file))
    {
        TRACE_FAILURE();
        return false;
    }
    // A reversed range is an empty one and succeeds, but only after the manager and the file have
    // passed their checks.
    if (firstID > lastID)
        return true;
    ResourceRangeLoad load(*this, callback, step);
    if (!load.Run(file, firstID, lastID))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// The range load takes no type argument, so resourceType is switched for the length of the call.
// The records join the same table, where the ID alone must be unique: a record of the other type
// with ID 5 is refused if 5 is already held.
bool ResourceManager::AddResourceTypesFromFile(MResourceFile* file, uint32_t type, uint32_t firstID,
                                               uint32_t lastID, ProgressCallback callback)
{
    TRACE_FUNCTION();
    uint32_t oldType = resourceType;
    resourceType = type;
    bool added = AddResourcesFromFile(file, firstID, lastID, callback);
    // Put back before the result is tested, so a failed load does not leave the manager on the
    // other type.
    resourceType = oldType;
    if (!added)
    {
        LOG_MESSAGE("The specific resource types could not be added from the resource file.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("The specific resource types were added from the resource file.");
    return true;
}

bool ResourceManager::GetResourceIndex(uint32_t resourceID, uint32_t* outIndex) const
{
    if (initialized == 0 || !table.Allocated())
        return false;
    return table.Find(resourceID, outIndex, &numberIndexSearchIterations);
}

MResource* ResourceManager::GetResourceFromResourceID(uint32_t resourceID) const
{
    uint32_t index = 0;
    if (!GetResourceIndex(resourceID, &index))
        return nullptr;
    return table[index];
}

// Searches with LowerBound instead of GetResourceIndex, so these tests do not add to
// numberIndexSearchIterations.
bool ResourceManager::ResourceExists(uint32_t resourceID) const
{
    if (initialized == 0 || !table.Allocated())
        return false;
    uint32_t position = table.LowerBound(resourceID);
    return position < table.Count() && table.IDAt(position) == resourceID;
}

// An index past the end gives null quietly, since callers may probe for it; an empty slot inside
// the count breaks the table's own rule and is logged.
MResource* ResourceManager::GetResource(uint32_t index) const
{
    if (initialized == 0 || !table.Allocated() || index >= table.Count())
        return nullptr;
    if (table[index] == nullptr)
    {
        LOG_ASSERT(kUndefined);
        LOG_FORMAT("Resource index was %d.", static_cast<int>(index));
        return nullptr;
    }
    return table[index];
}

// Gives kNoResource both for an index past the end and for an empty slot.
uint32_t ResourceManager::GetResourceIDFromIndex(uint32_t index) const
{
    MResource* resource = GetResource(index);
    return resource == nullptr ? kNoResource : resource->GetResourceID();
}

uint8_t* ResourceManager::GetResourceDataPointer(uint32_t index) const
{
    TRACE_FUNCTION();
    MResource* resource = GetResource(index);
    if (resource == nullptr)
    {
        LOG_FORMAT("Resource pointer for index %d could not be found.", static_cast<int>(index));
        TRACE_FAILURE();
        return nullptr;
    }
    return static_cast<uint8_t*>(resource->GetResourceDataPointer());
}

uint32_t ResourceManager::GetResourceDataLength(uint32_t index) const
{
    TRACE_FUNCTION();
    MResource* resource = GetResource(index);
    if (resource == nullptr)
    {
        LOG_FORMAT("Resource pointer for index %d could not be found.", static_cast<int>(index));
        TRACE_FAILURE();
        return 0;
    }
    return resource->GetResourceLength();
}

// Counts n records on from resourceID, with n = 0 being that record itself. With IDs 10, 20 and
// 30, a start of 20 and n = 1 reach 30, or null if lastID is 25. A start ID that is not held
// counts from the beginning of the table instead, so 15 with n = 1 gives 20.
MResource* ResourceManager::GetNthResourceFromResourceID(uint32_t resourceID, uint32_t lastID, uint32_t n) const
{
    if (initialized == 0 || !table.Allocated() || table.Count() == 0)
        return nullptr;
    uint32_t index = 0;
    if (!GetResourceIndex(resourceID, &index))
        index = 0;
    // Added in 64 bits because a large n would wrap in 32: index 2 plus 4294967295 would come out
    // as 1 and pass the bounds test.
    uint64_t wanted = static_cast<uint64_t>(index) + n;
    if (wanted >= table.Count())
        return nullptr;
    MResource* resource = GetResource(static_cast<uint32_t>(wanted));
    if (resource == nullptr || resource->GetResourceID() > lastID)
        return nullptr;
    return resource;
}

// Spaces at the end of the stored description are dropped before the comparison, but the name
// given is used as it is, so callers pass it without trailing spaces. The rest must match as
// MString compares.
bool ResourceManager::GetResourceByName(const char* name, uint32_t* outID, uint32_t* outIndex) const
{
    if (initialized == 0 || !table.Allocated() || name == nullptr)
        return false;
    MString wanted(name);
    return table.FindFirst(
        [&](const MResource& resource) {
            MString description = resource.GetResourceDescription();
            description.Strip(' ', MString::MStringStripTrailing);
            return description == wanted;
        },
        outID, outIndex);
}

// The position of resourceID counted from the start of the range, found by counting the range's
// records below it. With IDs 10, 20, 30 and 40 and the range 10 to 40, asking for 30 counts 10 and
// 20 and gives 2. The ID need not be held: 35 gives 3.
uint32_t ResourceManager::GetResourceIndexInRange(uint32_t resourceID, uint32_t firstID, uint32_t lastID) const
{
    if (initialized == 0 || !table.Allocated() || table.Count() == 0)
        return 0;
    uint32_t largest = GetLargestResourceIDInRange(resourceID, lastID);
    // The second test also guards the subtraction below: a resourceID of 0 is never above firstID,
    // so resourceID - 1 cannot wrap.
    if (largest < firstID || resourceID <= firstID)
        return 0;
    // The records of the range below resourceID.
    return table.CountInRange(firstID, std::min(largest, resourceID - 1));
}

uint32_t ResourceManager::GetResourceCountInRange(uint32_t firstID, uint32_t lastID) const
{
    if (initialized == 0 || !table.Allocated())
        return 0;
    return table.CountInRange(firstID, lastID);
}

uint32_t ResourceManager::GetSmallestResourceID() const
{
    if (initialized == 0 || !table.Allocated() || table.Count() == 0)
        return 0;
    // The smallest is sought from a start of 1000000000 down.
    return std::min(table.IDAt(0), kSmallestIDStart);
}

uint32_t ResourceManager::GetLargestResourceID() const
{
    return GetLargestResourceIDInRange(0, UINT32_MAX);
}

uint32_t ResourceManager::GetLargestResourceIDInRange(uint32_t firstID, uint32_t lastID) const
{
    if (initialized == 0 || !table.Allocated())
        return 0;
    return table.LargestInRange(firstID, lastID);
}

// Returns 0 when the manager is not ready, so callers rely on the add that follows to refuse.
uint32_t ResourceManager::GetNextUnusedResourceID(uint32_t firstID) const
{
    if (initialized == 0 || !table.Allocated())
        return 0;
    return table.NextUnusedID(firstID);
}

uint32_t ResourceManager::GetNextUnusedResourceIDRange(uint32_t firstID, uint32_t length) const
{
    if (initialized == 0 || !table.Allocated())
        return 0;
    // A record manager tries as many runs as the range is long, plus one.
    return table.NextUnusedIDRange(firstID, length, static_cast<uint64_t>(length) + 1);
}

// With deleteRecord false the record leaves the table but is not freed; the caller must already
// hold its pointer and becomes its owner. Records behind it move down, so their indexes change.
bool ResourceManager::DeleteResource(uint32_t resourceID, bool deleteRecord)
{
    if (initialized == 0 || !table.Allocated() || table.Count() == 0)
        return false;
    uint32_t index = 0;
    if (!GetResourceIndex(resourceID, &index))
        return false;
    if (deleteRecord)
        delete table[index];
    table.RemoveRun(index, index + 1);
    return true;
}

// Succeeds even when no record lies in the range; false means an empty or unready table.
bool ResourceManager::DeleteResources(uint32_t firstID, uint32_t lastID)
{
    TRACE_FUNCTION();
    if (initialized == 0 || !table.Allocated() || table.Count() == 0)
        return false;
    // The table is sorted, so the records of the range are one run.
    uint32_t begin = table.LowerBound(firstID);
    // Keeps a reversed range from giving an end before its begin. With IDs 10, 20 and 30, a range
    // of 30 to 10 has begin 2 and upper bound 1, so end becomes 2 and nothing is deleted.
    uint32_t end = std::max(begin, table.UpperBound(lastID));
    // Frees the records first and then closes the gap in one move. An empty slot does no harm, as
    // deleting a null pointer does nothing.
    for (uint32_t i = begin; i < end; i++)
        delete table[i];
    table.RemoveRun(begin, end);
    return true;
}

// A record that cannot be added does not stop the rest, so on false the file may already hold part
// of the records.
bool ResourceManager::WriteResourcesToFile(MResourceFile* file, bool inRange, uint32_t firstID, uint32_t lastID)
{
    TRACE_FUNCTION();
    if (!CheckReadyForFile(file))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!ResourceListing(table).AddTo(file, inRange, firstID, lastID))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool ResourceManager::AddResourcesToResourceFile(MResourceFile* file)
{
    // The two zeros are not read, because inRange is false.
    return WriteResourcesToFile(file, false, 0, 0);
}

bool ResourceManager::AddResourcesToResourceFile(MResourceFile* file, uint32_t firstID, uint32_t lastID)
{
    return WriteResourcesToFile(file, true, firstID, lastID);
}

MString ResourceManager::CreateResourceFileName(const MResource* resource)
{
    return ResourceListing::FileName(resource);
}

MString ResourceManager::CreateResourceManifestInfo(const MResource* resource)
{
    return ResourceListing::ManifestInfo(resource);
}

// The folder is required, while the title and the manifest may be null. False can also mean that
// some records were exported and others were not.
bool ResourceManager::ExportResourcesToFolder(const char* title, MPath* folder, MFile* manifest)
{
    TRACE_FUNCTION();
    if (!CheckReady() || !GivenOrLogged(folder, "The resource path pointer is NULL."))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!ResourceListing(table).ExportTo(title, folder, manifest))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

void ResourceManager::PrintResourceList() const
{
    if (initialized == 0 || !table.Allocated() || table.Count() == 0)
        return;
    ResourceListing(table).Print();
}

void ResourceManager::ValidateResourcePointers() const
{
    TRACE_FUNCTION();
    if (initialized == 0 || !table.Allocated())
        return;
    // Its only effects are log lines: with the log off it has nothing to do,
    // and a load must not walk every record for nothing.
    if (!LoggerActive())
        return;
    ResourceListing(table).ValidatePointers();
}

// Turns the eight header words into host order inside the record and then tests three of them. The
// turning happens even when the test fails, and a second call on the same record would turn the
// words back, so a record must pass through here once per read. Words 3 to 6 are converted but not
// judged.
bool ResourceManager::CheckVersionedHeader(MResource* resource, uint32_t type, uint32_t* outVersion)
{
    if (resource == nullptr)
        return false;
    uint8_t* data = static_cast<uint8_t*>(resource->GetResourceDataPointer());
    // A record too short to hold the header has none; its bytes are not touched.
    if (data == nullptr || resource->GetResourceLength() < VersionedRecordHeader::kSize)
        return false;
    // Word by word in place: a copy of the flipped words read back whole
    // would wait on the stores of each word (every record pays it). The
    // verdict is taken once: the stores to the record could otherwise make
    // it be read again for every word.
    const bool foreign = MFile::currentEndianness != MFile::hostEndianness;
    uint32_t words[8];
    for (size_t i = 0; i < 8; i++)
    {
        uint32_t word;
        // Copied with memcpy because the record's bytes need not be aligned for a 32-bit read.
        std::memcpy(&word, data + 4 * i, sizeof word);
        words[i] = foreign ? MFile::FlipLong(word) : word;
        if (foreign)
            std::memcpy(data + 4 * i, &words[i], sizeof word);
    }
    // Written whether or not the header is accepted, so the version counts only when the result is
    // true. The early returns above leave it untouched.
    if (outVersion != nullptr)
        *outVersion = words[2];
    return words[0] == type && words[1] == VersionedRecordHeader::kVersionTag &&
           words[7] == VersionedRecordHeader::kTerminator;
}

// Converts the listed fields in place when the file's byte order differs from the host's. As with
// the header, a second call would undo the first.
bool ResourceManager::FlipRecordFields(uint8_t* data, uint32_t length,
                                       std::span<const ResourceLayout::LayoutField> fields)
{
    // Tested before the data pointer, so a record type without fields passes even with no data.
    if (fields.empty())
        return true;
    if (data == nullptr)
        return false;
    // The bounds of the whole list are checked before the first swap, so a refused record is left
    // unchanged. A field ending at byte 12 refuses a 10-byte record; one ending at 10 fits.
    for (const ResourceLayout::LayoutField& field : fields)
        if (field.End() > length)
            return false;
    if (MFile::currentEndianness != MFile::hostEndianness)
        ResourceLayout::SwapFields(data, fields, ResourceLayout::kSwapAlways);
    return true;
}

namespace {
// Both ends are included. The resource must not be null; the caller tests that first.
bool InRange(const MResource* resource, const ResourceReadingRules& rules)
{
    const uint32_t id = resource->GetResourceID();
    return id >= rules.firstID && id <= rules.lastID;
}
} // namespace

// The load for managers built on this one: managerInitialized is the outer manager's own flag,
// apart from the one LoadRange checks here. The order is fixed: records are loaded and converted,
// then references are updated, then records are validated, so the validation hook sees finished
// data.
bool ResourceManager::ReadManagedResources(bool managerInitialized, MResourceFile* file,
                                           const ResourceReadingRules& rules, const ResourceReadingHooks& hooks,
                                           ProgressCallback callback)
{
    TRACE_FUNCTION();
    if (!managerInitialized)
    {
        LOG_MESSAGE(rules.notInitializedMessage);
        TRACE_FAILURE();
        return false;
    }
    // One pass over the records: each is checked, upgraded and converted as
    // it comes into the table. Records held before this load (a repeated ID
    // keeps the one held) were checked and converted by their own read;
    // they are not touched again, which would take their host-order headers
    // for damaged ones or turn them back into the file's order. The log
    // changes nothing of the way: no walk over the records writes a line per
    // record when it is on.
    const RecordReadingStep step(rules, hooks, resourceType);
    if (!LoadRange(file, rules.firstID, rules.lastID, callback, &step))
    {
        LOG_MESSAGE(rules.loadFailureMessage);
        TRACE_FAILURE();
        return false;
    }
    // A failure here is logged but does not fail the load; validation still follows and the result
    // stays true.
    if (hooks.updateExternalReferences != nullptr && !hooks.updateExternalReferences(hooks.owner))
        LOG_MESSAGE(rules.externalReferencesMessage);
    // Null slots are handed to the hook as well, so it must cope with them; testing for null first
    // also keeps InRange from reading through the pointer. Records of the range that were held
    // before this load are validated again.
    if (hooks.validateResource != nullptr)
        for (uint32_t index = 0; index < table.Count(); index++)
            if (table[index] == nullptr || InRange(table[index], rules))
                hooks.validateResource(hooks.owner, index);
    return true;
}

// Each test makes the next one possible: the index before the slot, the slot before its data, the
// data before its length. The first failure logs its own line and gives null. Records longer than
// minimumLength pass.
uint8_t* ResourceManager::CheckedRecordData(uint32_t index, const char* noun, uint32_t minimumLength) const
{
    if (index >= table.Count())
    {
        LOG_FORMAT("The %s resource index %d is too large.", noun, static_cast<int>(index));
        LOG_FORMAT("There are only %d %s resources.", static_cast<int>(table.Count()), noun);
        return nullptr;
    }
    const MResource* resource = table[index];
    if (resource == nullptr)
    {
        LOG_FORMAT("Unexpectedly found resource for %s resource %d was NULL.", noun, static_cast<int>(index));
        return nullptr;
    }
    uint8_t* data = resource->GetResourceDataPointer();
    if (data == nullptr)
    {
        LOG_FORMAT("Unexpectedly found resource data for %s resource %d was NULL.", noun, static_cast<int>(index));
        return nullptr;
    }
    if (resource->GetResourceLength() < minimumLength)
    {
        LOG_FORMAT("The %s resource %d is %d bytes, shorter than its %d-byte record.", noun,
                   static_cast<int>(resource->GetResourceID()), static_cast<int>(resource->GetResourceLength()),
                   static_cast<int>(minimumLength));
        return nullptr;
    }
    return data;
}

namespace {
// For a size of 64, a length of 80 is wrong only when the size must be exact, while 40 is wrong
// either way.
bool WrongSize(uint32_t length, uint32_t size, bool exactSize)
{
    return exactSize ? length != size : length < size;
}
} // namespace

// The format in wrongSizeLine must take three 32-bit integers in this order: the record's ID, its
// length and the wanted size.
uint8_t* ResourceManager::CheckedSizedRecord(uint32_t index, const char* noun, uint32_t size, bool exactSize,
                                             const char* wrongSizeLine) const
{
    // With a minimum of 0 the length test in there cannot fail, so a wrong size is reported below
    // with the caller's own line.
    uint8_t* data = CheckedRecordData(index, noun, 0);
    if (data == nullptr)
        return nullptr;
    const uint32_t length = table[index]->GetResourceLength();
    if (WrongSize(length, size, exactSize))
    {
        LOG_FORMAT(wrongSizeLine, static_cast<int>(table[index]->GetResourceID()), length, size);
        return nullptr;
    }
    return data;
}

// The quiet counterpart of CheckedSizedRecord, for callers to whom a missing or wrongly sized
// record is no error. The slot is tested for null before its length is read.
uint8_t* ResourceManager::SizedRecordData(uint32_t index, uint32_t size, bool exactSize) const
{
    if (index >= table.Count() || table[index] == nullptr ||
        WrongSize(table[index]->GetResourceLength(), size, exactSize))
        return nullptr;
    return table[index]->GetResourceDataPointer();
}

// Builds the three failure texts up front and leaves the work to the other overload. The buffers
// outlive that call, and a long noun is cut at 159 characters.
uint32_t ResourceManager::AddNewRecord(uint32_t type, uint32_t firstID, const char* description, const void* data,
                                       uint32_t length, const char* noun, const char* listName)
{
    char notMade[160], dataNotMade[160], notAdded[160];
    std::snprintf(notMade, sizeof(notMade), "Could not create a new %s resource.", noun);
    std::snprintf(dataNotMade, sizeof(dataNotMade), "Could not create the resource data for the new %s.", noun);
    std::snprintf(notAdded, sizeof(notAdded), "Could not add new %s resource to %s list.", noun, listName);
    return AddNewRecord(type, firstID, description, data, length, {notMade, dataNotMade, notAdded});
}

// Makes a record of the given type, which need not be resourceType, and returns its index.
// Readiness is not tested at the start: an unready manager gets ID 0, and AddResource then refuses
// the record, which is deleted here. The failure paths return 0.
uint32_t ResourceManager::AddNewRecord(uint32_t type, uint32_t firstID, const char* description, const void* data,
                                       uint32_t length, const NewRecordTexts& texts)
{
    TRACE_FUNCTION();
    const uint32_t id = GetNextUnusedResourceID(firstID);
    MResource* resource = new (std::nothrow) MResource();
    if (resource == nullptr)
    {
        LOG_MESSAGE(texts.notMade);
        TRACE_FAILURE();
        return 0;
    }
    // A null description becomes an empty text before it is passed on.
    if (!resource->CreateResource(type, id, description != nullptr ? description : "",
                                  length, static_cast<const uint8_t*>(data)))
    {
        LOG_MESSAGE(texts.dataNotMade);
        delete resource;
        TRACE_FAILURE();
        return 0;
    }
    if (!AddResource(resource))
    {
        LOG_MESSAGE(texts.notAdded);
        delete resource;
        TRACE_FAILURE();
        return 0;
    }
    // The index is looked up by ID because sorting may put the record in the middle: a new ID 8
    // among 7 and 9 lands between them, not at the end.
    uint32_t index = 0;
    GetResourceIndex(id, &index);
    return index;
}

// Notes a failure in the caller's own trace scope as well, so that an outer manager can pass the
// result on in one line.
bool ResourceManager::ReadManagedResources(const TraceScope& trace, bool managerInitialized, MResourceFile* file,
                                           const ResourceReadingRules& rules, const ResourceReadingHooks& hooks,
                                           ProgressCallback callback)
{
    if (ReadManagedResources(managerInitialized, file, rules, hooks, callback))
        return true;
    trace.Fail(__LINE__);
    return false;
}

// True means that set-up may go on, so callers can chain it in a condition, as Initialize does.
bool ResourceManager::RefuseSecondSetUp(int32_t managerInitialized, const char* className)
{
    if (managerInitialized == 0)
        return true;
    LOG_FORMAT("%s object is already initialized.", className);
    return false;
}

// The mirror of RefuseSecondSetUp: true once the manager is set up, and a log line otherwise.
bool ResourceManager::RefuseBeforeSetUp(int32_t managerInitialized, const char* className)
{
    if (managerInitialized != 0)
        return true;
    LOG_FORMAT("%s object is not initialized.", className);
    return false;
}

// Hands the allocation's result through unchanged, so it can wrap the Allocate call inside a
// condition and only add the log line.
bool ResourceManager::TableAllocated(bool allocated, uint32_t capacity, const char* entryClass)
{
    if (!allocated)
        LOG_FORMAT("Could not allocate space for %d pointers to %s objects.", static_cast<int>(capacity), entryClass);
    return allocated;
}

// Adds a line that names the records in the caller's words, after Initialize has logged the cause.
bool ResourceManager::SetUpTable(uint32_t type, uint32_t firstID, uint32_t capacity, const char* capacityNoun)
{
    if (Initialize(type, firstID, capacity))
        return true;
    LOG_FORMAT("Could not initialize resource manager with %d %s.", static_cast<int>(capacity), capacityNoun);
    return false;
}

// The line given is a format and must hold one integer conversion for the count.
void ResourceManager::LogRecordCount(const char* countLine) const
{
    LOG_FORMAT(countLine, static_cast<int>(table.Count()));
}

// dataOnly tells a record without a data pointer from one that could not be obtained at all.
void ResourceManager::LogMissingRecord(const char* noun, uint32_t index, bool dataOnly)
{
    if (dataOnly)
        LOG_FORMAT("Could not obtain %s resource data pointer %d.", noun, static_cast<int>(index));
    else
        LOG_FORMAT("Could not obtain %s resource %d.", noun, static_cast<int>(index));
}
