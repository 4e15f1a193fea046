/*
 * Keeps thumbnail pictures as records in a resource table and moves them between that table, the
 * preferences and resource files. A new picture is turned into a record by
 * Thumbnail::StoreResourceData and gets its header here before it enters the table. Records read
 * from a file go through header check, update, byte flipping, external references and validation,
 * though for pictures these steps change no data. Initialize has to succeed before the file
 * readers will work.
 */
#include "ThumbnailManager.h"

#include <cstring>

#include "Logger.h"
#include "MPreferences.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "PropertiesReading.h"
#include "Thumbnail.h"
#include "VersionedRecordHeader.h"

// The pointer is null from constant initialization, before the constructor of the instance below
// passes it to its InstanceSlot.
ThumbnailManager* ThumbnailManager::thumbnailManager = nullptr;
ThumbnailManager thumbnailManager;

bool ThumbnailManager::Initialize()
{
    TRACE_FUNCTION();
    // RefuseSecondSetUp returns true when set-up may go on, hence the negation; the table is not
    // touched otherwise.
    if (!RefuseSecondSetUp(managerInitialized, "ThumbnailManager") ||
        !SetUpTable(kThumbnailType, kFirstThumbnailID, kMaxThumbnails, "thumbnail"))
    {
        TRACE_FAILURE();
        return false;
    }
    managerInitialized = 1;
    return true;
}

uint32_t ThumbnailManager::AddThumbnailResource(uint32_t resourceID, const Thumbnail* thumbnail, uint32_t lowestID)
{
    TRACE_FUNCTION();
    const bool replacing = GetResourceIndex(resourceID, nullptr);
    const uint32_t id = replacing ? resourceID : GetNextUnusedResourceID(lowestID);
    uint8_t* block = nullptr;
    uint32_t length = 0;
    // The order of the tests matters: the block is allocated by the last one, so a failure here
    // leaves nothing to free.
    if (thumbnail == nullptr || id == kNoThumbnail || !thumbnail->StoreResourceData(&block, &length))
    {
        TRACE_FAILURE();
        return kNoThumbnail;
    }
    // StoreResourceData leaves the type word 0. Writing the header again puts in the type that
    // CheckVersionedHeader is later asked to find.
    VersionedRecordHeader::Make(kThumbnailType).Write(block, false);

    MResource* record = new MResource;
    if (!record->CreateResource(kThumbnailType, id, kDescription, length, block))
    {
        delete record;
        delete[] block;
        TRACE_FAILURE();
        return kNoThumbnail;
    }
    delete[] block;
    // The old record goes only now that the new one is complete, so a failure up to here leaves it
    // in the table. It has to go before AddResource, since both carry the same ID.
    if (replacing)
        DeleteResource(id, true);
    if (!AddResource(record))
    {
        delete record;
        TRACE_FAILURE();
        return kNoThumbnail;
    }
    return id;
}

bool ThumbnailManager::InitializeFromResource(MResource* resource, uint32_t* outID, uint32_t lowestID)
{
    return AddResourceAtNextUnusedID(resource, lowestID, outID);
}

bool ThumbnailManager::GetThumbnailsFromPreferences(uint32_t firstID, uint32_t lastID)
{
    TRACE_FUNCTION();
    MPreferences* store = MPreferences::preferences;
    if (store == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    // An inverted range is an empty one and counts as success.
    if (firstID > lastID)
        return true;
    // A pilot whose thumbnail cannot be read (no file) simply has none.
    store->GetCustomResources(kThumbnailType, firstID, lastID, [this](MResource* record) {
        // The callback owns the record it is given: either the table takes it or it is deleted
        // here.
        if (!AddResource(record))
            delete record;
    });
    return true;
}

bool ThumbnailManager::AddThumbnailsToPreferences(uint32_t firstID, uint32_t lastID)
{
    TRACE_FUNCTION();
    MPreferences* store = MPreferences::preferences;
    if (store == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    // The preferences get their own copies: both tables free what they hold,
    // and a later hand-over replaces (and frees) the copy handed before.
    for (uint32_t index = 0; index < table.Count(); ++index)
    {
        MResource* record = table[index];
        if (record == nullptr || record->GetResourceID() < firstID || record->GetResourceID() > lastID)
            continue;
        MResource* copy = new MResource(*record);
        // A refused copy still belongs to this loop. The refusal does not change the result, and
        // the remaining records are still handed over.
        if (!store->AddCustomResource(copy))
            delete copy;
    }
    return true;
}

ResourceReadingRules ThumbnailManager::Rules(uint32_t firstID, uint32_t lastID) const
{
    // A picture is of any length and needs no conversion.
    return ManagerReadingRules(firstID, lastID, 0, {}, false,
                               {"ThumbnailManager object is not initialized.",
                                "Could not load thumbnail resources from the resource file.",
                                "There were problems finding all the external references for the thumbnail."});
}

// Binds the per-record steps to this manager for ReadManagedResources; ReadThumbnailResource calls
// the same steps directly, so a change to their order concerns both.
ResourceReadingHooks ThumbnailManager::Hooks()
{
    return ManagerReadingHooks<&ThumbnailManager::UpdateThumbnailResource, &ThumbnailManager::FlipNecessaryBytes,
                               &ThumbnailManager::UpdateExternalReferences,
                               &ThumbnailManager::ValidateThumbnailProperties>(this);
}

bool ThumbnailManager::ReadThumbnailResources(MResourceFile* file, uint32_t firstID, uint32_t lastID)
{
    TRACE_FUNCTION();
    return ReadManagedResources(orvexTraceScope_, managerInitialized != 0, file, Rules(firstID, lastID), Hooks(),
                                nullptr);
}

bool ThumbnailManager::ReadThumbnailResource(MResourceFile* file, uint32_t resourceID)
{
    TRACE_FUNCTION();
    const ResourceReadingRules rules = Rules(resourceID, resourceID);
    if (managerInitialized == 0)
    {
        LOG_MESSAGE(rules.notInitializedMessage);
        TRACE_FAILURE();
        return false;
    }
    uint32_t index = kNoThumbnail;
    if (!AddResourceFromFile(file, resourceID, &index, nullptr))
    {
        LOG_MESSAGE(rules.loadFailureMessage);
        TRACE_FAILURE();
        return false;
    }
    // The index keeps its preset value when AddResourceFromFile succeeds without reporting a table
    // position; there is then no record to process.
    if (index == kNoThumbnail)
        return true;
    uint32_t version = 0;
    // A record without a usable header is removed but not treated as a failed load. The return
    // must follow the deletion, because the steps below would use an index that no longer stands
    // for this record.
    if (!CheckVersionedHeader(table[index], kThumbnailType, &version))
    {
        LOG_MESSAGE("The version header information does not exist.");
        LOG_FORMAT("Deleting resource ID %d as a result.", static_cast<int>(resourceID));
        DeleteResource(resourceID, true);
        return true;
    }
    if (version < rules.currentVersion)
        UpdateThumbnailResource(index);
    ValidateResourcePointers();
    FlipNecessaryBytes(index);
    ValidateResourcePointers();
    if (!UpdateExternalReferences())
        LOG_MESSAGE(rules.externalReferencesMessage);
    ValidateThumbnailProperties(index);
    return true;
}

bool ThumbnailManager::CheckIndex(uint32_t index, const char* step)
{
    // Built by hand so that the trace carries the name of the calling step, which passes its own
    // __func__, and not CheckIndex.
    TraceScope orvexTraceScope_(__FILE__, __LINE__, step);
    if (CheckedRecordData(index, "thumbnail", 0) == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// A thumbnail record needs no conversion and an older version is kept as it
// is: each step only checks that the record is there.
bool ThumbnailManager::UpdateThumbnailResource(uint32_t index)
{
    return CheckIndex(index, __func__);
}

bool ThumbnailManager::FlipNecessaryBytes(uint32_t index)
{
    return CheckIndex(index, __func__);
}

bool ThumbnailManager::ValidateThumbnailProperties(uint32_t index)
{
    return CheckIndex(index, __func__);
}

// Thumbnails refer to no other resource; only missing records are reported.
bool ThumbnailManager::UpdateExternalReferences()
{
    TRACE_FUNCTION();
    // The empty function is enough, as the walk over the table does the reporting. The result is
    // true even when records are missing.
    ForEachRecordWithData("thumbnail", [](uint32_t, uint8_t*) {});
    return true;
}
