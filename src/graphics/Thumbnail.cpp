/*
 * Keeps a small picture twice, as a byte buffer and as an OpenGL texture made from it, and draws
 * it as one quad. White pictures, copies from image buffers and stored records all go through
 * BuildPicture, which checks the request, has the pixels filled and uploads them. It sets hasImage
 * last, and drawing, frame buffer copies, storing and clean-up do no work while that flag is 0. A
 * frame buffer copy therefore needs a picture built beforehand, whose size and format it keeps.
 */
#include "Thumbnail.h"

#include <GL/gl.h>

#include <cstring>
#include <new>
#include <utility>

#include "Logger.h"
#include "MGLProperties.h"
#include "MResource.h"
#include "SingletonLookup.h"
#include "SpriteManager.h"
#include "VersionedRecordHeader.h"
#include "VideoTimer.h"

// Client storage of the old renderer; only used where the renderer offers it.
#ifndef GL_UNPACK_CLIENT_STORAGE_APPLE
#define GL_UNPACK_CLIENT_STORAGE_APPLE 0x85B2
#endif
#ifndef GL_TEXTURE_STORAGE_HINT_APPLE
#define GL_TEXTURE_STORAGE_HINT_APPLE 0x85BC
#endif
#ifndef GL_STORAGE_SHARED_APPLE
#define GL_STORAGE_SHARED_APPLE 0x85BF
#endif

Thumbnail::Thumbnail()
{
    pixelFormat = GL_RGB;
}

Thumbnail::~Thumbnail()
{
    // No OpenGL call is made here, so an owner that wants the texture deleted calls
    // CleanUpThumbnail first, while the context is current.
    delete[] pixels;
    pixels = nullptr;
}

bool Thumbnail::IsValidSide(uint32_t side)
{
    // Only a number with a single bit set gives 0 here: 64 & 63 is 0, but 96 & 95 is 64. The lower
    // bound also keeps out 0, which would pass the bit test.
    return side >= kMinimumSide && side <= kMaximumSide && (side & (side - 1)) == 0;
}

// The flag goes to 1 only once all three singletons are found, so after a failure BuildPicture
// tries again on the next request.
bool Thumbnail::Initialize()
{
    TRACE_FUNCTION();
    hasImage = 0;
    initialized = 0;
    if (!ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(videoTimer, VideoTimer::videoTimer, "The VideoTimer singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    glProperties = MGLProperties::mGLProperties;
    if (glProperties == nullptr)
    {
        LOG_ASSERT("The MGLProperties singleton was NULL.");
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    return true;
}

// Works from any half-built state, since a texture name of 0 is skipped and delete[] accepts null.
// BuildPicture relies on this when the allocation or the texture creation fails.
void Thumbnail::DropImage()
{
    if (textureName != 0)
    {
        GLuint name = textureName;
        glDeleteTextures(1, &name);
    }
    textureName = 0;
    delete[] pixels;
    pixels = nullptr;
    hasImage = 0;
    pixelFormat = GL_RGB;
    bytesPerPixel = 0;
    width = 0;
    height = 0;
}

bool Thumbnail::CreateTexture()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0)
    {
        LOG_MESSAGE("Could not create a texture for the thumbnail.");
        return false;
    }
    textureName = name;
    glBindTexture(GL_TEXTURE_2D, name);
    if (glProperties->initialized == 0)
        glProperties->Initialize();
    if (glProperties->hasClientStorage != 0)
    {
        // With client storage off, OpenGL takes its own copy at upload, so the buffer can change
        // or be freed without affecting the texture.
        glPixelStorei(GL_UNPACK_CLIENT_STORAGE_APPLE, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_STORAGE_HINT_APPLE, GL_STORAGE_SHARED_APPLE);
    }
    const GLint wrap = glProperties->hasTextureEdgeClamp != 0 ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Only level 0 is uploaded, while the default minifying filter expects mipmaps; without this
    // setting the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return true;
}

// The order of the steps matters. A picture that does not fit the request is dropped first, so one
// still held afterwards has the right buffer and texture for reuse. The size members are set
// before fill runs, because the fill functions take their bounds and pixel size from them.
template <class Fill>
bool Thumbnail::BuildPicture(uint32_t format, uint32_t newWidth, uint32_t newHeight, Fill fill)
{
    if (initialized == 0 && !Initialize())
        return false;
    if (hasImage != 0 && (format != pixelFormat || newWidth != width || newHeight != height))
        DropImage();
    if (!IsValidSide(newWidth) || !IsValidSide(newHeight) || (format != GL_RGB && format != GL_RGBA))
    {
        LOG_FORMAT("A thumbnail of %u by %u pixels in format 0x%X cannot be made.", newWidth, newHeight, format);
        return false;
    }
    pixelFormat = format;
    bytesPerPixel = format == GL_RGBA ? 4 : 3;
    width = newWidth;
    height = newHeight;
    const bool reuse = hasImage != 0;
    if (!reuse)
    {
        pixels = new (std::nothrow) uint8_t[static_cast<size_t>(width) * height * bytesPerPixel];
        if (pixels == nullptr)
        {
            LOG_MESSAGE("Could not allocate the thumbnail's pixels.");
            DropImage();
            return false;
        }
    }
    fill();
    if (!reuse && !CreateTexture())
    {
        DropImage();
        return false;
    }
    // These settings belong to the context, so leftovers of other uploads are reset. Alignment 1
    // matches the unpadded rows: an RGB row 2 pixels wide has 6 bytes, which the default alignment
    // of 4 would read as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, textureName);
    if (reuse)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height),
                        pixelFormat, GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(pixelFormat), static_cast<GLsizei>(width),
                     static_cast<GLsizei>(height), 0, pixelFormat, GL_UNSIGNED_BYTE, pixels);
    hasImage = 1;
    return true;
}

bool Thumbnail::InitializeEmpty(uint32_t format, uint32_t newWidth, uint32_t newHeight)
{
    return BuildPicture(format, newWidth, newHeight, [this] {
        std::memset(pixels, 255, static_cast<size_t>(width) * height * bytesPerPixel);
    });
}

bool Thumbnail::InitializeFromImageData(const uint8_t* image, uint32_t format, uint32_t newWidth,
                                        uint32_t newHeight, uint32_t redOffset, uint32_t greenOffset,
                                        uint32_t blueOffset, uint32_t alphaOffset, uint32_t sourcePixelBytes,
                                        uint32_t sourceRowBytes)
{
    // Every offset must lie inside a source pixel, or the copy would read past it.
    const bool wantsAlpha = format == GL_RGBA && sourcePixelBytes == 4;
    // The product is taken in 64 bits because newWidth is not range-checked yet: 0x40000000 pixels
    // of 4 bytes would wrap to 0 in 32 bits and pass. alphaOffset is checked only when alpha is
    // copied; otherwise an RGBA target gets 255.
    if (image == nullptr || redOffset >= sourcePixelBytes || greenOffset >= sourcePixelBytes ||
        blueOffset >= sourcePixelBytes || (wantsAlpha && alphaOffset >= sourcePixelBytes) ||
        static_cast<uint64_t>(sourcePixelBytes) * newWidth > sourceRowBytes)
    {
        LOG_MESSAGE("The thumbnail's source image layout is not usable.");
        return false;
    }
    return BuildPicture(format, newWidth, newHeight, [&] {
        for (uint32_t row = 0; row < height; ++row)
        {
            for (uint32_t column = 0; column < width; ++column)
            {
                const uint8_t* source = image + static_cast<size_t>(row) * sourceRowBytes +
                                        static_cast<size_t>(column) * sourcePixelBytes;
                uint8_t* target = pixels + (static_cast<size_t>(row) * width + column) * bytesPerPixel;
                target[0] = source[redOffset];
                target[1] = source[greenOffset];
                target[2] = source[blueOffset];
                if (bytesPerPixel == 4)
                    target[3] = wantsAlpha ? source[alphaOffset] : 255;
            }
        }
    });
}

bool Thumbnail::InitializeFromResource(const MResource* resource)
{
    if (initialized == 0 || resource == nullptr || !resource->IsInitialized())
        return false;
    const uint32_t length = resource->GetResourceLength();
    // The subtraction below is unsigned and would wrap to a huge count for a shorter record.
    if (length < VersionedRecordHeader::kSize)
    {
        LOG_FORMAT("The thumbnail record of %u bytes is too short.", length);
        return false;
    }
    const uint32_t pixelBytes = length - VersionedRecordHeader::kSize;
    // The byte count alone gives format and side. Sides are powers of two, so an RGBA count never
    // divides by 3: 49152 bytes divide and give RGB with side 128, while 16384 leave 1 and give
    // RGBA with side 64. A count of 0 matches no side and is refused.
    const uint32_t format = pixelBytes % 3 == 0 ? GL_RGB : GL_RGBA;
    const uint32_t perPixel = format == GL_RGB ? 3 : 4;
    uint32_t side = 0;
    for (uint32_t s = kMinimumSide; s <= kMaximumSide; s *= 2)
        if (s * s * perPixel == pixelBytes)
            side = s;
    if (side == 0)
    {
        LOG_FORMAT("A thumbnail record of %u pixel bytes is not a square picture.", pixelBytes);
        return false;
    }
    return InitializeFromImageData(resource->GetResourceDataPointer() + VersionedRecordHeader::kSize, format, side,
                                   side, 0, 1, 2, 3, perPixel, side * perPixel);
}

void Thumbnail::CopyFromOpenGLContext(int32_t x, int32_t y)
{
    if (initialized == 0 || hasImage == 0)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The read rows are packed as tightly as the buffer is laid out.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, static_cast<GLsizei>(width), static_cast<GLsizei>(height), pixelFormat, GL_UNSIGNED_BYTE,
                 pixels);
    // glReadPixels delivers the bottom row first, but row 0 is the top one here. Rows are swapped
    // from the outside in, with height 4 row 0 with 3 and 1 with 2; going past the middle would
    // swap them back.
    if (height >= 2)
    {
        const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
        for (uint32_t row = 0; row < height / 2; ++row)
        {
            uint8_t* upper = pixels + row * rowBytes;
            uint8_t* lower = pixels + (height - 1 - row) * rowBytes;
            std::swap_ranges(upper, upper + rowBytes, lower);
        }
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), pixelFormat,
                    GL_UNSIGNED_BYTE, pixels);
}

// The outputs are written only on success. The record keeps no side, so a picture meant for
// InitializeFromResource has to be square.
bool Thumbnail::StoreResourceData(uint8_t** outData, uint32_t* outLength) const
{
    if (initialized == 0 || hasImage == 0 || outData == nullptr || outLength == nullptr)
        return false;
    const uint32_t pixelBytes = width * height * bytesPerPixel;
    const uint32_t length = pixelBytes + VersionedRecordHeader::kSize;
    uint8_t* block = new (std::nothrow) uint8_t[length];
    if (block == nullptr)
        return false;
    VersionedRecordHeader header = VersionedRecordHeader::Make(0, 0);
    header.Write(block, false);
    std::memcpy(block + VersionedRecordHeader::kSize, pixels, pixelBytes);
    *outData = block;
    *outLength = length;
    return true;
}

// The point (x, y) is the centre: a 64 by 32 quad at (100, 50) spans x 68 to 132 and y 34 to 66.
// Texture coordinate t = 0, the first uploaded row, goes to the larger y.
void Thumbnail::DrawQuad(double x, double y, double drawWidth, double drawHeight) const
{
    const double halfWidth = drawWidth / 2.0, halfHeight = drawHeight / 2.0;
    glBegin(GL_QUADS);
    glTexCoord2d(0.0, 1.0);
    glVertex2d(x - halfWidth, y - halfHeight);
    glTexCoord2d(1.0, 1.0);
    glVertex2d(x + halfWidth, y - halfHeight);
    glTexCoord2d(1.0, 0.0);
    glVertex2d(x + halfWidth, y + halfHeight);
    glTexCoord2d(0.0, 0.0);
    glVertex2d(x - halfWidth, y + halfHeight);
    glEnd();
}

void Thumbnail::Draw(double x, double y, double drawWidth, double drawHeight, double fade) const
{
    if (initialized == 0 || hasImage == 0)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureName);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The alpha sets only how much background remains; the picture's colour is added in full
    // whatever the fade. For an opaque picture, fade 0 hides the background, 0.25 keeps a quarter
    // of it and 1 keeps it all.
    glColor4d(1.0, 1.0, 1.0, 1.0 - fade);
    DrawQuad(x, y, drawWidth, drawHeight);
}

void Thumbnail::DrawBright(double x, double y, double drawWidth, double drawHeight, double brightness) const
{
    if (initialized == 0 || hasImage == 0)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureName);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    DrawQuad(x, y, drawWidth, drawHeight);
    glDisable(GL_TEXTURE_2D);
    // The second pass is untextured and adds brightness to each colour channel, so 0.2 lifts an
    // 8-bit channel by 51, up to the maximum. The additive blend function is still set on return.
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4d(brightness, brightness, brightness, brightness);
    DrawQuad(x, y, drawWidth, drawHeight);
    glEnable(GL_TEXTURE_2D);
}

// Needs the context current, as the texture is deleted. The initialized flag stays set, so a new
// picture can be built at once.
void Thumbnail::CleanUpThumbnail()
{
    if (initialized == 0 || hasImage == 0)
        return;
    DropImage();
}
