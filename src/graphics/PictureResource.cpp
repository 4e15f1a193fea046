#include "PictureResource.h"

#include <GL/gl.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "GLBuffer.h"
#include "GLUtilities.h"
#include "Logger.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceFile.h"

namespace {

uint32_t BytesPerPixelOf(uint32_t format)
{
    if (format == PictureResource::kFormatRGBA)
        return 4;
    if (format == PictureResource::kFormatRGB)
        return 3;
    return 0;
}

// True when a flat, opaque quad from (0, 0) to (width, height) in the
// current state would write its colour, unchanged, to every pixel of a
// drawable that was just cleared to transparent black: the fixed pipeline
// with nothing that tests, culls, lights, mixes or masks the fragments, and
// a quad that covers the whole viewport, which covers the whole drawable.
// A clear to that colour then leaves the very same pixels, without the
// fragment work (a software renderer builds and runs a shader for the quad).
bool FillQuadCoversDrawable(double width, double height, double drawableWidth, double drawableHeight)
{
    for (GLenum capability :
         {GL_ALPHA_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_LIGHTING, GL_FOG, GL_CULL_FACE, GL_COLOR_LOGIC_OP,
          GL_POLYGON_STIPPLE, GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP, GL_CLIP_PLANE0,
          GL_CLIP_PLANE1, GL_CLIP_PLANE2, GL_CLIP_PLANE3, GL_CLIP_PLANE4, GL_CLIP_PLANE5})
        if (glIsEnabled(capability))
            return false;
    // Rectangle textures are asked about only where they exist: a driver
    // without them would keep the question's error for a later check.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions != nullptr && std::strstr(extensions, "_texture_rectangle") != nullptr &&
        glIsEnabled(GL_TEXTURE_RECTANGLE_ARB))
        return false;
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (program != 0)
        return false;
    if (glIsEnabled(GL_BLEND))
    {
        // The drawable is transparent black: the quad's opaque colour comes
        // through whole when its source factor is one.
        GLint sourceRGB = 0, sourceAlpha = 0, equationRGB = 0, equationAlpha = 0;
        glGetIntegerv(GL_BLEND_SRC_RGB, &sourceRGB);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &sourceAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &equationRGB);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &equationAlpha);
        const auto one = [](GLint factor) { return factor == GL_ONE || factor == GL_SRC_ALPHA; };
        if (!one(sourceRGB) || !one(sourceAlpha) || equationRGB != GL_FUNC_ADD || equationAlpha != GL_FUNC_ADD)
            return false;
    }
    GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    GLint polygonMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    if (!mask[0] || !mask[1] || !mask[2] || !mask[3] || polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL)
        return false;

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[0] > 0 || viewport[1] > 0 || viewport[0] + viewport[2] < drawableWidth ||
        viewport[1] + viewport[3] < drawableHeight)
        return false;
    GLdouble modelview[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // Both corners inside the depth range and at or beyond the viewport's
    // edges: the quad (a rectangle under these matrices only when they keep
    // the axes) then covers every pixel centre of the viewport.
    if (modelview[1] != 0.0 || modelview[4] != 0.0 || projection[1] != 0.0 || projection[4] != 0.0 ||
        modelview[3] != 0.0 || modelview[7] != 0.0 || projection[3] != 0.0 || projection[7] != 0.0)
        return false;
    double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0, nearDepth = 0.0, farDepth = 0.0;
    if (!WindowPoint(modelview, projection, viewport, 0.0, 0.0, &left, &bottom, &nearDepth) ||
        !WindowPoint(modelview, projection, viewport, width, height, &right, &top, &farDepth) ||
        std::fabs(nearDepth) > 1.0 || std::fabs(farDepth) > 1.0)
        return false;
    const double minX = left < right ? left : right, maxX = left < right ? right : left;
    const double minY = bottom < top ? bottom : top, maxY = bottom < top ? top : bottom;
    return minX <= viewport[0] && minY <= viewport[1] && maxX >= viewport[0] + viewport[2] &&
           maxY >= viewport[1] + viewport[3];
}

} // namespace

PictureResource::PictureResource() = default;

PictureResource::~PictureResource()
{
    Deactivate();
}

bool PictureResource::InitializeFromResourceFile(MResourceFile* file, int32_t id)
{
    TRACE_FUNCTION();
    Deactivate();
    glBuffer = GLBuffer::glBuffer;
    if (glBuffer == nullptr)
    {
        LOG_MESSAGE("Could not set up the GL buffer singleton pointer.");
        TRACE_FAILURE();
        return false;
    }
    if (file == nullptr)
    {
        LOG_MESSAGE("The resource file pointer is NULL.");
        TRACE_FAILURE();
        return false;
    }
    if (!file->IsInitialized())
    {
        LOG_MESSAGE("The resource file is not initialized.");
        TRACE_FAILURE();
        return false;
    }
    pictureResource = file->GetResource(kResourceType, id);
    if (pictureResource == nullptr)
    {
        LOG_FORMAT("The picture resource with ID %d could not be read.", static_cast<int>(id));
        TRACE_FAILURE();
        return false;
    }
    const uint8_t* data = pictureResource->GetResourceDataPointer();
    const uint32_t length = pictureResource->GetResourceLength();
    if (data == nullptr || length < kPixelOffset)
    {
        LOG_FORMAT("The picture resource with ID %d is %u bytes long, too short for its header.",
                   static_cast<int>(id), length);
        Deactivate();
        TRACE_FAILURE();
        return false;
    }
    // Swapped only when the container's byte order is not the host's.
    PictureHeaderRecord header;
    RecordLayout::Read(data, length, PictureHeaderLayout::kFields, MFile::currentEndianness != MFile::hostEndianness,
                       header);
    pictureFormat = header.format;
    width = header.width;
    height = header.height;
    // The pixels must all be there, and the sizes must fit what OpenGL takes;
    // the fill colour needs the first pixel's three bytes in any format.
    uint64_t pixelBytes = static_cast<uint64_t>(width) * height * BytesPerPixelOf(pictureFormat);
    if (pixelBytes < 3)
        pixelBytes = 3;
    if (width > INT_MAX || height > INT_MAX || pixelBytes > length - kPixelOffset)
    {
        LOG_FORMAT("The picture resource with ID %d is too short for its %u by %u pixels.", static_cast<int>(id),
                   width, height);
        Deactivate();
        TRACE_FAILURE();
        return false;
    }
    pixels = data + kPixelOffset;
    active = 1;
    LOG_FORMAT("The picture resource with ID %d was read successfully.", static_cast<int>(id));
    return true;
}

bool PictureResource::DrawPicture(double x, double y, uint32_t modeWidth, uint32_t modeHeight)
{
    TRACE_FUNCTION();
    (void)x;
    (void)y;
    if (!active || pictureResource == nullptr || pixels == nullptr || glBuffer == nullptr)
    {
        LOG_MESSAGE("The picture is not loaded.");
        TRACE_FAILURE();
        return false;
    }
    const double w = modeWidth;
    const double h = modeHeight;
    // Without a drawable size, place the picture one pixel per unit.
    const double drawableW = glBuffer->drawableWidth > 0 ? glBuffer->drawableWidth : w;
    const double drawableH = glBuffer->drawableHeight > 0 ? glBuffer->drawableHeight : h;
    const bool drawing = glBuffer->initialized && glBuffer->contextDisabled != 1;

    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (drawing)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The picture's pixels are drawn as stored, not through a texture.
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_2D);
    glColor3d(pixels[0] / 255.0, pixels[1] / 255.0, pixels[2] / 255.0);
    if (drawing && FillQuadCoversDrawable(w, h, drawableW, drawableH))
    {
        glClearColor(static_cast<GLfloat>(pixels[0] / 255.0), static_cast<GLfloat>(pixels[1] / 255.0),
                     static_cast<GLfloat>(pixels[2] / 255.0), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }
    else
    {
        glBegin(GL_QUADS);
        glVertex2d(0.0, 0.0);
        glVertex2d(w, 0.0);
        glVertex2d(w, h);
        glVertex2d(0.0, h);
        glEnd();
    }

    const double rasterX = w * 0.5 - (w * width * 0.5) / drawableW;
    const double rasterY = h * 0.5 - (h * height * 0.5) / drawableH;
    glRasterPos2d(rasterX, rasterY);
    glPixelZoom(1.0f, 1.0f);
    // Rows are packed without padding, whatever their length in bytes.
    GLint savedAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (pictureFormat == kFormatRGBA)
        glDrawPixels(static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    else if (pictureFormat == kFormatRGB)
        glDrawPixels(static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
    if (texturing)
        glEnable(GL_TEXTURE_2D);

    if (drawing)
        glBuffer->SwapBuffers();
    return true;
}

bool PictureResource::WriteRecord(uint32_t format, uint32_t width, uint32_t height, const uint8_t* pixelBytes,
                                  bool swap, std::vector<uint8_t>& record)
{
    TRACE_FUNCTION();
    const uint64_t size = static_cast<uint64_t>(width) * height * BytesPerPixelOf(format);
    if (size > INT_MAX || (size != 0 && pixelBytes == nullptr))
    {
        LOG_FORMAT("A picture of %u by %u pixels cannot be written.", width, height);
        TRACE_FAILURE();
        return false;
    }
    record.assign(kPixelOffset + size, 0);
    PictureHeaderRecord header{};
    header.format = format;
    header.width = width;
    header.height = height;
    RecordLayout::Write(header, PictureHeaderLayout::kFields, swap, record.data());
    if (size != 0)
        std::memcpy(record.data() + kPixelOffset, pixelBytes, size);
    return true;
}

void PictureResource::Deactivate()
{
    delete pictureResource;
    pictureResource = nullptr;
    pixels = nullptr;
    active = 0;
}
