#include "ContainerSalvage.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "CRC32Ranges.h"
#include "KeptFiles.h"
#include "Logger.h"
#include "MFile.h"
#include "MResource.h"
#include "ResourceTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ResourceLayout;

namespace container_salvage {

namespace {

// A player's file larger than this is not read whole to look for its intact
// records; it is refused as a damaged file always was.
constexpr uint64_t kLargestSalvagedFile = 256ull * 1024 * 1024;

bool TagMatches(uint32_t raw, uint32_t tag)
{
    // Tags go out in the writer's own order, whatever the file's.
    return raw == tag || __builtin_bswap32(raw) == tag;
}

uint32_t WordAt(const std::vector<uint8_t>& bytes, uint64_t at)
{
    uint32_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
}

// The record at `offset` of `bytes` read in byte order `order`, as a table
// entry in the host's order: only when it is intact. The tags and the length
// are looked at first: most offsets a damaged file offers fail there.
bool IntactRecordAt(const std::vector<uint8_t>& bytes, const CRC32Ranges* crcs, uint64_t offset, int order,
                    TOCEntry* found)
{
    if (offset > bytes.size() || bytes.size() - offset < kRecordHeaderSize)
        return false;
    if (!TagMatches(WordAt(bytes, offset + offsetof(RecordHeader, tag)), kRecordTag) ||
        !TagMatches(WordAt(bytes, offset + offsetof(RecordHeader, dataTag)), kDataTag))
        return false;
    const bool swapped = order != HostByteOrder();
    const auto inOrder = [swapped](uint32_t word) { return swapped ? __builtin_bswap32(word) : word; };
    const uint32_t length = inOrder(WordAt(bytes, offset + offsetof(RecordHeader, length)));
    if (length > bytes.size() - offset - kRecordHeaderSize)
        return false;
    const uint64_t start = offset + kRecordHeaderSize;
    const uint32_t crc = crcs != nullptr ? crcs->Of(size_t(start), size_t(start + length))
                                         : MResource::CalculateCRC32(bytes.data() + start, length);
    const uint32_t stored = WordAt(bytes, offset + offsetof(RecordHeader, crc));
    if (stored != crc && __builtin_bswap32(stored) != crc)
        return false;
    *found = TOCEntry{inOrder(WordAt(bytes, offset + offsetof(RecordHeader, type))),
                      inOrder(WordAt(bytes, offset + offsetof(RecordHeader, id))), length,
                      static_cast<uint32_t>(offset)};
    return true;
}

} // namespace

WholeFile ReadWholeFile(MPath* folder, const char* fileName, std::vector<uint8_t>* bytes, std::string* reason)
{
    const std::string path = MFile::ItemPathIn(folder, fileName);
    if (path.empty())
        return WholeFile::absent;
    int descriptor = -1;
    switch (kept_files::OpenToRead(path, kLargestSalvagedFile, &descriptor, reason))
    {
    case kept_files::Presence::absent:
        return WholeFile::absent;
    case kept_files::Presence::refused:
        return WholeFile::refused;
    case kept_files::Presence::readable:
        break;
    }
    struct stat status{};
    bool read = fstat(descriptor, &status) == 0 && status.st_size >= 0;
    int error = read ? 0 : errno;
    if (read)
    {
        bytes->resize(size_t(status.st_size));
        errno = 0;
        read = MFile::ReadAt(descriptor, bytes->data(), bytes->size(), 0);
        error = read ? 0 : (errno != 0 ? errno : EIO);
    }
    ::close(descriptor);
    if (read)
        return WholeFile::read;
    bytes->clear();
    *reason = kept_files::ReadFailure(error);
    return WholeFile::refused;
}

bool RecordsIntact(const std::vector<uint8_t>& bytes, const ResourceTable& table, int order)
{
    for (uint32_t i = 0; i < table.Count(); ++i)
    {
        const TOCEntry& entry = table[i];
        TOCEntry found{};
        if (!IntactRecordAt(bytes, nullptr, entry.offset, order, &found) || found.type != entry.type ||
            found.id != entry.id || found.length != entry.length)
        {
            LOG_FORMAT("Resource entry %u (ID %u) does not lead to an intact record.", i, entry.id);
            return false;
        }
    }
    return true;
}

std::vector<TOCEntry> FindIntactRecords(const std::vector<uint8_t>& bytes, int* fileOrder)
{
    // The byte order: the header's verdict when the header is whole, else
    // that of the first record found intact; the file is read in one order.
    int order = -1;
    FileHeader stored{};
    if (bytes.size() >= kFileHeaderSize)
    {
        std::memcpy(&stored, bytes.data(), kFileHeaderSize);
        if (std::memcmp(stored.magic, kMagic, sizeof kMagic) == 0)
            order = stored.typeCount < kForeignTypeCountThreshold ? MFile::hostEndianness
                                                                   : 1 - MFile::hostEndianness;
    }
    // Every offset may claim a record. The claimed range's CRC comes from one
    // pass over the file in a bounded number of steps (CRC32Ranges), and the
    // walk goes from one possible record tag to the next: a file full of
    // claims of long records costs about one read of it.
    const CRC32Ranges crcs(bytes.data(), bytes.size());
    auto intactAt = [&](uint64_t at, TOCEntry* found) {
        if (order >= 0)
            return IntactRecordAt(bytes, &crcs, at, order, found);
        for (int candidate : {MFile::hostEndianness, 1 - MFile::hostEndianness})
            if (IntactRecordAt(bytes, &crcs, at, candidate, found))
            {
                order = candidate;
                return true;
            }
        return false;
    };
    std::vector<TOCEntry> entries;
    uint64_t offset = 0;
    while (offset + kRecordHeaderSize <= bytes.size())
    {
        // The record tag holds one 'S', second in one order and third in the
        // other: no offset before the next 'S' less one or two is a record.
        const void* s = std::memchr(bytes.data() + offset + 1, 'S', bytes.size() - offset - 1);
        if (s == nullptr)
            break;
        const uint64_t letter = uint64_t(static_cast<const uint8_t*>(s) - bytes.data());
        TOCEntry found{};
        bool intact = false;
        for (uint64_t at = letter >= offset + 2 ? letter - 2 : offset; at < letter && !intact; ++at)
            if (intactAt(at, &found))
                intact = true;
        if (!intact)
        {
            offset = letter;
            continue;
        }
        entries.push_back(found);
        offset = uint64_t(found.offset) + kRecordHeaderSize + uint64_t(found.length);
    }
    *fileOrder = order < 0 ? MFile::hostEndianness : order;
    // The first of a type and ID in the file is the one read, as in a table.
    std::stable_sort(entries.begin(), entries.end(), [](const TOCEntry& a, const TOCEntry& b) {
        return ResourceTable::KeyLess(a, b.type, b.id);
    });
    return entries;
}

} // namespace container_salvage
