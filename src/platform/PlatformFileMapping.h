// A read-only mapping of a whole open file into memory, shared by everything
// that keeps a view into it: records that are only ever read (sprite sheets)
// point into the mapping instead of holding a copy of their bytes. The mapping
// goes when the last holder lets go, independently of the file's descriptor.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class FileMapping
{
public:
    // Maps the first `length` bytes of the file open for reading on
    // `descriptor`, read-only. Null when the file cannot be mapped (length 0,
    // a pipe, no address space): the caller then reads the file as usual.
    static std::shared_ptr<const FileMapping> Map(int descriptor, uint64_t length);

    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    // Read-only: writing through it ends the process.
    const uint8_t* Bytes() const { return bytes; }
    uint64_t Length() const { return length; }
    // Makes the pages of [offset, offset + count) present in one call, where
    // the system can, so reading them costs no fault per page. Only a hint.
    void MakePresent(uint64_t offset, uint64_t count) const;
    // Takes the pages under [address, address + count) out of the process's
    // resident memory when they lie in a live mapping, for bytes that were
    // just copied elsewhere (a sheet's pixels into its texture): the file's
    // pages stay in the system's cache and the same bytes come back on the
    // next read. Memory that is not a mapping's is left alone.
    //
    // Each release splits the process's large pages and makes every processor
    // forget its address translations, a cost per call rather than per page:
    // the ranges of one mapping let go one after the other are gathered and
    // released in one call when ReleaseLetGoPages is called (at the end of a
    // batch of loads), or when a range of another mapping is let go. Keeping
    // them all until the end of the batch measured as dear as a release per
    // few megabytes would save, while never releasing them let the peak
    // resident memory of a start-up grow past twice a bare program's.
    static void LetPagesGo(const void* address, uint64_t count);
    static void ReleaseLetGoPages();

private:
    FileMapping(const uint8_t* bytes, uint64_t length) : bytes(bytes), length(length) {}

    const uint8_t* bytes;
    uint64_t length;
};

} // namespace platform
