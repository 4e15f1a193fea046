// The write mode of a resource container: the resources added are kept as
// copies until the close, then the whole file is written to a temporary file
// beside the target (a name of its own, made exclusively), flushed and renamed
// over the target, so a failed save leaves the previous file whole. A target
// in the Preferences folder is a file the player keeps: a failed save of it is
// told (KeptFiles.h), and nothing is written over it while another running
// game holds the folder, nor over one found there that could not be read, nor
// over one another program changed since this run read or saved it (this
// run's copy goes beside it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MResource.h"
#include "ResourceContainerLayout.h"

class MFile;
class MPath;

class ResourceFileWriter
{
public:
    // Writes through `file`, which the container owns.
    explicit ResourceFileWriter(MFile& file) : file(file) {}
    ResourceFileWriter(const ResourceFileWriter&) = delete;
    ResourceFileWriter& operator=(const ResourceFileWriter&) = delete;

    // Whether `name` is that of a temporary file of a save of `fileName`.
    static bool IsTemporaryName(const std::string& name, const char* fileName);

    // Opens the temporary file for `fileName` in `folder` with that creator
    // and type and forgets the resources of any earlier write; false (logged,
    // a kept file's failure told) when it cannot be made. A kept file this run
    // leaves as it is (KeptFiles.h) gets no temporary file.
    bool Begin(MPath* folder, const char* fileName, uint32_t creator, uint32_t type);
    // Keeps a copy of `resource` for writing; false when memory runs out.
    bool Keep(const MResource& resource);
    // Writes the container (the header's counts filled in here; the tags and
    // record CRC words in the file's order when `tagsInFileOrder`), closes the
    // file and replaces the target with it. False when any of it failed: the
    // old file is untouched and the failure of a kept file told. A kept file
    // another running game holds, or one found there that could not be read
    // (told then), is left as it is (true). The process-wide
    // byte order goes back to the host's, except after a failure.
    bool Finish(ResourceLayout::FileHeader* header, bool tagsInFileOrder);
    // A write begun and never finished: the temporary file goes and the failed
    // save of a kept file is told. The file must be closed.
    void Abandon();

private:
    // The order of a written file: type, then ID, both unsigned.
    static uint64_t WritingKey(const MResource& resource);
    bool WriteContainer(ResourceLayout::FileHeader* header, bool tagsInFileOrder);
    // The header, the table and the records, each through WriteAll.
    bool WriteContainerParts(ResourceLayout::FileHeader* header, bool tagsInFileOrder);
    // Writes `count` bytes, or gathers them for one large write later when
    // WriteContainer has a gathering buffer (FlushPending writes them).
    bool WriteAll(const void* bytes, uint32_t count);
    bool WriteNow(const void* bytes, uint32_t count);
    bool FlushPending();
    // Renames the finished temporary file over the target and makes the rename
    // durable; a kept file not as this run found it stays, and the temporary
    // file is put beside it (KeptFiles.h).
    bool ReplaceTargetFile();
    // Makes the renames in the target's folder durable.
    void SyncFolder();
    void DiscardTemporaryFile();
    // A failed save of a kept file, told once.
    void NoteSaveFailed();

    MFile& file;
    // Copies of the resources added, in the order they were added, and the
    // lowest and highest of their keys (WritingKey).
    std::vector<std::unique_ptr<MResource>> added;
    uint64_t lowestAdded = 0;
    uint64_t highestAdded = 0;

    // Bytes gathered for one write (only while the log is off).
    static constexpr uint32_t kWriteGathering = 256 * 1024;
    std::unique_ptr<uint8_t[]> pending;
    uint32_t pendingLength = 0;

    // The folder and names of the file being replaced.
    MPath* targetFolder = nullptr;
    std::vector<char> targetName;
    std::vector<char> temporaryName;
    // The target is a file the player keeps.
    bool keptFile = false;
    // The target is a kept file this run must leave as it is: nothing is written.
    bool leftAsItIs = false;
};
