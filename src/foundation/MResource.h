// One resource in memory: its 64-byte entry (laid out exactly like the record
// header of a container file, held in the host's byte order) and its data, in
// a buffer the resource owns.
//
// The class also defines the record checksum (the standard CRC-32 of the data)
// and the order of resources: by type, then ID, both unsigned. Equality is
// equality of type and ID only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ResourceContainerLayout.h"

class MFile;
class MString;

class MResource
{
public:
    MResource();
    MResource(const MResource& source);
    ~MResource();

    // Builds the resource from a copy of `data` (which must not be null, even
    // for length 0). A null description gives "No resource description.";
    // longer descriptions keep their first 39 characters.
    bool CreateResource(uint32_t type, uint32_t id, const char* description, uint32_t length,
                        const void* data);
    // Reads a record header and its data from `file`, positioned at the header.
    // The header's CRC, type, ID and length are converted by the current byte
    // order (MFile::currentEndianness); tags, description and data stay as stored.
    bool ReadResource(MFile* file);
    // The same, refusing a record whose header claims more than `maxLength`
    // data bytes before anything is allocated (the container passes what is
    // left of the file).
    bool ReadResource(MFile* file, uint32_t maxLength);
    // The same from bytes already in memory: `record` holds `available` bytes
    // starting at a record header.
    bool ReadResourceFromMemory(const uint8_t* record, uint64_t available);

    bool PrepareResourceForWriting();

    MResource& Assign(const MResource* source);
    MResource& Assign(const MResource& source);
    MResource& operator=(const MResource& source);
    MResource& operator=(const MResource* source);

    void ClearResource();
    void ClearHeader();
    bool ResizeResource(uint32_t newLength);

    const ResourceLayout::RecordHeader* GetResourceEntryPointer() const;
    uint32_t GetResourceType() const;
    uint32_t GetResourceID() const;
    uint32_t GetResourceLength() const;
    uint8_t* GetResourceDataPointer() const;
    // The CRC field as held.
    uint32_t GetResourceIdentity() const;
    // The CRC-32 of the current data, computed now and not stored.
    uint32_t GetResourceCycles() const;
    MString GetResourceDescription() const;
    bool IsInitialized() const { return initialized != 0; }

    void SetResourceID(uint32_t id);
    void SetResourceDescription(const MString* description);

    bool operator<(const MResource& other) const;
    bool operator<=(const MResource& other) const;
    bool operator>(const MResource& other) const;
    bool operator>=(const MResource& other) const;
    bool operator==(const MResource& other) const;
    bool operator!=(const MResource& other) const;

    // The standard CRC-32 (reflected polynomial 0xEDB88320, initial value and
    // final complement 0xFFFFFFFF); 0 for empty data.
    static uint32_t CalculateCRC32(const void* data, size_t length);
    // Entry `index` of the 256-entry table of that polynomial.
    static uint32_t CRC32TableEntry(uint8_t index);

private:
    // Takes the record header in `bytes` (file order), converts it by the
    // current byte order and checks its length against `maxLength`.
    bool AcceptRecordHeader(const void* bytes, uint64_t maxLength);
    bool BothInitialized(const MResource& other) const;
    int Compare(const MResource& other) const;

    int32_t initialized = 0;
    ResourceLayout::RecordHeader entry{};
    uint8_t* data = nullptr;
    int32_t ownsData = 0;
};
