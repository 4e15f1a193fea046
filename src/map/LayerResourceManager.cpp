/*
 * Keeps the layer records of one kind in the inherited resource table, along with notes of the
 * byte order each was written in. `Initialize` has to succeed before `ReadLayerResources` will
 * run. Reading, taking in and replacing a record each note its order, and deleting drops the note.
 * `RecordOrder` answers from the notes and falls back to the current file's order when none fits.
 */
#include "LayerResourceManager.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <memory>

bool LayerResourceManager::Initialize()
{
    TRACE_FUNCTION();
    char capacityNoun[48];
    std::snprintf(capacityNoun, sizeof(capacityNoun), "%s layers", kind.word);
    // The table is set up only if the first test passes, so a second call leaves the existing
    // table alone.
    if (!RefuseSecondSetUp(managerInitialized, kind.className) ||
        !SetUpTable(kind.type, kind.firstID, kind.capacity, capacityNoun))
    {
        TRACE_FAILURE();
        return false;
    }
    // Set only after both steps succeed, so a failed attempt does not count as initialized.
    managerInitialized = 1;
    return true;
}

bool LayerResourceManager::ReadLayerResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    if (!RefuseBeforeSetUp(managerInitialized, kind.className))
    {
        TRACE_FAILURE();
        return false;
    }
    // What this read adds is in the order of this container (opening it set
    // that order); what was held before keeps its own.
    std::vector<uint32_t> heldBefore;
    // Going up through the IDs leaves `heldBefore` sorted, which the binary search below relies
    // on.
    for (uint32_t id = kind.readFirstID; id <= kind.readLastID; id++)
        if (ResourceExists(id))
            heldBefore.push_back(id);
    const bool read = AddResourcesFromFile(file, kind.readFirstID, kind.readLastID, callback);
    // Runs before the result is checked, so records added by a read that then failed still get
    // their order noted.
    for (uint32_t id = kind.readFirstID; id <= kind.readLastID; id++)
        if (ResourceExists(id) && !std::binary_search(heldBefore.begin(), heldBefore.end(), id))
            SetRecordOrder(id, MFile::currentEndianness);
    if (!read)
    {
        LOG_FORMAT("Could not load %s layer resources from the resource file.", kind.word);
        TRACE_FAILURE();
        return false;
    }
    LOG_FORMAT("Number of %s layer resources is now %d.", kind.word, static_cast<int>(ResourceCount()));
    return true;
}

bool LayerResourceManager::LayerExists(uint32_t resourceID) const
{
    const bool exists = ResourceExists(resourceID);
    LOG_FORMAT(exists ? "%s layer resource %d does exist." : "%s layer resource %d does not exist.",
               kind.capitalWord, static_cast<int>(resourceID));
    return exists;
}

bool LayerResourceManager::InitializeFromResource(MResource* resource, uint32_t firstID, uint32_t* outID)
{
    uint32_t id = 0;
    // The ID is chosen by the call, starting from `firstID`; `outID` is written only on success.
    if (!AddResourceAtNextUnusedID(resource, firstID, &id))
        return false;
    // A record taken from elsewhere is in the order of the file that is current.
    SetRecordOrder(id, MFile::currentEndianness);
    if (outID != nullptr)
        *outID = id;
    return true;
}

bool LayerResourceManager::DeleteResource(uint32_t resourceID, bool deleteRecord)
{
    // The note goes first: it holds the record's address, and a later record with the same ID and
    // address would otherwise inherit its order.
    ForgetRecordOrders(resourceID, resourceID);
    return ResourceManager::DeleteResource(resourceID, deleteRecord);
}

bool LayerResourceManager::DeleteResources(uint32_t firstID, uint32_t lastID)
{
    ForgetRecordOrders(firstID, lastID);
    return ResourceManager::DeleteResources(firstID, lastID);
}

int32_t LayerResourceManager::RecordOrder(uint32_t resourceID) const
{
    // A note counts only while the table still holds the very record it was made for; a different
    // record under the same ID does not match.
    const MResource* held = ResourceExists(resourceID) ? GetResourceFromResourceID(resourceID) : nullptr;
    for (uint32_t k = 0; k < knownOrderCount; k++)
        if (knownOrders[k].id == resourceID && knownOrders[k].resource == held && held != nullptr)
        {
            if (knownOrders[k].foreign == 0)
                return MFile::hostEndianness;
            // Notes store only whether the order differs from the host's, so a foreign record on a
            // little-endian host is big-endian.
            return MFile::hostEndianness == MFile::kBigEndian ? MFile::kLittleEndian : MFile::kBigEndian;
        }
    return MFile::currentEndianness;
}

void LayerResourceManager::SetRecordOrder(uint32_t resourceID, int32_t order)
{
    const MResource* held = ResourceExists(resourceID) ? GetResourceFromResourceID(resourceID) : nullptr;
    // Dropping the old note first keeps one note per ID and frees its slot before the limit is
    // tested.
    ForgetRecordOrders(resourceID, resourceID);
    // With the notes full, the order is not kept and `RecordOrder` answers with the current file's
    // order.
    if (held == nullptr || knownOrderCount >= kMostKnownOrders)
        return;
    knownOrders[knownOrderCount++] = {resourceID, held, static_cast<uint8_t>(order != MFile::hostEndianness ? 1 : 0)};
}

void LayerResourceManager::ForgetRecordOrders(uint32_t firstID, uint32_t lastID)
{
    // Compacts in place: `kept` never passes `k`, so no unread note is overwritten. Forgetting
    // 20000 among 10000, 20000 and 30000 moves 30000 to slot 1 and leaves a count of 2.
    uint32_t kept = 0;
    for (uint32_t k = 0; k < knownOrderCount; k++)
        if (knownOrders[k].id < firstID || knownOrders[k].id > lastID)
            knownOrders[kept++] = knownOrders[k];
    knownOrderCount = kept;
}

bool LayerResourceManager::CheckLayer(bool present, bool initialized) const
{
    if (!present)
    {
        LOG_FORMAT("The %s layer pointer provided was NULL.", kind.word);
        return false;
    }
    if (!initialized)
    {
        LOG_FORMAT("The %s layer provided is not initialized.", kind.word);
        return false;
    }
    return true;
}

bool LayerResourceManager::ReplaceResource(MResource* made, uint32_t resourceID)
{
    TRACE_FUNCTION();
    // Takes ownership of `made` at once, so each failure below frees it.
    std::unique_ptr<MResource> fresh(made);
    if (!fresh)
    {
        LOG_FORMAT("Creating a new resource from the %s layer failed.", kind.word);
        TRACE_FAILURE();
        return false;
    }
    // The old version leaves the table only now, and comes back when the new
    // one cannot take its place.
    std::unique_ptr<MResource> old;
    if (ResourceExists(resourceID))
    {
        LOG_FORMAT("The %s layer was already found, so replacing the old version.", kind.word);
        // The pointer is fetched before the table lets go of the record; passing false leaves the
        // record itself alive, now owned by `old`.
        old.reset(GetResourceFromResourceID(resourceID));
        DeleteResource(resourceID, false);
    }
    if (!AddResource(fresh.get()))
    {
        LOG_FORMAT("Adding the new %s layer resource %d failed.", kind.word, static_cast<int>(resourceID));
        // Once the old record is back in the table, `old` must give it up or it would be freed on
        // return.
        if (old && AddResource(old.get()))
            old.release();
        TRACE_FAILURE();
        return false;
    }
    // The table holds the new record from here on, while a replaced one is freed when `old` goes
    // out of scope.
    fresh.release();
    // The layers write what they store in the host's order.
    SetRecordOrder(resourceID, MFile::hostEndianness);
    LOG_FORMAT("Adding the new %s layer resource %d was successful.", kind.word, static_cast<int>(resourceID));
    LOG_FORMAT("Number of %s layer resources is now %d.", kind.word, static_cast<int>(ResourceCount()));
    return true;
}

const MResource* LayerResourceManager::StoredLayer(uint32_t resourceID) const
{
    // A missing ID and a record that cannot be obtained are logged differently, but the caller
    // gets null for both.
    if (!ResourceExists(resourceID))
    {
        LOG_FORMAT("The %s layer with resource ID %d does not exist.", kind.word, static_cast<int>(resourceID));
        return nullptr;
    }
    const MResource* resource = GetResourceFromResourceID(resourceID);
    if (resource == nullptr)
        LOG_FORMAT("The %s layer resource with ID %d could not be obtained.", kind.word, static_cast<int>(resourceID));
    return resource;
}

bool LayerResourceManager::Loaded(bool loaded, uint32_t resourceID) const
{
    if (!loaded)
    {
        LOG_FORMAT("The %s layer could not be initialized from resource ID %d.", kind.word,
                   static_cast<int>(resourceID));
        return false;
    }
    LOG_FORMAT("The %s layer with resource ID %d was initialized successfully.", kind.word,
               static_cast<int>(resourceID));
    return true;
}
