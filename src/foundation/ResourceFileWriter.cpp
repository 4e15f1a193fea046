#include "ResourceFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "DamagedFiles.h"
#include "KeptFiles.h"
#include "Logger.h"
#include "MFile.h"
#include "MPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ResourceLayout;

namespace {

// A temporary file beside the one being replaced; the prefix keeps it apart
// from the real name even where long names are cut, and its random part from
// the temporary file of any other writer of the same file.
constexpr const char* kTemporaryPrefix = ".~";

} // namespace

bool ResourceFileWriter::IsTemporaryName(const std::string& name, const char* fileName)
{
    return MFile::IsUniqueFileName(name, kTemporaryPrefix, fileName);
}

bool ResourceFileWriter::Begin(MPath* folder, const char* fileName, uint32_t creator, uint32_t type)
{
    // Everything goes to a temporary file first; the close renames it over
    // the old file only once it is complete and flushed.
    targetFolder = folder;
    targetName.assign(fileName, fileName + std::strlen(fileName) + 1);
    temporaryName.clear();
    keptFile = platform::IsPreferencesFolder(folder->Location());
    added.clear();
    // Another running game holds the folder, or the file there could not be
    // read: nothing is written, not even a temporary file.
    leftAsItIs = keptFile && (!kept_files::SavingAllowed() ||
                              !kept_files::MayReplace(MFile::ItemPathIn(folder, fileName)));
    if (leftAsItIs)
        return true;

    // A name of its own, made exclusively: another writer of the same file
    // (another running game) can neither truncate it nor write into it.
    file.fileCreator = creator;
    file.fileType = type;
    std::string madeName;
    if (!file.CreateUniqueFile(folder, kTemporaryPrefix, fileName, &madeName))
    {
        LOG_MESSAGE("Could not open resource file.");
        NoteSaveFailed();
        return false;
    }
    temporaryName.assign(madeName.c_str(), madeName.c_str() + madeName.size() + 1);
    return true;
}

uint64_t ResourceFileWriter::WritingKey(const MResource& resource)
{
    return (uint64_t(resource.GetResourceType()) << 32) | resource.GetResourceID();
}

bool ResourceFileWriter::Keep(const MResource& resource)
{
    auto copy = std::unique_ptr<MResource>(new (std::nothrow) MResource());
    if (copy == nullptr)
        return false;
    copy->Assign(resource);
    const uint64_t key = WritingKey(*copy);
    try
    {
        added.push_back(std::move(copy));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    // Where a sorted list would have put it, in the words it always logged.
    if (added.size() == 1)
    {
        LOG_MESSAGE("The list is empty so this is the first item in the list.");
        lowestAdded = highestAdded = key;
    }
    else if (key < lowestAdded)
        lowestAdded = key;
    else if (key >= highestAdded)
    {
        LOG_MESSAGE("Adding item to the end of the list.");
        highestAdded = key;
    }
    else
        LOG_MESSAGE("Adding item somewhere in the middle of the list.");
    return true;
}

bool ResourceFileWriter::Finish(FileHeader* header, bool tagsInFileOrder)
{
    if (leftAsItIs)
    {
        // Another running game holds the folder, or the file could not be
        // read (the player was told then): it stays as it is.
        LOG_FORMAT("The file \"%s\" is not saved: %s.", targetName.data(),
                   kept_files::SavingAllowed() ? "it could not be read, so it is left as it is"
                                               : "this run does not hold its folder");
        leftAsItIs = false;
        MFile::currentEndianness = MFile::hostEndianness;
        return true;
    }
    const bool written = WriteContainer(header, tagsInFileOrder);
    const bool closed = file.CloseFile();
    if (!written || !closed || !ReplaceTargetFile())
    {
        // The old file, if any, is untouched; only the partial copy goes.
        Abandon();
        return false;
    }
    MFile::currentEndianness = MFile::hostEndianness;
    return true;
}

void ResourceFileWriter::Abandon()
{
    if (leftAsItIs)
    {
        // Nothing was begun.
        leftAsItIs = false;
        return;
    }
    DiscardTemporaryFile();
    NoteSaveFailed();
}

bool ResourceFileWriter::WriteAll(const void* bytes, uint32_t count)
{
    if (pending == nullptr)
        return WriteNow(bytes, count);
    // Gathered into large writes: a system call per header and per record
    // cost more than the rest of writing them.
    const auto* from = static_cast<const uint8_t*>(bytes);
    while (count > 0)
    {
        if (pendingLength == kWriteGathering && !FlushPending())
            return false;
        const uint32_t part = std::min(count, kWriteGathering - pendingLength);
        std::memcpy(pending.get() + pendingLength, from, part);
        pendingLength += part;
        from += part;
        count -= part;
    }
    return true;
}

bool ResourceFileWriter::WriteNow(const void* bytes, uint32_t count)
{
    uint32_t written = count;
    return file.WriteData(bytes, &written) && written == count;
}

bool ResourceFileWriter::FlushPending()
{
    const uint32_t length = pendingLength;
    pendingLength = 0;
    return length == 0 || WriteNow(pending.get(), length);
}

bool ResourceFileWriter::WriteContainer(FileHeader* header, bool tagsInFileOrder)
{
    // With the log on, every header and record is written on its own, so
    // that a failed write is reported as the one it was.
    if (!LoggerActive())
        pending.reset(new (std::nothrow) uint8_t[kWriteGathering]);
    pendingLength = 0;
    bool written = WriteContainerParts(header, tagsInFileOrder);
    if (pending != nullptr)
        written = FlushPending() && written;
    pending.reset();
    return written;
}

bool ResourceFileWriter::WriteContainerParts(FileHeader* header, bool tagsInFileOrder)
{
    const bool foreign = MFile::currentEndianness != MFile::hostEndianness;
    // What a foreign-order file converts: the numeric words, and in the
    // shipped form also the tags and the CRC word.
    const uint8_t converted = tagsInFileOrder ? (kSwapAlways | kSwapOnRead | kTag) : kSwapAlways;

    // By type, then ID, those of equal type and ID in the order they were
    // added: one sort of the keys here, where keeping them sorted while they
    // were added cost a search of a tree far larger than the caches per add.
    std::vector<const MResource*> items;
    {
        std::vector<std::pair<uint64_t, uint32_t>> order(added.size());
        for (size_t i = 0; i < added.size(); ++i)
            order[i] = {WritingKey(*added[i]), static_cast<uint32_t>(i)};
        std::sort(order.begin(), order.end());
        items.reserve(order.size());
        for (const auto& [key, at] : order)
            items.push_back(added[at].get());
    }
    const auto resourceCount = static_cast<uint32_t>(items.size());
    LOG_FORMAT("Number of total resources ... %u", resourceCount);

    // Offsets are 32-bit: refuse what cannot be described rather than wrap.
    uint64_t totalSize = RecordsStart(resourceCount);
    for (const MResource* resource : items)
        totalSize += kRecordHeaderSize + uint64_t(resource->GetResourceLength());
    if (totalSize > UINT32_MAX)
    {
        LOG_FORMAT("The resources need %llu bytes, more than a resource file can hold.",
                   static_cast<unsigned long long>(totalSize));
        return false;
    }

    std::vector<uint32_t> types;
    for (uint32_t i = 0; i < resourceCount; ++i)
    {
        const uint32_t type = items[i]->GetResourceType();
        LOG_FORMAT("Examining resource %u.", i);
        LOG_FORMAT("Got resource of type %u.", type);
        LOG_FORMAT("                  ID %u.", items[i]->GetResourceID());
        LOG_FORMAT("  Searching for resource type %u in list.", type);
        // The list is in type order, so a type seen before is the last one seen.
        if (!types.empty() && types.back() == type)
        {
            LOG_FORMAT("  Found resource type %u already in list.", type);
            continue;
        }
        LOG_FORMAT("  Resource type %u was not already in list.", type);
        types.push_back(type);
    }
    header->resourceCount = resourceCount;
    header->typeCount = static_cast<uint32_t>(types.size());
    LOG_FORMAT("Number of resource types .... %u", header->typeCount);

    if (!file.RewindFile())
    {
        LOG_MESSAGE("Could not rewind resource file to beginning.");
        return false;
    }
    FileHeader stored = *header;
    if (foreign)
        SwapFields(&stored, kFileHeaderFields, converted);
    if (!WriteAll(&stored, kFileHeaderSize))
    {
        LOG_MESSAGE("Could not write resource file header.");
        return false;
    }
    LOG_FORMAT("Wrote resource file header data containing %u bytes.", kFileHeaderSize);

    uint32_t offset = static_cast<uint32_t>(RecordsStart(resourceCount));
    for (uint32_t i = 0; i < resourceCount; ++i)
    {
        TOCEntry entry{items[i]->GetResourceType(), items[i]->GetResourceID(), items[i]->GetResourceLength(),
                       offset};
        LOG_FORMAT("Resource offset is %u.", offset);
        if (foreign)
            SwapFields(&entry, kTOCEntryFields, kSwapAlways);
        if (!WriteAll(&entry, kTOCEntrySize))
        {
            LOG_FORMAT("Error writing TOC entry %u to resource file.", i);
            return false;
        }
        LOG_FORMAT("Wrote TOC entry data containing %u bytes.", kTOCEntrySize);
        offset += kRecordHeaderSize + items[i]->GetResourceLength();
    }

    for (uint32_t i = 0; i < resourceCount; ++i)
    {
        const MResource* resource = items[i];
        RecordHeader recordHeader = *resource->GetResourceEntryPointer();
        LOG_FORMAT("Ready to write resource type %u.", recordHeader.type);
        LOG_FORMAT("                          ID %u.", recordHeader.id);
        LOG_FORMAT("                      length %u.", recordHeader.length);
        // Unless asked for the shipped form, the CRC word goes out as held:
        // the fingerprints of files already written depend on it.
        if (foreign)
            SwapFields(&recordHeader, kRecordHeaderFields, converted);
        if (!WriteAll(&recordHeader, kRecordHeaderSize))
        {
            LOG_FORMAT("Error writing resource header %u to resource file.", i);
            return false;
        }
        LOG_FORMAT("Write resource header data with length %u.", kRecordHeaderSize);
        const uint32_t length = resource->GetResourceLength();
        if (length > 0 && !WriteAll(resource->GetResourceDataPointer(), length))
        {
            LOG_FORMAT("Error writing resource data %u to resource file.", i);
            return false;
        }
        LOG_FORMAT("Wrote resource data with length %u.", length);
    }
    return true;
}

bool ResourceFileWriter::ReplaceTargetFile()
{
    const std::string temporary = MFile::ItemPathIn(targetFolder, temporaryName.data());
    const std::string target = MFile::ItemPathIn(targetFolder, targetName.data());
    if (temporary.empty() || target.empty())
    {
        LOG_FORMAT("Could not replace the resource file \"%s\".", targetName.data());
        return false;
    }
    // A file of the player's that another program changed or put there while
    // the game ran stays; this run's copy goes beside it.
    if (keptFile && !kept_files::StillAsFound(target))
    {
        if (!kept_files::SaveBeside(temporary, target))
            return false;
        SyncFolder();
        return true;
    }
    // A damaged file of the player's is replaced only once a copy of it is kept.
    if (!damaged_files::MayReplace(target))
    {
        LOG_FORMAT("The damaged file \"%s\" is not replaced: no copy of it could be kept.", targetName.data());
        return false;
    }
    // What the file will be once renamed (a rename keeps the file and its
    // modification time), so that the next save knows it for this run's.
    struct stat written{};
    const bool known = keptFile && ::stat(temporary.c_str(), &written) == 0;
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        LOG_FORMAT("Could not replace the resource file \"%s\".", targetName.data());
        return false;
    }
    if (known)
        kept_files::NoteFound(target, &written);
    SyncFolder();
    return true;
}

void ResourceFileWriter::SyncFolder()
{
    // The rename itself must reach the disk, or a crash could bring back the old file.
    const int folderDescriptor = ::open(targetFolder->Location().c_str(), O_RDONLY | O_DIRECTORY);
    if (folderDescriptor >= 0)
    {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
}

void ResourceFileWriter::NoteSaveFailed()
{
    if (!keptFile || targetFolder == nullptr || targetName.empty())
        return;
    const std::string target = MFile::ItemPathIn(targetFolder, targetName.data());
    kept_files::NoteSaveFailed(target.empty() ? targetName.data() : target.c_str());
}

void ResourceFileWriter::DiscardTemporaryFile()
{
    if (targetFolder == nullptr || temporaryName.empty())
        return;
    const std::string temporary = MFile::ItemPathIn(targetFolder, temporaryName.data());
    if (!temporary.empty())
        std::remove(temporary.c_str());
}
