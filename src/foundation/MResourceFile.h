// A resource container file, opened either for reading (header and table of
// contents in memory, single resources read on demand) or created for writing
// (resources collected in memory, the whole file written at the close).
//
// Reading: OpenResourceFile, then GetLargestResourceIDInRange / ResourceExists
// / GetResource per ID, then CloseResourceFile. Everything read from the file
// is checked against the file's size before it is used; a bad file is refused
// with a log line.
//
// Writing: CreateResourceFile, AddNewResource in any order, CloseResourceFile.
// The file is written to a temporary file beside the old one, flushed and
// renamed over it, so a failed save leaves the previous file whole.
//
// Opening a container sets the process-wide byte order (MFile::currentEndianness)
// to the file's; closing a written container sets it back to the host's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "MFile.h"
#include "MResource.h"
#include "MString.h"
#include "ResourceContainerLayout.h"
#include "ResourceFileWriter.h"
#include "ResourceTable.h"

class MPath;
class ResourceRangeRead;
namespace platform {
class FileMapping;
}

class MResourceFile
{
public:
    MResourceFile();
    // Closes a file still open; a container still being written is discarded.
    ~MResourceFile();
    MResourceFile(const MResourceFile&) = delete;
    MResourceFile& operator=(const MResourceFile&) = delete;

    bool OpenResourceFile(MPath* folder, const char* fileName);
    bool CreateResourceFile(MPath* folder, const char* fileName);
    // Adds a copy of `resource` (with a fresh CRC, also stored in the caller's
    // resource); equal type and ID go after those already added.
    bool AddNewResource(MResource* resource);
    // Write mode: writes the whole file, then replaces the old file with it.
    // Both modes: closes the file and makes the object idle.
    bool CloseResourceFile();

    // A new resource (the caller owns it) holding the first resource of that
    // type and ID in table order; null when absent or on any failure.
    MResource* GetResource(uint32_t type, int32_t id);
    bool ResourceExists(uint32_t type, int32_t id);
    // A new resource (the caller owns it) holding table-of-contents entry
    // `index`: the same bytes GetResource gives for that entry's type and ID
    // when it is the first of them, without searching the table again. Null
    // when the index is out of range or on any failure.
    MResource* GetResourceByIndex(uint32_t index);

    // One table-of-contents entry found by GetResourceIndexesInRange.
    using ResourceLocation = ResourceTable::Location;
    // The entries of `type` with IDs in [lowestID, highestID], one per ID in
    // ascending ID order, each the first of its type and ID in table order (the
    // one GetResource reads). On a sorted table this is a halving search and
    // the run of the range, so a range load never costs range width times
    // entries. False when the object is not open for reading.
    //
    // With `span`, also gives where the records found lie in the file, for
    // a RangeRead of these locations to start from.
    // The first byte of the records, the end of their last, and the bytes
    // they hold (headers and data).
    using RangeSpan = ResourceTable::Span;
    bool GetResourceIndexesInRange(uint32_t type, uint32_t lowestID, uint32_t highestID,
                                   std::vector<ResourceLocation>* locations, RangeSpan* span = nullptr);
    // The same entries when they are one run of the sorted table with every
    // ID once, as they are in any file this program writes: table indexes
    // [*first, *first + *count), with `span` as above. Nothing is listed
    // entry by entry. False, quietly and setting nothing, when the file is
    // not open for reading, its table is not sorted or an ID of the range
    // appears twice: GetResourceIndexesInRange then gives the entries.
    bool GetResourceRunInRange(uint32_t type, uint32_t lowestID, uint32_t highestID, uint32_t* first,
                               uint32_t* count, RangeSpan* span);

    // A load of many records at once (ResourceRangeRead.h).
    using RangeRead = ResourceRangeRead;
    // Table entry `index` like GetResourceByIndex, but with the data left
    // where they lie in a read-only mapping of the file, which the resource
    // keeps (after the file is closed too) instead of a copy: for records
    // that are only ever read. Nothing may write to the resource's data.
    // Where the file cannot be mapped, or the data would not lie aligned,
    // the record is read as GetResourceByIndex reads it.
    MResource* GetMappedResourceByIndex(uint32_t index);
    bool GetResourceInformation(uint32_t index, uint32_t* type, uint32_t* id, uint32_t* length);
    uint32_t GetResourceTypeCount(uint32_t type);
    uint32_t GetResourceTypeCountInRange(uint32_t type, uint32_t lowestID, uint32_t highestID);
    uint32_t GetIndexedResourceID(uint32_t type, uint32_t n);
    // Largest ID of the type in [lowest, highest]; 0 when none; `lowestID`
    // itself when lowest >= highest.
    uint32_t GetLargestResourceIDInRange(uint32_t type, uint32_t lowestID, uint32_t highestID);
    // 32-bit fingerprint of the open file; 0 on failure.
    uint32_t GetFileResourceInfo();

    // "TYPE-00007.orvx": the file name of an exported single resource.
    static MString CreateResourceFileName(const MResource* resource);
    // "ID 00007  -  TYPE  -        12 bytes  -  description".
    static MString CreateResourceManifestInfo(const MResource* resource);
    // Writes `resource` as a container of its own in `folder` and appends its
    // line to `manifest` (may be null). False when the file could not be
    // written completely or the manifest line could not be added.
    bool ExportSingleResource(MPath* folder, MResource* resource, MFile* manifest);

    // The fingerprint's mixing of one stored CRC word (as it lies in the file,
    // most significant byte first): four table rounds, not complemented.
    static uint32_t MixFingerprintWord(uint32_t storedCRC);

    bool IsInitialized() const { return initialized != 0; }
    bool IsOpen() const { return open != 0; }
    bool IsReading() const { return reading != 0; }
    // Read mode: the number of resources in the table of contents.
    uint32_t GetResourceCount() const { return header.resourceCount; }
    const ResourceLayout::FileHeader& GetHeader() const { return header; }

    uint32_t fileCreator;
    uint32_t fileType;

    // The creation date a new container's header gets; all zero (the
    // default) means the local time of the CreateResourceFile call. Writers
    // that must give the same bytes on every run (the data builder) set it.
    struct CreationDate
    {
        uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    };
    CreationDate creationDate;

    // Off (the default), the tags and record CRC words go out as held in
    // memory, the way this program has always written its own files. On, they
    // go out in the file's byte order like every other word, so a big-endian
    // file reads 'RTOC', 'RSRC' and 'DATA' from their first byte and its bytes
    // are the same on any host: the form data files are shipped in. Set by
    // writers of data files (the data builder).
    bool tagsInFileOrder = false;

    // Set by readers of the player's own files before opening. Such a file is
    // checked whole (every record against its table entry and its CRC); a
    // damaged one (a bad header, a table entry outside the file, a cut end, a
    // record that disagrees with its entry or its CRC) is opened with a table
    // of the records found intact in it, and the damaged file is kept beside
    // it (DamagedFiles.h) before anything can be saved over it. Off, a damaged
    // file is refused whole, as data files are.
    bool salvageDamaged = false;
    // The last open read a damaged file's intact records only.
    bool WasSalvaged() const { return salvaged; }

private:
    friend class ResourceRangeRead;

    // Read-ahead window: big enough that a walk over a data file's records
    // costs few reads, small enough to be nothing beside the records themselves.
    static constexpr uint32_t kWindowSize = 256 * 1024;

    // The open of an intact container; refuses a damaged one.
    bool OpenIntact(MPath* folder, const char* fileName);
    // The file open and its table in memory: ready for reading.
    void BeginReading();
    // Opens the file with a table rebuilt from the intact records found in
    // `bytes` (the whole file) and keeps the damaged file beside it.
    bool OpenSalvaging(MPath* folder, const char* fileName, const std::vector<uint8_t>& bytes);
    // Open and create refuse a second start or a missing folder or name; logs why.
    bool CheckCanStart(const MPath* folder, const char* fileName) const;
    // The header's fields, one log line each; a new file's log shows the second too.
    void LogHeader(bool withSecond) const;
    bool CheckReadable(bool quiet);
    bool CheckTableInMemory();
    // Readable, with the table in memory and `index` within it; logs why not.
    bool CheckIndexReadable(uint32_t index);
    // Reads the record of table entry `index` (in range) into a new resource; null on failure.
    MResource* ReadEntry(uint32_t index);
    // `count` bytes at `position` through the read-ahead window; null when the
    // window cannot hold them or the file cannot fill it.
    const uint8_t* WindowAt(uint64_t position, uint32_t count);
    // Allocates the window on first use; false (capacity 0) when it cannot be had.
    bool HaveWindow();
    void ReleaseTable();

    bool salvaged = false;
    int32_t initialized = 0;
    int32_t open = 0;
    int32_t reading = 1;
    MFile file;
    ResourceLayout::FileHeader header{};
    uint32_t fileSize = 0;
    // Read mode: the table of contents.
    ResourceTable contents;
    // Write mode: the resources added and the writing of the file.
    ResourceFileWriter writer{file};

    // Read-ahead window over the file, so a walk over the records in table
    // order costs one read per window instead of a seek and two reads each.
    std::unique_ptr<uint8_t[]> window;
    uint32_t windowCapacity = 0;
    uint64_t windowStart = 0;
    uint32_t windowLength = 0;

    // Read mode: the whole file mapped read-only, made on the first mapped
    // read and shared with the resources that point into it.
    std::shared_ptr<const platform::FileMapping> mapping;
    bool mappingRefused = false;
};

#include "ResourceRangeRead.h"
