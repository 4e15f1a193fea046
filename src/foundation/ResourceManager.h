// The base of every data manager: an ID-sorted table of resources of one
// four-character type, with a fixed capacity and a first ID for the records the
// manager numbers itself.
//
// A manager derives from it, calls Initialize once with its type, first ID and
// capacity, and reads its records with ReadManagedResources, giving the
// description of its record type (ResourceReadingRules: ID range, current
// version, fixed size, field table, message texts) and its hooks
// (ResourceReadingHooks: version upgrade, byte-order conversion, external
// references, validation). The reading pattern itself lives here once.
//
// The table owns its records: a record read from a file or made here belongs
// to the manager; DeleteResource without its delete flag hands it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "MResource.h"
#include "MString.h"
#include "RecordEditing.h"
#include "ResourceContainerLayout.h"
#include "SortedIDTable.h"

class MFile;
class MPath;
class TraceScope;
class MResource;
class MResourceFile;
class RecordReadingStep;

// Describes one manager's record type to the reading pattern.
struct ResourceReadingRules
{
    uint32_t firstID = 0;
    uint32_t lastID = 0;
    uint32_t currentVersion = 0x01010101;
    // Exact data length of a current record; 0 for a type without a fixed size.
    uint32_t recordSize = 0;
    // The properties records' rule for a record still older than the current
    // version after the upgrade hook: it is used as stored, so it may be
    // longer than recordSize; a shorter one is dropped (reading its fields
    // would run past its end). When false, every record must be recordSize.
    bool olderRecordsMayBeLonger = false;
    // What happens to a record whose length is not recordSize: deleted (the
    // rule of most types), or, when set, resized to recordSize, a shorter one
    // zero-extended (the rule of the level records).
    bool resizeToRecordSize = false;
    // Optional: the field table of the record's own fields (after the versioned
    // header). When given, the pattern converts them by the current byte order
    // itself, before calling the conversion hook.
    std::span<const ResourceLayout::LayoutField> fields;
    // Texts naming the manager's kind, e.g. "ThumbnailManager object is not initialized.".
    const char* notInitializedMessage = "The resource manager is not initialized yet.";
    const char* loadFailureMessage = "Could not load resources from the resource file.";
    const char* externalReferencesMessage = "There were problems finding all the external references.";
};

// The manager's own steps of the reading pattern; any of them may be left null.
// `owner` is handed back to each hook (the manager itself).
struct ResourceReadingHooks
{
    void* owner = nullptr;
    bool (*updateResource)(void* owner, uint32_t index) = nullptr;
    bool (*flipNecessaryBytes)(void* owner, uint32_t index) = nullptr;
    bool (*updateExternalReferences)(void* owner) = nullptr;
    bool (*validateResource)(void* owner, uint32_t index) = nullptr;
};

namespace resource_hooks {

template <class T> struct MemberOwner;
template <class C, class R, class... A> struct MemberOwner<R (C::*)(A...)> { using type = C; };

// Adapts a manager's `bool Operation(uint32_t index)` to a hook.
template <auto Member>
bool IndexHook(void* owner, uint32_t index)
{
    using Owner = typename MemberOwner<decltype(Member)>::type;
    return (static_cast<Owner*>(owner)->*Member)(index);
}

// Adapts a manager's `bool Operation()` to a hook.
template <auto Member>
bool TableHook(void* owner)
{
    using Owner = typename MemberOwner<decltype(Member)>::type;
    return (static_cast<Owner*>(owner)->*Member)();
}

} // namespace resource_hooks

// A record's ID, as the manager's table orders it.
uint32_t ResourceIDOf(const MResource& resource);

class ResourceManager
{
public:
    static constexpr uint32_t kNoResource = 99999999;
    static constexpr uint32_t kBlankType = 0x20202020;
    // The records held, sorted by ID.
    using RecordTable = SortedIDTable<MResource, &ResourceIDOf, ReservedRecords>;

    // callback(number of records of the range found before this one, resource ID, whether it was read)
    using ProgressCallback = void (*)(uint32_t number, uint32_t resourceID, bool read);

    // Every probe of the halving search adds 1; counted, never read.
    static uint32_t numberIndexSearchIterations;

    ResourceManager();
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    bool Initialize(uint32_t type, uint32_t firstID, uint32_t capacity);

    // Adding records
    bool AddResourceSorted(MResource* resource, uint32_t* outIndex = nullptr);
    bool AddResource(MResource* resource, uint32_t* outIndex = nullptr);
    // Gives `resource` the first unused ID from `firstID` on and adds it; the
    // ID goes to `newID` when given. The properties managers' copy-in of a record.
    bool AddResourceAtNextUnusedID(MResource* resource, uint32_t firstID, uint32_t* newID);
    bool AddResourceFromMemory(const char* description, uint32_t length, const void* data);
    bool AddResourceFromFile(MResourceFile* file, uint32_t resourceID, uint32_t* outIndex = nullptr,
                             ProgressCallback callback = nullptr);
    bool AddResourcesFromFile(MResourceFile* file, uint32_t firstID, uint32_t lastID,
                              ProgressCallback callback = nullptr);
    bool AddResourceTypesFromFile(MResourceFile* file, uint32_t type, uint32_t firstID, uint32_t lastID,
                                  ProgressCallback callback = nullptr);

    // Finding records
    bool GetResourceIndex(uint32_t resourceID, uint32_t* outIndex = nullptr) const;
    MResource* GetResourceFromResourceID(uint32_t resourceID) const;
    bool ResourceExists(uint32_t resourceID) const;
    MResource* GetResource(uint32_t index) const;
    uint32_t GetResourceIDFromIndex(uint32_t index) const;
    uint8_t* GetResourceDataPointer(uint32_t index) const;
    uint32_t GetResourceDataLength(uint32_t index) const;
    MResource* GetNthResourceFromResourceID(uint32_t resourceID, uint32_t lastID, uint32_t n) const;
    bool GetResourceByName(const char* name, uint32_t* outID = nullptr, uint32_t* outIndex = nullptr) const;
    uint32_t GetResourceIndexInRange(uint32_t resourceID, uint32_t firstID, uint32_t lastID) const;
    uint32_t GetResourceCountInRange(uint32_t firstID, uint32_t lastID) const;
    uint32_t GetSmallestResourceID() const;
    uint32_t GetLargestResourceID() const;
    uint32_t GetLargestResourceIDInRange(uint32_t firstID, uint32_t lastID) const;
    uint32_t GetNextUnusedResourceID(uint32_t firstID) const;
    uint32_t GetNextUnusedResourceIDRange(uint32_t firstID, uint32_t length) const;

    // Removing, writing and diagnostics
    bool DeleteResource(uint32_t resourceID, bool deleteRecord);
    bool DeleteResources(uint32_t firstID, uint32_t lastID);
    bool AddResourcesToResourceFile(MResourceFile* file);
    bool AddResourcesToResourceFile(MResourceFile* file, uint32_t firstID, uint32_t lastID);
    bool ExportResourcesToFolder(const char* title, MPath* folder, MFile* manifest);
    static MString CreateResourceFileName(const MResource* resource);
    static MString CreateResourceManifestInfo(const MResource* resource);
    void PrintResourceList() const;
    void ValidateResourcePointers() const;

    // The reading pattern of every manager: loads the rules' ID range, keeps the
    // records with a valid versioned header (upgrading older ones through the
    // update hook, deleting those of the wrong size), converts their fields,
    // resolves external references and validates each record. Only records
    // whose ID lies in the rules' range are converted and validated, so a
    // manager may read several ranges one after the other.
    bool ReadManagedResources(bool managerInitialized, MResourceFile* file, const ResourceReadingRules& rules,
                              const ResourceReadingHooks& hooks, ProgressCallback callback);

    // ReadManagedResources under the caller's trace scope, whose failure it marks.
    bool ReadManagedResources(const TraceScope& trace, bool managerInitialized, MResourceFile* file,
                              const ResourceReadingRules& rules, const ResourceReadingHooks& hooks,
                              ProgressCallback callback);

    // Whether a container can be read or written: false after a log line
    // when there is none or it is not set up.
    static bool CheckFileReady(const MResourceFile* file);

    // Converts the versioned header of a record in place (by the current byte
    // order) and tells whether it is one of `type`; the version goes to
    // outVersion. A record shorter than the header has none and is left alone.
    static bool CheckVersionedHeader(MResource* resource, uint32_t type, uint32_t* outVersion);

    // Converts the swapped fields of a record's field table in place by the
    // current byte order. Refuses (changing nothing) when a field lies beyond
    // `length`.
    static bool FlipRecordFields(uint8_t* data, uint32_t length, std::span<const ResourceLayout::LayoutField> fields);

    // The record at `index` for a manager's per-record step, or null after
    // logging, in the words of the manager's record noun ("particle"), why:
    // the index is beyond the table, the slot or its data is empty, or the
    // record is shorter than `minimumLength`.
    uint8_t* CheckedRecordData(uint32_t index, const char* noun, uint32_t minimumLength) const;

    // The record of a type of `size` bytes at `index` for a manager's
    // per-record step: CheckedRecordData's checks, then a record shorter than
    // `size` (of any other length when `exactSize`) refused after the
    // manager's `wrongSizeLine` (the record's ID, its length and `size`).
    uint8_t* CheckedSizedRecord(uint32_t index, const char* noun, uint32_t size, bool exactSize,
                                const char* wrongSizeLine) const;
    // The record at `index`, or null, without a log line, beyond the table
    // or when it is shorter than `size` (not `size` bytes when `exactSize`).
    uint8_t* SizedRecordData(uint32_t index, uint32_t size, bool exactSize) const;

    // Makes a record of `type` under the next unused ID from `firstID` with
    // a copy of `length` bytes of `data` and adds it; its index, or 0 after
    // logging the failure ("Could not create a new particle resource." and
    // the like, in the words of `noun`).
    uint32_t AddNewRecord(uint32_t type, uint32_t firstID, const char* description, const void* data,
                          uint32_t length, const char* noun, const char* listName);

    // The ID of the first record held that matches `candidate`: same length
    // and description, and `same(heldData, candidateData)` says their bytes
    // agree the way the manager compares them. A candidate without data or
    // shorter than `minimumLength` matches nothing.
    template <typename Same>
    bool FindMatchingRecord(const MResource* candidate, uint32_t minimumLength, Same same, uint32_t* foundID) const
    {
        if (candidate == nullptr || candidate->GetResourceDataPointer() == nullptr ||
            candidate->GetResourceLength() < minimumLength)
            return false;
        const uint8_t* given = candidate->GetResourceDataPointer();
        const MString description = candidate->GetResourceDescription();
        for (uint32_t i = 0; i < table.Count(); i++)
        {
            const MResource* held = table[i];
            if (held == nullptr || held->GetResourceDataPointer() == nullptr ||
                held->GetResourceLength() != candidate->GetResourceLength() ||
                held->GetResourceDescription() != description)
                continue;
            if (same(held->GetResourceDataPointer(), given))
            {
                if (foundID != nullptr)
                    *foundID = held->GetResourceID();
                return true;
            }
        }
        return false;
    }

    // The editing members every manager shares (a manager with a rule of its
    // own keeps a member of the same name). Nothing in the game calls them.
    //
    // Adds a record taken from another file under the first unused ID from the
    // manager's first ID; the new ID goes to `newID` when given.
    bool InitializeFromResource(MResource* resource, uint32_t* newID)
    {
        return AddResourceAtNextUnusedID(resource, firstResourceID, newID);
    }

    // The duplicate test by a comparison table: the first record held of the
    // candidate's length and description that agrees in every stretch.
    bool FindEqualRecord(const MResource* candidate, uint32_t recordSize,
                         std::span<const record_editing::Stretch> stretches, uint32_t* foundID) const
    {
        return FindMatchingRecord(
            candidate, recordSize,
            [stretches](const uint8_t* held, const uint8_t* given) {
                return record_editing::SameStretches(held, given, stretches);
            },
            foundID);
    }

    // Calls visit(type, id, label) for every used reference of the record
    // held under `resourceID` (nothing when it is not held or is short).
    template <typename Visit>
    void ForEachListedReference(uint32_t resourceID, uint32_t recordSize,
                                std::span<const record_editing::Reference> references, Visit visit) const
    {
        const MResource* held = GetResourceFromResourceID(resourceID);
        if (held != nullptr)
            record_editing::ForEachListed(held->GetResourceDataPointer(), held->GetResourceLength(), recordSize,
                                          references, visit);
    }

    // What a new record's failures log, where a manager words them its own way.
    struct NewRecordTexts
    {
        const char* notMade;      // the record could not be made
        const char* dataNotMade;  // its data could not be copied in
        const char* notAdded;     // the table refused it
    };
    // AddNewRecord with the manager's own three texts.
    uint32_t AddNewRecord(uint32_t type, uint32_t firstID, const char* description, const void* data,
                          uint32_t length, const NewRecordTexts& texts);

    // Logs `countLine` with the number of records held (its one %d).
    void LogRecordCount(const char* countLine) const;

    bool IsInitialized() const { return initialized != 0; }
    uint32_t ResourceType() const { return resourceType; }
    uint32_t ResourceCount() const { return table.Count(); }
    uint32_t MaxResources() const { return table.Capacity(); }
    uint32_t FirstResourceID() const { return firstResourceID; }

    // The set-up steps every manager's Initialize shares, in its own words:
    // refuses a second call ("<className> object is already initialized.")...
    static bool RefuseSecondSetUp(int32_t managerInitialized, const char* className);
    // The opening check of a manager's steps that need it set up: false after
    // "<className> object is not initialized." when it is not.
    static bool RefuseBeforeSetUp(int32_t managerInitialized, const char* className);
    // ...and tells whether its table was `allocated` ("Could not allocate
    // space for <capacity> pointers to <entryClass> objects." when not).
    static bool TableAllocated(bool allocated, uint32_t capacity, const char* entryClass);

protected:
    // ...and sets up the table ("Could not initialize resource manager with
    // <capacity> <capacityNoun>." when it cannot).
    bool SetUpTable(uint32_t type, uint32_t firstID, uint32_t capacity, const char* capacityNoun);
    // The reference step's walk over the table: an empty slot ("Could not
    // obtain <noun> resource <index>.") or one without data ("... resource
    // data pointer <index>.") is logged and passed over; `visit(index, data)`
    // gets every other record.
    template <typename Visit>
    void ForEachRecordWithData(const char* noun, Visit visit) const
    {
        for (uint32_t i = 0; i < table.Count(); i++)
        {
            if (table[i] == nullptr)
                LogMissingRecord(noun, i, false);
            else if (table[i]->GetResourceDataPointer() == nullptr)
                LogMissingRecord(noun, i, true);
            else
                visit(i, table[i]->GetResourceDataPointer());
        }
    }
    static void LogMissingRecord(const char* noun, uint32_t index, bool dataOnly);
    // A manager's new record: AddNewRecord, then `settle(index)` (what the
    // manager does once a record is added) and its count line (one %d, the
    // number of records); false, without either, when it was not added.
    template <typename Settle>
    bool AddCountedRecord(uint32_t type, uint32_t firstID, const char* description, const void* data,
                          uint32_t length, const NewRecordTexts& texts, const char* countLine, uint32_t& index,
                          Settle settle)
    {
        const uint32_t before = table.Count();
        index = AddNewRecord(type, firstID, description, data, length, texts);
        if (table.Count() == before)
            return false;
        settle(index);
        LogRecordCount(countLine);
        return true;
    }

    // Logs and refuses when the manager or its table is not set up.
    bool CheckReady() const;
    // The opening checks of the operations that read from or write to a container.
    bool CheckReadyForFile(const MResourceFile* file) const;
    bool WriteResourcesToFile(MResourceFile* file, bool inRange, uint32_t firstID, uint32_t lastID);
    // AddResourcesFromFile (ResourceRangeLoad): each regular record is only
    // set aside in the load's block, to be made when first asked for. With
    // `step`, a record is set aside only when the step's checks pass on its
    // data, which are converted in place as they pass (while in the
    // processor's cache); any other is made now and goes through the step's
    // checks as soon as it is in the table.
    bool LoadRange(MResourceFile* file, uint32_t firstID, uint32_t lastID, ProgressCallback callback,
                   const RecordReadingStep* step = nullptr);
    // Inserts a record read from a file, or discards it when the table refuses it.
    bool TakeReadResource(MResource* resource, uint32_t* outIndex);

    int32_t initialized = 0;
    uint32_t resourceType = kBlankType;
    uint32_t firstResourceID = 0;
    RecordTable table;

private:
    // The parts of the reading pattern: the load of a range into the table
    // and the checks of each record it brings.
    friend class ResourceRangeLoad;
    friend class RecordReadingStep;
};
