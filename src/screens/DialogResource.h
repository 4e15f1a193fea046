// The stored dialog: one 'DLOG' resource per dialog id in "Dialogs.orvx".
//
// Layout (the file's byte order): a 100-byte header whose word at offset 32
// holds the control count in its low 16 bits (a signed number), then one
// 596-byte DialogControlProperties record per control. The resource length
// must be exactly 100 + 596 x count, and a dialog holds at most 128 controls.
// DialogLayout's field tables are the only description of the layout: the
// reader, its byte swap, the writer (MakeResourceData) and the data builder
// all use them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ResourceContainerLayout.h"

class MResource;
class MResourceFile;

// One stored control.
struct DialogControlProperties
{
    int32_t kind;   // DialogControlKind in the low 16 bits
    int32_t left;   // bounds in the 800 x 600 dialog area, y downwards,
    int32_t right;  // low 16 bits used as signed values
    int32_t top;
    int32_t bottom;
    char text[256];        // localisation key of the shown text
    char properties[256];  // the tag string of its looks
    uint32_t reserved[16]; // kept, not interpreted
};

namespace DialogLayout {

constexpr uint32_t kType = FourCharCode("DLOG");
constexpr uint32_t kHeaderSize = 100;
constexpr uint32_t kCountOffset = 32;
constexpr uint32_t kControlSize = 596;
constexpr int32_t kMaxControls = 128;
constexpr uint32_t kReservedWords = 16;

static_assert(sizeof(DialogControlProperties) == kControlSize);
static_assert(offsetof(DialogControlProperties, text) == 20);
static_assert(offsetof(DialogControlProperties, properties) == 276);
static_assert(offsetof(DialogControlProperties, reserved) == 532);
static_assert(kHeaderSize % 4 == 0 && kControlSize % 4 == 0, "records stay word-aligned");

// The header: only the count word is a number.
inline constexpr ResourceLayout::LayoutField kHeaderFields[] = {
    {0, kCountOffset, ResourceLayout::kText},
    {kCountOffset, 4, ResourceLayout::kSwapAlways},
    {kCountOffset + 4, kHeaderSize - kCountOffset - 4, ResourceLayout::kText},
};

// A field's width is one byte, so each 256-byte text is listed as two halves.
constexpr uint32_t kTextHalf = 128;
constexpr uint32_t kControlFieldCount = 9 + kReservedWords;
constexpr std::array<ResourceLayout::LayoutField, kControlFieldCount> MakeControlFields()
{
    std::array<ResourceLayout::LayoutField, kControlFieldCount> fields{{
        {offsetof(DialogControlProperties, kind), 4, ResourceLayout::kSwapAlways},
        {offsetof(DialogControlProperties, left), 4, ResourceLayout::kSwapAlways},
        {offsetof(DialogControlProperties, right), 4, ResourceLayout::kSwapAlways},
        {offsetof(DialogControlProperties, top), 4, ResourceLayout::kSwapAlways},
        {offsetof(DialogControlProperties, bottom), 4, ResourceLayout::kSwapAlways},
        {offsetof(DialogControlProperties, text), kTextHalf, ResourceLayout::kText},
        {offsetof(DialogControlProperties, text) + kTextHalf, kTextHalf, ResourceLayout::kText},
        {offsetof(DialogControlProperties, properties), kTextHalf, ResourceLayout::kText},
        {offsetof(DialogControlProperties, properties) + kTextHalf, kTextHalf, ResourceLayout::kText},
    }};
    for (uint32_t i = 0; i < kReservedWords; ++i)
        fields[9 + i] = {static_cast<uint16_t>(offsetof(DialogControlProperties, reserved) + 4 * i), 4,
                         ResourceLayout::kSwapAlways};
    return fields;
}
inline constexpr auto kControlFields = MakeControlFields();

// True when the fields lie end to end from offset 0 to `size`.
constexpr bool FieldsTile(std::span<const ResourceLayout::LayoutField> fields, uint32_t size)
{
    uint32_t next = 0;
    for (const auto& field : fields)
    {
        if (field.offset != next)
            return false;
        next += field.width;
    }
    return next == size;
}
static_assert(FieldsTile(kHeaderFields, kHeaderSize));
static_assert(FieldsTile(kControlFields, kControlSize));

// The exact length of a dialog of `count` controls.
constexpr int64_t ResourceLength(int64_t count)
{
    return kHeaderSize + static_cast<int64_t>(kControlSize) * count;
}

} // namespace DialogLayout

class DialogResource
{
public:
    DialogResource() = default;
    ~DialogResource();
    DialogResource(const DialogResource&) = delete;
    DialogResource& operator=(const DialogResource&) = delete;

    // Reads dialog `id` from an open container; true when its length matches
    // its count and the count is 0 to 128. The records are in the host's order
    // afterwards.
    bool InitializeFromResourceFile(MResourceFile* file, unsigned long id);
    // The same on resource bytes already in memory (the reader takes the
    // resource over and releases it).
    bool InitializeFromResource(MResource* resource, unsigned long id);
    // Stored record `index`, or null when not initialized or out of range.
    const DialogControlProperties* GetDialogControlProperties(int16_t index) const;

    // The bytes of a 'DLOG' resource holding `count` controls, in the current
    // byte order of the process (MFile::currentEndianness). The data builder
    // and the tests write their dialogs with it.
    static std::vector<uint8_t> MakeResourceData(const DialogControlProperties* controls, int16_t count);
    // One stored control in the host's order: kind, bounds in the 800 x 600
    // dialog area, localisation key and tag string (each cut to 255
    // characters), the reserved words zero.
    static DialogControlProperties MakeControlProperties(int32_t kind, int32_t left, int32_t top, int32_t right,
                                                         int32_t bottom, const char* text,
                                                         const char* properties);

    int32_t initialized = 0;
    unsigned long resourceID = 0;
    MResource* resource = nullptr;
    int16_t controlCount = 0;
    DialogControlProperties* controlProperties = nullptr;

private:
    void Release();
};
