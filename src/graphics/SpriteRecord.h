// The 'SPRT' sprite sheet record: a 160-byte header and the uncompressed
// pixels of one sheet, a grid of at most 64 equally sized frames.
//
// This is the one definition of the record's layout. The sprite image reads
// and rewrites headers through it; the authoring tools and the test builders
// write records through it. Numeric header words are unsigned 32-bit values
// in the writer's byte order; `swap` says whether the record is in the other
// order than the host's (the verdict of the container it came from). Texts and
// pixel bytes are never swapped.
#pragma once

#include <cstddef>
#include <cstdint>

#include "RecordLayout.h"

// The 160 header bytes as stored. Scales and the frame rate are 16.16 fixed point.
struct SpriteHeaderRecord
{
    char magic[16];
    char version[6];
    char name[34];
    char date[20];
    char idText[8];
    uint32_t pixelFormat;
    uint32_t tiling;
    uint32_t width;
    uint32_t height;
    uint32_t framesAcross;
    uint32_t framesDown;
    uint32_t loopFormat;
    uint32_t firstFrame;
    uint32_t lastFrame;
    uint32_t xScale;
    uint32_t yScale;
    uint32_t frameRate;
    uint32_t layoutCode;
    uint32_t reserved[5];
    uint32_t dataTag;
};
static_assert(sizeof(SpriteHeaderRecord) == 160);
static_assert(offsetof(SpriteHeaderRecord, date) == 56);
static_assert(offsetof(SpriteHeaderRecord, pixelFormat) == 84);
static_assert(offsetof(SpriteHeaderRecord, layoutCode) == 132);
static_assert(offsetof(SpriteHeaderRecord, dataTag) == 156);

namespace SpriteHeaderLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(SpriteHeaderRecord, magic, ResourceLayout::kText),
    RECORD_FIELD(SpriteHeaderRecord, version, ResourceLayout::kText),
    RECORD_FIELD(SpriteHeaderRecord, name, ResourceLayout::kText),
    RECORD_FIELD(SpriteHeaderRecord, date, ResourceLayout::kText),
    RECORD_FIELD(SpriteHeaderRecord, idText, ResourceLayout::kText),
    RECORD_FIELD(SpriteHeaderRecord, pixelFormat, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SpriteHeaderRecord, tiling, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SpriteHeaderRecord, width, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SpriteHeaderRecord, height, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SpriteHeaderRecord, framesAcross, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SpriteHeaderRecord, framesDown, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SpriteHeaderRecord, loopFormat, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SpriteHeaderRecord, firstFrame, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SpriteHeaderRecord, lastFrame, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SpriteHeaderRecord, xScale, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SpriteHeaderRecord, yScale, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SpriteHeaderRecord, frameRate, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SpriteHeaderRecord, layoutCode, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(SpriteHeaderRecord, reserved, ResourceLayout::kSwapAlways),
    RECORD_FIELD(SpriteHeaderRecord, dataTag, ResourceLayout::kSwapAlways),
};
static_assert(RecordLayout::Fits(kFields, sizeof(SpriteHeaderRecord)));
} // namespace SpriteHeaderLayout

class SpriteRecord
{
public:
    static constexpr uint32_t kResourceType = 0x53505254; // 'SPRT'
    static constexpr uint32_t kHeaderSize = sizeof(SpriteHeaderRecord);
    static constexpr uint32_t kMaxFrames = 64;

    // Places in the stored header, for code that patches single words.
    using R = SpriteHeaderRecord;
    static constexpr size_t kMagicOffset = offsetof(R, magic), kMagicLength = sizeof(R::magic);
    static constexpr size_t kVersionOffset = offsetof(R, version), kVersionLength = sizeof(R::version);
    static constexpr size_t kNameOffset = offsetof(R, name), kNameLength = sizeof(R::name);
    static constexpr size_t kDateOffset = offsetof(R, date), kDateLength = sizeof(R::date);
    static constexpr size_t kIDTextOffset = offsetof(R, idText), kIDTextLength = sizeof(R::idText);
    static constexpr size_t kPixelFormatOffset = offsetof(R, pixelFormat);
    static constexpr size_t kTilingOffset = offsetof(R, tiling);
    static constexpr size_t kWidthOffset = offsetof(R, width);
    static constexpr size_t kHeightOffset = offsetof(R, height);
    static constexpr size_t kFramesAcrossOffset = offsetof(R, framesAcross);
    static constexpr size_t kFramesDownOffset = offsetof(R, framesDown);
    static constexpr size_t kLoopFormatOffset = offsetof(R, loopFormat);
    static constexpr size_t kFirstFrameOffset = offsetof(R, firstFrame);
    static constexpr size_t kLastFrameOffset = offsetof(R, lastFrame);
    static constexpr size_t kXScaleOffset = offsetof(R, xScale);
    static constexpr size_t kYScaleOffset = offsetof(R, yScale);
    static constexpr size_t kFrameRateOffset = offsetof(R, frameRate);
    static constexpr size_t kLayoutCodeOffset = offsetof(R, layoutCode);
    static constexpr size_t kDataTagOffset = offsetof(R, dataTag);
    // Bytes skipped when two records are compared for duplicates (date and ID text).
    static constexpr size_t kVolatileFirst = offsetof(R, date), kVolatileLast = offsetof(R, pixelFormat) - 1;

    enum PixelFormat : uint32_t { kRGB = 0, kRGBA = 1, kLuminance = 2, kLuminanceAlpha = 3, kAlpha = 4 };
    enum LoopFormat : uint16_t { kLooping = 0, kBackAndForth = 1, kReverseLooping = 2 };

    static constexpr uint32_t kLayoutRGB = 0x52474220;  // 'RGB '
    static constexpr uint32_t kLayoutRGBA = 0x52474241; // 'RGBA'
    static constexpr uint32_t kLayoutL = 0x4C202020;    // 'L   '
    static constexpr uint32_t kLayoutLA = 0x4C412020;   // 'LA  '
    static constexpr uint32_t kLayoutA = 0x41202020;    // 'A   '
    static constexpr uint32_t kLayoutABGR = 0x41424752; // 'ABGR'
    static constexpr uint32_t kDataTag = 0x44617461;    // 'Data'

    static const char kMagic[17];      // "ZQ-OpenGLSprite "
    static const char kVersionText[7]; // "2002a "

    // Why a record was refused; kAccepted when it was not.
    enum class Verdict
    {
        kAccepted,
        kTooShort,
        kBadMagic,
        kTooManyFrames,
        kEmptyGrid,
        kUnknownPixelFormat,
        kLayoutMismatch,
        kPixelsMissing,
    };

    // The header as the reader takes it.
    struct Header
    {
        char name[kNameLength + 1] = {};
        uint32_t pixelFormat = 0;
        uint32_t tilingWord = 0;
        bool tiling = false;
        uint16_t width = 0, height = 0;
        uint16_t framesAcross = 0, framesDown = 0;
        uint16_t frameCount = 0;
        uint16_t frameWidth = 0, frameHeight = 0;
        uint32_t loopWord = 0;
        uint16_t loopFormat = 0;
        uint16_t firstFrame = 0, lastFrame = 0;
        double xScale = 1.0, yScale = 1.0, frameRate = 0.0;
        uint32_t layoutCode = 0;
        uint32_t bytesPerPixel = 0;
        uint64_t pixelBytes = 0; // width x height x bytes per pixel
    };

    // What a writer puts into a header (numbers in host terms).
    struct Fields
    {
        const char* name = "";
        uint32_t resourceID = 0;
        uint32_t pixelFormat = kRGBA;
        uint32_t tiling = 0;
        uint32_t width = 0, height = 0;
        uint32_t framesAcross = 1, framesDown = 1;
        uint32_t loopFormat = 0;
        uint32_t firstFrame = 0, lastFrame = 0;
        double xScale = 1.0, yScale = 1.0, frameRate = 0.0;
        uint32_t layoutCode = 0; // 0: the code that matches the pixel format
    };

    static uint32_t SwapWord(uint32_t value);
    static uint32_t ReadWord(const uint8_t* record, size_t offset, bool swap);
    static void WriteWord(uint8_t* record, size_t offset, uint32_t value, bool swap);

    // 16.16 fixed point.
    static double FixedToDouble(uint32_t word);
    static uint32_t DoubleToFixed(double value);
    // A scale as the reader keeps it: cut to one decimal.
    static double CutToOneDecimal(double value);

    // 0 for an unknown pixel format.
    static uint32_t BytesPerPixel(uint32_t pixelFormat);
    static uint32_t LayoutCodeFor(uint32_t pixelFormat);
    static bool IsKnownLayoutCode(uint32_t code);
    static bool HasMagic(const uint8_t* record, size_t length);

    // Reads the header of a record of `length` bytes and checks it: the magic,
    // at most 64 frames, a grid of at least one frame each way, a known pixel
    // format, a packed "ABGR" layout only on RGBA pixels, and the pixels the
    // header promises. First and last frame are brought within the grid.
    static Verdict Decode(const uint8_t* record, size_t length, bool swap, Header& header);
    static const char* VerdictText(Verdict verdict);

    // Fills all 160 header bytes as a writer does. `date` is the creation
    // date text (20 bytes, may be null for the current local time).
    static void WriteHeader(uint8_t* record, const Fields& fields, bool swap, const char* date = nullptr);
};
