/*
 * Keeps preference records in an in-memory table and moves them between it and one container file.
 * Initialize has to succeed before records can be loaded, saved, added or looked up, because it
 * sets the file name, the folder and the table that those calls use. Both ways of adding a record
 * go through ReplaceExisting, which raises the unsaved-changes flag; a load sets that flag anew
 * and a completed save clears it. The custom getters bypass the table and read the stored file, so
 * they see what was last saved.
 */
#include "MPreferences.h"

#include <cstring>
#include <new>

#include "Logger.h"
#include "MResource.h"
#include "MResourceFile.h"

// Constant initialization sets this null before any constructor runs, so it cannot wipe out the
// address that the global object's constructor stores here.
MPreferences* MPreferences::preferences = nullptr;

MPreferences preferences;

namespace {

constexpr uint32_t kCreator = FourCharCode("ORVX");
const char kNotInitialized[] = "The preferences object has not been initialized.";

} // namespace

MPreferences::MPreferences()
{
    // Inside the class this name finds the static pointer, which hides the global object of the
    // same name.
    preferences = this;
}

MPreferences::~MPreferences()
{
    preferencesInitialized = 0;
    // A store that goes away must not stay registered as the one users reach.
    if (preferences == this)
        preferences = nullptr;
}

bool MPreferences::Initialize(const char* name)
{
    TRACE_FUNCTION();
    // A repeated call succeeds without looking at its argument: the name given first stays in
    // force.
    if (preferencesInitialized != 0)
    {
        LOG_MESSAGE("The preferences file is already initialized.");
        return true;
    }
    if (name == nullptr)
    {
        LOG_MESSAGE("The preferences file name was NULL.");
        TRACE_FAILURE();
        return false;
    }
    fileName = name;
    if (!folder.InitializePathToPreferencesDirectory())
    {
        LOG_MESSAGE("Could not initialize path to the preferences directory.");
        TRACE_FAILURE();
        return false;
    }
    // A failed earlier attempt may have set up the table already.
    if (!IsInitialized() && !ResourceManager::Initialize(kPreferenceType, kFirstID, kCapacity))
    {
        LOG_MESSAGE("Could not initialize the preferences file resource manager successfully.");
        TRACE_FAILURE();
        return false;
    }
    // Set last, so that a method which finds the flag set can count on the name, the folder and
    // the table. After a failure the flag is still 0 and a later call goes through the steps again
    // with its own name.
    preferencesInitialized = 1;
    return true;
}

bool MPreferences::ReadPreferencesFile()
{
    TRACE_FUNCTION();
    if (preferencesInitialized == 0)
    {
        LOG_MESSAGE(kNotInitialized);
        TRACE_FAILURE();
        return false;
    }
    MResourceFile file;
    if (!OpenStoredFile(&file))
    {
        TRACE_FAILURE();
        return false;
    }
    // The outcome is kept rather than tested at once, so that the file is closed and the change
    // flag is set whether or not the load worked.
    bool loaded = AddResourcesFromFile(&file, kFirstID, kLastReadID, nullptr);
    file.CloseResourceFile();
    // What was read is what the file holds; of a damaged file (whose copy is
    // kept) only the intact records, which the next save writes whole.
    unsavedChanges = file.WasSalvaged();
    if (!loaded)
    {
        LOG_MESSAGE("Could not read the preferences resources.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool MPreferences::SavePreferencesFile()
{
    TRACE_FUNCTION();
    if (preferencesInitialized == 0)
    {
        LOG_MESSAGE(kNotInitialized);
        TRACE_FAILURE();
        return false;
    }
    MResourceFile file;
    file.fileCreator = kCreator;
    file.fileType = kPreferenceType;
    if (!file.CreateResourceFile(&folder, fileName.Data()))
    {
        LOG_MESSAGE("Could not create new preferences resource file.");
        TRACE_FAILURE();
        return false;
    }
    if (!AddResourcesToResourceFile(&file))
    {
        // The container is discarded unwritten when `file` goes: the previous
        // file stays as it was rather than being replaced by a partial one.
        LOG_MESSAGE("Could not add preferences resource to resource file.");
        TRACE_FAILURE();
        return false;
    }
    // The close writes a temporary file and renames it over the old one; a
    // failure there leaves the old file whole and is reported.
    if (!file.CloseResourceFile())
    {
        LOG_MESSAGE("Could not write the preferences resource file.");
        TRACE_FAILURE();
        return false;
    }
    // Cleared only after the close has succeeded: a save that fails at an earlier step leaves the
    // changes marked as unsaved.
    unsavedChanges = false;
    return true;
}

void MPreferences::ReplaceExisting(uint32_t id, const MResource& replacement)
{
    const MResource* held = GetResourceFromResourceID(id);
    const uint32_t length = replacement.GetResourceLength();
    // The order of the tests matters: the lengths are known to be equal before memcmp reads that
    // many bytes from both sides, and two empty records are equal without their pointers being
    // used. The description does not count.
    const bool same = held != nullptr && held->GetResourceType() == replacement.GetResourceType() &&
                      held->GetResourceLength() == length &&
                      (length == 0 || (held->GetResourceDataPointer() != nullptr &&
                                       replacement.GetResourceDataPointer() != nullptr &&
                                       std::memcmp(held->GetResourceDataPointer(),
                                                   replacement.GetResourceDataPointer(), length) == 0));
    // With no record held, `same` is false, so a new ID counts as a change. Storing the same four
    // bytes twice under ID 1000 raises the flag the first time only; the flag is never lowered
    // here.
    if (!same)
        unsavedChanges = true;
    // Adding an ID for the first time comes through here, so this log line is normal then and the
    // caller goes on to add its record.
    if (held == nullptr)
    {
        LOG_FORMAT("The preference resource with ID %d could not be deleted.", static_cast<int>(id));
        return;
    }
    // The comparison has to be finished by now, since this ends the life of the record `held`
    // points to.
    if (!DeleteResource(id, true))
        LOG_FORMAT("The preference resource with ID %d could not be deleted.", static_cast<int>(id));
}

bool MPreferences::AddPreferenceResource(uint32_t id, const char* description, uint32_t length, const void* data)
{
    TRACE_FUNCTION();
    if (preferencesInitialized == 0)
    {
        LOG_MESSAGE(kNotInitialized);
        TRACE_FAILURE();
        return false;
    }
    // The nothrow form returns null when memory runs out, which the test below relies on.
    MResource* resource = new (std::nothrow) MResource();
    if (resource == nullptr)
    {
        LOG_FORMAT("Could not create new resource for preference ID %d.", static_cast<int>(id));
        TRACE_FAILURE();
        return false;
    }
    // The new record is built in full before the held one is touched, so null data or a failed
    // allocation leaves the old record in the table.
    if (!resource->CreateResource(kPreferenceType, id, description, length, data))
    {
        delete resource;
        LOG_FORMAT("Could not create new new resource for preference ID %d.", static_cast<int>(id));
        LOG_FORMAT("Size of preference information is %d bytes.", static_cast<int>(length));
        TRACE_FAILURE();
        return false;
    }
    ReplaceExisting(id, *resource);
    if (!AddResource(resource))
    {
        // The table did not take the resource, so it is still owned here.
        delete resource;
        LOG_FORMAT("Could not add resource for preference ID %d.", static_cast<int>(id));
        LOG_FORMAT("Size of preference information is %d bytes.", static_cast<int>(length));
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// Goes from ID to table index to resource to data. The pointer leads into the table's own record,
// not to a copy, and `outLength` is written only on success.
const uint8_t* MPreferences::GetPreferenceResource(uint32_t id, uint32_t* outLength)
{
    TRACE_FUNCTION();
    if (preferencesInitialized == 0)
    {
        LOG_MESSAGE(kNotInitialized);
        TRACE_FAILURE();
        return nullptr;
    }
    if (!ResourceExists(id))
    {
        LOG_FORMAT("The preference resource with ID %d does not exist.", static_cast<int>(id));
        TRACE_FAILURE();
        return nullptr;
    }
    uint32_t index = 0;
    if (!GetResourceIndex(id, &index))
    {
        LOG_FORMAT("Could not get resource index for resource ID %d.", static_cast<int>(id));
        TRACE_FAILURE();
        return nullptr;
    }
    MResource* resource = GetResource(index);
    const uint8_t* data = resource != nullptr ? resource->GetResourceDataPointer() : nullptr;
    if (data == nullptr)
    {
        LOG_FORMAT("The pointer to preference resource %d was NULL.", static_cast<int>(id));
        TRACE_FAILURE();
        return nullptr;
    }
    if (outLength != nullptr)
        *outLength = resource->GetResourceLength();
    return data;
}

bool MPreferences::AddCustomResource(MResource* resource)
{
    TRACE_FUNCTION();
    if (preferencesInitialized == 0)
    {
        LOG_MESSAGE(kNotInitialized);
        TRACE_FAILURE();
        return false;
    }
    if (resource == nullptr)
    {
        LOG_MESSAGE("The custom resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    uint32_t id = resource->GetResourceID();
    // Records are found by ID alone, whatever their type, so a custom record displaces a 'PREF'
    // record with the same number. The resource passed in must not be the one already held under
    // that ID, because that one is deleted here.
    ReplaceExisting(id, *resource);
    if (!AddResource(resource))
    {
        LOG_FORMAT("Could not add custom resource with ID %d.", static_cast<int>(id));
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool MPreferences::OpenStoredFile(MResourceFile* file)
{
    // A damaged file gives up what it still holds intact.
    file->salvageDamaged = true;
    if (file->OpenResourceFile(&folder, fileName.Data()))
        return true;
    LOG_MESSAGE("Could not open existing preferences resource file.");
    return false;
}

MResource* MPreferences::GetCustomResource(uint32_t type, uint32_t id)
{
    TRACE_FUNCTION();
    MResourceFile file;
    if (!OpenStoredFile(&file))
    {
        TRACE_FAILURE();
        return nullptr;
    }
    MResource* resource = file.GetResource(type, static_cast<int32_t>(id));
    file.CloseResourceFile();
    return resource;
}

bool MPreferences::GetCustomResources(uint32_t type, uint32_t firstID, uint32_t lastID,
                                      const std::function<void(MResource*)>& take)
{
    TRACE_FUNCTION();
    // Opening the file reads it whole (and once more to check its records):
    // a range of records is read from a single opening.
    MResourceFile file;
    if (!OpenStoredFile(&file))
    {
        TRACE_FAILURE();
        return false;
    }
    // The counter is 64 bits wide so that a `lastID` of 0xFFFFFFFF ends the loop; a 32-bit counter
    // would wrap to 0 and go on. When `firstID` is above `lastID` nothing is handed over and the
    // result is still true.
    for (uint64_t id = firstID; id <= lastID; ++id)
    {
        MResource* resource = file.GetResource(type, static_cast<int32_t>(id));
        if (resource != nullptr)
            take(resource);
    }
    file.CloseResourceFile();
    return true;
}
