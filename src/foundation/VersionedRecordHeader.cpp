/*
 * Converts the header between its struct form and a record's raw bytes by plain memory copy, so
 * the struct's layout must match the stored one. The caller says whether the words need reversing;
 * nothing here detects byte order. Bring the words into host order with Read or FlipInPlace before
 * asking IsValidFor, which compares them with host-order constants.
 */
#include "VersionedRecordHeader.h"

#include <cstring>

#include "Logger.h"

VersionedRecordHeader VersionedRecordHeader::Make(uint32_t type, uint32_t version)
{
    return VersionedRecordHeader{type, kVersionTag, version,
                                 {kReserved1, kReserved2, kReserved3, kReserved4}, kTerminator};
}

bool VersionedRecordHeader::Read(const void* data, uint32_t length, bool swap, VersionedRecordHeader* out)
{
    TRACE_FUNCTION();
    if (data == nullptr || out == nullptr || length < kSize)
    {
        LOG_FORMAT("The record of %u bytes is too short for a version header.", length);
        TRACE_FAILURE();
        return false;
    }
    std::memcpy(out, data, kSize);
    if (swap)
        ResourceLayout::SwapFields(out, kVersionedRecordHeaderFields, ResourceLayout::kSwapAlways);
    return true;
}

void VersionedRecordHeader::Write(void* data, bool swap) const
{
    // Only the copy in `data` is reversed, so this header stays in host order and can be written
    // again.
    std::memcpy(data, this, kSize);
    if (swap)
        ResourceLayout::SwapFields(data, kVersionedRecordHeaderFields, ResourceLayout::kSwapAlways);
}

bool VersionedRecordHeader::FlipInPlace(void* data, uint32_t length, bool swap)
{
    TRACE_FUNCTION();
    if (data == nullptr || length < kSize)
    {
        LOG_FORMAT("The record of %u bytes is too short for a version header.", length);
        TRACE_FAILURE();
        return false;
    }
    // Reversing twice restores the foreign order, so convert each record just once.
    if (swap)
        ResourceLayout::SwapFields(data, kVersionedRecordHeaderFields, ResourceLayout::kSwapAlways);
    return true;
}

bool VersionedRecordHeader::IsValidFor(uint32_t type) const
{
    // The version is not compared: a header of another layout still passes, and the caller must
    // check it.
    return recordType == type && versionTag == kVersionTag && terminator == kTerminator;
}
