// A stored record written down by a test from the record's documented layout
// (runs of numbers at their offsets, byte ranges), filled with a distinct
// value in every number, written big-endian by hand (BigEndianRecordBuilder)
// and afterwards compared, field by field, with the host-order record a
// reader made of those bytes. The field tables under test take no part in
// making the bytes or the expectations, so a number the table leaves
// unconverted (or converts when it is text) shows as a named mismatch.
//
// Default values: word and half-word fields k (counting every number of the
// record in layout order from 0) hold 0x100 + k, floats 0.5 + k / 8, flags 1;
// none reads the same with its bytes reversed. A test overrides the values its
// record's validation or references would rewrite, and says what a reader
// rewrites on purpose with Expect*.
//
// Where validation hides a number read unconverted (a flag that reads as
// 0x01000000 is cut back to 1), the record written back by the program's
// writer for a big-endian file is compared with the expected values in
// big-endian form instead (ExpectWrittenBigEndian, ExpectedBigEndian).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BigEndianRecordBuilder.h"
#include "ResourceManager.h"

namespace LayoutCheck {

enum class Kind : uint8_t { kWord, kFlag, kIndex, kFloat, kHalf, kBytes };

// `count` fields back to back from `offset`: 4-byte words or floats, 2-byte
// half-words, or for kBytes one range of `count` bytes.
struct LayoutRun
{
    const char* name;
    uint32_t offset;
    uint32_t count;
    Kind kind;
};

inline LayoutRun Words(const char* name, uint32_t offset, uint32_t count = 1)
{
    return {name, offset, count, Kind::kWord};
}
// Words that hold 0 or 1: stored as 1.
inline LayoutRun Flags(const char* name, uint32_t offset, uint32_t count = 1)
{
    return {name, offset, count, Kind::kFlag};
}
// Index words a reader fills in when it resolves the IDs beside them: the
// stored value is expected to come out as 99999999 (none), unless the test
// expects the index it resolves to.
inline LayoutRun Indexes(const char* name, uint32_t offset, uint32_t count = 1)
{
    return {name, offset, count, Kind::kIndex};
}
inline LayoutRun Floats(const char* name, uint32_t offset, uint32_t count = 1)
{
    return {name, offset, count, Kind::kFloat};
}
inline LayoutRun Halves(const char* name, uint32_t offset, uint32_t count = 1)
{
    return {name, offset, count, Kind::kHalf};
}
inline LayoutRun Bytes(const char* name, uint32_t offset, uint32_t length)
{
    return {name, offset, length, Kind::kBytes};
}

inline uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

constexpr uint32_t kNoIndex = 99999999;

class Record
{
public:
    Record(uint32_t size, const std::vector<LayoutRun>& layout) : size(size)
    {
        uint32_t number = 0;
        for (const LayoutRun& run : layout)
        {
            if (run.kind == Kind::kBytes)
            {
                Field field{run.name, 0, 1, run.offset, run.count, run.kind, {}, {}};
                for (uint32_t i = 0; i < run.count; ++i)
                    field.stored.push_back(static_cast<uint8_t>('a' + (run.offset + i) % 26));
                field.expected = field.stored;
                Add(field);
                continue;
            }
            const uint32_t width = run.kind == Kind::kHalf ? 2 : 4;
            for (uint32_t i = 0; i < run.count; ++i, ++number)
            {
                Field field{run.name, i, run.count, run.offset + i * width, width, run.kind, {}, {}};
                uint32_t value = 0x100 + number;
                if (run.kind == Kind::kFloat)
                    value = FloatBits(0.5f + static_cast<float>(number) / 8.0f);
                else if (run.kind == Kind::kFlag)
                    value = 1;
                field.stored = field.expected = Encode(value, width);
                if (run.kind == Kind::kIndex)
                    field.expected = Encode(kNoIndex, width);
                Add(field);
            }
        }
    }

    // The eight words of the versioned record header at `offset` (0 for a
    // record, further on for a layer's): the type, "VERS", the version,
    // "Res1" to "Res4" and "----", each stored as a number.
    Record& VersionedHeader(uint32_t type, uint32_t version, uint32_t offset = 0)
    {
        const uint32_t words[8] = {type, Tag("VERS"), version, Tag("Res1"), Tag("Res2"), Tag("Res3"), Tag("Res4"),
                                   Tag("----")};
        for (uint32_t i = 0; i < 8; ++i)
            Word(offset + 4 * i, words[i]);
        return *this;
    }
    // A four-character code as the number whose first byte is its first character.
    static constexpr uint32_t Tag(const char* code)
    {
        return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8 |
               uint8_t(code[3]);
    }

    // The stored (and expected) value of the number at `offset`.
    Record& Word(uint32_t offset, uint32_t value) { return Set(offset, value, 4, true); }
    Record& Float(uint32_t offset, float value) { return Set(offset, FloatBits(value), 4, true); }
    Record& Half(uint32_t offset, uint16_t value) { return Set(offset, value, 2, true); }
    // The stored (and expected) bytes of the byte range at `offset`; the rest of the range is zero.
    Record& Text(uint32_t offset, const std::string& text)
    {
        Field* field = Find(offset);
        if (field != nullptr && field->kind == Kind::kBytes && text.size() <= field->width)
        {
            field->stored.assign(field->width, 0);
            std::memcpy(field->stored.data(), text.data(), text.size());
            field->expected = field->stored;
        }
        else
            ADD_FAILURE() << "no byte range of at least " << text.size() << " bytes at offset " << offset;
        return *this;
    }
    // The value a reader leaves at `offset` on purpose (its validation or its
    // references rewrite the stored one).
    Record& ExpectWord(uint32_t offset, uint32_t value) { return Set(offset, value, 4, false); }
    Record& ExpectFloat(uint32_t offset, float value) { return Set(offset, FloatBits(value), 4, false); }

    // The record as a big-endian machine stores it.
    std::vector<uint8_t> BigEndian() const
    {
        BigEndianRecordBuilder builder(size);
        for (const Field& field : fields)
        {
            if (field.kind == Kind::kBytes)
                builder.Bytes(field.offset, field.stored.data(), field.stored.size());
            else if (field.width == 2)
                builder.U16(field.offset, static_cast<uint16_t>(Decode(field.stored)));
            else
                builder.U32(field.offset, Decode(field.stored));
        }
        return builder.Data();
    }

    // The values a reader is expected to leave, as a big-endian machine
    // stores them (bytes outside the layout zero).
    std::vector<uint8_t> ExpectedBigEndian() const
    {
        std::vector<uint8_t> bytes(size, 0);
        for (const Field& field : fields)
            if (field.offset + field.expected.size() <= size)
                std::memcpy(bytes.data() + field.offset, field.expected.data(), field.expected.size());
        return bytes;
    }

    // Compares every field of the host-order record at `host` (`length` bytes)
    // with what was stored; a mismatch names the field, its element and offset.
    void ExpectRead(const void* host, size_t length) const
    {
        ASSERT_NE(host, nullptr);
        ASSERT_GE(length, size);
        const auto* bytes = static_cast<const uint8_t*>(host);
        for (const Field& field : fields)
        {
            if (field.kind == Kind::kBytes)
            {
                EXPECT_EQ(std::memcmp(bytes + field.offset, field.expected.data(), field.width), 0)
                    << field.name << " (bytes " << field.offset << " to " << field.offset + field.width - 1
                    << ") differ from those stored";
                continue;
            }
            uint32_t read = 0, expected = Decode(field.expected);
            if (field.width == 2)
            {
                uint16_t half;
                std::memcpy(&half, bytes + field.offset, 2);
                read = half;
            }
            else
                std::memcpy(&read, bytes + field.offset, 4);
            if (field.kind == Kind::kFloat)
            {
                float got, want;
                std::memcpy(&got, &read, 4);
                std::memcpy(&want, &expected, 4);
                EXPECT_EQ(read, expected) << Name(field) << " at offset " << field.offset << ": read " << got
                                          << ", expected " << want;
            }
            else
                EXPECT_EQ(read, expected) << Name(field) << " at offset " << field.offset << std::hex
                                          << std::showbase << ": read " << read << ", expected " << expected;
        }
    }

    // Compares the bytes a writer made of the host record for a big-endian
    // file with the expected values stored big-endian. A number the table
    // leaves unconverted shows here even where the reader's validation hides
    // it (a flag that reads as 0x01000000 is cut back to 1).
    void ExpectWrittenBigEndian(const std::vector<uint8_t>& written) const
    {
        ASSERT_GE(written.size(), size);
        for (const Field& field : fields)
            EXPECT_EQ(std::memcmp(written.data() + field.offset, field.expected.data(), field.expected.size()), 0)
                << "written " << Name(field) << " at offset " << field.offset << " differs from its big-endian form";
    }

    uint32_t Size() const { return size; }

private:
    struct Field
    {
        const char* name;
        uint32_t element;
        uint32_t count;  // of the fields of its run
        uint32_t offset;
        uint32_t width;
        Kind kind;
        std::vector<uint8_t> stored;   // the value, most significant byte first
        std::vector<uint8_t> expected;
    };

    // The field's own name when its run names each field ("a, b, c"), else
    // the run's name with the element.
    static std::string Name(const Field& field)
    {
        std::vector<std::string> names;
        std::string name = field.name;
        for (size_t start = 0;;)
        {
            const size_t comma = name.find(", ", start);
            names.push_back(name.substr(start, comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 2;
        }
        if (names.size() == field.count)
            return names[field.element];
        return name + "[" + std::to_string(field.element) + "]";
    }
    static std::vector<uint8_t> Encode(uint32_t value, uint32_t width)
    {
        std::vector<uint8_t> out(width);
        for (uint32_t i = 0; i < width; ++i)
            out[i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
        return out;
    }
    static uint32_t Decode(const std::vector<uint8_t>& bytes)
    {
        uint32_t value = 0;
        for (uint8_t byte : bytes)
            value = (value << 8) | byte;
        return value;
    }
    // Fields must follow each other without overlapping, as in the record.
    void Add(const Field& field)
    {
        const uint32_t end = fields.empty() ? 0 : fields.back().offset + fields.back().width;
        if (field.offset < end)
            ADD_FAILURE() << Name(field) << " at offset " << field.offset << " overlaps the field before it";
        byOffset[field.offset] = fields.size();
        fields.push_back(field);
    }
    Field* Find(uint32_t offset)
    {
        const auto found = byOffset.find(offset);
        return found == byOffset.end() ? nullptr : &fields[found->second];
    }
    Record& Set(uint32_t offset, uint32_t value, uint32_t width, bool stored)
    {
        Field* field = Find(offset);
        if (field == nullptr || field->kind == Kind::kBytes || field->width != width)
        {
            ADD_FAILURE() << "no number of " << width << " bytes at offset " << offset << " in the layout";
            return *this;
        }
        field->expected = Encode(value, width);
        if (stored)
            field->stored = field->expected;
        return *this;
    }

    uint32_t size;
    std::vector<Field> fields;
    std::map<uint32_t, size_t> byOffset;
};

// Compares the record that `manager` holds under `id` with `record`.
inline void ExpectHeld(const ResourceManager& manager, uint32_t id, const Record& record)
{
    uint32_t index = 0;
    ASSERT_TRUE(manager.GetResourceIndex(id, &index)) << "the record " << id << " was not kept";
    record.ExpectRead(manager.GetResourceDataPointer(index), manager.GetResourceDataLength(index));
}

} // namespace LayoutCheck
