/*
 * Appends fields to one growing byte vector; each call returns the builder, so calls chain in
 * record order. Multi-byte numbers are appended as the host holds them and reversed when the
 * chosen byte order differs. U8, Bytes, Text and Zeros are never swapped.
 */
#include "RecordBuilder.h"

#include <algorithm>
#include <cstring>

RecordBuilder::RecordBuilder(int byteOrder) : byteOrder(byteOrder) {}

RecordBuilder& RecordBuilder::Header(uint32_t type, uint32_t version)
{
    const size_t at = data.size();
    data.resize(at + VersionedRecordHeader::kSize);
    // The pointer is taken after the resize, which may move the storage.
    VersionedRecordHeader::Make(type, version).Write(data.data() + at, Swapping());
    return *this;
}

RecordBuilder& RecordBuilder::U8(uint8_t value)
{
    data.push_back(value);
    return *this;
}

RecordBuilder& RecordBuilder::U16(uint16_t value)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    const size_t at = data.size();
    data.insert(data.end(), bytes, bytes + 2);
    // Only the bytes just added are turned round: on a little-endian host 0x1234 goes in as 34 12
    // and becomes 12 34 for a big-endian record.
    if (Swapping())
        std::reverse(data.begin() + at, data.end());
    return *this;
}

RecordBuilder& RecordBuilder::U32(uint32_t value)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    const size_t at = data.size();
    data.insert(data.end(), bytes, bytes + 4);
    if (Swapping())
        std::reverse(data.begin() + at, data.end());
    return *this;
}

RecordBuilder& RecordBuilder::I32(int32_t value)
{
    return U32(static_cast<uint32_t>(value));
}

RecordBuilder& RecordBuilder::F32(float value)
{
    // The bit pattern is kept, not the number converted: 1.0f is stored as 0x3F800000.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return U32(bits);
}

RecordBuilder& RecordBuilder::Bytes(const void* bytes, size_t count)
{
    const auto* first = static_cast<const uint8_t*>(bytes);
    data.insert(data.end(), first, first + count);
    return *this;
}

RecordBuilder& RecordBuilder::Text(const char* text, size_t width)
{
    // The field starts as zeros, which a null text leaves as they are. A text of `width` or more
    // characters fills it with no ending zero: "abcde" in 4 bytes is "abcd".
    const size_t at = data.size();
    data.resize(at + width, 0);
    if (text != nullptr && width > 0)
        std::memcpy(data.data() + at, text, std::min(std::strlen(text), width));
    return *this;
}

RecordBuilder& RecordBuilder::Zeros(size_t count)
{
    data.resize(data.size() + count, 0);
    return *this;
}
