// A stored record's layout as a byte-order test writes it down by hand, field
// by field at the offsets the record's layout gives, with the bytes a
// big-endian machine stores for it and the host-order values a reader must
// give back. Nothing here looks at a record struct or a field table: a test
// builds the stored bytes from the layout, reads them through the manager and
// compares the host record's bytes at the same offsets.
//
// Every number gets a value of its own whose two byte orders differ, so a
// number the reader leaves unswapped (or swaps as a wrong width) shows as a
// wrong value named by its field. The values stay inside what the records'
// validation accepts, so it changes nothing: flags are 1, limited words sit
// at or below their limits, fractions below 1. An ID names nothing loaded
// unless a test gives it a loaded one, so the index filled at load from it is
// none, every word that a loaded object fills reads back 0 and every count
// of what was loaded is 0.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BigEndianRecordBuilder.h"
#include "MFile.h"

namespace stored_record {

enum class Kind : uint8_t
{
    Tag,      // four characters per word (the name holds them), read back as a host-order word
    Stored,   // four characters per word (the name holds them), kept as stored
    Word,     // a 32-bit integer: a value of its own, or `value` (+ `step` x the element's index)
    Flag,     // a 32-bit yes/no word: 1
    Float,    // a 32-bit float: 1 + k/1024, or `value` (+ the element's index / 64)
    Fraction, // a 32-bit float kept within 0..1: k/4096
    Half,     // a 16-bit integer: a value of its own, or `value` (+ `step` x the element's index)
    Text,     // `count` bytes of text, never converted
    Slot,     // a word filled at load and never converted: a loaded object's
              // slot (the object is kept beside the record: the word reads 0),
              // or `value` when given
    Count,    // a number filled at load with a count of what was loaded: 0 here
              // (nothing named is loaded), or `value` when given
    Index,    // a word filled at load, its stored value ignored: none (the ID
              // before it names nothing loaded), or `value` when given
    Zero,     // a word stored and read as 0, where validation would change any
              // other value (the test says why)
    Zeroed,   // words the reader zeroes (reserved stretches): written nonzero, read back 0
    Unread,   // words stored but never read, which the reader leaves as they are stored
};

struct Field
{
    uint32_t offset;
    uint32_t count; // elements (of 4 bytes, of 2 for Half), or bytes for Text
    Kind kind;
    const char* name;
    double value = 0; // 0: the kind's own value
    double step = 1;  // how much `value` grows from one element to the next
};

constexpr uint32_t kNone = 99999999;

// The host value of four characters stored in file order.
constexpr uint32_t TagWord(const char* tag)
{
    uint32_t word = 0;
    for (int i = 0; i < 4; i++)
        word = word << 8 | static_cast<uint8_t>(tag[i]);
    return word;
}

inline uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline uint32_t Swapped(uint32_t word)
{
    return (word >> 24) | ((word >> 8) & 0xFF00u) | ((word << 8) & 0xFF0000u) | (word << 24);
}

// Appends the fields of `layout` that start from offset `from` up to `to`,
// moved `by` bytes on: for a record that repeats a stretch of another's.
inline void AppendMoved(std::vector<Field>& out, std::span<const Field> layout, uint32_t from, uint32_t to,
                        uint32_t by)
{
    for (Field field : layout)
        if (field.offset >= from && field.offset < to)
        {
            field.offset += by;
            out.push_back(field);
        }
}

// The stored bytes of one record and the values expected back in host order.
class StoredRecord
{
public:
    StoredRecord(size_t size, std::span<const Field> layout) : builder(size)
    {
        uint32_t next = 0; // where the next field must start: the layout covers the record once
        uint32_t k = 1;    // the running number behind the values of their own
        for (const Field& field : layout)
        {
            EXPECT_EQ(field.offset, next) << field.name << ": the layout has a gap or an overlap before it";
            const uint32_t width = field.kind == Kind::Text ? 1 : field.kind == Kind::Half ? 2 : 4;
            next = field.offset + field.count * width;
            for (uint32_t i = 0; i < field.count && field.kind != Kind::Text; i++, k++)
                Add(field, i, k);
            if (field.kind == Kind::Text)
                AddText(field, k++);
        }
        EXPECT_EQ(next, size) << "the layout does not end where the record does";
    }

    const std::vector<uint8_t>& Bytes() const { return builder.Data(); }

    // Checks a manager's byte-order step alone, before the validation that
    // would hide some faults (a flag left unconverted reads 16777216, which
    // validation turns back into 1): the stored bytes are copied over the
    // record the manager holds at `held`, `flip` converts them as from a
    // big-endian container, and every number must then read its value in
    // host order while everything else keeps its stored bytes.
    template <class Flip>
    void ExpectConvertedBy(void* held, Flip flip) const
    {
        ASSERT_NE(held, nullptr) << "the record was not read";
        std::memcpy(held, Bytes().data(), Bytes().size());
        const int32_t order = MFile::currentEndianness;
        MFile::currentEndianness = MFile::kBigEndian;
        const bool converted = flip();
        MFile::currentEndianness = order;
        EXPECT_TRUE(converted);
        const uint8_t* bytes = static_cast<const uint8_t*>(held);
        for (const Expected& e : expected)
        {
            if (e.width == 4 && e.number)
            {
                uint32_t read;
                std::memcpy(&read, bytes + e.offset, 4);
                EXPECT_EQ(read, e.stored) << e.name << " at offset 0x" << std::hex << e.offset << " (not converted)";
            }
            else if (e.width == 2)
            {
                uint16_t read;
                std::memcpy(&read, bytes + e.offset, 2);
                EXPECT_EQ(read, e.stored) << e.name << " at offset 0x" << std::hex << e.offset << " (not converted)";
            }
            else
            {
                const size_t width = e.width == 4 ? 4 : e.text.size();
                EXPECT_EQ(std::memcmp(bytes + e.offset, Bytes().data() + e.offset, width), 0)
                    << e.name << " at offset 0x" << std::hex << e.offset << " (converted, though it is not a number)";
            }
        }
    }

    // Compares the host-order record at `record` with the expected values,
    // naming every field that differs.
    void ExpectRead(const void* record) const
    {
        ASSERT_NE(record, nullptr) << "the record was not read";
        const uint8_t* bytes = static_cast<const uint8_t*>(record);
        for (const Expected& e : expected)
        {
            if (e.width == 4)
            {
                uint32_t read;
                std::memcpy(&read, bytes + e.offset, 4);
                EXPECT_EQ(read, e.value) << e.name << " at offset 0x" << std::hex << e.offset;
            }
            else if (e.width == 2)
            {
                uint16_t read;
                std::memcpy(&read, bytes + e.offset, 2);
                EXPECT_EQ(read, e.value) << e.name << " at offset 0x" << std::hex << e.offset;
            }
            else
            {
                EXPECT_EQ(std::memcmp(bytes + e.offset, e.text.data(), e.text.size()), 0)
                    << e.name << " (text) at offset 0x" << std::hex << e.offset;
            }
        }
    }

private:
    struct Expected
    {
        uint32_t offset;
        uint32_t width; // 4, 2, or 0 for bytes
        uint32_t value; // after the whole reading
        std::string name;
        std::vector<uint8_t> text;
        uint32_t stored = 0; // the stored number in host order
        bool number = false; // converted by the byte-order step
    };

    void Add(const Field& field, uint32_t i, uint32_t k)
    {
        const std::string name = field.count > 1 ? std::string(field.name) + "[" + std::to_string(i) + "]" : field.name;
        if (field.kind == Kind::Half)
        {
            const uint32_t offset = field.offset + 2 * i;
            const uint16_t value = static_cast<uint16_t>(field.value != 0 ? field.value + field.step * i : k);
            EXPECT_NE(static_cast<uint16_t>(value << 8 | value >> 8), value) << name << ": a value that cannot bite";
            builder.U16(offset, value);
            expected.push_back({offset, 2, value, name, {}, value, true});
            return;
        }
        const uint32_t offset = field.offset + 4 * i;
        uint32_t stored = 0, read = 0;
        bool numeric = true;   // a value of the test's choosing, which must bite
        bool converted = true; // a number the byte-order step converts
        switch (field.kind)
        {
        case Kind::Tag:
            stored = read = TagWord(field.name + 4 * i);
            numeric = converted = false;
            break;
        case Kind::Stored:
            stored = TagWord(field.name + 4 * i);
            std::memcpy(&read, field.name + 4 * i, 4);
            numeric = converted = false;
            break;
        case Kind::Word:
            stored = read = field.value != 0 ? static_cast<uint32_t>(field.value + field.step * i) : k;
            break;
        case Kind::Flag:
            stored = read = 1;
            break;
        case Kind::Float:
            stored = read = FloatBits(field.value != 0 ? static_cast<float>(field.value + i / 64.0)
                                                       : 1.0f + static_cast<float>(k) / 1024.0f);
            break;
        case Kind::Fraction:
            stored = read = FloatBits(static_cast<float>(k) / 4096.0f);
            break;
        case Kind::Slot:
            stored = 0xA5000000u + k, read = static_cast<uint32_t>(field.value);
            numeric = converted = false;
            break;
        case Kind::Count:
            stored = 0x3C000000u + k, read = static_cast<uint32_t>(field.value);
            numeric = false;
            break;
        case Kind::Index:
            stored = 0x5A000000u + k, read = field.value != 0 ? static_cast<uint32_t>(field.value) : kNone;
            numeric = false;
            break;
        case Kind::Zero:
            numeric = false;
            break;
        case Kind::Zeroed:
            stored = 0xC3000000u + k, read = 0;
            numeric = converted = false;
            break;
        case Kind::Unread:
        {
            stored = k;
            const uint8_t bytes[4] = {0, static_cast<uint8_t>(k >> 16), static_cast<uint8_t>(k >> 8),
                                      static_cast<uint8_t>(k)};
            std::memcpy(&read, bytes, 4);
            numeric = converted = false;
            break;
        }
        case Kind::Half:
        case Kind::Text:
            break;
        }
        if (numeric)
        {
            EXPECT_NE(Swapped(stored), stored) << name << ": a value that cannot bite";
        }
        builder.U32(offset, stored);
        const bool tag = field.kind == Kind::Tag || field.kind == Kind::Stored;
        expected.push_back(
            {offset, 4, read, tag ? "the tag " + std::string(field.name + 4 * i, 4) : name, {}, stored, converted});
    }

    // A text that fills part of its field, the rest zero, as an editor stores it.
    void AddText(const Field& field, uint32_t k)
    {
        std::vector<uint8_t> text(std::max<uint32_t>(field.count, 1), 0);
        const std::string content = std::string(field.name) + " " + std::to_string(k);
        std::memcpy(text.data(), content.data(), std::min(content.size(), text.size() - 1)); // ends inside its field
        builder.Bytes(field.offset, text.data(), text.size());
        expected.push_back({field.offset, 0, 0, field.name, std::move(text)});
    }

    BigEndianRecordBuilder builder;
    std::vector<Expected> expected;
};

} // namespace stored_record

// The versioned header of a record of type `type` (four characters): type,
// "VERS", version 0x01010101, "Res1" to "Res4", "----", each word read back
// in host order.
#define STORED_RECORD_HEADER(type)                                                                    \
    {0x00, 1, stored_record::Kind::Tag, type}, {0x04, 1, stored_record::Kind::Tag, "VERS"},           \
        {0x08, 1, stored_record::Kind::Tag, "\x01\x01\x01\x01"},                                      \
        {0x0C, 4, stored_record::Kind::Tag, "Res1Res2Res3Res4"},                                      \
        {0x1C, 1, stored_record::Kind::Tag, "----"}
