// The 32-byte header that starts every record of the data managers:
// the record's type, 'VERS', the layout version, 'Res1'..'Res4' and '----'.
//
// Each word is stored in the byte order of the container that holds the
// record. Readers check the type, 'VERS' and '----' and compare the version;
// the four reserved words are written and never checked. The record's own
// fields start at offset 32.
#pragma once

#include <cstdint>
#include <span>

#include "RecordLayout.h"

struct VersionedRecordHeader
{
    uint32_t recordType;
    uint32_t versionTag;
    uint32_t version;
    uint32_t reserved[4];
    uint32_t terminator;

    static constexpr uint32_t kSize = 32;
    static constexpr uint32_t kVersionTag = FourCharCode("VERS");
    static constexpr uint32_t kReserved1 = FourCharCode("Res1");
    static constexpr uint32_t kReserved2 = FourCharCode("Res2");
    static constexpr uint32_t kReserved3 = FourCharCode("Res3");
    static constexpr uint32_t kReserved4 = FourCharCode("Res4");
    static constexpr uint32_t kTerminator = FourCharCode("----");
    // Version of every record of the current layout.
    static constexpr uint32_t kCurrentVersion = 0x01010101;
    // The particle record changed its layout once.
    static constexpr uint32_t kParticleVersion = 0x02020202;

    // A complete header for a record of `type` at `version`, in the host's order.
    static VersionedRecordHeader Make(uint32_t type, uint32_t version = kCurrentVersion);

    // Copies the header out of a record's data, reversing each word when `swap`
    // is set. False (and `out` untouched) when the data are shorter than 32 bytes.
    static bool Read(const void* data, uint32_t length, bool swap, VersionedRecordHeader* out);

    // Stores the header at the start of `data` (at least 32 bytes), each word
    // reversed when `swap` is set.
    void Write(void* data, bool swap) const;

    // Reverses the eight words at the start of a record in place when `swap` is
    // set (the managers' conversion of a record read from a foreign-order file).
    // False when the data are shorter than 32 bytes.
    static bool FlipInPlace(void* data, uint32_t length, bool swap);

    // Type, 'VERS' and '----' as a reader expects them for records of `type`.
    bool IsValidFor(uint32_t type) const;
};
static_assert(sizeof(VersionedRecordHeader) == VersionedRecordHeader::kSize);

// Every word of the header is a swapped 32-bit value.
inline constexpr ResourceLayout::LayoutField kVersionedRecordHeaderFields[] = {
    RECORD_FIELD(VersionedRecordHeader, recordType, ResourceLayout::kSwapAlways),
    RECORD_FIELD(VersionedRecordHeader, versionTag, ResourceLayout::kSwapAlways),
    RECORD_FIELD(VersionedRecordHeader, version, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(VersionedRecordHeader, reserved, ResourceLayout::kSwapAlways),
    RECORD_FIELD(VersionedRecordHeader, terminator, ResourceLayout::kSwapAlways),
};
static_assert(offsetof(VersionedRecordHeader, terminator) == 28);
static_assert(RecordLayout::Fits(kVersionedRecordHeaderFields, sizeof(VersionedRecordHeader)));
