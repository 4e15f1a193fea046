// The game's file: the data of one file, named by a folder (MPath) and a Mac
// Roman file name, opened for reading or for writing, with positioning, byte
// blocks, 16- and 32-bit values and text output.
//
// Byte order. Two process-wide statics hold the host's byte order and the
// order of the data being read or written (0 big-endian, 1 little-endian).
// Constructing any MFile with the default constructor resets both to the
// host's order; opening a container sets `currentEndianness` to that file's
// order, and closing a written container sets it back. Every record reader
// converts its fields with the conditional Flip functions, so one verdict
// governs everything read from one container: convert a record before another
// file object is constructed or another container opened.
//
// Float swaps work on the 32-bit bit pattern, copied in and out with memcpy;
// no arithmetic or conversion ever sees the unswapped pattern as a float. A
// reader that must keep every stored bit pattern (signalling NaNs included)
// swaps the stored word with Flip4Bytes and copies it into the float itself.
//
// Names longer than 31 characters are cut to their first 31, as the stored
// single-byte file name form holds no more. A file created in the Preferences
// folder gets mode 0600. Type and creator codes are kept on the object; this
// file system has no place for them.
//
// Positions are 32-bit byte offsets; a file larger than 4 GiB is refused.
#pragma once

#include "MString.h"
#include "PlatformFolders.h"

#include <cstdint>
#include <cstring>
#include <string>

class MPath;

class MFile
{
public:
    enum MFileMode
    {
        MFileReadMode = 0,
        MFileWriteMode = 1
    };
    enum
    {
        kBigEndian = 0,
        kLittleEndian = 1
    };
    static constexpr int kMaxFileNameLength = 31;

    static int32_t hostEndianness;
    static int32_t currentEndianness;

    // Closed file, 'ttxt' and 'TEXT'; sets both byte-order statics to the host's order.
    MFile();
    // Copies name, mode, creator and type; the copy is closed; the statics stay.
    MFile(const MFile& other);
    MFile& operator=(const MFile& other);
    // Does not close: owners call CloseFile first (an open descriptor left
    // behind is closed here so that it does not leak).
    ~MFile();

    // Read mode needs an existing file; write mode creates or empties it.
    bool OpenFile(MPath* folder, const char* fileName, MFileMode mode);
    bool OpenFile(const FSRef* fileReference, MFileMode mode);
    // Creates and opens for writing a new file in `folder` that no one else
    // uses: its name is `prefix`, a few random characters and `fileName`, cut
    // as every name is, and a name already taken is never opened (the file is
    // created exclusively, mode 0600 in the Preferences folder). The name it
    // got goes to `madeName`.
    bool CreateUniqueFile(MPath* folder, const char* prefix, const char* fileName, std::string* madeName);
    // Whether `name` is one CreateUniqueFile can make from `prefix` and `fileName`.
    static bool IsUniqueFileName(const std::string& name, const char* prefix, const char* fileName);
    // Flushes written data to the disk and closes; false when either fails.
    bool CloseFile();

    // `count` in: bytes wanted; out: bytes read. False when fewer were read.
    bool ReadData(void* buffer, uint32_t* count);
    // `count` in: bytes to write; out: bytes written.
    bool WriteData(const void* bytes, uint32_t* count);
    bool Read2Bytes(uint16_t* value);
    bool Read4Bytes(uint32_t* value);
    bool Write2Bytes(uint16_t value);
    bool Write4Bytes(uint32_t value);
    bool WriteText(const char* text);

    bool SetFileLocation(uint32_t position);
    bool MoveFileLocation(int32_t distance);
    bool RewindFile();
    bool FastForwardFile();
    // 0 when not open or unknown.
    uint32_t GetFileLocation();
    // 0 on failure; the position stays where it was.
    uint32_t GetFileSize();

    // `count` bytes at `position` of the open file `descriptor`, without moving
    // its position: one system call where a seek and a read took two.
    static bool ReadAt(int descriptor, void* buffer, uint64_t count, uint64_t position);
    // The path of `name` in `folder`, cut to the length file names are given.
    static std::string ItemPathIn(const MPath* folder, const char* name);

    // Conditional: swapped only when the current order differs from the host's.
    // Defined here so that the record readers' per-field conversions inline.
    static uint16_t Flip2Bytes(uint16_t value)
    {
        return currentEndianness == hostEndianness ? value : FlipShort(value);
    }
    static uint32_t Flip4Bytes(uint32_t value)
    {
        return currentEndianness == hostEndianness ? value : FlipLong(value);
    }
    static float Flip4FloatBytes(float value)
    {
        return currentEndianness == hostEndianness ? value : FlipFloat(value);
    }
    // Unconditional.
    static uint16_t FlipShort(uint16_t value)
    {
        return static_cast<uint16_t>(((value >> 8) & 0xFF) | ((value & 0xFF) << 8));
    }
    static uint32_t FlipLong(uint32_t value)
    {
        return (value << 24) | ((value << 8) & 0xFF0000u) | ((value >> 8) & 0xFF00u) | (value >> 24);
    }
    static float FlipFloat(float value)
    {
        static_assert(sizeof(float) == sizeof(uint32_t), "a float is one 32-bit word");
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        bits = FlipLong(bits);
        float result;
        std::memcpy(&result, &bits, sizeof(result));
        return result;
    }

    bool IsOpen() const { return open != 0; }
    // The open file's descriptor, for mapping it (-1 when closed).
    int Descriptor() const { return open != 0 ? forkReference : -1; }
    MFileMode Mode() const { return mode; }
    const MString& Name() const { return name; }

    OSType fileCreator;
    OSType fileType;

private:
    // Records the opened file's reference and FSSpec (name at most 31 characters).
    void RememberFile(const std::string& path, const char* shortName);
    // Read mode while nothing is logged: opens a regular file of the folder
    // without looking the folder and the file up first. False (nothing
    // changed) for anything else, which the full way then reports.
    bool OpenForReadingAtOnce(MPath* folder, const char* fileName);
    bool Seek(int64_t offset, int whence);
    bool ReadExactly(void* buffer, uint32_t count);
    bool WriteExactly(const void* bytes, uint32_t count);

    MString name;
    int32_t open = 0;
    MFileMode mode = MFileReadMode;
    FSRef fileReference;
    FSSpec fileSpecification{};
    FSRef folderReference;
    // The open file's descriptor; -1 when closed and in a copy.
    int forkReference = -1;
};
