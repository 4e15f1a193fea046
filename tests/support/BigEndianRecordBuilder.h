// Writes the bytes of one stored record as a big-endian machine would, each
// field placed by hand at its offset and width. Byte-order tests build their
// records with it from the record's layout, so the field tables under test
// never take part in making the bytes they are checked against.
//
// A field outside the record fails the test (and writes nothing), so a wrong
// offset in a test's layout cannot go unnoticed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

class BigEndianRecordBuilder
{
public:
    // A record of `size` bytes, all zero.
    explicit BigEndianRecordBuilder(size_t size) : data(size, 0) {}

    BigEndianRecordBuilder& U32(size_t offset, uint32_t value)
    {
        if (Place(offset, 4))
            for (size_t i = 0; i < 4; ++i)
                data[offset + i] = static_cast<uint8_t>(value >> (8 * (3 - i)));
        return *this;
    }

    BigEndianRecordBuilder& U16(size_t offset, uint16_t value)
    {
        if (Place(offset, 2))
        {
            data[offset] = static_cast<uint8_t>(value >> 8);
            data[offset + 1] = static_cast<uint8_t>(value);
        }
        return *this;
    }

    // `length` bytes copied as they are (texts, pixels, flags of one byte).
    BigEndianRecordBuilder& Bytes(size_t offset, const void* bytes, size_t length)
    {
        if (Place(offset, length) && length > 0)
            std::memcpy(data.data() + offset, bytes, length);
        return *this;
    }

    const std::vector<uint8_t>& Data() const { return data; }
    size_t Size() const { return data.size(); }

private:
    bool Place(size_t offset, size_t width)
    {
        const bool inside = offset <= data.size() && width <= data.size() - offset;
        EXPECT_TRUE(inside) << "a field of " << width << " bytes at offset " << offset
                            << " lies outside the record of " << data.size() << " bytes";
        return inside;
    }

    std::vector<uint8_t> data;
};
