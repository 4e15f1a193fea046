// The preferences store: numbered preference records of type 'PREF' (opaque
// blocks that belong to whoever stores them) and custom records of other
// types (thumbnails), kept in a resource container in the user's Preferences
// folder.
//
// One instance, the global `preferences`; users reach it through
// MPreferences::preferences. The file changes only when it is saved, and a
// save replaces the old file only once the new one is completely written.
#pragma once

#include <cstdint>
#include <functional>

#include "MPath.h"
#include "MString.h"
#include "ResourceManager.h"

class MResource;

class MPreferences : public ResourceManager
{
public:
    static constexpr uint32_t kPreferenceType = FourCharCode("PREF");
    static constexpr uint32_t kFirstID = 1000;
    static constexpr uint32_t kLastReadID = 11000;
    static constexpr uint32_t kCapacity = 10000;

    static MPreferences* preferences;

    MPreferences();
    ~MPreferences();
    MPreferences(const MPreferences&) = delete;
    MPreferences& operator=(const MPreferences&) = delete;

    // Remembers the file name, locates the Preferences folder and sets up the table.
    bool Initialize(const char* fileName);
    // Loads the 'PREF' records 1000 to 11000 of the file; false on a first run.
    bool ReadPreferencesFile();
    // Writes every record of the table into a new file that replaces the old one.
    bool SavePreferencesFile();
    // Stores a copy of the bytes as 'PREF' record `id`, replacing one held.
    bool AddPreferenceResource(uint32_t id, const char* description, uint32_t length, const void* data);
    // The data of record `id` (valid until it is replaced); null when there is none.
    const uint8_t* GetPreferenceResource(uint32_t id, uint32_t* outLength = nullptr);
    // Takes the resource over, replacing a record with its ID; on failure the caller keeps it.
    bool AddCustomResource(MResource* resource);
    // A new resource read straight from the file (the caller owns it); null when absent.
    MResource* GetCustomResource(uint32_t type, uint32_t id);
    // Every record of `type` with an ID from `firstID` to `lastID` that the
    // file holds, in ID order, each a new resource handed to `take` (which
    // owns it), all read from one opening of the file; false when the file
    // could not be opened.
    bool GetCustomResources(uint32_t type, uint32_t firstID, uint32_t lastID,
                            const std::function<void(MResource*)>& take);

    bool IsPreferencesInitialized() const { return preferencesInitialized != 0; }
    // Whether a record was added or replaced with other bytes since the file
    // was last read or saved: the player's changes not yet on the disk.
    bool HasUnsavedChanges() const { return unsavedChanges; }

private:
    // Opens the stored file for reading, salvaging a damaged one; logs and
    // answers false when it cannot be opened.
    bool OpenStoredFile(MResourceFile* file);
    // Removes and deletes the record with that ID; logs when there was none.
    // Notes a change unless the record held has the same type and bytes as
    // `replacement`.
    void ReplaceExisting(uint32_t id, const MResource& replacement);

    bool unsavedChanges = false;
    int32_t preferencesInitialized = 0;
    MString fileName;
    MPath folder;
};

extern MPreferences preferences;
