// The stored dialog: one 'DLOG' resource per dialog id in "Dialogs.orvx".
//
// Layout (the file's byte order): a 100-byte header whose word at offset 32
// holds the control count in its low 16 bits (a signed number), then one
// 596-byte DialogControlProperties record per control. The resource length
// must be exactly 100 + 596 x count, and a dialog holds at most 128 controls.
// The two records and their field tables (DialogHeaderLayout and
// DialogControlLayout, the RecordLayout pattern) are the only description of
// the layout: the reader, its byte swap, the writer (MakeResourceData) and
// the data builder all use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "RecordLayout.h"
#include "ResourceContainerLayout.h"

class MResource;
class MResourceFile;

// The 100-byte head of a stored dialog: only the count is read.
struct DialogHeaderRecord
{
    char unused[32];       // kept, not interpreted
    uint32_t controlCount; // low 16 bits: the count, a signed number
    char spare[64];        // kept, not interpreted
};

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

static_assert(sizeof(DialogHeaderRecord) == kHeaderSize);
static_assert(offsetof(DialogHeaderRecord, controlCount) == kCountOffset);
static_assert(sizeof(DialogControlProperties) == kControlSize);
static_assert(offsetof(DialogControlProperties, text) == 20);
static_assert(offsetof(DialogControlProperties, properties) == 276);
static_assert(offsetof(DialogControlProperties, reserved) == 532);
static_assert(kHeaderSize % 4 == 0 && kControlSize % 4 == 0, "records stay word-aligned");

// The exact length of a dialog of `count` controls.
constexpr int64_t ResourceLength(int64_t count)
{
    return kHeaderSize + static_cast<int64_t>(kControlSize) * count;
}

} // namespace DialogLayout

namespace DialogHeaderLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(DialogHeaderRecord, unused, ResourceLayout::kText),
    RECORD_FIELD(DialogHeaderRecord, controlCount, ResourceLayout::kSwapAlways),
    RECORD_FIELD(DialogHeaderRecord, spare, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(DialogHeaderRecord)));
} // namespace DialogHeaderLayout

namespace DialogControlLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(DialogControlProperties, kind, ResourceLayout::kSwapAlways),
    RECORD_FIELD(DialogControlProperties, left, ResourceLayout::kSwapAlways),
    RECORD_FIELD(DialogControlProperties, right, ResourceLayout::kSwapAlways),
    RECORD_FIELD(DialogControlProperties, top, ResourceLayout::kSwapAlways),
    RECORD_FIELD(DialogControlProperties, bottom, ResourceLayout::kSwapAlways),
    RECORD_FIELD(DialogControlProperties, text, ResourceLayout::kText),
    RECORD_FIELD(DialogControlProperties, properties, ResourceLayout::kText),
    RECORD_ARRAY(DialogControlProperties, reserved, ResourceLayout::kSwapAlways),
};
static_assert(RecordLayout::Fits(kFields, sizeof(DialogControlProperties)));
static_assert(kFields[std::size(kFields) - 1].End() == DialogLayout::kControlSize, "every byte is described");
} // namespace DialogControlLayout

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
