#include "ResourceRangeRead.h"

#include <cerrno>

#include "Logger.h"

#include <unistd.h>

using namespace ResourceLayout;

MResource* ResourceRangeRead::TakeMatchingRecord(MResourceBlock* block, uint32_t slot, uint64_t offset,
                                                 const TOCEntry& entry)
{
    MResource* resource = block->TakeRecord(slot, offset, kRecordHeaderSize + uint64_t(entry.length));
    if (resource != nullptr && resource->GetResourceLength() != entry.length)
    {
        LOG_FORMAT("The record header of resource %d does not match its table of contents entry.",
                   int(entry.id));
        delete resource;
        resource = nullptr;
    }
    return resource;
}

ResourceRangeRead::ResourceRangeRead(MResourceFile* file, const std::vector<ResourceTable::Location>& locations,
                                     const ResourceTable::Span* given)
    : file(file), list(locations.data()), total(static_cast<uint32_t>(locations.size()))
{
    if (file == nullptr || locations.empty() || !file->CheckReadable(true) || !file->contents.InMemory())
        return;
    ResourceTable::Span span;
    if (given != nullptr)
        span = *given;
    else
    {
        const uint32_t entries = file->contents.Count();
        for (const ResourceTable::Location& location : locations)
            if (location.index >= entries)
                return;
        span = file->contents.SpanOf(locations);
    }
    Start(span);
}

ResourceRangeRead::ResourceRangeRead(MResourceFile* file, uint32_t first, uint32_t count,
                                     const ResourceTable::Span& span)
    : file(file), runFirst(first), total(count)
{
    if (file == nullptr || count == 0 || !file->CheckReadable(true) || !file->contents.InMemory() ||
        first > file->contents.Count() || count > file->contents.Count() - first)
    {
        total = 0;
        return;
    }
    Start(span);
}

void ResourceRangeRead::Start(const ResourceTable::Span& span)
{
    // Records scattered among others' are read one by one: one read of the
    // whole span would fetch more of the others than of them. The table was
    // checked against the file, so the span lies inside it.
    if (span.first >= span.end || span.end > file->fileSize ||
        span.end - span.first > span.held + span.held / 4 + MResourceFile::kWindowSize)
        return;
    block = MResourceBlock::Create(total, span.end - span.first,
                                   static_cast<uint32_t>(span.first));
    start = span.first;
}

bool ResourceRangeRead::ReadThrough(uint64_t end)
{
    if (end <= readEnd)
        return true;
    if (readFailed || end > block->ByteCount())
        return false;
    // A range is read in pieces of 512 KiB, each read when the walk over the
    // records reaches it, so the records' headers and data are still in the
    // processor's nearest large cache when they are checked and converted:
    // read whole, a range of a few MiB had pushed its first records out of it
    // before they were looked at, and a load of 10,000 records spent a third
    // of its time waiting for their headers. A system call costs about as much
    // as copying tens of kilobytes, so a piece of this size pays for itself;
    // a quarter of it measured no better.
    constexpr uint64_t kPieceSize = 512 * 1024;
    const uint64_t pieceEnd = std::min(block->ByteCount(), std::max(end, readEnd + kPieceSize));
    const int descriptor = file->file.Descriptor();
    while (readEnd < pieceEnd)
    {
        const ssize_t got = pread(descriptor, block->Bytes() + readEnd, size_t(pieceEnd - readEnd),
                                  static_cast<off_t>(start + readEnd));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        readEnd += static_cast<uint64_t>(got);
    }
    // The one-by-one reads report what is wrong with the file.
    readFailed = readEnd < end;
    return !readFailed;
}

uint64_t ResourceRangeRead::OffsetInBlock(uint32_t n) const
{
    return file->contents[IndexOf(n)].offset - start;
}

ResourceRangeRead::~ResourceRangeRead()
{
    if (block != nullptr)
        block->Release();
}

void ResourceRangeRead::TakeRun(uint32_t n, uint32_t count, MResource** out)
{
    const uint64_t size = total;
    if (block == nullptr || n < nextSlot || n >= size)
    {
        for (uint32_t k = 0; k < count; ++k)
            out[k] = Take(n + k);
        return;
    }
    const auto inRange = static_cast<uint32_t>(std::min<uint64_t>(count, size - n));
    // Looked up once: nothing a run does changes it.
    const bool foreign = MFile::currentEndianness != MFile::hostEndianness;
    uint32_t done = 0;
    while (done < inRange)
    {
        done += RunPieces(n + done, inRange - done, [&](uint32_t first, uint32_t length, auto entryOf) {
            return block->TakeRegularRun(first, length, entryOf, start, readEnd, foreign, out + (first - n));
        });
        if (done < inRange)
        {
            // The first record that is not regular goes the way of Take, log lines and all.
            out[done] = Take(n + done);
            done++;
        }
    }
    for (uint32_t k = inRange; k < count; ++k)
        out[k] = nullptr;
}

MResource* ResourceRangeRead::Take(uint32_t n)
{
    if (n >= total)
        return nullptr;
    const uint32_t index = IndexOf(n);
    if (block == nullptr || n < nextSlot)
        return file->GetResourceByIndex(index);
    const TOCEntry& entry = file->contents[index];
    // A record overlapping one made before it (a damaged file) comes from
    // the file: the block's bytes of the one before hold its header in the
    // host's order by now.
    if (!block->Unclaimed(OffsetInBlock(n)) || !ReadThrough(OffsetInBlock(n) + kRecordHeaderSize + entry.length))
        return file->GetResourceByIndex(index);
    nextSlot = n + 1;
    // A regular record is made where it lies, with or without the log:
    // only what goes wrong is logged.
    if (MResource* resource = block->TakeRegular(n, OffsetInBlock(n), entry.length))
        return resource;
    TRACE_FUNCTION();
    MResource* resource = TakeMatchingRecord(block, n, OffsetInBlock(n), entry);
    if (resource == nullptr)
        TRACE_FAILURE();
    return resource;
}
