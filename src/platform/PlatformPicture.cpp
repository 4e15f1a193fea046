/*
 * Reads and writes PNG files through libpng, with the pixels held as tightly packed RGBA rows.
 * ReadPictureSize() stops after the header; ReadPicture() calls it first to size its buffers, then
 * opens the file again and decodes into them. The work with libpng is done in ReadPng() and
 * WritePng(), which leave by longjmp on an error, so the vectors and file handles live in their
 * callers. The two helpers report a failure as a fixed text in `problem`, which the callers copy
 * into the optional `reason`.
 */
#include "PlatformPicture.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {

// The old contents are not kept: every byte becomes 0, which is transparent black. The widening to
// size_t comes first so that the product is not formed in 32 bits.
void Picture::Resize(uint32_t newWidth, uint32_t newHeight)
{
    width = newWidth;
    height = newHeight;
    pixels.assign(static_cast<size_t>(newWidth) * newHeight * 4, 0);
}

namespace {

struct FileCloser
{
    void operator()(std::FILE* file) const
    {
        if (file != nullptr)
            std::fclose(file);
    }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// `text` must not be null; ReadPng() and WritePng() therefore set `problem` on each path that
// returns false.
void SetReason(std::string* reason, const char* text)
{
    if (reason != nullptr)
        *reason = text;
}

// libpng reports errors through longjmp; keep every C++ object with a
// destructor outside the functions that call setjmp.
void PngErrorHandler(png_structp png, png_const_charp)
{
    // libpng does not allow an error handler to return. The jump lands at the setjmp of the
    // running ReadPng() or WritePng(), which then sees 1 and cleans up; libpng's own message is
    // dropped.
    png_longjmp(png, 1);
}

// Warnings are ignored and the work goes on.
void PngWarningHandler(png_structp, png_const_charp) {}

// Reads the header, and the pixels too when `picture` is given.
bool ReadPng(std::FILE* file, uint32_t& width, uint32_t& height, Picture* picture, const char*& problem,
             std::vector<uint8_t>& buffer, std::vector<png_bytep>& rows)
{
    // These eight bytes are consumed from the file here, so png_set_sig_bytes() below has to tell
    // libpng not to expect them again. A file shorter than eight bytes gets the same answer as one
    // of another kind.
    uint8_t signature[8];
    if (std::fread(signature, 1, sizeof signature, file) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0)
    {
        problem = "The file is not a PNG picture.";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorHandler, PngWarningHandler);
    if (png == nullptr)
    {
        problem = "The PNG reader could not be made.";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        problem = "The PNG reader could not be made.";
        return false;
    }
    // Zero on the direct call, nonzero when the error handler jumps back. `png` and `info` are set
    // before this point and not changed between it and a jump, so they still hold good values for
    // the cleanup.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        // A read past the end of the file is a picture cut short; anything
        // else libpng refuses (a bad checksum, bad chunk, bad data) is damage.
        problem = std::feof(file) ? "The PNG picture is truncated: the file ends before the picture does."
                                  : "The PNG picture is damaged.";
        return false;
    }
    png_init_io(png, file);
    png_set_sig_bytes(png, sizeof signature);
    // The size is checked below, before anything is allocated for the rows,
    // so that a picture too large is named as such.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    if (width > kMaxPictureSide || height > kMaxPictureSide)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        static_assert(kMaxPictureSide == 8192, "the message names the limit");
        problem = "The PNG picture is too large: it is wider or taller than 8192 pixels.";
        return false;
    }
    if (width == 0 || height == 0)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        problem = "The PNG picture has no pixels.";
        return false;
    }
    // `picture` serves only as a switch: the pixels go into `buffer` through `rows`, and the
    // caller moves them into the picture.
    if (picture != nullptr)
    {
        // Expand every colour type and depth to 8-bit RGBA.
        png_set_expand(png);
        // The calls from here on only register conversions. 16-bit samples drop to 8, grey becomes
        // RGB, and pictures without alpha get an opaque 255. They must precede
        // png_read_update_info(), which works out the row size that results.
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        // The rows are laid out width * 4 bytes apart, so a longer row would run into the next: a
        // picture 100 pixels wide must give exactly 400 bytes.
        if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        {
            png_destroy_read_struct(&png, &info, nullptr);
            problem = "The PNG picture could not be expanded to RGBA.";
            return false;
        }
        for (uint32_t y = 0; y < height; ++y)
            rows[y] = buffer.data() + static_cast<size_t>(y) * width * 4;
        png_read_image(png, rows.data());
        // Reads on to the end chunk, so damage behind the pixels also fails the picture.
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// `rows` must hold one pointer per picture row, top row first. The caller builds it, because a
// vector made here could be skipped over by the jump.
bool WritePng(std::FILE* file, const Picture& picture, std::vector<png_bytep>& rows, const char*& problem)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorHandler, PngWarningHandler);
    if (png == nullptr)
    {
        problem = "The PNG writer could not be made.";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        problem = "The PNG writer could not be made.";
        return false;
    }
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        problem = "The PNG picture could not be written.";
        return false;
    }
    png_init_io(png, file);
    // The file's format equals the layout in memory, so no conversion is registered.
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

// The sizes are stored before they are checked, so after a false answer they may hold the refused
// size.
bool ReadPictureSize(const std::string& path, uint32_t& width, uint32_t& height, std::string* reason)
{
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file)
    {
        SetReason(reason, "The picture file could not be opened.");
        return false;
    }
    const char* problem = nullptr;
    std::vector<uint8_t> buffer;
    std::vector<png_bytep> rows;
    if (!ReadPng(file.get(), width, height, nullptr, problem, buffer, rows))
    {
        SetReason(reason, problem);
        return false;
    }
    return true;
}

// `picture` is changed only on success; after a failure it still holds what it held before.
bool ReadPicture(const std::string& path, Picture& picture, std::string* reason)
{
    uint32_t width = 0, height = 0;
    if (!ReadPictureSize(path, width, height, reason))
        return false;
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file)
    {
        SetReason(reason, "The picture file could not be opened.");
        return false;
    }
    // At the largest allowed size, 8192 x 8192, this is 268435456 bytes.
    std::vector<uint8_t> buffer(static_cast<size_t>(width) * height * 4);
    std::vector<png_bytep> rows(height);
    const char* problem = nullptr;
    uint32_t readWidth = 0, readHeight = 0;
    if (!ReadPng(file.get(), readWidth, readHeight, &picture, problem, buffer, rows))
    {
        SetReason(reason, problem);
        return false;
    }
    if (readWidth != width || readHeight != height)
    {
        SetReason(reason, "The picture changed while it was read.");
        return false;
    }
    picture.width = width;
    picture.height = height;
    picture.pixels = std::move(buffer);
    return true;
}

bool WritePicture(const std::string& path, const Picture& picture, std::string* reason)
{
    // Checked before the file is opened, since opening with "wb" would already have emptied an
    // existing file.
    if (picture.width == 0 || picture.height == 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height * 4)
    {
        SetReason(reason, "The picture to write is empty or incomplete.");
        return false;
    }
    FileHandle file(std::fopen(path.c_str(), "wb"));
    if (!file)
    {
        SetReason(reason, "The picture file could not be created.");
        return false;
    }
    std::vector<png_bytep> rows(picture.height);
    // libpng's row type is not const, though writing only reads the pixels.
    for (uint32_t y = 0; y < picture.height; ++y)
        rows[y] = const_cast<png_bytep>(picture.At(0, y));
    const char* problem = nullptr;
    if (!WritePng(file.get(), picture, rows, problem))
    {
        SetReason(reason, problem);
        return false;
    }
    // FileCloser drops the result of fclose, so buffered bytes are pushed out here, where a full
    // disk can still be reported.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get()) != 0)
    {
        SetReason(reason, "The picture file could not be written completely.");
        return false;
    }
    return true;
}

} // namespace platform
