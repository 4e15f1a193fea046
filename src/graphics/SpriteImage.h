// One sprite sheet in memory: its 'SPRT' record, the decoded header, the
// OpenGL texture made from its pixels, the frame geometry the draw code reads
// and the sheet's colour statistics.
//
// Loading runs one pipeline: take the record (container, resource record or
// memory), decode its header, reduce its detail when the loading statics ask
// for it, then create the texture and compute frame geometry and colours.
// Without a current OpenGL context a sheet keeps its metadata (sizes, frames,
// radius, colours) and has no texture (textureID 0), so the world step, the
// tests and the tools run without a window.
//
// The sprite manager owns every image; the rest of the game borrows them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "MString.h"
#include "PlayFieldTransform.h"
#include "SpriteRecord.h"

class MGLProperties;
class MResource;
class MResourceFile;

class SpriteImage
{
public:
    struct PopularColor
    {
        uint8_t red = 0, green = 0, blue = 0;
        int32_t count = 0;
        int32_t share = 0; // cumulative, per mille
    };

    static constexpr int kPopularColorCount = 8;
    static constexpr int kHueCells = 12, kSaturationCells = 5, kValueCells = 5;
    static constexpr int kHistogramSize = kHueCells * kSaturationCells * kValueCells;

    // Loading statics: detail reduction for the sheets loaded while they are set.
    static uint32_t loadingReductionFactor;
    static uint32_t minimumReductionSize;

    SpriteImage();
    ~SpriteImage();
    SpriteImage(const SpriteImage&) = delete;
    SpriteImage& operator=(const SpriteImage&) = delete;

    bool InitializeFromFile(MResourceFile* file, uint32_t id);
    // The same for the record at entry `index` of the container's table (as
    // GetResourceIndexesInRange reports it), read without searching the
    // table; refused when that entry is not the 'SPRT' resource `id`.
    bool InitializeFromFile(MResourceFile* file, uint32_t id, uint32_t index);
    bool InitializeFromResource(MResource* source);
    bool InitializeFromMemory(const uint8_t* record, uint32_t length);
    bool ParseSpriteImageData();
    bool ApplyReductionFactor();
    bool FinalizeSpriteSetup();
    bool CleanUpPredecessor();
    void DeleteSpriteResource();
    bool ConvertToResource(uint32_t id, const char* name);
    void SetSpriteName(const MString& name);
    // Builds this image as a 1/16 miniature of an RGBA source record of
    // `sourceLength` bytes. Expects an empty image.
    bool CreateRadarImage(const uint8_t* source, uint32_t sourceLength);

    // Drawing (the context's model-view space, game units growing right and
    // up). Angles in radians, positive turns clockwise on the screen; the
    // scales multiply the sheet's own xScale and yScale. Forms without a frame
    // draw frame 0; a frame at or above frameCount draws frame 0. Plain forms
    // blend additively for GL_ALPHA and GL_LUMINANCE sheets and premultiplied
    // otherwise; the others use a colour mode. Callers enable GL_TEXTURE_2D and
    // cull; the draws leave blending on, their blend function, texture
    // environment, colour and texture as the last pass set them.
    void Draw(double x, double y, double angle);
    void Draw(double x, double y, double angle, double scale);
    void Draw(double x, double y, unsigned short frame, double angle, double scale);
    // Frame 0 at scale 1 inside the scissor rectangle (window pixels from the
    // lower left); the scissor test is off afterwards.
    void Draw(double x, double y, double angle, long clipLeft, long clipBottom, long clipWidth, long clipHeight);
    void Draw(double x, double y, double angle, double scale, PlayFieldTransform mode, double intensity);
    void Draw(double x, double y, unsigned short frame, double angle, double scale, PlayFieldTransform mode,
              double intensity);
    void DrawScaled(double x, double y, double angle, double xScaleFactor, double yScaleFactor);
    void DrawScaled(double x, double y, unsigned short frame, double angle, double xScaleFactor, double yScaleFactor);
    void DrawScaled(double x, double y, double angle, double xScaleFactor, double yScaleFactor,
                    PlayFieldTransform mode, double intensity);
    void DrawScaled(double x, double y, unsigned short frame, double angle, double xScaleFactor,
                    double yScaleFactor, PlayFieldTransform mode, double intensity);
    // The frame turns by spin inside the scaling and the scaled result by the
    // axis angle, so the scales act along the axes of the axis angle.
    void DrawScaledRotated(double x, double y, double spin, double axisAngle, double xScaleFactor,
                           double yScaleFactor);
    void DrawScaledRotated(double x, double y, unsigned short frame, double spin, double axisAngle,
                           double xScaleFactor, double yScaleFactor);
    void DrawScaledRotated(double x, double y, double spin, double axisAngle, double xScaleFactor,
                           double yScaleFactor, PlayFieldTransform mode, double intensity);
    void DrawScaledRotated(double x, double y, unsigned short frame, double spin, double axisAngle,
                           double xScaleFactor, double yScaleFactor, PlayFieldTransform mode, double intensity);
    // The bare quads: no blend function, texture environment or colour is set.
    void RenderImage(double x, double y, unsigned short frame, double angle, double xScaleFactor,
                     double yScaleFactor);
    void RenderImageRotated(double x, double y, unsigned short frame, double spin, double axisAngle,
                            double xScaleFactor, double yScaleFactor);

    // Colour statistics and names.
    void ComputePopularColors();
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

    MGLProperties* glProperties = nullptr;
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
    uint32_t textureID = 0;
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
    PopularColor popularColors[kPopularColorCount];
    int32_t popularColorTotal = 0;
    int32_t popularColorCount = 0;
    // The record's header words (and packed pixel words) are in the other
    // byte order than the host's.
    bool recordSwapped = false;

private:
    // The resource record a detail reduction replaced, released when the load succeeds.
    MResource* replacedResource = nullptr;

    void ReleaseRecord();
    // Both forms of InitializeFromFile; `index` (may be null) is the
    // record's entry in the container's table.
    bool LoadFromFile(MResourceFile* file, uint32_t id, const uint32_t* index);
    void SetPlainColorState() const;
    // Sets the state of a one-pass mode, or the first (tint) pass of a flash
    // mode; true when the mode draws a second, flash pass.
    bool SetColorModeState(PlayFieldTransform mode, double intensity) const;
    void DrawPlain(bool stretched, double x, double y, unsigned short frame, double spin, double angle,
                   double xScaleFactor, double yScaleFactor);
    void DrawInMode(bool stretched, double x, double y, unsigned short frame, double spin, double angle,
                    double xScaleFactor, double yScaleFactor, PlayFieldTransform mode, double intensity);
    void DrawQuad(bool stretched, double x, double y, unsigned short frame, double spin, double angle,
                  double xScaleFactor, double yScaleFactor) const;
    void ComputeDerivedSizes();
    void ComputeFrameGeometry();
    bool UploadTexture();
    bool CheckLength(uint32_t length);
    void ChannelOffsets(int& red, int& green, int& blue, int& alpha) const;
};
