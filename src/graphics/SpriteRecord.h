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

class SpriteRecord
{
public:
    static constexpr uint32_t kResourceType = 0x53505254; // 'SPRT'
    static constexpr uint32_t kHeaderSize = 160;
    static constexpr uint32_t kMaxFrames = 64;

    static constexpr size_t kMagicOffset = 0, kMagicLength = 16;
    static constexpr size_t kVersionOffset = 16, kVersionLength = 6;
    static constexpr size_t kNameOffset = 22, kNameLength = 34;
    static constexpr size_t kDateOffset = 56, kDateLength = 20;
    static constexpr size_t kIDTextOffset = 76, kIDTextLength = 8;
    static constexpr size_t kPixelFormatOffset = 84;
    static constexpr size_t kTilingOffset = 88;
    static constexpr size_t kWidthOffset = 92;
    static constexpr size_t kHeightOffset = 96;
    static constexpr size_t kFramesAcrossOffset = 100;
    static constexpr size_t kFramesDownOffset = 104;
    static constexpr size_t kLoopFormatOffset = 108;
    static constexpr size_t kFirstFrameOffset = 112;
    static constexpr size_t kLastFrameOffset = 116;
    static constexpr size_t kXScaleOffset = 120;
    static constexpr size_t kYScaleOffset = 124;
    static constexpr size_t kFrameRateOffset = 128;
    static constexpr size_t kLayoutCodeOffset = 132;
    static constexpr size_t kReservedOffset = 136, kReservedCount = 5;
    static constexpr size_t kDataTagOffset = 156;
    // Bytes skipped when two records are compared for duplicates (date and ID text).
    static constexpr size_t kVolatileFirst = 56, kVolatileLast = 83;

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
