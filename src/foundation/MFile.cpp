/*
 * Reads and writes one file at a time through a POSIX descriptor that the object owns. An OpenFile
 * overload or CreateUniqueFile sets the descriptor, the mode and the open flag together, and the
 * transfer methods refuse to work when the flag or the mode does not fit. ReadData and WriteData
 * do the actual transfers; the exact, fixed-width and text methods are built on them. The
 * fixed-width methods follow currentEndianness, which is shared by all MFile objects. Written
 * files should end with CloseFile, since it flushes the data and reports failure.
 */
#include "MFile.h"

#include "Logger.h"
#include "MPath.h"
#include "PlatformText.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Put into log messages when a name cannot be converted, a case in which no system call has set
// errno.
constexpr int kBadName = -37;

// The host's order, told by where the low byte of a 16-bit 64 lies in memory.
int32_t DetectHostEndianness()
{
    // 64 is 0x0040, so memory holds 40 00 on a little-endian host and 00 40 on a big-endian one;
    // the first byte alone decides.
    uint16_t probe = 64;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 0x40 ? MFile::kLittleEndian : MFile::kBigEndian;
}

// Six characters no other file of the folder is likely to have in its name:
// the process, a count of the names made and the clock, mixed.
constexpr size_t kRandomNameCharacters = 6;
// RandomNameCharacters divides by 36, the number of characters here without the terminator, so a
// change of this alphabet must change that number too. IsUniqueFileName checks names against the
// same string.
constexpr char kRandomNameAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";

std::string RandomNameCharacters()
{
    // Atomic, so calls on different threads take different counts even when they read the same
    // clock value. The finished names can still repeat, since six characters give about 2.2
    // billion of them; the caller has to cope with a name that is taken.
    static std::atomic<uint64_t> made{0};
    uint64_t mixed = uint64_t(getpid()) * 0x9E3779B97F4A7C15ull ^ (made.fetch_add(1) + 1) * 0xBF58476D1CE4E5B9ull ^
                     uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    mixed ^= mixed >> 31;
    mixed *= 0x94D049BB133111EBull;
    mixed ^= mixed >> 29;
    std::string text;
    // Takes base-36 digits, lowest first. If mixed were 73, the remainder 1 would give 'b', the
    // quotient 2 would give 'c', and the remaining zeros would give "bcaaaa".
    for (size_t i = 0; i < kRandomNameCharacters; ++i, mixed /= 36)
        text += kRandomNameAlphabet[mixed % 36];
    return text;
}

} // namespace

int32_t MFile::hostEndianness = DetectHostEndianness();
int32_t MFile::currentEndianness = DetectHostEndianness();

// Each default construction sets the shared byte order back to the host's, for files already open
// as well. Code that needs another order must choose it after the object is made.
MFile::MFile() : fileCreator(FourCharCode("ttxt")), fileType(FourCharCode("TEXT"))
{
    hostEndianness = DetectHostEndianness();
    currentEndianness = hostEndianness;
}

// Copies what describes the file but not the descriptor, so two objects cannot both close the same
// one. The copy has to be opened before use.
MFile::MFile(const MFile& other)
    : fileCreator(other.fileCreator), fileType(other.fileType), name(other.name), mode(other.mode)
{
}

MFile& MFile::operator=(const MFile& other)
{
    // Without this test, assigning an object to itself would close its own open file.
    if (&other == this)
        return *this;
    // Closed without the flush that CloseFile makes, so a file being written should be closed
    // before its object is assigned to.
    if (forkReference >= 0)
        close(forkReference);
    name = other.name;
    mode = other.mode;
    fileCreator = other.fileCreator;
    fileType = other.fileType;
    open = 0;
    forkReference = -1;
    return *this;
}

// A last resort that keeps the descriptor from leaking. It neither flushes nor can report an
// error, so a writer that must know its data arrived calls CloseFile first.
MFile::~MFile()
{
    if (forkReference >= 0)
    {
        LOG_FORMAT("The file \"%s\" was still open; closing it.", name.Data());
        close(forkReference);
        forkReference = -1;
    }
    open = 0;
}

// folderReference must be set before this call, because its path is copied here. The short name is
// stored as a Pascal string, a length byte and then the characters without a terminator: "save"
// becomes 4, 's', 'a', 'v', 'e'. Callers cut the name to kMaxFileNameLength beforehand.
void MFile::RememberFile(const std::string& path, const char* shortName)
{
    fileReference.path = path;
    fileSpecification.folder = folderReference.path;
    fileSpecification.name[0] = static_cast<unsigned char>(std::strlen(shortName));
    std::memcpy(fileSpecification.name + 1, shortName, fileSpecification.name[0]);
}

// Expects checked arguments, no open file, and name and mode already set by OpenFile. It logs
// nothing, and until the open has succeeded it changes no member, so after false the caller can
// carry on with the full way from a clean start.
bool MFile::OpenForReadingAtOnce(MPath* folder, const char* fileName)
{
    // A regular file opened in the folder is all the look-ups of the full
    // way would find (the folder must be one for the open to succeed);
    // anything else goes that way, which says what is wrong.
    char shortName[kMaxFileNameLength + 1];
    std::strncpy(shortName, fileName, kMaxFileNameLength);
    // strncpy writes no terminator when the name fills the whole length.
    shortName[kMaxFileNameLength] = '\0';
    std::string path = folder->ItemPath(shortName);
    if (path.empty())
        return false;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // A directory can also be opened read-only, so the type must be checked. Asking the descriptor
    // rather than the path examines the very file that was opened.
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(descriptor);
        return false;
    }
    folderReference.path = folder->Location();
    RememberFile(path, shortName);
    forkReference = descriptor;
    open = 1;
    return true;
}

// Reading needs an existing file; writing empties an existing one or creates it. A file this
// object still has open is closed first, even if the new open then fails. The name is cut to
// kMaxFileNameLength without an error.
bool MFile::OpenFile(MPath* folder, const char* fileName, MFileMode fileMode)
{
    TRACE_FUNCTION();
    if (folder == nullptr)
    {
        LOG_MESSAGE("Parent directory pointer is NULL.");
        TRACE_FAILURE();
        return false;
    }
    if (fileName == nullptr)
    {
        LOG_MESSAGE("File name pointer is NULL.");
        TRACE_FAILURE();
        return false;
    }
    if (!folder->IsInitialized())
    {
        LOG_MESSAGE("Directory is not yet initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (fileMode != MFileReadMode && fileMode != MFileWriteMode)
    {
        LOG_FORMAT("Unknown file mode %d.", static_cast<int>(fileMode));
        TRACE_FAILURE();
        return false;
    }
    if (open)
    {
        LOG_MESSAGE("The file is already open.  Closing now.");
        CloseFile();
    }
    name = fileName;
    mode = fileMode;
    // The short way is taken only while nothing is being logged, because it would leave the
    // step-by-step messages out of the trace.
    if (fileMode == MFileReadMode && !LoggerActive() && OpenForReadingAtOnce(folder, fileName))
        return true;
    struct stat folderInfo;
    if (stat(folder->Location().c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode))
    {
        LOG_MESSAGE("Unable to convert directory URL to an FSRef.");
        TRACE_FAILURE();
        return false;
    }
    folderReference.path = folder->Location();

    LOG_FORMAT("Converting file name \"%s\" into HFS pascal string.", fileName);
    char shortName[kMaxFileNameLength + 1];
    std::strncpy(shortName, fileName, kMaxFileNameLength);
    shortName[kMaxFileNameLength] = '\0';
    std::string path = folder->ItemPath(shortName);
    if (path.empty())
    {
        LOG_FORMAT("Got error %d trying to convert HFS file name into Unicode file name.", kBadName);
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("Successfully converted HFS name into Unicode name.");

    struct stat info;
    // The errno left by this call is read by the ENOENT test further down, so no other call may
    // come between the two.
    if (stat(path.c_str(), &info) == 0)
    {
        LOG_MESSAGE("The file was found in the directory.");
        RememberFile(path, shortName);
        LOG_MESSAGE("Successfully converted FSRef into FSSpec.");
        // Anything that is not a regular file is refused here, and EISDIR is logged for it even if
        // it is not a directory.
        if (!S_ISREG(info.st_mode))
        {
            LOG_FORMAT(fileMode == MFileReadMode ? "Got error %d trying to open the data fork for reading."
                                                 : "Got error %d trying to open the data fork for writing.",
                       EISDIR);
            TRACE_FAILURE();
            return false;
        }
        if (fileMode == MFileReadMode)
        {
            forkReference = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (forkReference < 0)
            {
                LOG_FORMAT("Got error %d trying to open the data fork for reading.", errno);
                TRACE_FAILURE();
                return false;
            }
            LOG_FORMAT("Successfully opened the data fork with ref %d for reading.", forkReference);
        }
        else
        {
            // Opened without O_TRUNC on purpose of order: the rights are narrowed first and the
            // contents removed after, so if the rights cannot be set the old data is still there.
            forkReference = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (forkReference < 0)
            {
                LOG_FORMAT("Got error %d trying to open the data fork for writing.", errno);
                TRACE_FAILURE();
                return false;
            }
            LOG_FORMAT("Successfully opened the data fork with ref %d for writing.", forkReference);
            // A file left behind with wider rights (an interrupted save, a copy)
            // must not keep them once it holds the player's data again.
            if (platform::IsPreferencesFolder(folderReference.path) && fchmod(forkReference, 0600) != 0)
            {
                LOG_FORMAT("Got error %d trying to restrict the file to its owner.", errno);
                // The descriptor is closed and reset together, otherwise the destructor would
                // close that number a second time.
                close(forkReference);
                forkReference = -1;
                TRACE_FAILURE();
                return false;
            }
            if (ftruncate(forkReference, 0) != 0)
            {
                LOG_FORMAT("Got error %d trying to truncate the data fork.", errno);
                close(forkReference);
                forkReference = -1;
                TRACE_FAILURE();
                return false;
            }
            LOG_MESSAGE("Successfully truncated the data fork.");
        }
    }
    else if (errno == ENOENT)
    {
        LOG_MESSAGE("The file was not found in this directory.");
        if (fileMode == MFileReadMode)
        {
            LOG_MESSAGE("Could not open the file for reading.");
            TRACE_FAILURE();
            return false;
        }
        // Player files in the Preferences folder are for the player's eyes only.
        mode_t permissions = platform::IsPreferencesFolder(folderReference.path) ? 0600 : 0644;
        // With O_EXCL, a file that appears under this name after the look-up above makes the open
        // fail instead of being written over. The process's umask can narrow the permissions
        // further.
        forkReference = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
        if (forkReference < 0)
        {
            LOG_FORMAT("Got error %d trying to create a new Unicode file.", errno);
            TRACE_FAILURE();
            return false;
        }
        LOG_MESSAGE("Successfully created the new unicode file.");
        LOG_MESSAGE("File type and creator codes are not available on this platform.");
        RememberFile(path, shortName);
        LOG_MESSAGE("Successfully converted FSRef into FSSpec.");
        LOG_FORMAT("Successfully opened the data fork with ref %d.", forkReference);
    }
    else
    {
        LOG_FORMAT("Got error %d trying to make the FSRef for the file.", errno);
        TRACE_FAILURE();
        return false;
    }
    // Set last, so the failing paths above leave the object marked as closed.
    open = 1;
    return true;
}

// Makes an empty file called prefix, six random characters, a dot and fileName, such as
// "tmpk3x9qa.Scores" for "tmp" and "Scores", and leaves it open for writing. The name chosen is
// handed back through madeName, which may be null.
bool MFile::CreateUniqueFile(MPath* folder, const char* prefix, const char* fileName, std::string* madeName)
{
    TRACE_FUNCTION();
    if (folder == nullptr || prefix == nullptr || fileName == nullptr || !folder->IsInitialized())
    {
        LOG_MESSAGE("There is no folder or name for the new file.");
        TRACE_FAILURE();
        return false;
    }
    if (open)
    {
        LOG_MESSAGE("The file is already open.  Closing now.");
        CloseFile();
    }
    const mode_t permissions = platform::IsPreferencesFolder(folder->Location()) ? 0600 : 0644;
    // A taken name is met only by chance (or by a leftover of an interrupted
    // run); a few tries find a free one.
    constexpr int kTries = 64;
    for (int attempt = 0; attempt < kTries; ++attempt)
    {
        // A name that is too long loses characters from its end; IsUniqueFileName cuts in the same
        // way and must stay in step with this line.
        const std::string candidate =
            (std::string(prefix) + RandomNameCharacters() + "." + fileName).substr(0, kMaxFileNameLength);
        const std::string path = folder->ItemPath(candidate.c_str());
        if (path.empty())
            break;
        // O_EXCL tests for the name and takes it in one step, so two processes that pick the same
        // name cannot both get the file.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
        // Only a taken name is worth another try; other errors, such as a folder without write
        // permission, end the search at once.
        if (descriptor < 0 && errno == EEXIST)
            continue;
        if (descriptor < 0)
        {
            LOG_FORMAT("Got error %d trying to create a new Unicode file.", errno);
            TRACE_FAILURE();
            return false;
        }
        name = candidate.c_str();
        mode = MFileWriteMode;
        folderReference.path = folder->Location();
        RememberFile(path, candidate.c_str());
        forkReference = descriptor;
        open = 1;
        if (madeName != nullptr)
            *madeName = candidate;
        return true;
    }
    LOG_FORMAT("No new file could be made for \"%s\".", fileName);
    TRACE_FAILURE();
    return false;
}

// Tells whether CreateUniqueFile could have made this name from the same prefix and file name. A
// pattern with 'x' in the random places gives the length and the fixed parts. For "tmp" and
// "a.dat" the pattern is "tmpxxxxxx.a.dat": "tmpk3x9qa.a.dat" matches, while "tmpK3x9qa.a.dat"
// does not, because capitals are not in the alphabet.
bool MFile::IsUniqueFileName(const std::string& name, const char* prefix, const char* fileName)
{
    if (prefix == nullptr || fileName == nullptr)
        return false;
    const std::string start(prefix);
    const std::string whole = (start + std::string(kRandomNameCharacters, 'x') + "." + fileName)
                                  .substr(0, kMaxFileNameLength);
    const size_t rest = start.size() + kRandomNameCharacters;
    // Equal lengths, and a pattern long enough for all six random characters, keep the indexes of
    // the loop below inside the name.
    if (name.size() != whole.size() || rest > whole.size() || name.compare(0, start.size(), start) != 0)
        return false;
    // strchr also finds the terminator of the alphabet, so a zero byte in the name has to be ruled
    // out separately.
    for (size_t i = start.size(); i < rest; ++i)
        if (name[i] == '\0' || std::strchr(kRandomNameAlphabet, name[i]) == nullptr)
            return false;
    return name.compare(rest, std::string::npos, whole, rest, std::string::npos) == 0;
}

// Splits the reference into a folder and the part after the last slash, converts that part from
// UTF-8 to Mac Roman, and hands both to the other OpenFile, which does the checks on mode and file
// type.
bool MFile::OpenFile(const FSRef* reference, MFileMode fileMode)
{
    TRACE_FUNCTION();
    MPath folder;
    if (!folder.InitializePathFromFSRef(reference))
    {
        LOG_MESSAGE("Could not initialize the path from the file reference.");
        TRACE_FAILURE();
        return false;
    }
    size_t slash = reference->path.find_last_of('/');
    std::string macRomanName;
    if (slash == std::string::npos ||
        !platform::Utf8ToMacRoman(std::string_view(reference->path).substr(slash + 1), macRomanName))
    {
        LOG_FORMAT("Got error %d trying to get the file name.", kBadName);
        TRACE_FAILURE();
        return false;
    }
    LOG_FORMAT("Got the file name \"%s\" from the file reference.", macRomanName.c_str());
    if (!OpenFile(&folder, macRomanName.c_str(), fileMode))
    {
        LOG_MESSAGE("Could not open the file.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// Whatever goes wrong, the object ends up closed; false after an open file means the data may not
// have reached the disk. EINVAL from fsync is not counted as a failure, since it is the answer for
// a descriptor that does not support flushing.
bool MFile::CloseFile()
{
    TRACE_FUNCTION();
    if (!open)
    {
        LOG_MESSAGE("The file was not open.");
        TRACE_FAILURE();
        return false;
    }
    open = 0;
    bool success = true;
    // Written data must reach the disk: a failed flush means the file may be lost.
    if (mode == MFileWriteMode && fsync(forkReference) != 0 && errno != EINVAL)
    {
        LOG_FORMAT("Got error %d trying to flush the file.", errno);
        success = false;
    }
    // Also done after a failed flush, so the descriptor is not leaked.
    if (close(forkReference) != 0)
    {
        LOG_FORMAT("Got error %d trying to close the file.", errno);
        success = false;
    }
    // Reset even when close failed: the number may already belong to another file, so closing it
    // again could hit the wrong one.
    forkReference = -1;
    if (!success)
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// On entry count holds the bytes wanted, on return the bytes read. With 6 bytes left and 10
// wanted, the first read gives 6, the next gives 0, count becomes 6 and the result is false. If
// the file is not open for reading or a pointer is null, count is left alone.
bool MFile::ReadData(void* buffer, uint32_t* count)
{
    if (buffer == nullptr || count == nullptr || !open || mode != MFileReadMode)
        return false;
    const uint32_t wanted = *count;
    uint32_t done = 0;
    while (done < wanted)
    {
        ssize_t got = read(forkReference, static_cast<char*>(buffer) + done, wanted - done);
        // A signal arrived before any data was moved; the same read is simply made again.
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and a negative result an error; the caller sees both as a
        // short count.
        if (got <= 0)
            break;
        done += static_cast<uint32_t>(got);
    }
    *count = done;
    return done == wanted;
}

// The counterpart of ReadData. A single write may take only part of the bytes, so the loop
// continues from where it stopped. After a failure count tells how much was accepted, and those
// bytes stay in the file.
bool MFile::WriteData(const void* bytes, uint32_t* count)
{
    if (bytes == nullptr || count == nullptr || !open || mode != MFileWriteMode)
        return false;
    const uint32_t wanted = *count;
    uint32_t done = 0;
    while (done < wanted)
    {
        ssize_t put = write(forkReference, static_cast<const char*>(bytes) + done, wanted - done);
        if (put < 0 && errno == EINTR)
            continue;
        // Zero must stop the loop as well, or a write that makes no progress would be repeated for
        // ever.
        if (put <= 0)
            break;
        done += static_cast<uint32_t>(put);
    }
    *count = done;
    return done == wanted;
}

// The parameter is this method's own copy, so a short count is lost and the caller learns only
// that the read was incomplete.
bool MFile::ReadExactly(void* buffer, uint32_t count)
{
    return ReadData(buffer, &count);
}

bool MFile::WriteExactly(const void* bytes, uint32_t count)
{
    return WriteData(bytes, &count);
}

// Builds the value by shifting, so the result does not depend on the host's own order. The bytes
// 12 34 (hex) give 0x1234 in big-endian order and 0x3412 in little-endian. On failure value is not
// changed, though the file position may have moved.
bool MFile::Read2Bytes(uint16_t* value)
{
    unsigned char bytes[2];
    if (value == nullptr || !ReadExactly(bytes, 2))
        return false;
    if (currentEndianness == kBigEndian)
        *value = static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
    else
        *value = static_cast<uint16_t>((bytes[1] << 8) | bytes[0]);
    return true;
}

bool MFile::Read4Bytes(uint32_t* value)
{
    unsigned char b[4];
    if (value == nullptr || !ReadExactly(b, 4))
        return false;
    // The bytes are widened to uint32_t before the shift; as plain int, a first byte of 0x80 or
    // more would be shifted into the sign bit.
    if (currentEndianness == kBigEndian)
        *value = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    else
        *value = (uint32_t{b[3]} << 24) | (uint32_t{b[2]} << 16) | (uint32_t{b[1]} << 8) | b[0];
    return true;
}

bool MFile::Write2Bytes(uint16_t value)
{
    unsigned char bytes[2];
    if (currentEndianness == kBigEndian)
    {
        bytes[0] = static_cast<unsigned char>(value >> 8);
        bytes[1] = static_cast<unsigned char>(value);
    }
    else
    {
        bytes[0] = static_cast<unsigned char>(value);
        bytes[1] = static_cast<unsigned char>(value >> 8);
    }
    return WriteExactly(bytes, 2);
}

bool MFile::Write4Bytes(uint32_t value)
{
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i)
    {
        // For big-endian the shifts run 24, 16, 8, 0 and for little-endian 0, 8, 16, 24, so
        // 0x01020304 is written as 01 02 03 04 or as 04 03 02 01.
        int shift = currentEndianness == kBigEndian ? 24 - 8 * i : 8 * i;
        bytes[i] = static_cast<unsigned char>(value >> shift);
    }
    return WriteExactly(bytes, 4);
}

// Neither a terminator nor a length goes into the file, so a reader must find the end of the text
// by other means.
bool MFile::WriteText(const char* text)
{
    if (text == nullptr)
        return false;
    size_t textLength = std::strlen(text);
    // The count is 32 bits wide; without this test the cast below would cut a longer length and
    // write only part of the text.
    if (textLength > UINT32_MAX)
        return false;
    return WriteExactly(text, static_cast<uint32_t>(textLength));
}

// Positions are limited to what 32 bits can hold, matching GetFileLocation. The limit is checked
// after the move, so a false result for a position that is too large does not mean the file stayed
// where it was. Moving past the end is allowed by lseek.
bool MFile::Seek(int64_t offset, int whence)
{
    if (!open)
        return false;
    off_t reached = lseek(forkReference, static_cast<off_t>(offset), whence);
    return reached >= 0 && reached <= static_cast<off_t>(UINT32_MAX);
}

bool MFile::SetFileLocation(uint32_t position)
{
    return Seek(position, SEEK_SET);
}

bool MFile::MoveFileLocation(int32_t distance)
{
    if (!open)
        return false;
    off_t current = lseek(forkReference, 0, SEEK_CUR);
    if (current < 0)
        current = 0;
    // Added in 64 bits so that neither a negative nor a very large result wraps. From position 10,
    // a distance of -20 gives -10, which is refused before anything moves.
    int64_t target = static_cast<int64_t>(current) + distance;
    if (target < 0)
        return false;
    return Seek(target, SEEK_SET);
}

bool MFile::RewindFile()
{
    return Seek(0, SEEK_SET);
}

bool MFile::FastForwardFile()
{
    return Seek(0, SEEK_END);
}

// Zero stands for the start of the file and also for a closed file or a position beyond 32 bits.
uint32_t MFile::GetFileLocation()
{
    if (!open)
        return 0;
    off_t current = lseek(forkReference, 0, SEEK_CUR);
    if (current < 0 || current > static_cast<off_t>(UINT32_MAX))
        return 0;
    return static_cast<uint32_t>(current);
}

// Finds the size by moving to the end and back, so the caller's position is kept. An empty file
// also gives 0, the same value as a failure.
uint32_t MFile::GetFileSize()
{
    TRACE_FUNCTION();
    if (!open)
    {
        LOG_MESSAGE("The file is not open at this time.");
        TRACE_FAILURE();
        return 0;
    }
    off_t current = lseek(forkReference, 0, SEEK_CUR);
    off_t end = current >= 0 ? lseek(forkReference, 0, SEEK_END) : -1;
    // Put back before the results are tested, so the error returns below leave the position
    // restored too.
    if (current >= 0)
        lseek(forkReference, current, SEEK_SET);
    if (current < 0 || end < 0)
    {
        LOG_FORMAT("Got error %d trying to find the size of the file.", errno);
        TRACE_FAILURE();
        return 0;
    }
    if (end > static_cast<off_t>(UINT32_MAX))
    {
        LOG_MESSAGE("The file is larger than 4 GiB.");
        TRACE_FAILURE();
        return 0;
    }
    return static_cast<uint32_t>(end);
}

// pread takes the position as an argument and does not move the descriptor's own, so it does not
// disturb sequential reads on the same descriptor. Reaching the end before count bytes gives
// false, with the buffer partly filled and no count of how far it got.
bool MFile::ReadAt(int descriptor, void* buffer, uint64_t count, uint64_t position)
{
    uint64_t done = 0;
    while (done < count)
    {
        const ssize_t got =
            pread(descriptor, static_cast<uint8_t*>(buffer) + done, size_t(count - done), off_t(position + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += uint64_t(got);
    }
    return true;
}

std::string MFile::ItemPathIn(const MPath* folder, const char* name)
{
    // Cut exactly as OpenFile cuts its names, so a long name leads to the same file both ways.
    // Neither pointer is checked, so both must be valid.
    const std::string cut = std::string(name).substr(0, kMaxFileNameLength);
    return folder->ItemPath(cut.c_str());
}
