/*
 * Prepares a square drawing area on the shared OpenGL context, reads it back, and compares or
 * saves the result. Begin must succeed before anything is drawn or read, since the reading calls
 * need a current context. Pictures travel as plain RGBA byte vectors with the bottom row first, so
 * comparing and saving need no context.
 */
#include "GLCanvas.h"

#include <GL/gl.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "GLTestContext.h"

bool GLCanvas::Begin(double left, double bottom, double red, double green, double blue)
{
    if (!GLTestContext::Acquire(kSize, kSize))
        return false;
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, left + kSize, bottom, bottom + kSize, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    // glClear obeys the scissor box, so the test has to be off before the clear below.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(static_cast<GLfloat>(red), static_cast<GLfloat>(green), static_cast<GLfloat>(blue), 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    return true;
}

std::vector<uint8_t> GLCanvas::Read()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The pointer refers into the vector and no bounds are checked. Pixel (3, 2) at width 256 starts
// at byte (2 * 256 + 3) * 4 = 2060.
const uint8_t* GLCanvas::Pixel(const std::vector<uint8_t>& pixels, int x, int y, int width)
{
    return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
}

bool GLCanvas::WritePNG(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height)
{
    // Checked before opening, so a buffer that is too short leaves an existing file untouched.
    if (pixels.size() < static_cast<size_t>(width) * height * 4)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so a failure in any png call below
    // also ends in this cleanup. The null tests come first because png_jmpbuf needs a valid
    // struct.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // PNG rows run from the top; the pixels' row 0 is the bottom.
    for (int row = height - 1; row >= 0; --row)
        png_write_row(png, pixels.data() + static_cast<size_t>(row) * width * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only now, so a failed close counts as a failed write.
    return std::fclose(file) == 0;
}

// Alpha is ignored, and only the length both vectors share is compared. (10, 20, 30) against (12,
// 20, 25) counts as one differing pixel with a largest difference of 5.
GLCanvas::Difference GLCanvas::Compare(const std::vector<uint8_t>& one, const std::vector<uint8_t>& other)
{
    Difference difference;
    const size_t size = std::min(one.size(), other.size());
    for (size_t i = 0; i + 3 < size; i += 4)
    {
        int largest = 0;
        for (size_t c = i; c < i + 3; ++c)
            largest = std::max(largest, std::abs(int(one[c]) - int(other[c])));
        difference.pixels += largest != 0 ? 1 : 0;
        difference.largest = std::max(difference.largest, largest);
    }
    return difference;
}
