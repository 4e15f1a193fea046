// What a data manager's records give outside the game's reading of them: the
// records added to a container being written, each exported as a container
// of its own with a manifest line, the printed list and the pointer check of
// the log. Reads the manager's table in table order; an empty slot is
// reported and passed over.
#pragma once

#include <cstdint>

#include "MString.h"
#include "ResourceManager.h"

class MFile;
class MPath;
class MResource;
class MResourceFile;

class ResourceListing
{
public:
    explicit ResourceListing(const ResourceManager::RecordTable& table) : table(table) {}

    // Adds every record (only those of [firstID, lastID] when `inRange`) to
    // `file`, open for writing; false when any could not be added.
    bool AddTo(MResourceFile* file, bool inRange, uint32_t firstID, uint32_t lastID) const;
    // Writes each record as a container of its own in `folder` (its name
    // FileName's) and, when given, a title line and one line per record to
    // `manifest`; false when anything could not be written.
    bool ExportTo(const char* title, MPath* folder, MFile* manifest) const;
    // The records, one line each, on standard output.
    void Print() const;
    // A log line per record, a pointer missing logged as such.
    void ValidatePointers() const;

    // "TYPE-00007.orvx": the file name of an exported record.
    static MString FileName(const MResource* resource);
    // "ID 00007  -  TYPE  -        12 bytes  -  description".
    static MString ManifestInfo(const MResource* resource);

private:
    // Calls `visit(resource, index)` on each record in table order until it
    // returns true; an empty slot is reported and passed over.
    template <typename Visit>
    bool AnyResource(Visit visit) const;

    const ResourceManager::RecordTable& table;
};
