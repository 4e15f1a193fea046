/*
 * Reads and writes containers made of a header, a table of contents and records. Opening for
 * reading checks the header, loads the table and ends in BeginReading. After that, lookups ask the
 * table for an index, and the record there becomes an MResource, through a sliding window, a
 * direct read or a memory mapping. Writing goes through CreateResourceFile, AddNewResource and
 * CloseResourceFile in that order, with the writer doing the file work. The flags initialized,
 * open and reading decide which calls are accepted. With salvageDamaged set, a file that fails its
 * checks is opened from the intact records found in it.
 */
#include "MResourceFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "ContainerSalvage.h"
#include "DamagedFiles.h"
#include "DataFileTrouble.h"
#include "KeptFiles.h"
#include "Logger.h"
#include "MPath.h"
#include "PlatformFileMapping.h"

#include <sys/stat.h>

using namespace ResourceLayout;

// OpenIntact compares and assigns values across the two sets of constants, so they have to stay
// equal.
static_assert(int(MFile::kBigEndian) == kBigEndian && int(MFile::kLittleEndian) == kLittleEndian);

namespace {

// How much of the table the read of the header brings along: a system call
// costs about as much as copying a few kilobytes more.
constexpr uint32_t kTableInFirstRead = 4096;

constexpr uint32_t kDefaultCreator = FourCharCode("ORVX");
constexpr uint32_t kDefaultType = FourCharCode("orvx");

bool IsForeign(int order)
{
    return order != MFile::hostEndianness;
}

// One character of a type code in a file name: anything that could leave the
// folder or end the name early becomes '_'.
char FileNameCharacter(uint32_t type, int shift)
{
    // Shift 24 picks the first character and shift 0 the last. In 0x61622F64, shift 8 gives 0x2F,
    // a slash, which becomes '_'. Bytes from 0x80 up pass unchanged.
    const auto c = static_cast<unsigned char>(type >> shift);
    return (c < 0x20 || c == '/' || c == 0x7F) ? '_' : static_cast<char>(c);
}

// Replaces nothing, unlike FileNameCharacter, because the result goes into a line of text and not
// into a path.
char TextCharacter(uint32_t type, int shift)
{
    return static_cast<char>(type >> shift);
}

} // namespace

MResourceFile::MResourceFile() : fileCreator(kDefaultCreator), fileType(kDefaultType) {}

MResourceFile::~MResourceFile()
{
    // CloseResourceFile clears open, so an object closed properly skips this block.
    if (open != 0)
    {
        file.CloseFile();
        if (reading == 0)
        {
            // A write begun and never closed did not land.
            writer.Abandon();
        }
    }
    initialized = 0;
    open = 0;
    ReleaseTable();
}

// Drops what belongs to one container's contents, but leaves the file itself, the header, fileSize
// and the three state flags to the caller. Clearing mappingRefused gives the next container its
// own attempt at a mapping.
void MResourceFile::ReleaseTable()
{
    contents.Release();
    window.reset();
    mapping.reset();
    mappingRefused = false;
    windowCapacity = 0;
    windowStart = 0;
    windowLength = 0;
}

// Shared by the calls that open and create. An object handles one container at a time: while
// initialized is set, a second start is refused and the current file stays untouched.
bool MResourceFile::CheckCanStart(const MPath* folder, const char* fileName) const
{
    if (initialized != 0)
    {
        LOG_MESSAGE("The resource file has already been initialized.");
        return false;
    }
    if (folder == nullptr)
    {
        LOG_MESSAGE("The new path pointer is NULL.");
        return false;
    }
    if (fileName == nullptr)
    {
        LOG_MESSAGE("The new file name pointer is NULL.");
        return false;
    }
    return true;
}

void MResourceFile::LogHeader(bool withSecond) const
{
    // The precision stops the output after seven characters, so the magic needs no terminating
    // zero.
    LOG_FORMAT("Resource file header ...... %.7s", header.magic);
    LOG_FORMAT("Resource file year ........ %d", header.year);
    LOG_FORMAT("Resource file month ....... %d", header.month);
    LOG_FORMAT("Resource file day ......... %d", header.day);
    LOG_FORMAT("Resource file hour ........ %d", header.hour);
    LOG_FORMAT("Resource file minute ...... %d", header.minute);
    if (withSecond)
        LOG_FORMAT("Resource file second ...... %d", header.second);
    LOG_FORMAT("Resource file types ....... %u", header.typeCount);
    LOG_FORMAT("Resource file resources ... %u", header.resourceCount);
}

// Opens a container whose header and table pass their checks. The order matters: size, magic, byte
// order, table bounds, then the table itself, each step relying on the one before. The flags are
// raised only by BeginReading at the end, so a refused open leaves the object free for another
// try.
bool MResourceFile::OpenIntact(MPath* folder, const char* fileName)
{
    TRACE_FUNCTION();
    if (!CheckCanStart(folder, fileName))
    {
        TRACE_FAILURE();
        return false;
    }

    initialized = 0;
    open = 0;
    reading = 1;
    ReleaseTable();
    header = FileHeader{};
    if (!file.OpenFile(folder, fileName, MFile::MFileReadMode))
    {
        LOG_MESSAGE("Could not open resource file.");
        TRACE_FAILURE();
        return false;
    }

    // Every refusal from here on closes the file again: nothing can use it.
    // A data file of the game's own (the player's files are salvaged instead)
    // is noted, so that the player can be told which file it was.
    auto refuse = [this, fileName]() {
        if (!salvageDamaged)
            data_file_trouble::NoteUnreadable(fileName);
        // open is still 0 at this point, so the destructor would not close the file; it has to be
        // done here. The constant false lets each check end with a plain return of this call.
        file.CloseFile();
        ReleaseTable();
        header = FileHeader{};
        return false;
    };

    // The size from the file's status (one call, where seeking to the end,
    // asking the position and seeking back took three); a file too large for
    // the format's 32-bit offsets counts as unreadable, as before.
    fileSize = 0;
    struct stat status{};
    // When fstat fails or the size does not fit, fileSize stays 0 and the size check below refuses
    // the file.
    if (fstat(file.Descriptor(), &status) == 0 && status.st_size >= 0 && status.st_size <= off_t(UINT32_MAX))
        fileSize = static_cast<uint32_t>(status.st_size);
    if (fileSize < kSmallestOpenableSize)
    {
        LOG_MESSAGE("The resource file is too small and is probably truncated.");
        LOG_ERROR_SUMMARY("The resource file is too small and is probably truncated.");
        TRACE_FAILURE();
        return refuse();
    }

    // The header and the start of the table come in one read: a small
    // container's whole table does, and a large one's rest follows in one more.
    uint8_t opening[kFileHeaderSize + kTableInFirstRead];
    // A file shorter than the buffer is read whole. The copy of the header below needs at least
    // kFileHeaderSize bytes, so kSmallestOpenableSize must not drop below that.
    const auto firstRead = static_cast<uint32_t>(std::min<uint64_t>(sizeof opening, fileSize));
    if (!MFile::ReadAt(file.Descriptor(), opening, firstRead, 0))
    {
        LOG_MESSAGE("Could not read the resource file header.");
        TRACE_FAILURE();
        return refuse();
    }
    std::memcpy(&header, opening, kFileHeaderSize);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0)
    {
        LOG_MESSAGE("This is not a resource file.");
        TRACE_FAILURE();
        return refuse();
    }

    // The type count is small in the writer's order, so a large value read in
    // the host's order means the file was written in the other order.
    const int fileOrder = header.typeCount < kForeignTypeCountThreshold
                              ? MFile::hostEndianness
                              : (MFile::hostEndianness == kBigEndian ? kLittleEndian : kBigEndian);
    // The verdict is used twice: for the header's fields below, and by Validate, which receives
    // the table entries still as they lie in the file.
    const bool foreign = IsForeign(fileOrder);
    // The verdict governs everything read from this container from now on. It
    // is taken before the table is read, so a table refused below leaves it set.
    MFile::currentEndianness = fileOrder;
    // Has to come after the type count was judged in its raw form, and before the header is logged
    // or resourceCount is used.
    if (foreign)
        SwapFields(&header, kFileHeaderFields, kSwapAlways);

    LogHeader(false);

    // The table must lie inside the file before anything is allocated for it.
    const uint64_t resourceCount = header.resourceCount;
    if (RecordsStart(resourceCount) > fileSize)
    {
        LOG_FORMAT("The table of contents of %u resources runs past the end of the file (%u bytes).",
                   header.resourceCount, fileSize);
        LOG_ERROR_SUMMARY("The resource file table of contents runs past the end of the file.");
        TRACE_FAILURE();
        return refuse();
    }

    if (!contents.Allocate(resourceCount))
    {
        LOG_FORMAT("Could not allocate memory for %u resource entries.", header.resourceCount);
        TRACE_FAILURE();
        return refuse();
    }
    // The product is computed in 64 bits, and the cast loses nothing because the table was shown
    // above to fit in a file with a 32-bit size.
    const auto tableBytes = static_cast<uint32_t>(kTOCEntrySize * resourceCount);
    // A table of 600 bytes is already complete in the first read. For one of 10,000 bytes in a
    // larger file, 4,096 are copied from the buffer and the other 5,904 are read from right behind
    // them.
    const uint32_t alreadyRead = std::min(tableBytes, firstRead - kFileHeaderSize);
    std::memcpy(contents.Entries(), opening + kFileHeaderSize, alreadyRead);
    if (tableBytes > alreadyRead &&
        !MFile::ReadAt(file.Descriptor(), reinterpret_cast<uint8_t*>(contents.Entries()) + alreadyRead,
                       tableBytes - alreadyRead, kFileHeaderSize + alreadyRead))
    {
        LOG_MESSAGE("Could not read all the TOC entries.");
        TRACE_FAILURE();
        return refuse();
    }
    if (!contents.Validate(foreign, fileSize))
    {
        LOG_ERROR_SUMMARY("The resource file table of contents points outside the file.");
        TRACE_FAILURE();
        return refuse();
    }

    BeginReading();
    return true;
}

// The last step of both OpenIntact and OpenSalvaging. header, contents and fileSize must be final
// before it runs: the window's capacity comes from fileSize, and the flags set here let the
// lookups through.
void MResourceFile::BeginReading()
{
    // The window itself is only had when a record is first read through it
    // (range loads never are).
    windowCapacity = static_cast<uint32_t>(std::min<uint64_t>(kWindowSize, fileSize));
    window.reset();
    windowStart = 0;
    windowLength = 0;

    initialized = 1;
    open = 1;
    reading = 1;
}

// Tests the flags in the order in which they become meaningful, so the message names the first
// thing that is missing. Callers that treat an unreadable file as an ordinary "no" pass quiet.
bool MResourceFile::CheckReadable(bool quiet)
{
    const char* problem = nullptr;
    if (initialized == 0)
        problem = "The resource file has not been initialized.";
    else if (open == 0)
        problem = "The resource file has not yet been opened.";
    else if (reading == 0)
        problem = "The resource file was not opened for reading.";
    if (problem == nullptr)
        return true;
    if (!quiet)
        LOG_MESSAGE(problem);
    return false;
}

bool MResourceFile::CheckTableInMemory()
{
    if (contents.InMemory())
        return true;
    LOG_MESSAGE("The TOC entries were not read in.");
    return false;
}

// Indexes count from 0: with 5 entries, 0 to 4 pass and 5 is refused. ReadEntry does not check its
// index, so a caller's index has to pass here first.
bool MResourceFile::CheckIndexReadable(uint32_t index)
{
    if (!CheckReadable(false) || !CheckTableInMemory())
        return false;
    if (index < contents.Count())
        return true;
    LOG_FORMAT("The resource index %u was out of range.", index);
    LOG_FORMAT("There are only %u resources in the file.", header.resourceCount);
    return false;
}

bool MResourceFile::HaveWindow()
{
    if (window == nullptr && windowCapacity > 0)
    {
        // Not zeroed: every byte is read from the file before it is used.
        window.reset(new (std::nothrow) uint8_t[windowCapacity]);
        // Remembers the failure: with a capacity of 0 the allocation is not tried again until
        // BeginReading, and ReadEntry takes the direct path for its records.
        if (window == nullptr)
            windowCapacity = 0;
    }
    return window != nullptr;
}

// Returns a pointer to count bytes of the file at position, moving the window if they are not all
// in it. The pointer holds only until a later call moves the window. With a capacity of 1,000 and
// the window at 2,000, a request for 100 bytes at 2,900 ends exactly at 3,000 and is served as it
// is; one at 2,950 ends at 3,050, so the window is refilled from 2,950.
const uint8_t* MResourceFile::WindowAt(uint64_t position, uint32_t count)
{
    if (!HaveWindow() || count > windowCapacity || position + count > fileSize)
        return nullptr;
    if (position < windowStart || position + count > windowStart + windowLength)
    {
        // Near the end of the file the window is shorter than its capacity. It still covers the
        // request, because count was checked against both the capacity and the bytes left.
        const auto length = static_cast<uint32_t>(std::min<uint64_t>(windowCapacity, fileSize - position));
        uint32_t read = length;
        // Emptied before the read, since the old bytes may be overwritten: after a failed read the
        // window must not claim to hold its former range.
        windowLength = 0;
        if (!file.SetFileLocation(static_cast<uint32_t>(position)) || !file.ReadData(window.get(), &read))
            return nullptr;
        windowStart = position;
        windowLength = length;
    }
    return window.get() + (position - windowStart);
}

// Finds the table entry by type and ID and reads its record anew; the object is not kept here, so
// two calls read twice. A null result covers both a missing resource and a failure, but only a
// failure is traced. The ID is compared as unsigned, so -1 looks for 4294967295.
MResource* MResourceFile::GetResource(uint32_t type, int32_t id)
{
    TRACE_FUNCTION();
    if (!CheckReadable(true))
    {
        TRACE_FAILURE();
        return nullptr;
    }
    const int64_t index = contents.Find(type, static_cast<uint32_t>(id));
    if (index < 0)
        return nullptr;
    MResource* resource = ReadEntry(static_cast<uint32_t>(index));
    if (resource == nullptr)
        TRACE_FAILURE();
    return resource;
}

MResource* MResourceFile::GetResourceByIndex(uint32_t index)
{
    TRACE_FUNCTION();
    if (!CheckIndexReadable(index))
    {
        TRACE_FAILURE();
        return nullptr;
    }
    MResource* resource = ReadEntry(index);
    if (resource == nullptr)
        TRACE_FAILURE();
    return resource;
}

// Reads one record into a newly allocated resource, or returns null after deleting it.
// GetResource, GetResourceByIndex and the fallback of GetMappedResourceByIndex all end here.
MResource* MResourceFile::ReadEntry(uint32_t index)
{
    const TOCEntry& entry = contents[index];
    // The object and its data in one block: the table tells the length.
    MResource* resource = MResource::NewWithCapacity(entry.length);
    if (resource == nullptr)
    {
        LOG_MESSAGE("Could not allocate a new resource.");
        return nullptr;
    }
    // This sum can wrap in 32 bits: a length of 0xFFFFFFFF gives kRecordHeaderSize - 1. The first
    // half of the size test below catches that, since a sum that did not wrap is never smaller
    // than the record header.
    const uint32_t recordSize = kRecordHeaderSize + entry.length;
    bool read = false;
    // Called for its effect on windowCapacity, which drops to 0 if the window cannot be allocated.
    // The size test below then chooses the direct read.
    HaveWindow();
    if (recordSize >= kRecordHeaderSize && recordSize <= windowCapacity)
    {
        const uint8_t* bytes = WindowAt(entry.offset, recordSize);
        read = bytes != nullptr && resource->ReadResourceFromMemory(bytes, recordSize);
    }
    else
    {
        // Larger than the window: straight from the file, never more than the table allows.
        read = file.RewindFile() && file.SetFileLocation(entry.offset) &&
               resource->ReadResource(&file, entry.length);
    }
    // The block was sized from the table, so a record that states another length is refused even
    // though its bytes were read.
    if (read && resource->GetResourceLength() != entry.length)
    {
        LOG_FORMAT("The record header of resource %d does not match its table of contents entry.",
                   int(entry.id));
        read = false;
    }
    if (!read)
    {
        delete resource;
        return nullptr;
    }
    return resource;
}

bool MResourceFile::GetResourceIndexesInRange(uint32_t type, uint32_t lowestID, uint32_t highestID,
                                              std::vector<ResourceLocation>* locations, RangeSpan* span)
{
    TRACE_FUNCTION();
    if (locations == nullptr || !CheckReadable(false) || !CheckTableInMemory())
    {
        TRACE_FAILURE();
        return false;
    }
    // Cleared before the range is examined, so no old results remain. An inverted range counts as
    // empty and not as an error: the result is true, the list is empty and span is left untouched.
    locations->clear();
    if (lowestID > highestID)
        return true;
    contents.IndexesInRange(type, lowestID, highestID, locations, span);
    return true;
}

// Offers the record as a view into a mapping of the whole file, and falls back to the copy made by
// ReadEntry when that is not possible. The mapping is made on first use and serves later calls.
MResource* MResourceFile::GetMappedResourceByIndex(uint32_t index)
{
    TRACE_FUNCTION();
    if (!CheckIndexReadable(index))
    {
        TRACE_FAILURE();
        return nullptr;
    }
    if (mapping == nullptr && !mappingRefused)
    {
        mapping = platform::FileMapping::Map(file.Descriptor(), fileSize);
        // A failed attempt is remembered, so that later calls go to ReadEntry without asking
        // again.
        mappingRefused = mapping == nullptr;
    }
    const TOCEntry& entry = contents[index];
    // Widened before the addition, so a huge length cannot wrap and slip past the bounds test
    // below.
    const uint64_t recordSize = kRecordHeaderSize + uint64_t(entry.length);
    // The data would lie where the file puts them: misaligned ones are copied.
    const bool aligned = (uint64_t(entry.offset) + kRecordHeaderSize) % alignof(std::max_align_t) == 0;
    MResourceBlock* view = nullptr;
    // Where the strictest alignment is 16, data starting at 4,096 can be viewed in place, while
    // data starting at 4,100 are copied.
    if (mapping != nullptr && aligned && uint64_t(entry.offset) + recordSize <= mapping->Length())
    {
        mapping->MakePresent(entry.offset, recordSize);
        view = MResourceBlock::CreateView(mapping->Bytes() + entry.offset, recordSize, mapping);
    }
    if (view == nullptr)
    {
        MResource* resource = ReadEntry(index);
        if (resource == nullptr)
            TRACE_FAILURE();
        return resource;
    }
    // A view that does not match its table entry gives null; it is not tried again through
    // ReadEntry.
    MResource* resource = ResourceRangeRead::TakeMatchingRecord(view, 0, 0, entry);
    // Gives up this method's own hold on the view, whether or not the record matched.
    view->Release();
    if (resource == nullptr)
        TRACE_FAILURE();
    return resource;
}

bool MResourceFile::GetResourceRunInRange(uint32_t type, uint32_t lowestID, uint32_t highestID, uint32_t* first,
                                          uint32_t* count, RangeSpan* span)
{
    // The order of the tests keeps the table from being asked before the pointers and the state
    // are known to be good. These tests log nothing.
    return first != nullptr && count != nullptr && span != nullptr && CheckReadable(true) &&
           contents.RunInRange(type, lowestID, highestID, first, count, span);
}

bool MResourceFile::ResourceExists(uint32_t type, int32_t id)
{
    TRACE_FUNCTION();
    if (!CheckReadable(true))
        return false;
    // Consults only the table. The record is not read, so a true result does not promise that
    // GetResource can load it.
    return contents.Find(type, static_cast<uint32_t>(id)) >= 0;
}

// Answers from the table without reading the record. Each output pointer may be null if the caller
// does not need that value.
bool MResourceFile::GetResourceInformation(uint32_t index, uint32_t* type, uint32_t* id, uint32_t* length)
{
    TRACE_FUNCTION();
    if (!CheckIndexReadable(index))
    {
        TRACE_FAILURE();
        return false;
    }
    const TOCEntry& entry = contents[index];
    if (type != nullptr)
        *type = entry.type;
    if (id != nullptr)
        *id = entry.id;
    if (length != nullptr)
        *length = entry.length;
    return true;
}

uint32_t MResourceFile::GetResourceTypeCount(uint32_t type)
{
    TRACE_FUNCTION();
    // The bounds span the whole range of 32-bit IDs.
    return GetResourceTypeCountInRange(type, 0, UINT32_MAX);
}

uint32_t MResourceFile::GetResourceTypeCountInRange(uint32_t type, uint32_t lowestID, uint32_t highestID)
{
    TRACE_FUNCTION();
    if (!CheckReadable(false) || !CheckTableInMemory())
    {
        TRACE_FAILURE();
        return 0;
    }
    return contents.CountInRange(type, lowestID, highestID);
}

// Returns 0 on failure, which an ID could also be; the log entries mark the failure.
uint32_t MResourceFile::GetIndexedResourceID(uint32_t type, uint32_t n)
{
    TRACE_FUNCTION();
    if (!CheckReadable(false) || !CheckTableInMemory())
    {
        TRACE_FAILURE();
        return 0;
    }
    uint32_t id = 0;
    if (contents.IndexedID(type, n, &id))
        return id;
    LOG_FORMAT("The resource type searched for was %u.", type);
    LOG_FORMAT("Resource number %u of this type was not found.", n);
    TRACE_FAILURE();
    return 0;
}

uint32_t MResourceFile::GetLargestResourceIDInRange(uint32_t type, uint32_t lowestID, uint32_t highestID)
{
    TRACE_FUNCTION();
    if (!CheckReadable(false) || !CheckTableInMemory())
    {
        TRACE_FAILURE();
        return 0;
    }
    // An inverted range or one of a single ID is answered without the table: 500 to 500 gives 500,
    // whether or not such a resource exists.
    if (lowestID >= highestID)
        return lowestID;
    return contents.LargestIDInRange(type, lowestID, highestID);
}

// Runs four table steps, each taking b from acc as the previous step left it, not from the
// original argument. For 0x12345678 the first b is 0x12; combined with the low byte 0x78 it
// selects table entry 0x6A, which is then applied to 0x00123456.
uint32_t MResourceFile::MixFingerprintWord(uint32_t storedCRC)
{
    uint32_t acc = storedCRC;
    for (int k = 0; k < 4; ++k)
    {
        const uint32_t b = (acc >> (24 - 8 * k)) & 0xFF;
        acc = (acc >> 8) ^ MResource::CRC32TableEntry(static_cast<uint8_t>((b ^ acc) & 0xFF));
    }
    return acc;
}

uint32_t MResourceFile::GetFileResourceInfo()
{
    TRACE_FUNCTION();
    if (!CheckReadable(false) || !CheckTableInMemory())
    {
        TRACE_FAILURE();
        return 0;
    }
    // With an empty table the loop does not run, and the complement turns this value into 0.
    uint32_t acc = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < contents.Count(); ++i)
    {
        // A failure leaves the value reached so far, without the complement.
        if (!file.RewindFile())
        {
            LOG_MESSAGE("Could not rewind the resource file.");
            TRACE_FAILURE();
            return acc;
        }
        uint8_t recordHeader[kRecordHeaderSize];
        // If the window cannot supply the record header, the same bytes are read directly from the
        // file instead.
        if (const uint8_t* bytes = WindowAt(contents[i].offset, kRecordHeaderSize))
            std::memcpy(recordHeader, bytes, kRecordHeaderSize);
        else
        {
            if (!file.SetFileLocation(contents[i].offset))
            {
                LOG_MESSAGE("Could not set position to start of table of contents.");
                TRACE_FAILURE();
                return acc;
            }
            uint32_t read = kRecordHeaderSize;
            if (!file.ReadData(recordHeader, &read))
            {
                LOG_MESSAGE("The resource could not be read from the file successfully.");
                TRACE_FAILURE();
                return acc;
            }
        }
        // The CRC word as it lies in the file, most significant byte first,
        // whatever the file's byte order: stored fingerprints depend on it.
        const uint8_t* crc = recordHeader + offsetof(RecordHeader, crc);
        // Bytes 12 34 56 78 give 0x12345678 on any host, because shifts and not a memory copy
        // build the number. The casts come first so that a leading byte of 0x80 or more is not
        // shifted into the sign of an int.
        const uint32_t stored = (uint32_t(crc[0]) << 24) | (uint32_t(crc[1]) << 16) |
                                (uint32_t(crc[2]) << 8) | uint32_t(crc[3]);
        acc = MixFingerprintWord(stored);
    }
    // The value is complete by now, so a failed rewind is logged but does not change the result.
    if (!file.RewindFile())
        LOG_MESSAGE("Could not rewind the resource file.");
    return ~acc;
}

// Starts a write: the writer is set going first, then the header is prepared in memory. If the
// writer refuses, the flags stay at 0 and the object can be used for another attempt.
bool MResourceFile::CreateResourceFile(MPath* folder, const char* fileName)
{
    TRACE_FUNCTION();
    if (!CheckCanStart(folder, fileName))
    {
        TRACE_FAILURE();
        return false;
    }

    initialized = 0;
    open = 0;
    reading = 0;
    ReleaseTable();

    if (!writer.Begin(folder, fileName, fileCreator, fileType))
    {
        TRACE_FAILURE();
        return false;
    }

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    header = FileHeader{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    // A year of 0 means that no creation date was set, and the local time is used. Otherwise all
    // six fields come from creationDate; the two sources are never mixed.
    if (creationDate.year != 0)
    {
        header.year = creationDate.year;
        header.month = creationDate.month;
        header.day = creationDate.day;
        header.hour = creationDate.hour;
        header.minute = creationDate.minute;
        header.second = creationDate.second;
    }
    else
    {
        // tm_year counts from 1900 and tm_mon from 0, so 99 and 11 become 1999 and 12.
        header.year = static_cast<uint16_t>(local.tm_year + 1900);
        header.month = static_cast<uint16_t>(local.tm_mon + 1);
        header.day = static_cast<uint16_t>(local.tm_mday);
        header.hour = static_cast<uint16_t>(local.tm_hour);
        header.minute = static_cast<uint16_t>(local.tm_min);
        header.second = static_cast<uint16_t>(local.tm_sec);
    }
    // Nothing has been added yet. The header stays in memory until CloseResourceFile hands it to
    // the writer.
    header.typeCount = 0;
    header.resourceCount = 0;
    header.tag = kTOCTag;

    LogHeader(true);

    initialized = 1;
    open = 1;
    reading = 0;
    return true;
}

bool MResourceFile::AddNewResource(MResource* resource)
{
    TRACE_FUNCTION();
    // The chain stops at the first problem, and its order is needed: the pointer is tested before
    // it is used. The last two conditions do the actual work, preparing the resource and passing
    // it to the writer, and so run only when everything before them has passed.
    const char* problem = nullptr;
    if (initialized == 0)
        problem = "The resource file has not been initialized.";
    else if (open == 0)
        problem = "The resource file has not yet been opened.";
    else if (reading != 0)
        problem = "The resource file was not opened for writing.";
    else if (resource == nullptr)
        problem = "The pointer to the resource was NULL.";
    else if (!resource->IsInitialized())
        problem = "The new resource was not initialized.";
    else if (!resource->PrepareResourceForWriting())
        problem = "Was not able to prepare the resource for writing.";
    else if (!writer.Keep(*resource))
        problem = "Was not able to add the resource.";
    if (problem != nullptr)
    {
        LOG_MESSAGE(problem);
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("Resource added successfully.");
    return true;
}

bool MResourceFile::CloseResourceFile()
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        LOG_MESSAGE("The resource file has not been initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (open == 0)
    {
        LOG_MESSAGE("The resource file has not yet been opened.");
        TRACE_FAILURE();
        return false;
    }

    // Saved before the flags are reset, since reading is set to 1 below. Resetting them before the
    // file work means that a failed close still leaves the object closed and ready for another
    // container.
    const bool writing = reading == 0;
    initialized = 0;
    open = 0;
    reading = 1;

    if (!writing)
    {
        ReleaseTable();
        if (!file.CloseFile())
        {
            TRACE_FAILURE();
            return false;
        }
        return true;
    }

    // A write is completed here, so its success is known only from this result and not from the
    // earlier AddNewResource calls.
    if (!writer.Finish(&header, tagsInFileOrder))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

MString MResourceFile::CreateResourceFileName(const MResource* resource)
{
    if (resource == nullptr)
        return MString("");
    const uint32_t type = resource->GetResourceType();
    char name[64];
    // Type 0x54455854 with ID 42 gives "TEXT-00042.orvx". Five digits are a minimum: larger IDs
    // are written in full, and even ten digits fit the buffer easily.
    std::snprintf(name, sizeof name, "%c%c%c%c-%05u.orvx", FileNameCharacter(type, 24),
                  FileNameCharacter(type, 16), FileNameCharacter(type, 8), FileNameCharacter(type, 0),
                  resource->GetResourceID());
    return MString(name);
}

MString MResourceFile::CreateResourceManifestInfo(const MResource* resource)
{
    if (resource == nullptr)
        return MString("");
    const uint32_t type = resource->GetResourceType();
    MString description = resource->GetResourceDescription();
    char line[160];
    // A long description is cut to fit the buffer; snprintf still ends the line with a zero.
    std::snprintf(line, sizeof line, "ID %05u  -  %c%c%c%c  -  %7u bytes  -  %s", resource->GetResourceID(),
                  TextCharacter(type, 24), TextCharacter(type, 16), TextCharacter(type, 8),
                  TextCharacter(type, 0), resource->GetResourceLength(), description.Data());
    return MString(line);
}

// Writes a container holding this one resource, named after its type and ID, and adds a line to
// the manifest if one is given. It uses this object's own state for the write, so no other
// container may be open in it.
bool MResourceFile::ExportSingleResource(MPath* folder, MResource* resource, MFile* manifest)
{
    TRACE_FUNCTION();
    if (folder == nullptr)
    {
        LOG_MESSAGE("The export path pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    if (resource == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    MString name = CreateResourceFileName(resource);
    if (!CreateResourceFile(folder, name.Data()))
    {
        LOG_MESSAGE("Could not successfully create the resource file.");
        TRACE_FAILURE();
        return false;
    }
    const bool added = AddNewResource(resource);
    // Runs even when adding failed, so that the object does not stay open and refuse the next
    // file.
    const bool closed = CloseResourceFile();
    if (!added || !closed)
    {
        LOG_FORMAT("Could not write the resource file \"%s\".", name.Data());
        TRACE_FAILURE();
        return false;
    }
    if (manifest != nullptr)
    {
        MString line("  ");
        MString info = CreateResourceManifestInfo(resource);
        line.Add(info);
        // Manifest lines end in a carriage return alone.
        line.Add("\r");
        // By now the container has been written and closed; a false result from here concerns the
        // manifest line only.
        if (!manifest->WriteText(line.Data()))
        {
            LOG_FORMAT("Could not add \"%s\" to the manifest.", name.Data());
            TRACE_FAILURE();
            return false;
        }
    }
    LOG_FORMAT("Successfully created resource file \"%s\".", name.Data());
    return true;
}

// ---- Damaged files of the player's own ---------------------------------------

bool MResourceFile::OpenResourceFile(MPath* folder, const char* fileName)
{
    // Without salvageDamaged this is just OpenIntact. With it, the whole file is read into memory
    // first, and those bytes serve both the check of the records and, if needed, the search for
    // intact ones.
    salvaged = false;
    if (!salvageDamaged)
        return OpenIntact(folder, fileName);
    if (!CheckCanStart(folder, fileName))
        return false;
    // A file that is not there is no damaged file; one that is there but
    // cannot be read is no absent one: it is left as it is, and told.
    std::vector<uint8_t> bytes;
    std::string reason;
    switch (container_salvage::ReadWholeFile(folder, fileName, &bytes, &reason))
    {
    case container_salvage::WholeFile::absent:
        LOG_FORMAT("The resource file \"%s\" is not there.", fileName);
        return false;
    case container_salvage::WholeFile::refused:
        kept_files::NoteUnreadable(MFile::ItemPathIn(folder, fileName), reason);
        return false;
    case container_salvage::WholeFile::read:
        break;
    }
    if (OpenIntact(folder, fileName))
    {
        // OpenIntact judges the header and the table, not the records behind them, so the records
        // are checked here before the file counts as undamaged.
        if (container_salvage::RecordsIntact(bytes, contents, MFile::currentEndianness))
            return true;
        // Undoes the successful open by hand, because OpenSalvaging opens the same file again and
        // sets up its own table. When OpenIntact itself failed, it has already cleaned up.
        file.CloseFile();
        ReleaseTable();
        header = FileHeader{};
        initialized = 0;
        open = 0;
    }
    return OpenSalvaging(folder, fileName, bytes);
}

// Opens the file with a table built from the records found in bytes instead of the one stored in
// it. Later reads still go to the file, at the offsets of those entries, so the lookups work as
// they do for an intact container.
bool MResourceFile::OpenSalvaging(MPath* folder, const char* fileName, const std::vector<uint8_t>& bytes)
{
    TRACE_FUNCTION();
    int order = MFile::hostEndianness;
    const std::vector<TOCEntry> entries = container_salvage::FindIntactRecords(bytes, &order);

    if (!file.OpenFile(folder, fileName, MFile::MFileReadMode))
    {
        LOG_MESSAGE("Could not open resource file.");
        TRACE_FAILURE();
        return false;
    }
    if (!contents.AdoptSorted(entries))
    {
        file.CloseFile();
        TRACE_FAILURE();
        return false;
    }
    // Rebuilt from the entries, as the stored header may be damaged. The date fields keep their
    // defaults.
    header = FileHeader{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.resourceCount = static_cast<uint32_t>(entries.size());
    // Counts the places where the type changes, which is right only because entries of one type
    // lie together: types A A B C C give 3.
    uint32_t types = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        types += (i == 0 || entries[i].type != entries[i - 1].type) ? 1 : 0;
    header.typeCount = types;
    header.tag = kTOCTag;
    fileSize = static_cast<uint32_t>(bytes.size());
    // Set before any record is read, to the order reported by the search and not to one derived
    // from the stored header.
    MFile::currentEndianness = order;
    BeginReading();
    salvaged = true;
    LOG_FORMAT("The resource file \"%s\" is damaged: %u intact records were found in it.", fileName,
               header.resourceCount);
    // Reached only once the container is open with its rebuilt table; the earlier failures return
    // without it.
    damaged_files::Keep(MFile::ItemPathIn(folder, fileName));
    return true;
}
