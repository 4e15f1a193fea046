// A small picture (a pilot's portrait, the picture of a high-score entry) held
// as a pixel buffer and an OpenGL texture, drawn as one textured quad.
//
// Width and height are powers of two from 2 to 1024; pixels are RGB or RGBA
// bytes, row after row without padding, row 0 drawn at the top. Rebuilding a
// picture of the same format and size reuses the buffer and the texture.
// Stored as a square 'THUM' record (ThumbnailManager). Every texture operation
// needs the game's OpenGL context current.
#pragma once

#include <cstdint>

class MGLProperties;
class MResource;
class SpriteManager;
class VideoTimer;

class Thumbnail
{
public:
    static constexpr uint32_t kMinimumSide = 2;
    static constexpr uint32_t kMaximumSide = 1024;

    Thumbnail();
    // Frees the pixel buffer; the texture belongs to the context.
    ~Thumbnail();
    Thumbnail(const Thumbnail&) = delete;
    Thumbnail& operator=(const Thumbnail&) = delete;

    bool Initialize();
    // A white, opaque picture of that size (format GL_RGB or GL_RGBA).
    bool InitializeEmpty(uint32_t format, uint32_t newWidth, uint32_t newHeight);
    // Copies a picture out of an image buffer: the source pixel of row r and
    // column c starts at image + r * sourceRowBytes + c * sourcePixelBytes.
    bool InitializeFromImageData(const uint8_t* image, uint32_t format, uint32_t newWidth, uint32_t newHeight,
                                 uint32_t redOffset, uint32_t greenOffset, uint32_t blueOffset,
                                 uint32_t alphaOffset, uint32_t sourcePixelBytes, uint32_t sourceRowBytes);
    // The picture of a 'THUM' record (the thumbnail must be initialized).
    bool InitializeFromResource(const MResource* resource);
    // Replaces the picture by the frame buffer's pixels whose lower left
    // corner is at (x, y) in window coordinates.
    void CopyFromOpenGLContext(int32_t x, int32_t y);
    // A new block (delete[] by the caller) in the record layout, its type and
    // version words left 0 for the caller to fill.
    bool StoreResourceData(uint8_t** outData, uint32_t* outLength) const;
    void Draw(double x, double y, double drawWidth, double drawHeight, double fade) const;
    void DrawBright(double x, double y, double drawWidth, double drawHeight, double brightness) const;
    void CleanUpThumbnail();

    static bool IsValidSide(uint32_t side);

    SpriteManager* spriteManager = nullptr;
    VideoTimer* videoTimer = nullptr;
    MGLProperties* glProperties = nullptr;
    int32_t initialized = 0;
    int32_t hasImage = 0;
    uint8_t* pixels = nullptr;
    uint32_t textureName = 0;
    uint32_t pixelFormat = 0;
    uint32_t bytesPerPixel = 0;
    uint32_t width = 0, height = 0;

private:
    // Steps shared by the two picture builders; `fill` writes the pixels.
    template <class Fill> bool BuildPicture(uint32_t format, uint32_t newWidth, uint32_t newHeight, Fill fill);
    void DropImage();
    bool CreateTexture();
    void DrawQuad(double x, double y, double drawWidth, double drawHeight) const;
};
