// Builds the data of one record in a chosen byte order, starting with the
// 32-byte versioned record header of the data managers. Free of any test
// framework, so the data builder can use it as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ResourceContainerLayout.h"
#include "VersionedRecordHeader.h"

class RecordBuilder
{
public:
    explicit RecordBuilder(int byteOrder = ResourceLayout::kBigEndian);

    RecordBuilder& Header(uint32_t type, uint32_t version = VersionedRecordHeader::kCurrentVersion);
    RecordBuilder& U8(uint8_t value);
    RecordBuilder& U16(uint16_t value);
    RecordBuilder& U32(uint32_t value);
    RecordBuilder& I32(int32_t value);
    RecordBuilder& F32(float value);
    RecordBuilder& Bytes(const void* bytes, size_t count);
    // `text` in a field of `width` bytes, cut to fit and padded with zero bytes.
    RecordBuilder& Text(const char* text, size_t width);
    RecordBuilder& Zeros(size_t count);

    const std::vector<uint8_t>& Data() const { return data; }
    size_t Size() const { return data.size(); }

private:
    bool Swapping() const { return byteOrder != ResourceLayout::HostByteOrder(); }

    int byteOrder;
    std::vector<uint8_t> data;
};
