// The preview of the picture tools, written as a picture file instead of
// shown in a window: the preview area with one frame's image in its
// destination rectangle, the frame being the one the animated counter shows
// after a given time, or the whole sheet in its collage rectangle. Images are
// drawn as a window shows them, colour only (opaque), scaled to the rectangle
// by the nearest pixel and cut at the area's edges, on a dark grey field.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PlatformPicture.h"
#include "SpriteHandler.h"
#include "VideoTimer.h"

// Which of a frame's images the preview shows.
enum class PreviewImage
{
    Solid,
    Alpha,
    Mask,
    Padded
};

struct PreviewOptions
{
    const char* framePath = nullptr;   // the frame's preview, or none
    const char* collagePath = nullptr; // the collage's preview, or none
    double seconds = 0.0;              // how long the counter runs before the frame is taken
    PreviewImage image = PreviewImage::Alpha;
    long zoom = -1;                    // the owner's zoom; -1 keeps the tool's
    bool valid = true;

    bool Wanted() const { return framePath != nullptr || collagePath != nullptr; }

    // Takes argv[i] (and its values, moving i on) when it is a preview option.
    bool Take(int argc, char** argv, int& i)
    {
        const std::string option = argv[i];
        if (option == "--preview-frame" && i + 2 < argc)
        {
            char* end = nullptr;
            seconds = std::strtod(argv[++i], &end);
            valid = valid && end != argv[i] && *end == '\0' && seconds >= 0.0 && seconds <= 3600.0;
            framePath = argv[++i];
        }
        else if (option == "--preview-collage" && i + 1 < argc)
            collagePath = argv[++i];
        else if (option == "--preview-image" && i + 1 < argc)
        {
            const std::string kind = argv[++i];
            if (kind == "solid")
                image = PreviewImage::Solid;
            else if (kind == "alpha")
                image = PreviewImage::Alpha;
            else if (kind == "mask")
                image = PreviewImage::Mask;
            else if (kind == "padded")
                image = PreviewImage::Padded;
            else
                valid = false;
        }
        else if (option == "--zoom" && i + 1 < argc)
        {
            zoom = std::strtol(argv[++i], nullptr, 10);
            valid = valid && zoom >= 0 && zoom <= 8;
        }
        else
            return false;
        return true;
    }
};

inline const platform::Picture& ImageOf(const SpriteHandler::Frame& frame, PreviewImage image)
{
    switch (image)
    {
    case PreviewImage::Solid: return frame.solid;
    case PreviewImage::Mask: return frame.mask;
    case PreviewImage::Padded: return frame.padded;
    case PreviewImage::Alpha: break;
    }
    return frame.alpha;
}

// The preview area of `sheet` with `image` drawn into `destination`.
inline platform::Picture DrawPreview(const SpriteHandler& sheet, const platform::Picture& image, const Rect& destination)
{
    static constexpr uint8_t kField = 0x30;
    const Rect& area = sheet.preview.previewArea;
    platform::Picture out;
    out.Resize(static_cast<uint32_t>(std::max(area.right - area.left, 1)),
               static_cast<uint32_t>(std::max(area.bottom - area.top, 1)));
    for (size_t i = 0; i < out.pixels.size(); i += 4)
    {
        out.pixels[i] = out.pixels[i + 1] = out.pixels[i + 2] = kField;
        out.pixels[i + 3] = 255;
    }
    const int32_t width = destination.right - destination.left;
    const int32_t height = destination.bottom - destination.top;
    if (width <= 0 || height <= 0 || image.width == 0 || image.height == 0)
        return out;
    for (int32_t y = std::max<int32_t>(destination.top, area.top); y < std::min<int32_t>(destination.bottom, area.bottom); ++y)
        for (int32_t x = std::max<int32_t>(destination.left, area.left);
             x < std::min<int32_t>(destination.right, area.right); ++x)
        {
            const uint32_t sx = static_cast<uint32_t>((x - destination.left) * static_cast<int64_t>(image.width) / width);
            const uint32_t sy = static_cast<uint32_t>((y - destination.top) * static_cast<int64_t>(image.height) / height);
            uint8_t* target = out.At(static_cast<uint32_t>(x - area.left), static_cast<uint32_t>(y - area.top));
            std::memcpy(target, image.At(sx, sy), 3);
            target[3] = 255;
        }
    return out;
}

// Writes the previews asked for; `handler` is the tool (SpriteHandler or
// TileHandler) whose preview operations run, `sheet` its sheet. Lends the
// sheet a timer stepped at 60 frames a second for the counter's run. False,
// with a message naming `tool`, when a picture cannot be written.
template <typename Handler>
bool WritePreviews(const char* tool, Handler& handler, SpriteHandler& sheet, const PreviewOptions& options)
{
    if (options.zoom >= 0)
    {
        // The owner's zoom: both rectangles at that size, the collage unfitted.
        sheet.preview.zoom = static_cast<uint32_t>(options.zoom);
        handler.ComputeDestinationRectangle();
        handler.ComputeCollageDestinationRectangle();
    }
    std::string reason;
    if (options.framePath != nullptr)
    {
        VideoTimer timer;
        timer.ResetTiming(videoTimerFixedStep);
        timer.fixedStep = 1.0 / 60.0;
        VideoTimer* programs = sheet.preview.frameTimer;
        sheet.preview.frameTimer = &timer;
        sheet.preview.lastTime = timer.clock;
        const long displayed = std::lround(options.seconds * 60.0);
        for (long i = 0; i < displayed; ++i)
            handler.Update();
        sheet.preview.frameTimer = programs;
        const uint32_t frame = sheet.PreviewFrame();
        const platform::Picture picture =
            DrawPreview(sheet, ImageOf(sheet.GetFrame(frame), options.image), sheet.preview.destinationRectangle);
        if (!platform::WritePicture(options.framePath, picture, &reason))
        {
            std::fprintf(stderr, "%s: could not write the preview \"%s\": %s\n", tool, options.framePath,
                         reason.c_str());
            return false;
        }
        std::printf("%s: frame %u (counter %.2f) after %.3f s\n", options.framePath, static_cast<unsigned>(frame),
                    sheet.preview.currentFrame, options.seconds);
    }
    if (options.collagePath != nullptr)
    {
        platform::Picture collage;
        sheet.BuildCollage(collage);
        const platform::Picture picture = DrawPreview(sheet, collage, sheet.preview.collageDestinationRectangle);
        if (!platform::WritePicture(options.collagePath, picture, &reason))
        {
            std::fprintf(stderr, "%s: could not write the preview \"%s\": %s\n", tool, options.collagePath,
                         reason.c_str());
            return false;
        }
        std::printf("%s: the %u x %u sheet\n", options.collagePath, static_cast<unsigned>(sheet.sheetWidth),
                    static_cast<unsigned>(sheet.sheetHeight));
    }
    return true;
}
