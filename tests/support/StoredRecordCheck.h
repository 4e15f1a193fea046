// A stored record's layout as a byte-order test writes it down by hand, field
// by field at the offsets the record's layout gives, with the bytes a
// big-endian machine stores for it (written by BigEndianRecordBuilder) and
// the host-order values a reader must give back. Nothing here looks at a
// record struct or a field table: a test builds the stored bytes from the
// layout, reads them through the program and compares the host record's
// bytes at the same offsets, field by field, naming the field that differs.
//
// Every number gets a value of its own whose two byte orders differ, so a
// number the reader leaves unswapped (or swaps as a wrong width) shows as a
// wrong value named by its field. A test gives a row the value its record's
// validation or references need (the row's `value`, or Word/Float/Half after
// the rows are read) and says what a reader rewrites on purpose (ExpectWord,
// ExpectFloat). An ID names nothing loaded unless a test gives it a loaded
// one, so the index filled at load from it is none, every word that a loaded
// object fills reads back 0 and every count of what was loaded is 0.
//
// Three comparisons: what a reader made of the stored bytes (ExpectRead,
// ExpectHeld); a manager's byte-order step alone, before the validation that
// would hide some faults (ExpectConvertedBy); and, where only a writer shows
// a fault (a flag read unconverted as 16777216 is cut back to 1 by
// validation), what the program's writer stores for a big-endian file
// (ExpectWrittenBigEndian, ExpectedBigEndian).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BigEndianRecordBuilder.h"
#include "MFile.h"
#include "ResourceManager.h"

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
    Text,     // `count` bytes never converted (a text, a load-time image slot, a stretch kept as stored)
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
    Unchecked, // `count` bytes stored as zero and compared nowhere: what the reader
               // builds in memory, or what a check leaves out (the test says why)
};

// One row: `count` fields of one kind back to back from `offset`. A row of
// several numbers is named once ("mountX" gives mountX[0], mountX[1], ...)
// or field by field ("speedMin, speedMax").
struct Field
{
    uint32_t offset;
    uint32_t count; // elements (of 4 bytes, of 2 for Half), or bytes for Text and Unchecked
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
// moved `by` bytes on (or back): for a record that repeats a stretch of another's.
inline void AppendMoved(std::vector<Field>& out, std::span<const Field> layout, uint32_t from, uint32_t to, int32_t by)
{
    for (Field field : layout)
        if (field.offset >= from && field.offset < to)
        {
            field.offset = static_cast<uint32_t>(static_cast<int64_t>(field.offset) + by);
            out.push_back(field);
        }
}

// The stored bytes of one record and the values expected back in host order.
class StoredRecord
{
public:
    // The rows must cover the record once, in order, without gap or overlap.
    StoredRecord(size_t size, std::span<const Field> layout) : size(size)
    {
        uint32_t next = 0; // where the next field must start
        uint32_t k = 1;    // the running number behind the values of their own
        for (const Field& field : layout)
        {
            EXPECT_EQ(field.offset, next) << field.name << ": the layout has a gap or an overlap before it";
            const bool bytes = field.kind == Kind::Text || field.kind == Kind::Unchecked;
            const uint32_t width = bytes ? 1 : field.kind == Kind::Half ? 2 : 4;
            next = field.offset + field.count * width;
            if (field.kind == Kind::Unchecked)
                continue;
            for (uint32_t i = 0; i < field.count && field.kind != Kind::Text; i++, k++)
                Add(field, i, k);
            if (field.kind == Kind::Text)
                AddText(field, k++);
        }
        EXPECT_EQ(next, size) << "the layout does not end where the record does";
    }
    StoredRecord(size_t size, std::initializer_list<Field> layout)
        : StoredRecord(size, std::span<const Field>(layout.begin(), layout.size()))
    {
    }

    // The record as a big-endian machine stores it.
    std::vector<uint8_t> Bytes() const
    {
        BigEndianRecordBuilder builder(size);
        for (const Expected& e : expected)
        {
            if (e.width == 4)
                builder.U32(e.offset, e.stored);
            else if (e.width == 2)
                builder.U16(e.offset, static_cast<uint16_t>(e.stored));
            else
                builder.Bytes(e.offset, e.text.data(), e.text.size());
        }
        return builder.Data();
    }
    size_t Size() const { return size; }

    // The stored (and expected) value of the number at `offset`, where the
    // record's validation or references need one.
    StoredRecord& Word(uint32_t offset, uint32_t value) { return Set(offset, value, 4, true); }
    StoredRecord& Float(uint32_t offset, float value) { return Set(offset, FloatBits(value), 4, true); }
    StoredRecord& Half(uint32_t offset, uint16_t value) { return Set(offset, value, 2, true); }
    // The stored (and expected) bytes of the range at `offset`; the rest of the range is zero.
    StoredRecord& Text(uint32_t offset, const std::string& content)
    {
        Expected* e = Find(offset);
        if (e == nullptr || e->width != 0 || content.size() > e->text.size())
        {
            ADD_FAILURE() << "no byte range of at least " << content.size() << " bytes at offset " << offset;
            return *this;
        }
        std::fill(e->text.begin(), e->text.end(), 0);
        std::memcpy(e->text.data(), content.data(), content.size());
        return *this;
    }
    // The value a reader leaves at `offset` on purpose (its validation or its
    // references rewrite the stored one).
    StoredRecord& ExpectWord(uint32_t offset, uint32_t value) { return Set(offset, value, 4, false); }
    StoredRecord& ExpectFloat(uint32_t offset, float value) { return Set(offset, FloatBits(value), 4, false); }

    // Checks a manager's byte-order step alone, before the validation that
    // would hide some faults (a flag left unconverted reads 16777216, which
    // validation turns back into 1): the stored bytes are copied over the
    // record the manager holds at `held`, `flip` converts them as from a
    // big-endian container, and every number must then read its value in
    // host order while everything else keeps its stored bytes.
    template <class Flip> void ExpectConvertedBy(void* held, Flip flip) const
    {
        ASSERT_NE(held, nullptr) << "the record was not read";
        const std::vector<uint8_t> stored = Bytes();
        std::memcpy(held, stored.data(), stored.size());
        const int32_t order = MFile::currentEndianness;
        MFile::currentEndianness = MFile::kBigEndian;
        const bool converted = flip();
        MFile::currentEndianness = order;
        EXPECT_TRUE(converted);
        const uint8_t* bytes = static_cast<const uint8_t*>(held);
        for (const Expected& e : expected)
        {
            if (e.width != 0 && e.converted)
                EXPECT_EQ(Read(bytes, e), e.stored) << e.name << At(e) << " (not converted)";
            else
                EXPECT_EQ(std::memcmp(bytes + e.offset, stored.data() + e.offset, Width(e)), 0)
                    << e.name << At(e) << " (converted, though it is not a number)";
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
            if (e.width == 0)
                EXPECT_EQ(std::memcmp(bytes + e.offset, e.text.data(), e.text.size()), 0)
                    << e.name << " (bytes)" << At(e) << " differ from those stored";
            else if (e.isFloat)
                EXPECT_EQ(Read(bytes, e), e.value)
                    << e.name << At(e) << ": read " << AsFloat(Read(bytes, e)) << ", expected " << AsFloat(e.value);
            else
                EXPECT_EQ(Read(bytes, e), e.value) << e.name << At(e);
        }
    }
    // The same for a host record of `length` bytes, which must hold the whole layout.
    void ExpectRead(const void* record, size_t length) const
    {
        ASSERT_GE(length, size) << "the host record is shorter than the stored one";
        ExpectRead(record);
    }

    // The expected values as a big-endian machine stores them.
    std::vector<uint8_t> ExpectedBigEndian() const
    {
        std::vector<uint8_t> bytes(size, 0);
        for (const Expected& e : expected)
        {
            const std::vector<uint8_t> field = BigEndianOf(e);
            std::memcpy(bytes.data() + e.offset, field.data(), field.size());
        }
        return bytes;
    }

    // Compares the bytes a writer made of the host record for a big-endian
    // file with the expected values stored big-endian.
    void ExpectWrittenBigEndian(const std::vector<uint8_t>& written) const
    {
        ASSERT_GE(written.size(), size);
        for (const Expected& e : expected)
        {
            const std::vector<uint8_t> field = BigEndianOf(e);
            EXPECT_EQ(std::memcmp(written.data() + e.offset, field.data(), field.size()), 0)
                << "written " << e.name << At(e) << " differs from its big-endian form";
        }
    }

private:
    struct Expected
    {
        uint32_t offset;
        uint32_t width; // 4, 2, or 0 for bytes
        uint32_t value; // after the whole reading
        std::string name;
        std::vector<uint8_t> text; // the bytes of a byte range
        uint32_t stored = 0;       // the stored number in host order
        bool converted = false;    // a number the byte-order step converts
        bool kept = false;         // a word read back as the bytes stored, never converted
        bool isFloat = false;
    };

    static uint32_t Read(const uint8_t* bytes, const Expected& e)
    {
        if (e.width == 2)
        {
            uint16_t half;
            std::memcpy(&half, bytes + e.offset, 2);
            return half;
        }
        uint32_t word;
        std::memcpy(&word, bytes + e.offset, 4);
        return word;
    }
    static size_t Width(const Expected& e) { return e.width != 0 ? e.width : e.text.size(); }
    static float AsFloat(uint32_t bits)
    {
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    static std::string At(const Expected& e)
    {
        char at[32];
        std::snprintf(at, sizeof at, " at offset 0x%X", e.offset);
        return at;
    }
    static std::vector<uint8_t> BigEndianOf(const Expected& e)
    {
        if (e.width == 0)
            return e.text;
        std::vector<uint8_t> out(e.width);
        if (e.kept)
            std::memcpy(out.data(), &e.value, 4);
        else
            for (uint32_t i = 0; i < e.width; ++i)
                out[i] = static_cast<uint8_t>(e.value >> (8 * (e.width - 1 - i)));
        return out;
    }

    // Element `i` of a row named field by field, or the row's name with the element.
    static std::string ElementName(const Field& field, uint32_t i)
    {
        const std::string name = field.name;
        std::vector<std::string> names;
        for (size_t start = 0;;)
        {
            const size_t comma = name.find(", ", start);
            names.push_back(name.substr(start, comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 2;
        }
        if (names.size() > 1 && names.size() == field.count)
            return names[i];
        return field.count > 1 ? name + "[" + std::to_string(i) + "]" : name;
    }

    void Add(const Field& field, uint32_t i, uint32_t k)
    {
        const std::string name = ElementName(field, i);
        if (field.kind == Kind::Half)
        {
            const uint32_t offset = field.offset + 2 * i;
            const uint16_t value = static_cast<uint16_t>(field.value != 0 ? field.value + field.step * i : k);
            EXPECT_NE(static_cast<uint16_t>(value << 8 | value >> 8), value) << name << ": a value that cannot bite";
            Push({offset, 2, value, name, {}, value, true});
            return;
        }
        const uint32_t offset = field.offset + 4 * i;
        uint32_t stored = 0, read = 0;
        bool numeric = true;   // a value of the test's choosing, which must bite
        bool converted = true; // a number the byte-order step converts
        bool kept = false;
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
            kept = true;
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
        case Kind::Unread: {
            stored = k;
            const uint8_t bytes[4] = {0, static_cast<uint8_t>(k >> 16), static_cast<uint8_t>(k >> 8),
                                      static_cast<uint8_t>(k)};
            std::memcpy(&read, bytes, 4);
            numeric = converted = false;
            kept = true;
            break;
        }
        case Kind::Half:
        case Kind::Text:
        case Kind::Unchecked:
            break;
        }
        if (numeric)
        {
            EXPECT_NE(Swapped(stored), stored) << name << ": a value that cannot bite";
        }
        const bool tag = field.kind == Kind::Tag || field.kind == Kind::Stored;
        Expected e{offset, 4,      read,     tag ? "the tag " + std::string(field.name + 4 * i, 4) : name,
                   {},     stored, converted};
        e.kept = kept;
        e.isFloat = field.kind == Kind::Float || field.kind == Kind::Fraction;
        Push(std::move(e));
    }

    // A text that fills part of its range, the rest zero, as an editor stores it.
    void AddText(const Field& field, uint32_t k)
    {
        std::vector<uint8_t> text(std::max<uint32_t>(field.count, 1), 0);
        const std::string content = std::string(field.name) + " " + std::to_string(k);
        std::memcpy(text.data(), content.data(), std::min(content.size(), text.size() - 1)); // ends inside its range
        Push({field.offset, 0, 0, field.name, std::move(text)});
    }

    void Push(Expected e)
    {
        byOffset[e.offset] = expected.size();
        expected.push_back(std::move(e));
    }
    Expected* Find(uint32_t offset)
    {
        const auto found = byOffset.find(offset);
        return found == byOffset.end() ? nullptr : &expected[found->second];
    }
    StoredRecord& Set(uint32_t offset, uint32_t value, uint32_t width, bool stored)
    {
        Expected* e = Find(offset);
        if (e == nullptr || e->width != width)
        {
            ADD_FAILURE() << "no number of " << width << " bytes at offset " << offset << " in the layout";
            return *this;
        }
        e->value = value;
        if (stored)
            e->stored = value;
        return *this;
    }

    size_t size;
    std::vector<Expected> expected;
    std::map<uint32_t, size_t> byOffset;
};

// Compares the record that `manager` holds under `id` with `record`.
inline void ExpectHeld(const ResourceManager& manager, uint32_t id, const StoredRecord& record)
{
    uint32_t index = 0;
    ASSERT_TRUE(manager.GetResourceIndex(id, &index)) << "the record " << id << " was not kept";
    record.ExpectRead(manager.GetResourceDataPointer(index), manager.GetResourceDataLength(index));
}

// A family's fixture (its `Load` of records from a container and the
// `manager` that reads them) reading one stored record from a big-endian
// container, for the two checks every family's record gets.
template <class FamilyFixture> class ReadThroughManager : public FamilyFixture
{
protected:
    // Reads `stored` through the manager; false (with the reason) when the
    // layout or the reading failed.
    bool ReadStored(const StoredRecord& stored)
    {
        if (::testing::Test::HasFailure())
            return false;
        this->Load({stored.Bytes()}, ResourceLayout::kBigEndian);
        EXPECT_EQ(this->manager->ResourceCount(), 1u) << "the record was not kept";
        return this->manager->ResourceCount() == 1u;
    }
    // The manager's byte-order step alone on `held`, its first record.
    void ExpectStepConverts(const StoredRecord& stored, void* held)
    {
        stored.ExpectConvertedBy(held, [&] { return this->manager->FlipNecessaryBytes(0); });
    }
};

} // namespace stored_record

// The versioned header of a record of type `type` (four characters) at
// `offset` (0 for a record, further on for a layer's): type, "VERS", the
// version (four bytes), "Res1" to "Res4", "----", each word read back in
// host order.
#define STORED_RECORD_HEADER_AT(offset, type, version)                                                                 \
    {(offset), 1, stored_record::Kind::Tag, type}, {(offset) + 0x04, 1, stored_record::Kind::Tag, "VERS"},             \
        {(offset) + 0x08, 1, stored_record::Kind::Tag, version},                                                       \
        {(offset) + 0x0C, 4, stored_record::Kind::Tag, "Res1Res2Res3Res4"},                                            \
    {                                                                                                                  \
        (offset) + 0x1C, 1, stored_record::Kind::Tag, "----"                                                           \
    }
#define STORED_RECORD_HEADER(type) STORED_RECORD_HEADER_AT(0, type, "\x01\x01\x01\x01")

// The two checks every family's record gets, as tests of `Fixture` (a
// ReadThroughManager over the family's own fixture): every field read back
// through the manager, and the manager's byte-order step alone. `layout` is
// the record's rows, `recordAt` the manager's accessor of a record by index.
#define STORED_RECORD_FAMILY_TESTS(Fixture, size, layout, recordAt)                                                    \
    TEST_F(Fixture, EveryFieldReadsBackInHostOrder)                                                                    \
    {                                                                                                                  \
        const stored_record::StoredRecord stored(size, layout);                                                        \
        ASSERT_TRUE(ReadStored(stored));                                                                               \
        stored.ExpectRead(manager->recordAt(0));                                                                       \
    }                                                                                                                  \
    TEST_F(Fixture, TheByteOrderStepConvertsEveryNumberAndNothingElse)                                                 \
    {                                                                                                                  \
        const stored_record::StoredRecord stored(size, layout);                                                        \
        ASSERT_TRUE(ReadStored(stored));                                                                               \
        ExpectStepConverts(stored, manager->recordAt(0));                                                              \
    }
