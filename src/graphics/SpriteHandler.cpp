/*
 * Builds a sprite sheet from a series of picture files or from pictures in memory, previews it and
 * writes it as a sprite record in a resource file. Both entry points fill the frames, let
 * LayOutSheet fix the cell and sheet sizes, place the pictures in their cells and set initialized
 * last; the writers and the preview clock do nothing until then. The record and the collage are
 * both made from the frames' solid pictures. A failed build returns a code and leaves its wording
 * in failureReason.
 */
#include "SpriteHandler.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

#include "Logger.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "SpriteImage.h"
#include "SpriteRecord.h"
#include "VideoTimer.h"

namespace {

constexpr uint32_t kSpriteFileType = FourCharCode("sprt");
constexpr uint32_t kCreator = FourCharCode("ORVX");

// Depends on MFile's shared setting at the moment of the call, so callers take the answer once and
// keep it in a local.
bool CurrentOrderIsForeign()
{
    return MFile::currentEndianness != MFile::hostEndianness;
}

// The preview's background of row y: a vertical gradient from black at the
// top to a light blue, as red, green, blue.
void PreviewGradient(uint32_t y, uint32_t height, uint8_t out[3])
{
    // The height must not be 0. Since y stays below it, the last row falls just short of the full
    // colour: row 63 of 64 gives 29, 177, 226.
    out[0] = static_cast<uint8_t>(30 * y / height);
    out[1] = static_cast<uint8_t>(180 * y / height);
    out[2] = static_cast<uint8_t>(230 * y / height);
}

std::string PictureTooLargeReason(uint32_t width, uint32_t height)
{
    char text[128];
    std::snprintf(text, sizeof text, "The picture is too large: %u x %u pixels, and a sheet cell holds at most %u a side.",
                  static_cast<unsigned>(width), static_cast<unsigned>(height), static_cast<unsigned>(SpriteHandler::kMaxSide));
    return text;
}

} // namespace

SpriteHandler::SpriteHandler() = default;

SpriteHandler::~SpriteHandler() = default;

// Clearing initialized makes the writers refuse until a new sheet is complete. The settings, such
// as pixel format, scales and frame rate, are kept.
void SpriteHandler::ReleaseFrames()
{
    frames.clear();
    initialized = 0;
    definedFrames = 0;
    totalFrames = 0;
}

// The result is both the size of a stored pixel and the step between pixels in the record, so it
// must agree with the number of bytes ConvertPixel writes for the same code. An unknown code gives
// 0.
uint32_t SpriteHandler::BytesPerPixelOfTool(uint32_t toolCode)
{
    switch (toolCode)
    {
    case 1: return 4;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 5: return 1;
    default: return 0;
    }
}

// Code 1 and unknown codes both end as RGBA. For codes 1 to 5 ToolCodeOfRecordFormat is the exact
// inverse, and the two have to be changed together.
uint32_t SpriteHandler::RecordPixelFormatOfTool(uint32_t toolCode)
{
    switch (toolCode)
    {
    case 2: return SpriteRecord::kRGB;
    case 3: return SpriteRecord::kLuminance;
    case 4: return SpriteRecord::kLuminanceAlpha;
    case 5: return SpriteRecord::kAlpha;
    default: return SpriteRecord::kRGBA;
    }
}

// Returns 0 for a format the tool does not know; GetDefaultResourceInformation then keeps the
// format already set.
uint32_t SpriteHandler::ToolCodeOfRecordFormat(uint32_t recordFormat)
{
    switch (recordFormat)
    {
    case SpriteRecord::kRGB: return 2;
    case SpriteRecord::kRGBA: return 1;
    case SpriteRecord::kLuminance: return 3;
    case SpriteRecord::kLuminanceAlpha: return 4;
    case SpriteRecord::kAlpha: return 5;
    default: return 0;
    }
}

// Rounds up to a power of two so that the cells fill a full grid: 3 frames give 4 cells and 5 give
// 8. No frames give 4, and the result stops at 256.
uint32_t SpriteHandler::RoundFrameCount(uint32_t defined)
{
    if (defined == 0)
        return 4;
    uint32_t total = 1;
    while (total < defined && total < 256)
        total <<= 1;
    return total;
}

uint32_t SpriteHandler::FramesAcrossFor(uint32_t total)
{
    // 1, 2, 2, 4, 4, 8, 8, 16, 16 for 1 to 256 frames: as square as a power of two allows.
    uint32_t across = 1;
    // Doubles until the square holds the total: for 8 cells it goes 1, 2, 4, which makes 4 across
    // and 2 down. Both numbers are powers of two, so the division for framesDown leaves no
    // remainder.
    while (across * across < total)
        across <<= 1;
    return across;
}

uint32_t SpriteHandler::PowerOfTwoCell(uint32_t side)
{
    // A side of 100 gives 128, and a side of 0 gives 1. Sides above kMaxSide are not enlarged
    // further, which is why LayOutSheet turns such pictures down first.
    uint32_t cell = 1;
    while (cell < side && cell < kMaxSide)
        cell <<= 1;
    return cell;
}

// Writes one pixel in the tool's format and touches no more bytes of out than that format has; an
// unknown code writes nothing.
void SpriteHandler::ConvertPixel(const uint8_t* source, bool whiteBackground, uint32_t toolCode, uint8_t* out)
{
    uint8_t red = source[0], green = source[1], blue = source[2];
    const uint8_t alpha = source[3];
    // Only the two formats that store alpha beside colour are multiplied here, and only for frames
    // on white. Red 200 at alpha 128 becomes 100; on a black background the colour is stored as it
    // is.
    if (whiteBackground && (toolCode == 1 || toolCode == 4))
    {
        red = static_cast<uint8_t>(red * alpha / 255);
        green = static_cast<uint8_t>(green * alpha / 255);
        blue = static_cast<uint8_t>(blue * alpha / 255);
    }
    const auto luminance = static_cast<uint8_t>((red + green + blue) * 0.3333333333333333);
    switch (toolCode)
    {
    case 1:
        out[0] = red;
        out[1] = green;
        out[2] = blue;
        out[3] = alpha;
        break;
    case 2:
        out[0] = source[0];
        out[1] = source[1];
        out[2] = source[2];
        break;
    // Takes the plain source channels, while code 4 uses the luminance worked out from the
    // possibly multiplied ones. The cast truncates: 200, 100 and 50 give 116.
    case 3: out[0] = static_cast<uint8_t>((source[0] + source[1] + source[2]) * 0.3333333333333333); break;
    case 4:
        out[0] = luminance;
        out[1] = alpha;
        break;
    case 5: out[0] = alpha; break;
    default: break;
    }
}

std::string SpriteHandler::ItemPath(const std::string& name) const
{
    return SpriteSeriesName::ItemPath(folderLocation, name);
}

// Builds the sheet from the series that the given file belongs to. Sizes are gathered in a first
// pass and the pictures drawn in a second, because the cell size depends on the largest picture.
// An early return leaves initialized at 0.
int32_t SpriteHandler::Initialize(const FSSpec* fileSpec)
{
    TRACE_FUNCTION();
    ReleaseFrames();
    series.singleImage = false;
    failureReason.clear();
    if (fileSpec == nullptr)
    {
        LOG_MESSAGE("The file specification passed was NULL.");
        failureReason = "No picture was given.";
        TRACE_FAILURE();
        return kNoSpecification;
    }
    // The name is a length byte followed by its characters, so the string is built from the count
    // and not from a terminator.
    inputName.assign(reinterpret_cast<const char*>(fileSpec->name + 1), fileSpec->name[0]);
    folderLocation = fileSpec->folder;
    FSRef folderReference{folderLocation};
    // Failure here is only logged; GetDefaultResourceInformation tests the folder again and the
    // default settings then stand.
    if (!folder.InitializePathFromDirectoryFSRef(&folderReference))
        LOG_MESSAGE("Couldn't initialize path to original file.");
    LOG_FORMAT("Input file name: \"%s\".", inputName.c_str());

    // Must run before the names are asked for: rootName and FrameName below rest on what the scan
    // finds.
    series.Scan(inputName, tileLayout, singleImageOption, folderLocation);

    outputName = series.rootName + ".sprt";
    // The defaults go in before the existing output file is consulted, so whatever that file does
    // not supply keeps a known value.
    tiling = 0;
    xScale = yScale = 1.0;
    frameRate = 10.0;
    animationType = 1;
    pixelFormat = 1;
    if (!GetDefaultResourceInformation(outputName.c_str()))
    {
        resourceID = 1000;
        description = "Sprite Description";
    }

    // First pass: which pictures exist, and their sizes.
    pixelsUsed = 0;
    // The series ends at the first name that does not exist, so a gap hides the pictures after it.
    for (uint32_t k = 0;; ++k)
    {
        const std::string name = series.FrameName(k);
        if (name.empty())
        {
            LOG_MESSAGE("The frame's file name is longer than 63 characters.");
            break;
        }
        LOG_FORMAT("Trying to open file \"%s\".", name.c_str());
        FSSpec frameSpec;
        frameSpec.folder = folderLocation;
        if (FileExists(&frameSpec, name.c_str()) == 0)
        {
            LOG_MESSAGE("The file doesn't exist.");
            break;
        }
        LOG_MESSAGE("The file exists.");
        // Tested after the file is known to exist: a series of exactly kMaxFrames pictures passes,
        // and one more existing picture fails the whole sheet instead of being dropped.
        if (frames.size() == kMaxFrames)
        {
            // A sheet has room for 64 frames; more would be written past it.
            LOG_FORMAT("The series has more than %u pictures; a sprite sheet holds at most %u frames.",
                       static_cast<unsigned>(kMaxFrames), static_cast<unsigned>(kMaxFrames));
            failedFileName = name;
            failureReason = "The series has more pictures than the 64 frames a sheet holds.";
            ReleaseFrames();
            TRACE_FAILURE();
            return kTooManyFrames;
        }
        Frame frame;
        frame.fileName = name;
        // A picture that cannot be read keeps no size; drawing it says why.
        uint32_t width = 0, height = 0;
        if (platform::ReadPictureSize(ItemPath(name), width, height))
        {
            frame.width = width;
            frame.height = height;
        }
        frames.push_back(std::move(frame));
        if (series.singleImage)
        {
            LOG_MESSAGE("Stopping the loop because we only have a single file.");
            break;
        }
    }
    definedFrames = static_cast<uint32_t>(frames.size());
    if (definedFrames == 0)
    {
        // Nothing to make a sheet of: say so rather than write an empty one.
        failedFileName = inputName;
        failureReason = "The picture does not exist or cannot be read.";
        LOG_MESSAGE("No picture of the series could be found.");
        TRACE_FAILURE();
        return kPictureUnreadable;
    }

    // Needs the frame list and definedFrames complete, and has to come before drawing, which
    // places pictures by the cell size fixed here.
    const int32_t laidOut = LayOutSheet();
    if (laidOut != kSuccess)
    {
        TRACE_FAILURE();
        return laidOut;
    }

    LOG_FORMAT("Looping over all defined frames, from 0 to %d.", static_cast<int>(definedFrames));
    // One picture that cannot be drawn ends the build, so a finished sheet has no hole among its
    // defined frames.
    for (uint32_t i = 0; i < definedFrames; ++i)
    {
        LOG_FORMAT("Trying to open file \"%s\".", frames[i].fileName.c_str());
        const int32_t result = DrawPictureIntoGraphicsWorld(static_cast<int16_t>(i));
        if (result != kSuccess)
        {
            LOG_MESSAGE("Was not able to draw picture into graphics world.");
            TRACE_FAILURE();
            return result;
        }
        LOG_MESSAGE("Successfully drew picture into graphics world.");
    }
    LOG_FORMAT("Ended with %d defined frames.", static_cast<int>(definedFrames));

    LayOutPreview();
    // The range is set before the colours are counted because ComputeColorInformation skips frames
    // outside it. definedFrames is at least 1 here, so the subtraction cannot wrap.
    firstFrame = 0;
    lastFrame = definedFrames - 1;
    ComputeColorInformation();
    // The preview runs on the program's clock, in real time.
    preview.frameTimer = VideoTimer::videoTimer;
    // The clock may be missing, and the rest of the sheet does not depend on it.
    if (preview.frameTimer != nullptr)
    {
        preview.frameTimer->ResetTiming(videoTimerRealTime);
        preview.lastTime = preview.frameTimer->clock;
    }
    preview.currentFrame = 0.0;
    preview.direction = 1.0;
    initialized = 1;
    return kSuccess;
}

// Builds the sheet from pictures already in memory. The pixel format, scales, frame rate, resource
// ID and folder are not set here, so the values already held apply. On failure the frames are
// released, and initialized stays 0.
int32_t SpriteHandler::InitializeFromPictures(const platform::Picture* pictures, uint32_t count)
{
    TRACE_FUNCTION();
    ReleaseFrames();
    if (pictures == nullptr || count == 0)
    {
        LOG_MESSAGE("No pictures were given.");
        failureReason = "No picture was given.";
        TRACE_FAILURE();
        return kNoSpecification;
    }
    if (count > kMaxFrames)
    {
        LOG_FORMAT("%u pictures were given; a sprite sheet holds at most %u frames.", static_cast<unsigned>(count),
                   static_cast<unsigned>(kMaxFrames));
        failureReason = "The series has more pictures than the 64 frames a sheet holds.";
        TRACE_FAILURE();
        return kTooManyFrames;
    }
    // Mode 0 means no partner pictures, so each picture's own alpha is used even if an earlier
    // series worked in pairs.
    series.singleImage = count == 1;
    series.alphaMode = 0;
    frames.resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        frames[i].width = pictures[i].width;
        frames[i].height = pictures[i].height;
    }
    definedFrames = count;
    const int32_t laidOut = LayOutSheet();
    if (laidOut != kSuccess)
    {
        ReleaseFrames();
        TRACE_FAILURE();
        return laidOut;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        // PlacePicture judges the background from a corner pixel, so the flag has to be
        // overwritten after this call. Otherwise ConvertPixel could multiply colours by alpha a
        // second time.
        const int32_t placed = PlacePicture(i, pictures[i], nullptr);
        if (placed != kSuccess)
        {
            ReleaseFrames();
            TRACE_FAILURE();
            return placed;
        }
        // The pictures come premultiplied, as on a black background.
        frames[i].whiteBackground = false;
    }
    LayOutPreview();
    preview.currentFrame = 0.0;
    preview.direction = 1.0;
    firstFrame = 0;
    lastFrame = definedFrames - 1;
    ComputeColorInformation();
    initialized = 1;
    return kSuccess;
}

// Derives the cell, grid and sheet sizes from the frames' recorded sizes and from definedFrames.
// Three RGBA pictures of 100 x 60 with power-of-two cells give cells of 128 x 64, 4 cells in a 2 x
// 2 grid, a sheet of 256 x 128 and 131072 bytes of pixels after the header.
int32_t SpriteHandler::LayOutSheet()
{
    // Starts above the largest side allowed so that the first picture replaces it. A picture whose
    // size could not be read counts as 0 x 0 and pulls the smallest size to 0.
    smallestWidth = smallestHeight = 1000000;
    largestWidth = largestHeight = 0;
    pixelsUsed = 0;
    for (const Frame& frame : frames)
    {
        smallestWidth = std::min(smallestWidth, frame.width);
        smallestHeight = std::min(smallestHeight, frame.height);
        largestWidth = std::max(largestWidth, frame.width);
        largestHeight = std::max(largestHeight, frame.height);
        pixelsUsed += frame.width * frame.height;
    }
    if (largestWidth > kMaxSide || largestHeight > kMaxSide)
    {
        // Cells stop at 1024 pixels; a larger picture would not fit its cell.
        LOG_FORMAT("A picture of %u x %u pixels is larger than the %u pixels a sheet cell can hold.",
                   static_cast<unsigned>(largestWidth), static_cast<unsigned>(largestHeight),
                   static_cast<unsigned>(kMaxSide));
        for (const Frame& frame : frames)
            if (frame.width > kMaxSide || frame.height > kMaxSide)
            {
                failedFileName = frame.fileName;
                break;
            }
        failureReason = PictureTooLargeReason(largestWidth, largestHeight);
        return kPictureTooLarge;
    }
    if (tileLayout)
    {
        // Rounds up to a multiple of 64: 100 gives 128, and 64 stays 64. The tile layout has one
        // cell, so the sheet is that cell.
        frameWidth = (largestWidth + 63) / 64 * 64;
        frameHeight = (largestHeight + 63) / 64 * 64;
        totalFrames = 1;
    }
    else
    {
        // A cell is at least 1 pixel a side even when no size could be read, which keeps the
        // gradient's division by the height valid.
        frameWidth = exactCells ? std::max(largestWidth, 1u) : PowerOfTwoCell(largestWidth);
        frameHeight = exactCells ? std::max(largestHeight, 1u) : PowerOfTwoCell(largestHeight);
        totalFrames = RoundFrameCount(definedFrames);
    }
    LOG_FORMAT("Calculated total frames to be %d.", static_cast<int>(totalFrames));
    framesAcross = static_cast<int16_t>(FramesAcrossFor(totalFrames));
    framesDown = static_cast<int16_t>(totalFrames / static_cast<uint32_t>(framesAcross));
    LOG_FORMAT("Horizontal frames is %d.", framesAcross);
    LOG_FORMAT("Vertical   frames is %d.", framesDown);
    sheetWidth = static_cast<uint32_t>(framesAcross) * frameWidth;
    sheetHeight = static_cast<uint32_t>(framesDown) * frameHeight;
    LOG_FORMAT("Total width .............. %d pixels.", static_cast<int>(sheetWidth));
    LOG_FORMAT("Total height ............. %d pixels.", static_cast<int>(sheetHeight));
    LOG_FORMAT("Total pixels used ........ %d.", static_cast<int>(pixelsUsed));
    LOG_FORMAT("Total pixels allocated ... %d.", static_cast<int>(sheetWidth * sheetHeight));
    // An estimate for the present pixel format; CreateSpriteData works it out again before it
    // allocates.
    dataSize = sheetWidth * sheetHeight * BytesPerPixelOfTool(pixelFormat) + SpriteRecord::kHeaderSize;
    return kSuccess;
}

// Fills the frame's four cell-sized pictures from one source: solid for the record, alpha as a
// preview over the gradient, mask for the transparency and padded on clear green. LayOutSheet must
// have run, and a partner must have the source's size, because it is read at the same coordinates.
int32_t SpriteHandler::PlacePicture(uint32_t index, const platform::Picture& source, const platform::Picture* partner)
{
    Frame& frame = frames[index];
    // The byte count is checked as well as the sides, since the copy below reads four bytes for
    // each pixel of the stated size.
    if (source.width > frameWidth || source.height > frameHeight || source.width == 0 || source.height == 0 ||
        source.pixels.size() != static_cast<size_t>(source.width) * source.height * 4)
    {
        LOG_MESSAGE("The picture does not fit the sheet's cell.");
        failedFileName = frame.fileName;
        failureReason = "The picture does not fit the sheet's cell.";
        return kPictureUnreadable;
    }
    LOG_FORMAT("Computing particulars for sprite %d.", static_cast<int>(index));
    // The top left pixel decides for the whole picture: a nonzero red, green or blue there counts
    // as a white background.
    const uint8_t* corner = source.At(0, 0);
    frame.whiteBackground = corner[0] != 0 || corner[1] != 0 || corner[2] != 0;
    LOG_MESSAGE(frame.whiteBackground ? "The sprite has a white background." : "The sprite has a black background.");

    LOG_MESSAGE("Clearing the contents of the solid image.");
    frame.solid.Resize(frameWidth, frameHeight);
    frame.alpha.Resize(frameWidth, frameHeight);
    frame.mask.Resize(frameWidth, frameHeight); // all four bytes 0
    frame.padded.Resize(frameWidth, frameHeight);
    // The margin takes the background's own colour, so no foreign edge appears around a picture
    // smaller than its cell.
    const uint8_t clear = frame.whiteBackground ? 255 : 0;
    for (uint32_t y = 0; y < frameHeight; ++y)
    {
        uint8_t gradient[3];
        PreviewGradient(y, frameHeight, gradient);
        for (uint32_t x = 0; x < frameWidth; ++x)
        {
            uint8_t* solid = frame.solid.At(x, y);
            solid[0] = solid[1] = solid[2] = clear;
            uint8_t* alpha = frame.alpha.At(x, y);
            std::memcpy(alpha, gradient, 3);
            alpha[3] = 255;
            uint8_t* padded = frame.padded.At(x, y);
            padded[1] = 255; // green, transparent
        }
    }

    LOG_MESSAGE("Copying the contents of the source image to the solid image.");
    LOG_MESSAGE("Copying the contents of the source image to the alpha image.");
    LOG_MESSAGE("Copying the contents of the source image to the alpha mask image.");
    // Centres the picture; an odd remainder goes to the right and the bottom. A width of 101 in a
    // cell of 128 leaves 13 pixels on the left and 14 on the right.
    const uint32_t x0 = (frameWidth - source.width) / 2;
    const uint32_t y0 = (frameHeight - source.height) / 2;
    // The tile tool darkens the picture of a white-background frame once
    // more over the gradient: its colour is taken premultiplied by the alpha.
    const bool premultiplyOverGradient = tileLayout && frame.whiteBackground;
    for (uint32_t y = 0; y < source.height; ++y)
    {
        uint8_t gradient[3];
        PreviewGradient(y0 + y, frameHeight, gradient);
        for (uint32_t x = 0; x < source.width; ++x)
        {
            const uint8_t* s = source.At(x, y);
            const uint8_t* a = partner != nullptr ? partner->At(x, y) : nullptr;
            // The transparency: the picture's own, or what the pair gives.
            uint8_t transparency = s[3];
            // Mode 1 compares the picture on black with the same one on white, in green. An opaque
            // pixel is equal in both and gives 255, a clear one differs by 255 and gives 0, and
            // 100 against 228 gives 127. Mode 2 takes the partner's green as the transparency
            // itself.
            if (a != nullptr && series.alphaMode == 1)
                transparency = static_cast<uint8_t>(255 - std::abs(int(s[1]) - int(a[1])));
            else if (a != nullptr && series.alphaMode == 2)
                transparency = a[1];

            uint8_t* solid = frame.solid.At(x0 + x, y0 + y);
            std::memcpy(solid, s, 4);
            if (a != nullptr)
                solid[3] = transparency;

            uint8_t* alpha = frame.alpha.At(x0 + x, y0 + y);
            for (int c = 0; c < 3; ++c)
            {
                // Blends over the gradient in whole numbers scaled by 255: colour 200 at
                // transparency 128 over 50 gives 25600 + 6350 = 31950, and the division below
                // makes it 125. The premultiplied case first lowers 200 to 100.
                const uint32_t colour = premultiplyOverGradient ? transparency * ((s[c] * transparency) / 256u) : s[c] * transparency;
                const uint32_t sum = colour + gradient[c] * (255u - transparency);
                alpha[c] = static_cast<uint8_t>(sum >= 65025u ? 255u : sum / 255u);
            }
            alpha[3] = transparency;

            uint8_t* mask = frame.mask.At(x0 + x, y0 + y);
            // A real mask picture is kept with its own colours; otherwise the transparency is
            // spread over the four bytes as a grey.
            if (a != nullptr && series.alphaMode == 2)
                std::memcpy(mask, a, 4);
            else
                std::memset(mask, transparency, 4);

            // Keeps the source's own alpha, even when a partner has given the other pictures a
            // different transparency.
            std::memcpy(frame.padded.At(x0 + x, y0 + y), s, 4);
        }
    }
    LOG_MESSAGE("Drew solid and alpha images successfully.");
    return kSuccess;
}

// Loads one frame, with its partner if the series works in pairs, and hands both to PlacePicture.
// The sheet must be laid out already. Failures set failureReason and return a code that tells a
// missing partner from an unreadable one.
int32_t SpriteHandler::DrawPictureIntoGraphicsWorld(int16_t frameIndex)
{
    TRACE_FUNCTION();
    if (frameIndex < 0 || static_cast<uint32_t>(frameIndex) >= frames.size())
    {
        LOG_FORMAT("There is no frame %d.", frameIndex);
        failureReason = "There is no such frame.";
        TRACE_FAILURE();
        return kPictureUnreadable;
    }
    Frame& frame = frames[static_cast<size_t>(frameIndex)];
    std::string mainPath = ItemPath(frame.fileName);
    std::string partnerPath;
    std::string partnerName;
    if (series.alphaMode != 0)
    {
        // The partner's name is the frame's own with one letter exchanged at indicatorPosition.
        // The size test keeps the write inside the name.
        frame.companionName = frame.fileName;
        if (static_cast<size_t>(series.indicatorPosition) < frame.companionName.size())
            frame.companionName[series.indicatorPosition] = series.companionLetter;
        LOG_FORMAT("Now checking existence of companion file %s.", frame.companionName.c_str());
        FSSpec companionSpec;
        companionSpec.folder = folderLocation;
        if (FileExists(&companionSpec, frame.companionName.c_str()) == 0)
        {
            failedFileName = frame.companionName;
            failureReason = "The picture's partner does not exist or cannot be read.";
            TRACE_FAILURE();
            // The letter that was looked for tells which kind of partner is missing; letters other
            // than b, w and i count as a mask.
            switch (series.companionLetter)
            {
            case 'b':
            case 'B': return kMissingBlackPartner;
            case 'w':
            case 'W': return kMissingWhitePartner;
            case 'i':
            case 'I': return kMissingImagePartner;
            default: return kMissingMaskPartner;
            }
        }
        partnerName = frame.companionName;
        partnerPath = ItemPath(partnerName);
        std::string mainName = frame.fileName;
        // The main picture is always the one on black, or the image; the partner
        // the one on white, or the mask.
        const char letter = series.mainLetter;
        // The swap matters because PlacePicture takes the colour from the main picture alone and,
        // in mode 2, the transparency from the partner alone. Whichever of the two files started
        // the series, their roles come out the same.
        if (letter == 'w' || letter == 'W' || letter == 'm' || letter == 'M')
        {
            std::swap(mainPath, partnerPath);
            std::swap(mainName, partnerName);
        }
        (void)mainName;
    }

    platform::Picture source;
    std::string reason;
    if (!platform::ReadPicture(mainPath, source, &reason))
    {
        failedFileName = frame.fileName;
        failureReason = reason;
        LOG_FORMAT("For image, got component result %d.", -1);
        LOG_MESSAGE(reason.c_str());
        TRACE_FAILURE();
        return kPictureUnreadable;
    }
    platform::Picture partner;
    if (series.alphaMode != 0)
    {
        if (!platform::ReadPicture(partnerPath, partner, &reason))
        {
            failedFileName = frame.companionName;
            failureReason = reason;
            LOG_FORMAT("For alternate image, got component result %d.", -1);
            LOG_MESSAGE(reason.c_str());
            TRACE_FAILURE();
            return kPartnerUnreadable;
        }
        // Equal sizes are what allows PlacePicture to read the partner at the source's coordinates
        // without a bounds test.
        if (partner.width != source.width || partner.height != source.height)
        {
            failedFileName = frame.companionName;
            failureReason = "The picture and its partner differ in size.";
            LOG_MESSAGE("The sizes of the main image and alternate do not match.");
            TRACE_FAILURE();
            return kPartnerSizeDiffers;
        }
    }
    // The first pass may have had no size for this picture, so the limit is tested again on the
    // decoded one. This gives the specific reason instead of PlacePicture's general refusal.
    if (source.width > kMaxSide || source.height > kMaxSide)
    {
        failedFileName = frame.fileName;
        failureReason = PictureTooLargeReason(source.width, source.height);
        LOG_MESSAGE("The picture is larger than a sheet cell can hold.");
        TRACE_FAILURE();
        return kPictureTooLarge;
    }
    frame.width = source.width;
    frame.height = source.height;
    const int32_t placed = PlacePicture(static_cast<uint32_t>(frameIndex), source, series.alphaMode != 0 ? &partner : nullptr);
    if (placed != kSuccess)
        TRACE_FAILURE();
    return placed;
}

// Counts the solid pictures from firstFrame to lastFrame, both included. Clearing first keeps the
// counts of an earlier sheet or range out of the result.
void SpriteHandler::ComputeColorInformation()
{
    TRACE_FUNCTION();
    colours.Clear();
    for (uint32_t f = 0; f < definedFrames && f < frames.size(); ++f)
        if (f >= firstFrame && f <= lastFrame)
            colours.Count(frames[f].solid);
    colours.Settle();
}

// Reports whether the alpha bytes of the defined frames differ at all, compared across frames and
// with the cell margins included. A uniform alpha gives false, even if it is 0 throughout.
bool SpriteHandler::HasTransparency() const
{
    bool seen = false;
    uint8_t first = 0;
    for (uint32_t f = 0; f < definedFrames && f < frames.size(); ++f)
    {
        const platform::Picture& solid = frames[f].solid;
        for (size_t i = 3; i < solid.pixels.size(); i += 4)
        {
            if (!seen)
            {
                first = solid.pixels[i];
                seen = true;
            }
            else if (solid.pixels[i] != first)
                return true;
        }
    }
    return false;
}

// Looks at the file alone and needs no sheet. Returns 0 on success and -1 when an argument is null
// or the size cannot be read.
int32_t SpriteHandler::GetImageSize(const FSSpec* fileSpec, uint32_t* width, uint32_t* height)
{
    TRACE_FUNCTION();
    if (fileSpec == nullptr || width == nullptr || height == nullptr)
    {
        TRACE_FAILURE();
        return -1;
    }
    const std::string name(reinterpret_cast<const char*>(fileSpec->name + 1), fileSpec->name[0]);
    // An empty folder leaves the bare name, which is then looked up in the working directory.
    const std::string path = fileSpec->folder.empty() ? name : fileSpec->folder + "/" + name;
    if (!platform::ReadPictureSize(path, *width, *height))
    {
        TRACE_FAILURE();
        return -1;
    }
    return 0;
}

// Returns 1 when the file can be read, and as a side effect stores the name in fileSpec behind its
// length byte.
int32_t SpriteHandler::FileExists(FSSpec* fileSpec, const char* name)
{
    TRACE_FUNCTION();
    if (fileSpec == nullptr || name == nullptr)
    {
        LOG_MESSAGE("The file spec pointer was NULL.");
        return 0;
    }
    LOG_FORMAT("Checking existence of file \"%s\".", name);
    // The stored copy is cut to kMaxNameLength characters so that it stays within the limit for
    // the name field. The full name is tested below, and a longer one counts as missing.
    const size_t length = std::min<size_t>(std::strlen(name), kMaxNameLength);
    fileSpec->name[0] = static_cast<unsigned char>(length);
    std::memcpy(fileSpec->name + 1, name, length);
    const std::string path = fileSpec->folder.empty() ? name : fileSpec->folder + "/" + name;
    // Asks for read permission and not mere existence, so a file that cannot be read also ends a
    // series.
    if (std::strlen(name) <= kMaxNameLength && ::access(path.c_str(), R_OK) == 0)
    {
        LOG_MESSAGE("The file does exist.");
        return 1;
    }
    LOG_MESSAGE("The file doesn't exist.");
    return 0;
}

// Carries over the settings of a sheet written earlier under the same name, so that building it
// again keeps its ID, description, scales, rate and animation. Returning false leaves those fields
// untouched.
bool SpriteHandler::GetDefaultResourceInformation(const char* fileName)
{
    TRACE_FUNCTION();
    if (fileName == nullptr || !folder.IsInitialized() || !folder.FileExists(fileName))
        return false;
    MResourceFile container;
    if (!container.OpenResourceFile(&folder, fileName))
        return false;
    MResource* record = nullptr;
    // The first sprite record found supplies the settings; later ones are not looked at.
    for (uint32_t i = 0; i < container.GetResourceCount(); ++i)
    {
        uint32_t type = 0, id = 0, length = 0;
        if (container.GetResourceInformation(i, &type, &id, &length) && type == SpriteRecord::kResourceType)
        {
            record = container.GetResource(type, static_cast<int32_t>(id));
            break;
        }
    }
    // Taken while the container is still open, for reading the header words further down. The
    // record is used after the close and belongs to this function, which deletes it on both ways
    // out below.
    const bool swap = CurrentOrderIsForeign();
    container.CloseResourceFile();
    if (record == nullptr)
        return false;
    LOG_MESSAGE("Getting the resource information now.");
    // The words read below lie in the header, so a shorter record is turned down before its data
    // is touched.
    if (record->GetResourceLength() < SpriteRecord::kHeaderSize)
    {
        LOG_MESSAGE("The existing sprite record is shorter than its header; its settings are not used.");
        delete record;
        return false;
    }
    resourceID = record->GetResourceID();
    description = record->GetResourceDescription().Data();
    LOG_FORMAT("Found the resource ID to be %d.", static_cast<int>(resourceID));
    LOG_FORMAT("Found the comment text to be \"%s\".", description.c_str());
    const uint8_t* data = record->GetResourceDataPointer();
    const uint32_t toolCode = ToolCodeOfRecordFormat(SpriteRecord::ReadWord(data, SpriteRecord::kPixelFormatOffset, swap));
    if (toolCode != 0)
        pixelFormat = toolCode;
    else
        LOG_MESSAGE("The existing record's pixel format is unknown; RGBA is kept.");
    xScale = SpriteRecord::FixedToDouble(SpriteRecord::ReadWord(data, SpriteRecord::kXScaleOffset, swap));
    yScale = SpriteRecord::FixedToDouble(SpriteRecord::ReadWord(data, SpriteRecord::kYScaleOffset, swap));
    frameRate = SpriteRecord::FixedToDouble(SpriteRecord::ReadWord(data, SpriteRecord::kFrameRateOffset, swap));
    const uint32_t loop = SpriteRecord::ReadWord(data, SpriteRecord::kLoopFormatOffset, swap);
    // The record counts loop formats from 0 and the tool counts animations from 1: 0, 1 and 2
    // become 1, 2 and 3, and larger values fall back to 1. ConstructSpriteData reverses this.
    animationType = static_cast<int16_t>(loop <= 2 ? loop + 1 : 1);
    LOG_FORMAT("Got animation type %d", animationType);
    tiling = SpriteRecord::ReadWord(data, SpriteRecord::kTilingOffset, swap) == 1 ? 1 : 0;
    delete record;
    return true;
}

// Writes the header and then the sheet's pixels row by row. The buffer must hold kHeaderSize plus
// sheetWidth x sheetHeight pixels of the current format, as CreateSpriteData allocates; nothing
// here checks its length.
bool SpriteHandler::ConstructSpriteData(uint8_t* buffer, uint32_t id, const char* name, double x, double y)
{
    TRACE_FUNCTION();
    if (buffer == nullptr || initialized == 0)
    {
        LOG_MESSAGE("The sprite tool has no sheet to write.");
        TRACE_FAILURE();
        return false;
    }
    const bool swap = CurrentOrderIsForeign();
    LOG_FORMAT("Storing header starting at address %p.", static_cast<void*>(buffer));
    SpriteRecord::Fields fields;
    fields.name = name;
    fields.resourceID = id;
    fields.pixelFormat = RecordPixelFormatOfTool(pixelFormat);
    fields.tiling = tiling == 1 ? 1 : 0;
    fields.width = sheetWidth;
    fields.height = sheetHeight;
    fields.framesAcross = static_cast<uint32_t>(framesAcross);
    fields.framesDown = static_cast<uint32_t>(framesDown);
    // Type 2 is stored as 1 and type 3 as 2; other types are stored as 0, the plain loop.
    fields.loopFormat = animationType == 2 ? 1 : animationType == 3 ? 2 : 0;
    LOG_MESSAGE(fields.loopFormat == 1   ? "Wrote see-saw animation."
                : fields.loopFormat == 2 ? "Wrote reverse animation."
                                         : "Wrote loop animation.");
    fields.firstFrame = firstFrame;
    fields.lastFrame = lastFrame;
    fields.xScale = x;
    fields.yScale = y;
    fields.frameRate = frameRate;
    SpriteRecord::WriteHeader(buffer, fields, swap, fixedDate);
    LOG_MESSAGE("Finished storing header information.");

    const uint32_t bytes = BytesPerPixelOfTool(pixelFormat);
    static const uint8_t kGrey[4] = {0x80, 0x80, 0x80, 0x80};
    for (int16_t r = 0; r < framesDown; ++r)
        for (int16_t c = 0; c < framesAcross; ++c)
        {
            // Frames run along a row first and then down. Cells past the last defined frame exist
            // because the total was rounded up, and they are filled with grey.
            const uint32_t f = static_cast<uint32_t>(r) * static_cast<uint32_t>(framesAcross) + static_cast<uint32_t>(c);
            const bool defined = f < definedFrames && f < frames.size();
            for (uint32_t py = 0; py < frameHeight; ++py)
                for (uint32_t px = 0; px < frameWidth; ++px)
                {
                    const uint8_t* source = defined ? frames[f].solid.At(px, py) : kGrey;
                    // Counts whole sheet rows, then pixels within the row. With a sheet 256 wide,
                    // cells of 128 x 64 and 3 bytes a pixel, the cell at row 1, column 1 starts
                    // (64 * 256 + 128) * 3 = 49536 bytes after the header.
                    const size_t offset =
                        SpriteRecord::kHeaderSize +
                        ((static_cast<size_t>(r) * frameHeight + py) * sheetWidth + static_cast<size_t>(c) * frameWidth + px) *
                            bytes;
                    ConvertPixel(source, defined && frames[f].whiteBackground, pixelFormat, buffer + offset);
                }
        }
    return true;
}

// Allocates and fills a complete record. The caller receives the block and must free it with
// delete[]; with a null buffer the block is freed here, and length still reports the size.
bool SpriteHandler::CreateSpriteData(uint32_t id, const char* name, double x, double y, uint8_t** buffer,
                                     uint32_t* length)
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        LOG_MESSAGE("The sprite tool has no sheet to write.");
        TRACE_FAILURE();
        return false;
    }
    // Worked out afresh so that the allocation matches the pixel format in force now, which also
    // sets the pixel step in ConstructSpriteData.
    dataSize = sheetWidth * sheetHeight * BytesPerPixelOfTool(pixelFormat) + SpriteRecord::kHeaderSize;
    LOG_FORMAT("Space required for sprite is %d bytes.", static_cast<int>(dataSize));
    auto* block = new (std::nothrow) uint8_t[dataSize]();
    if (block == nullptr)
    {
        LOG_MESSAGE("Could not allocate the required memory.");
        TRACE_FAILURE();
        return false;
    }
    // Its two refusals cannot occur here: the block is not null and initialized was tested above.
    ConstructSpriteData(block, id, name, x, y);
    if (buffer != nullptr)
        *buffer = block;
    else
        delete[] block;
    if (length != nullptr)
        *length = dataSize;
    return true;
}

bool SpriteHandler::OutputSpriteFile(const char* fileName, uint32_t id, const char* text, double x, double y,
                                     double rate)
{
    TRACE_FUNCTION();
    if (initialized == 0 || fileName == nullptr)
    {
        LOG_MESSAGE("The sprite tool has no sheet to write.");
        TRACE_FAILURE();
        return false;
    }
    // Stored before the record is built, because the header takes the rate from the member and not
    // from an argument.
    frameRate = rate;
    uint8_t* block = nullptr;
    uint32_t length = 0;
    if (!CreateSpriteData(id, text, x, y, &block, &length))
    {
        TRACE_FAILURE();
        return false;
    }
    LOG_FORMAT("Filename is                %s", nameString.Data());
    LOG_MESSAGE("Outputting sprite file.");
    MResourceFile container;
    container.fileCreator = kCreator;
    container.fileType = kSpriteFileType;
    bool written = false;
    if (container.CreateResourceFile(&folder, fileName))
    {
        LOG_MESSAGE("Created resource file successfully.");
        MResource resource;
        bool added = false;
        if (resource.CreateResource(SpriteRecord::kResourceType, id, text, length, block))
        {
            LOG_MESSAGE("Created resource successfully.");
            added = container.AddNewResource(&resource);
            if (added)
                LOG_MESSAGE("Added new resource successfully.");
        }
        // Without its record the container is not written at all: the
        // destructor discards it and leaves any earlier file as it was.
        const bool closed = added && container.CloseResourceFile();
        if (closed)
            LOG_MESSAGE("Closed resource file successfully.");
        written = added && closed;
    }
    // The block came from CreateSpriteData and belongs to this function. It is freed after the
    // write has succeeded or failed, so it stays valid throughout.
    delete[] block;
    if (!written)
    {
        LOG_FORMAT("The sprite file \"%s\" could not be written.", fileName);
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// Runs after LayOutSheet because it works from the cell and sheet sizes. The collage rectangle is
// computed before it is fitted.
void SpriteHandler::LayOutPreview()
{
    preview.LayOut(frameWidth, frameHeight, sheetWidth, sheetHeight);
    ComputeDestinationRectangle();
    ComputeCollageDestinationRectangle();
    preview.FitCollageDestinationRectangle(sheetWidth, sheetHeight);
}

// Bundles the present settings for each call, so a changed rate, range or animation type takes
// effect at the next tick.
SpritePreview::Animation SpriteHandler::PreviewAnimation() const
{
    return {animationType, frameRate, firstFrame, lastFrame, tileLayout};
}

void SpriteHandler::ComputeDestinationRectangle()
{
    TRACE_FUNCTION();
    preview.ComputeDestinationRectangle(frameWidth, frameHeight);
}

void SpriteHandler::ComputeCollageDestinationRectangle()
{
    TRACE_FUNCTION();
    preview.ComputeCollageDestinationRectangle(sheetWidth, sheetHeight);
}

void SpriteHandler::Update()
{
    if (initialized != 0)
        preview.Tick(PreviewAnimation());
}

// Takes the time from the caller, where Update passes none.
void SpriteHandler::AdvancePreview(double now)
{
    if (initialized != 0)
        preview.AdvanceTo(now, PreviewAnimation());
}

uint32_t SpriteHandler::PreviewFrame() const
{
    return preview.Frame(firstFrame, lastFrame);
}

// Assembles the whole sheet as one four-byte picture, using the same cell order as the record but
// leaving the colours unconverted.
void SpriteHandler::BuildCollage(platform::Picture& collage) const
{
    collage.Resize(sheetWidth, sheetHeight);
    // Goes over the grid and not the frame list, so cells without a frame are painted too.
    for (uint32_t f = 0; f < static_cast<uint32_t>(framesAcross) * static_cast<uint32_t>(framesDown); ++f)
    {
        const uint32_t c = f % static_cast<uint32_t>(framesAcross), r = f / static_cast<uint32_t>(framesAcross);
        for (uint32_t y = 0; y < frameHeight; ++y)
            for (uint32_t x = 0; x < frameWidth; ++x)
            {
                // Empty cells alternate between two greys by the parity of row plus column, which
                // keeps neighbouring ones apart: row 0, column 1 gets 0xA0 and row 1, column 1
                // gets 0x80.
                uint8_t* target = collage.At(c * frameWidth + x, r * frameHeight + y);
                if (f < definedFrames && f < frames.size())
                    std::memcpy(target, frames[f].solid.At(x, y), 4);
                else
                    std::memset(target, (r + c) % 2 == 1 ? 0xA0 : 0x80, 4);
            }
    }
}
