// One sprite sheet as data: its 'SPRT' record, the decoded header, the frame
// geometry the draw code reads and the sheet's colour statistics. Nothing
// here touches OpenGL, so sheets are read and checked without a context.
//
// Loading runs one pipeline: take the record (container, resource record or
// memory), decode its header, reduce its detail when the loading statics ask
// for it, then finish the sheet (FinalizeSpriteSetup: frame geometry;
// SpriteImage adds its texture there). The colour statistics are worked out
// when first asked for: the pixels never change once loaded.
//
// The sheet owns its record and frees it with itself. A record read from a
// container is a view of a read-only mapping of it, never written: the
// pixels are uploaded as they lie in the file and never change afterwards.
#pragma once

#include <cstddef>
#include <cstdint>

#include "MString.h"
#include "SpriteColourStatistics.h"
#include "SpriteRecord.h"

class MResource;
class MResourceFile;

// OpenGL pixel format numbers as the texture takes them; SpriteImage checks
// them against OpenGL's own.
namespace sprite_format {
constexpr uint32_t kGLAlpha = 0x1906;
constexpr uint32_t kGLRGB = 0x1907;
constexpr uint32_t kGLRGBA = 0x1908;
constexpr uint32_t kGLLuminance = 0x1909;
constexpr uint32_t kGLLuminanceAlpha = 0x190A;
} // namespace sprite_format

class SpriteSheet
{
public:
    using PopularColor = SpriteColourStatistics::PopularColor;

    static constexpr int kPopularColorCount = SpriteColourStatistics::kPopularColorCount;
    static constexpr int kHueCells = SpriteColourStatistics::kHueCells;
    static constexpr int kSaturationCells = SpriteColourStatistics::kSaturationCells;
    static constexpr int kValueCells = SpriteColourStatistics::kValueCells;
    static constexpr int kHistogramSize = SpriteColourStatistics::kHistogramSize;

    // Loading statics: detail reduction for the sheets loaded while they are set.
    static uint32_t loadingReductionFactor;
    static uint32_t minimumReductionSize;

    SpriteSheet();
    virtual ~SpriteSheet();
    SpriteSheet(const SpriteSheet&) = delete;
    SpriteSheet& operator=(const SpriteSheet&) = delete;

    bool InitializeFromFile(MResourceFile* file, uint32_t id);
    // The same for the record at entry `index` of the container's table (as
    // GetResourceIndexesInRange reports it), read without searching the
    // table; refused when that entry is not the 'SPRT' resource `id`.
    bool InitializeFromFile(MResourceFile* file, uint32_t id, uint32_t index);
    bool InitializeFromResource(MResource* source);
    bool InitializeFromMemory(const uint8_t* record, uint32_t length);
    bool ParseSpriteImageData();
    bool ApplyReductionFactor();
    // The last step of a load: frame geometry (the colour statistics wait until asked for).
    virtual bool FinalizeSpriteSetup();
    // Releases what a previous load left before the next one.
    virtual bool CleanUpPredecessor();
    bool ConvertToResource(uint32_t id, const char* name);
    void SetSpriteName(const MString& name);
    // Builds this sheet as a 1/16 miniature of an RGBA source record of
    // `sourceLength` bytes. Expects an empty sheet.
    bool CreateRadarImage(const uint8_t* source, uint32_t sourceLength);

    // Colour statistics and names. The statistics of the loaded pixels are
    // worked out on the first call of any of these (ComputePopularColors
    // works them out again at once); a sheet whose record was released
    // before they were asked for has none.
    void ComputePopularColors() const;
    const PopularColor* PopularColors() const;
    int32_t PopularColorTotal() const;
    int32_t PopularColorCount() const;
    const PopularColor* GetRandomColor(uint32_t value) const;
    bool GetPixelColor(uint32_t x, uint32_t y, uint8_t* red, uint8_t* green, uint8_t* blue,
                       uint8_t* alpha) const;
    static void RGBtoHSV(uint8_t red, uint8_t green, uint8_t blue, double* hue, uint8_t* saturation,
                         uint8_t* value);
    static void HSVtoRGB(double hue, uint8_t saturation, uint8_t value, uint8_t* red, uint8_t* green,
                         uint8_t* blue);
    // `text` must hold at least 20 bytes.
    static void HueDescription(double hue, uint8_t saturation, uint8_t value, char* text);
    static void RGBDescription(uint8_t red, uint8_t green, uint8_t blue, char* text);
    // Histogram cells of the colour statistics.
    static int HueCell(double hue);
    static int SaturationCell(uint8_t saturation);
    static int ValueCell(uint8_t value);
    // The histogram index (hue x 25 + saturation x 5 + value) of a colour.
    static int ColorCell(uint8_t red, uint8_t green, uint8_t blue);

    // Bytes per pixel of an OpenGL pixel format as the texture counts them.
    static uint32_t BytesPerPixelOf(uint32_t glFormat);
    // Whether the pixels are packed words written in the other byte order:
    // then their bytes run alpha, blue, green, red.
    bool HasForeignPackedPixels() const { return layoutCode == SpriteRecord::kLayoutABGR && recordSwapped; }

    int32_t initialized = 0;
    uint32_t resourceID = 0;
    uint32_t dataLength = 0;
    MResource* resource = nullptr;
    MString spriteName;
    uint16_t width = 0, height = 0;
    double scaledWidth = 0, scaledHeight = 0;
    uint16_t frameWidth = 0, frameHeight = 0;
    double scaledFrameWidth = 0, scaledFrameHeight = 0;
    double halfScaledFrameWidth = 0, halfScaledFrameHeight = 0;
    double inverseScaledWidth = 0, inverseScaledHeight = 0;
    uint16_t framesAcross = 0, framesDown = 0;
    double frameTextureWidth = 0, frameTextureHeight = 0;
    uint16_t frameCount = 0;
    double quadRight = 0, quadTop = 0, quadLeft = 0, quadBottom = 0;
    double scaledQuadRight = 0, scaledQuadTop = 0, scaledQuadLeft = 0, scaledQuadBottom = 0;
    double xScale = 1.0, yScale = 1.0;
    double radius = 0;
    uint32_t glFormat = 0;
    uint32_t layoutCode = 0;
    uint16_t loopFormat = 0;
    uint16_t firstFrame = 0, lastFrame = 0;
    double frameRate = 0;
    int32_t tiling = 0;
    uint8_t* pictureHandle = nullptr;
    uint8_t* data = nullptr;
    int32_t dataOwned = 0;
    uint8_t* pixels = nullptr;
    double frameLeft[SpriteRecord::kMaxFrames] = {};
    double frameRight[SpriteRecord::kMaxFrames] = {};
    double frameTop[SpriteRecord::kMaxFrames] = {};
    double frameBottom[SpriteRecord::kMaxFrames] = {};
    double colorRed = 1.0, colorGreen = 1.0, colorBlue = 1.0;
    uint32_t textureBytes = 0;
    // The record's header words (and packed pixel words) are in the other
    // byte order than the host's.
    bool recordSwapped = false;

protected:
    // The colour statistics, worked out when first asked for.
    mutable SpriteColourStatistics colourStatistics;
    void EnsurePopularColors() const;

    // The resource record a detail reduction replaced, released when the load succeeds.
    MResource* replacedResource = nullptr;

    void ReleaseRecord();
    // Both forms of InitializeFromFile; `index` (may be null) is the
    // record's entry in the container's table.
    bool LoadFromFile(MResourceFile* file, uint32_t id, const uint32_t* index);
    void ComputeDerivedSizes();
    void ComputeFrameGeometry();
    bool CheckLength(uint32_t length);
    void ChannelOffsets(int& red, int& green, int& blue, int& alpha) const;
};
