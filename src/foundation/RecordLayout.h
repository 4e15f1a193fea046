// How a stored record type is described: ONE struct and ONE field table per
// record type, shared by its reader, writer, byte-order swapper and the data
// builder. A new record type copies this pattern:
//
//   struct AudioSettingsRecord                 // 1. the bytes in file order
//   {                                          //    (no padding: every field
//       uint32_t volumes[4];                   //    at its natural alignment)
//       uint8_t spare[36];
//   };
//   static_assert(sizeof(AudioSettingsRecord) == 52);            // 2. size and
//   static_assert(offsetof(AudioSettingsRecord, spare) == 16);   //    key offsets
//
//   namespace AudioSettingsLayout {                                     // 3. the table,
//   inline constexpr ResourceLayout::LayoutField kFields[] = {           //    beside the
//       RECORD_ARRAY(AudioSettingsRecord, volumes, ResourceLayout::kSwapAlways),  // struct in
//       RECORD_FIELD(AudioSettingsRecord, spare, ResourceLayout::kText), //    the record's
//   };                                                                  //    own header
//   static_assert(RecordLayout::Fits(kFields, sizeof(AudioSettingsRecord)));
//   }
//
// A run of 32-bit numbers is one entry, `RecordLayout::Words(first, end)`.
// A record that starts with the versioned header lists it first and gives
// the span after it as `kOwnFields` (what its manager converts once the
// header is checked).
//
//   Reader:  RecordLayout::Read(bytes, length, AudioSettingsLayout::kFields, swap, record)
//   Writer:  RecordLayout::Write(record, AudioSettingsLayout::kFields, swap, bytes)
//   In place (a manager's load): ResourceLayout::SwapFields / SwapPlan with the table.
//
// Numbers are 2- or 4-byte fields marked kSwapAlways (converted when the
// record's byte order is not the host's); texts and pixel bytes are kText and
// never converted. `swap` is the verdict of the container that holds the
// record: true when its order differs from the host's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "ResourceContainerLayout.h"

// One field of `Record`: its offset and size from the struct itself.
#define RECORD_FIELD(Record, member, role) RecordLayout::Field(offsetof(Record, member), sizeof(Record::member), role)

// An array member of `Record` as one entry of as many fields as it has elements.
#define RECORD_ARRAY(Record, member, role)                                                          \
    RecordLayout::Field(offsetof(Record, member), sizeof(Record::member[0]), role,                  \
                        sizeof(Record::member) / sizeof(Record::member[0]))

namespace RecordLayout {

// A table entry; a place or size the entry cannot hold stops the build.
consteval ResourceLayout::LayoutField Field(size_t offset, size_t width, uint8_t role, size_t count = 1)
{
    if (offset > UINT32_MAX || width > UINT16_MAX || count > UINT16_MAX)
        throw "the field does not fit a table entry";
    return ResourceLayout::LayoutField{static_cast<uint32_t>(offset), static_cast<uint16_t>(width), role,
                                       static_cast<uint16_t>(count)};
}

// A run of 32-bit numbers from `first` up to (not including) `end`.
consteval ResourceLayout::LayoutField Words(size_t first, size_t end)
{
    if (end < first || (end - first) % 4 != 0)
        throw "a run of words is a whole number of words";
    return Field(first, 4, ResourceLayout::kSwapAlways, (end - first) / 4);
}

// True when the fields lie inside a record of `size` bytes, in ascending
// order and without overlapping: the table describes the struct it was made
// from, each byte once.
constexpr bool Fits(std::span<const ResourceLayout::LayoutField> fields, size_t size)
{
    uint32_t end = 0;
    for (const ResourceLayout::LayoutField& field : fields)
    {
        if (field.offset < end || field.End() > size)
            return false;
        end = field.End();
    }
    return true;
}

// Copies a record of `length` bytes into `out`, converting its numbers when
// `swap` is set. False (and `out` untouched) when it is shorter than the struct.
template <class Record>
bool Read(const void* data, size_t length, std::span<const ResourceLayout::LayoutField> fields, bool swap,
          Record& out)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    if (data == nullptr || length < sizeof(Record))
        return false;
    std::memcpy(&out, data, sizeof(Record));
    if (swap)
        ResourceLayout::SwapFields(&out, fields, ResourceLayout::kSwapAlways | ResourceLayout::kSwapOnRead);
    return true;
}

// Stores `record` at `data` (at least sizeof(Record) bytes), its numbers in
// the other byte order when `swap` is set.
template <class Record>
void Write(const Record& record, std::span<const ResourceLayout::LayoutField> fields, bool swap, void* data)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    std::memcpy(data, &record, sizeof(Record));
    if (swap)
        ResourceLayout::SwapFields(data, fields, ResourceLayout::kSwapAlways);
}

} // namespace RecordLayout
