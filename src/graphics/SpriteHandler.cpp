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

// The eight transparency indicators, in the order the letters are taken.
constexpr const char* kLetterOrder[8] = {"(b)", "(w)", "(B)", "(W)", "(i)", "(m)", "(I)", "(M)"};
// The same indicators in the order the position is taken.
constexpr const char* kPositionOrder[8] = {"(b)", "(w)", "(B)", "(W)", "(i)", "(I)", "(m)", "(M)"};

char CompanionOf(char letter)
{
    switch (letter)
    {
    case 'b': return 'w';
    case 'w': return 'b';
    case 'B': return 'W';
    case 'W': return 'B';
    case 'i': return 'm';
    case 'm': return 'i';
    case 'I': return 'M';
    case 'M': return 'I';
    default: return 0;
    }
}

bool CurrentOrderIsForeign()
{
    return MFile::currentEndianness != MFile::hostEndianness;
}

// The preview's background of row y: a vertical gradient from black at the
// top to a light blue, as red, green, blue.
void PreviewGradient(uint32_t y, uint32_t height, uint8_t out[3])
{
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

std::string NumberField(uint32_t value, uint32_t digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*u", static_cast<int>(digits), static_cast<unsigned>(value));
    return text;
}

} // namespace

SpriteHandler::SpriteHandler() = default;

SpriteHandler::~SpriteHandler() = default;

void SpriteHandler::ReleaseFrames()
{
    frames.clear();
    initialized = 0;
    definedFrames = 0;
    totalFrames = 0;
}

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
    while (across * across < total)
        across <<= 1;
    return across;
}

uint32_t SpriteHandler::PowerOfTwoCell(uint32_t side)
{
    uint32_t cell = 1;
    while (cell < side && cell < kMaxSide)
        cell <<= 1;
    return cell;
}

void SpriteHandler::ConvertPixel(const uint8_t* source, bool whiteBackground, uint32_t toolCode, uint8_t* out)
{
    uint8_t red = source[0], green = source[1], blue = source[2];
    const uint8_t alpha = source[3];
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
    return folderLocation.empty() ? name : folderLocation + "/" + name;
}

void SpriteHandler::ScanFileName()
{
    const std::string& name = inputName;
    alphaMode = 0;
    for (const char* indicator : {"(b)", "(B)", "(w)", "(W)"})
        if (name.find(indicator) != std::string::npos)
            alphaMode = 1;
    if (alphaMode == 0)
        for (const char* indicator : {"(i)", "(I)", "(m)", "(M)"})
            if (name.find(indicator) != std::string::npos)
                alphaMode = 2;
    LOG_MESSAGE(alphaMode == 1   ? "Alpha computed from black and white image pairs."
                : alphaMode == 2 ? "Alpha computed from image and mask pairs."
                                 : "Alpha already encoded in image.");

    // Look back from the last character for the digit before the extension.
    singleImage = false;
    long position = static_cast<long>(name.size()) - 1;
    bool periodMet = false;
    if (tileLayout)
    {
        while (position >= 0 && !std::isdigit(static_cast<unsigned char>(name[position])))
            --position;
        if (position < 0)
            LOG_MESSAGE("Only a single image was given.");
        singleImage = true;
    }
    else
    {
        while (position >= 0 && !std::isdigit(static_cast<unsigned char>(name[position])))
        {
            if (name[position] == '.')
                periodMet = true;
            --position;
            if (position < 0 || (periodMet && !std::isdigit(static_cast<unsigned char>(name[position]))))
            {
                singleImage = true;
                LOG_MESSAGE("Only a single image was given.");
                break;
            }
        }
        if (position < 0)
            singleImage = true;
        if (singleImageOption == 1)
            singleImage = true;
    }

    digitCount = 0;
    startNumber = 0;
    if (!singleImage)
    {
        long first = position;
        while (first > 0 && std::isdigit(static_cast<unsigned char>(name[first - 1])))
            --first;
        digitCount = static_cast<uint32_t>(position - first + 1);
        // Long runs of digits are no frame numbers a series could count up from.
        if (digitCount > 9)
            singleImage = true;
        else
        {
            startNumber = static_cast<uint32_t>(std::strtoul(name.substr(first, digitCount).c_str(), nullptr, 10));
            LOG_FORMAT("Starting digit is %d.", static_cast<int>(startNumber));
            rootName = name.substr(0, first);
            tailName = name.substr(position + 1);
            LOG_FORMAT("Root file name is \"%s\".", rootName.c_str());
            LOG_FORMAT("Tail file name is \"%s\".", tailName.c_str());
            const std::string probe = rootName + NumberField(startNumber + 1, digitCount) + tailName;
            LOG_FORMAT("Test file name now <%s>", probe.c_str());
            if (::access(ItemPath(probe).c_str(), R_OK) == 0)
                LOG_MESSAGE("We have more than a single image.");
            else
                singleImage = true;
        }
        if (singleImage)
        {
            digitCount = 0;
            startNumber = 0;
        }
    }

    if (singleImage)
    {
        LOG_MESSAGE("We have a single image, so we check the root file name for periods.");
        rootName = name;
        tailName.clear();
        LOG_FORMAT("So far the root file name is <%s>.", rootName.c_str());
        const size_t period = name.rfind('.');
        if (period != std::string::npos)
        {
            LOG_MESSAGE("Found a period in the file name.");
            LOG_FORMAT("Computed root file name length to be %d.", static_cast<int>(period));
            rootName = name.substr(0, period);
            tailName = name.substr(period);
        }
        LOG_FORMAT("Root file name is \"%s\".", rootName.c_str());
        LOG_FORMAT("Tail file name is \"%s\".", tailName.c_str());
    }

    mainLetter = companionLetter = 0;
    indicatorPosition = 0;
    if (alphaMode != 0)
    {
        bool inRoot = false;
        for (const char* indicator : kLetterOrder)
            if (rootName.find(indicator) != std::string::npos)
                inRoot = true;
        LOG_MESSAGE(inRoot ? "The alpha indicator is in the root." : "The alpha indicator is in the tail.");
        for (const char* indicator : kLetterOrder)
            if (name.find(indicator) != std::string::npos)
            {
                mainLetter = indicator[1];
                companionLetter = CompanionOf(mainLetter);
                break;
            }
        for (const char* indicator : kPositionOrder)
        {
            const size_t at = name.find(indicator);
            if (at != std::string::npos)
            {
                indicatorPosition = static_cast<int32_t>(at + 1);
                break;
            }
        }
        LOG_FORMAT("Alpha indicators are %c and %c.", mainLetter, companionLetter);
        LOG_FORMAT("Alpha indicator %d characters into filename \"%s\".", indicatorPosition, name.c_str());
    }
}

std::string SpriteHandler::FrameName(uint32_t k) const
{
    std::string name = singleImage ? rootName + tailName : rootName + NumberField(startNumber + k, digitCount) + tailName;
    if (alphaMode != 0 && static_cast<size_t>(indicatorPosition) < name.size())
        name[indicatorPosition] = mainLetter;
    if (name.size() > kMaxNameLength)
        return std::string();
    return name;
}

int32_t SpriteHandler::Initialize(const FSSpec* fileSpec)
{
    TRACE_FUNCTION();
    ReleaseFrames();
    singleImage = false;
    failureReason.clear();
    if (fileSpec == nullptr)
    {
        LOG_MESSAGE("The file specification passed was NULL.");
        failureReason = "No picture was given.";
        TRACE_FAILURE();
        return kNoSpecification;
    }
    inputName.assign(reinterpret_cast<const char*>(fileSpec->name + 1), fileSpec->name[0]);
    folderLocation = fileSpec->folder;
    FSRef folderReference{folderLocation};
    if (!folder.InitializePathFromDirectoryFSRef(&folderReference))
        LOG_MESSAGE("Couldn't initialize path to original file.");
    LOG_FORMAT("Input file name: \"%s\".", inputName.c_str());

    ScanFileName();

    outputName = rootName + ".sprt";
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
    for (uint32_t k = 0;; ++k)
    {
        const std::string name = FrameName(k);
        if (name.empty())
        {
            LOG_MESSAGE("The frame's file name is longer than 63 characters.");
            break;
        }
        LOG_FORMAT("Trying to open file \"%s\".", name.c_str());
        if (::access(ItemPath(name).c_str(), R_OK) != 0)
        {
            LOG_MESSAGE("The file doesn't exist.");
            break;
        }
        LOG_MESSAGE("The file exists.");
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
        if (singleImage)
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

    const int32_t laidOut = LayOutSheet();
    if (laidOut != kSuccess)
    {
        TRACE_FAILURE();
        return laidOut;
    }

    LOG_FORMAT("Looping over all defined frames, from 0 to %d.", static_cast<int>(definedFrames));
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
    firstFrame = 0;
    lastFrame = definedFrames - 1;
    ComputeColorInformation();
    // The preview runs on the program's clock, in real time.
    frameTimer = VideoTimer::videoTimer;
    if (frameTimer != nullptr)
    {
        frameTimer->ResetTiming(videoTimerRealTime);
        lastTime = frameTimer->clock;
    }
    currentFrame = 0.0;
    direction = 1.0;
    initialized = 1;
    return kSuccess;
}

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
    singleImage = count == 1;
    alphaMode = 0;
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
    currentFrame = 0.0;
    direction = 1.0;
    firstFrame = 0;
    lastFrame = definedFrames - 1;
    ComputeColorInformation();
    initialized = 1;
    return kSuccess;
}

int32_t SpriteHandler::LayOutSheet()
{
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
        frameWidth = (largestWidth + 63) / 64 * 64;
        frameHeight = (largestHeight + 63) / 64 * 64;
        totalFrames = 1;
    }
    else
    {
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
    dataSize = sheetWidth * sheetHeight * BytesPerPixelOfTool(pixelFormat) + SpriteRecord::kHeaderSize;
    return kSuccess;
}

int32_t SpriteHandler::PlacePicture(uint32_t index, const platform::Picture& source, const platform::Picture* partner)
{
    Frame& frame = frames[index];
    if (source.width > frameWidth || source.height > frameHeight || source.width == 0 || source.height == 0 ||
        source.pixels.size() != static_cast<size_t>(source.width) * source.height * 4)
    {
        LOG_MESSAGE("The picture does not fit the sheet's cell.");
        failedFileName = frame.fileName;
        failureReason = "The picture does not fit the sheet's cell.";
        return kPictureUnreadable;
    }
    LOG_FORMAT("Computing particulars for sprite %d.", static_cast<int>(index));
    const uint8_t* corner = source.At(0, 0);
    frame.whiteBackground = corner[0] != 0 || corner[1] != 0 || corner[2] != 0;
    LOG_MESSAGE(frame.whiteBackground ? "The sprite has a white background." : "The sprite has a black background.");

    LOG_MESSAGE("Clearing the contents of the solid image.");
    frame.solid.Resize(frameWidth, frameHeight);
    frame.alpha.Resize(frameWidth, frameHeight);
    frame.mask.Resize(frameWidth, frameHeight); // all four bytes 0
    frame.padded.Resize(frameWidth, frameHeight);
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
            if (a != nullptr && alphaMode == 1)
                transparency = static_cast<uint8_t>(255 - std::abs(int(s[1]) - int(a[1])));
            else if (a != nullptr && alphaMode == 2)
                transparency = a[1];

            uint8_t* solid = frame.solid.At(x0 + x, y0 + y);
            std::memcpy(solid, s, 4);
            if (a != nullptr)
                solid[3] = transparency;

            uint8_t* alpha = frame.alpha.At(x0 + x, y0 + y);
            for (int c = 0; c < 3; ++c)
            {
                const uint32_t colour = premultiplyOverGradient ? transparency * ((s[c] * transparency) / 256u) : s[c] * transparency;
                const uint32_t sum = colour + gradient[c] * (255u - transparency);
                alpha[c] = static_cast<uint8_t>(sum >= 65025u ? 255u : sum / 255u);
            }
            alpha[3] = transparency;

            uint8_t* mask = frame.mask.At(x0 + x, y0 + y);
            if (a != nullptr && alphaMode == 2)
                std::memcpy(mask, a, 4);
            else
                std::memset(mask, transparency, 4);

            std::memcpy(frame.padded.At(x0 + x, y0 + y), s, 4);
        }
    }
    LOG_MESSAGE("Drew solid and alpha images successfully.");
    return kSuccess;
}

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
    if (alphaMode != 0)
    {
        frame.companionName = frame.fileName;
        if (static_cast<size_t>(indicatorPosition) < frame.companionName.size())
            frame.companionName[indicatorPosition] = companionLetter;
        LOG_FORMAT("Now checking existence of companion file %s.", frame.companionName.c_str());
        if (::access(ItemPath(frame.companionName).c_str(), R_OK) != 0)
        {
            failedFileName = frame.companionName;
            failureReason = "The picture's partner does not exist or cannot be read.";
            TRACE_FAILURE();
            switch (companionLetter)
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
        if (mainLetter == 'w' || mainLetter == 'W' || mainLetter == 'm' || mainLetter == 'M')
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
    if (alphaMode != 0)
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
        if (partner.width != source.width || partner.height != source.height)
        {
            failedFileName = frame.companionName;
            failureReason = "The picture and its partner differ in size.";
            LOG_MESSAGE("The sizes of the main image and alternate do not match.");
            TRACE_FAILURE();
            return kPartnerSizeDiffers;
        }
    }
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
    const int32_t placed = PlacePicture(static_cast<uint32_t>(frameIndex), source, alphaMode != 0 ? &partner : nullptr);
    if (placed != kSuccess)
        TRACE_FAILURE();
    return placed;
}

void SpriteHandler::ComputeColorInformation()
{
    TRACE_FUNCTION();
    uint32_t histogram[12][5][5] = {};
    for (uint32_t f = 0; f < definedFrames && f < frames.size(); ++f)
    {
        if (f < firstFrame || f > lastFrame)
            continue;
        const platform::Picture& solid = frames[f].solid;
        for (size_t i = 0; i + 3 < solid.pixels.size(); i += 4)
        {
            if (solid.pixels[i + 3] < 128)
                continue;
            double hue = 0;
            uint8_t saturation = 0, value = 0;
            SpriteImage::RGBtoHSV(solid.pixels[i], solid.pixels[i + 1], solid.pixels[i + 2], &hue, &saturation,
                                  &value);
            while (hue < 0)
                hue += 360;
            while (hue >= 360)
                hue -= 360;
            const int h = static_cast<uint8_t>(static_cast<int>((hue + 15) * 12 / 360)) % 12;
            const int s = static_cast<uint8_t>(static_cast<int>(saturation * 4 / 255));
            const int v = static_cast<uint8_t>(static_cast<int>(value * 4 / 255));
            ++histogram[h][s][v];
        }
    }
    uint32_t best = 0;
    for (int h = 0; h < 12; ++h)
        for (int s = 0; s < 5; ++s)
            for (int v = 0; v < 5; ++v)
            {
                if (histogram[h][s][v] == 0)
                    continue;
                const double hue = h * 30.0;
                const auto saturation = static_cast<uint8_t>(static_cast<int>(s * 255 * 0.25));
                const auto value = static_cast<uint8_t>(static_cast<int>(v * 255 * 0.25));
                uint8_t red = 0, green = 0, blue = 0;
                SpriteImage::HSVtoRGB(hue, saturation, value, &red, &green, &blue);
                LOG_FORMAT("[%d][%d][%d]: count = %4d  RGB color = [%3d %3d %3d]    HSV color = [%5.1f %3d %3d]", h, s,
                           v, static_cast<int>(histogram[h][s][v]), red, green, blue, hue, saturation, value);
                if (histogram[h][s][v] > best)
                {
                    best = histogram[h][s][v];
                    popularHue = hue;
                    popularSaturation = saturation;
                    popularValue = value;
                }
            }
    if (best == 0)
        return;
    LOG_FORMAT("Most popular color is [%0.1f %3d %3d] with %d pixels.", popularHue, popularSaturation, popularValue,
               static_cast<int>(best));
    SpriteImage::HSVtoRGB(popularHue, popularSaturation, popularValue, &popularRed, &popularGreen, &popularBlue);
    LOG_FORMAT("RGB [%3d %3d %3d] corresponds to HSV [%0.1f %3d %3d]", popularRed, popularGreen, popularBlue,
               popularHue, popularSaturation, popularValue);
    char text[64] = {};
    SpriteImage::HueDescription(popularHue, popularSaturation, popularValue, text);
    LOG_FORMAT("Color: %s", text);
}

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

int32_t SpriteHandler::GetImageSize(const FSSpec* fileSpec, uint32_t* width, uint32_t* height)
{
    TRACE_FUNCTION();
    if (fileSpec == nullptr || width == nullptr || height == nullptr)
    {
        TRACE_FAILURE();
        return -1;
    }
    const std::string name(reinterpret_cast<const char*>(fileSpec->name + 1), fileSpec->name[0]);
    const std::string path = fileSpec->folder.empty() ? name : fileSpec->folder + "/" + name;
    if (!platform::ReadPictureSize(path, *width, *height))
    {
        TRACE_FAILURE();
        return -1;
    }
    return 0;
}

int32_t SpriteHandler::FileExists(FSSpec* fileSpec, const char* name)
{
    TRACE_FUNCTION();
    if (fileSpec == nullptr || name == nullptr)
    {
        LOG_MESSAGE("The file spec pointer was NULL.");
        return 0;
    }
    LOG_FORMAT("Checking existence of file \"%s\".", name);
    const size_t length = std::min<size_t>(std::strlen(name), kMaxNameLength);
    fileSpec->name[0] = static_cast<unsigned char>(length);
    std::memcpy(fileSpec->name + 1, name, length);
    const std::string path = fileSpec->folder.empty() ? name : fileSpec->folder + "/" + name;
    if (std::strlen(name) <= kMaxNameLength && ::access(path.c_str(), R_OK) == 0)
    {
        LOG_MESSAGE("The file does exist.");
        return 1;
    }
    LOG_MESSAGE("The file doesn't exist.");
    return 0;
}

bool SpriteHandler::GetDefaultResourceInformation(const char* fileName)
{
    TRACE_FUNCTION();
    if (fileName == nullptr || !folder.IsInitialized() || !folder.FileExists(fileName))
        return false;
    MResourceFile container;
    if (!container.OpenResourceFile(&folder, fileName))
        return false;
    MResource* record = nullptr;
    for (uint32_t i = 0; i < container.GetResourceCount(); ++i)
    {
        uint32_t type = 0, id = 0, length = 0;
        if (container.GetResourceInformation(i, &type, &id, &length) && type == SpriteRecord::kResourceType)
        {
            record = container.GetResource(type, static_cast<int32_t>(id));
            break;
        }
    }
    const bool swap = CurrentOrderIsForeign();
    container.CloseResourceFile();
    if (record == nullptr)
        return false;
    LOG_MESSAGE("Getting the resource information now.");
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
    animationType = static_cast<int16_t>(loop <= 2 ? loop + 1 : 1);
    LOG_FORMAT("Got animation type %d", animationType);
    tiling = SpriteRecord::ReadWord(data, SpriteRecord::kTilingOffset, swap) == 1 ? 1 : 0;
    delete record;
    return true;
}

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
            const uint32_t f = static_cast<uint32_t>(r) * static_cast<uint32_t>(framesAcross) + static_cast<uint32_t>(c);
            const bool defined = f < definedFrames && f < frames.size();
            for (uint32_t py = 0; py < frameHeight; ++py)
                for (uint32_t px = 0; px < frameWidth; ++px)
                {
                    const uint8_t* source = defined ? frames[f].solid.At(px, py) : kGrey;
                    const size_t offset =
                        SpriteRecord::kHeaderSize +
                        ((static_cast<size_t>(r) * frameHeight + py) * sheetWidth + static_cast<size_t>(c) * frameWidth + px) *
                            bytes;
                    ConvertPixel(source, defined && frames[f].whiteBackground, pixelFormat, buffer + offset);
                }
        }
    return true;
}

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
    dataSize = sheetWidth * sheetHeight * BytesPerPixelOfTool(pixelFormat) + SpriteRecord::kHeaderSize;
    LOG_FORMAT("Space required for sprite is %d bytes.", static_cast<int>(dataSize));
    auto* block = new (std::nothrow) uint8_t[dataSize]();
    if (block == nullptr)
    {
        LOG_MESSAGE("Could not allocate the required memory.");
        TRACE_FAILURE();
        return false;
    }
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
    delete[] block;
    if (!written)
    {
        LOG_FORMAT("The sprite file \"%s\" could not be written.", fileName);
        TRACE_FAILURE();
        return false;
    }
    return true;
}

void SpriteHandler::LayOutPreview()
{
    frameRectangle = Rect{0, 0, static_cast<int16_t>(frameHeight), static_cast<int16_t>(frameWidth)};
    // No window here: the preview area is the default one unless the owner set its own.
    if (previewArea.right <= previewArea.left || previewArea.bottom <= previewArea.top)
        previewArea = Rect{0, 0, kDefaultPreviewSide, kDefaultPreviewSide};
    previewCenterV = static_cast<int16_t>((previewArea.top + previewArea.bottom) >> 1);
    previewCenterH = static_cast<int16_t>((previewArea.left + previewArea.right) >> 1);
    collageRectangle = Rect{0, 0, static_cast<int16_t>(sheetHeight), static_cast<int16_t>(sheetWidth)};
    zoom = 1;
    ComputeDestinationRectangle();
    ComputeCollageDestinationRectangle();
    FitCollageDestinationRectangle();
}

namespace {

// A rectangle of the given size (taken as signed 16-bit values, as the
// preview's coordinates are) centred on (v, h).
Rect CentredRectangle(int16_t v, int16_t h, uint32_t width, uint32_t height)
{
    const int16_t halfWidth = static_cast<int16_t>(static_cast<int16_t>(width) >> 1);
    const int16_t halfHeight = static_cast<int16_t>(static_cast<int16_t>(height) >> 1);
    return Rect{static_cast<int16_t>(v - halfHeight), static_cast<int16_t>(h - halfWidth),
                static_cast<int16_t>(v + halfHeight), static_cast<int16_t>(h + halfWidth)};
}

} // namespace

void SpriteHandler::ComputeDestinationRectangle()
{
    TRACE_FUNCTION();
    const uint32_t width = zoom == 0 ? frameWidth / 2 : zoom * frameWidth;
    const uint32_t height = zoom == 0 ? frameHeight / 2 : zoom * frameHeight;
    destinationRectangle = CentredRectangle(previewCenterV, previewCenterH, width, height);
}

void SpriteHandler::ComputeCollageDestinationRectangle()
{
    TRACE_FUNCTION();
    const uint32_t width = zoom == 0 ? sheetWidth / 2 : zoom * sheetWidth;
    const uint32_t height = zoom == 0 ? sheetHeight / 2 : zoom * sheetHeight;
    collageDestinationRectangle = CentredRectangle(previewCenterV, previewCenterH, width, height);
}

void SpriteHandler::FitCollageDestinationRectangle()
{
    // The sheet shrinks by a whole factor until it fits the area's width; its
    // height is not fitted. An area without width is taken as one pixel wide.
    const int32_t areaWidth = std::max(previewArea.right - previewArea.left, 1);
    const uint32_t divisor =
        static_cast<uint32_t>(areaWidth) < sheetWidth ? sheetWidth / static_cast<uint32_t>(areaWidth) + 1 : 1;
    const int32_t halfWidth = static_cast<int32_t>(sheetWidth / divisor / 2);
    const int32_t halfHeight = static_cast<int32_t>(sheetHeight / divisor / 2);
    collageDestinationRectangle =
        Rect{static_cast<int16_t>(previewCenterV - halfHeight), static_cast<int16_t>(previewCenterH - halfWidth),
             static_cast<int16_t>(previewCenterV + halfHeight), static_cast<int16_t>(previewCenterH + halfWidth)};
}

void SpriteHandler::Update()
{
    if (frameTimer == nullptr || initialized == 0)
        return;
    frameTimer->TimeFrame();
    // In real time the timer's clock is the current time (less any frozen
    // time); a timer stepped at a fixed rate, as a preview without a screen
    // runs, moves the counter by its steps.
    AdvancePreview(frameTimer->clock);
}

void SpriteHandler::AdvancePreview(double now)
{
    if (initialized == 0)
        return;
    const double elapsed = now - lastTime;
    const double first = firstFrame, last = lastFrame;
    switch (animationType)
    {
    case 2: // see-saw
        currentFrame += elapsed * direction * frameRate;
        if (currentFrame < first)
        {
            direction = 1.0;
            // The tile tool turns one frame further on.
            currentFrame = (first - currentFrame) + (tileLayout ? 2.0 : 1.0);
        }
        else if (currentFrame >= last + 1.0)
        {
            direction = -1.0;
            currentFrame = last - (currentFrame - (last + 1.0));
        }
        break;
    case 3: // reverse
        currentFrame -= elapsed * frameRate;
        if (currentFrame < first)
            currentFrame = last + 0.99;
        break;
    default: // loop
        currentFrame += elapsed * frameRate;
        if (currentFrame >= last + 1.0)
            currentFrame = first;
        break;
    }
    if (firstFrame == lastFrame)
        currentFrame = first;
    lastTime = now;
}

uint32_t SpriteHandler::PreviewFrame() const
{
    // A see-saw turn can leave the counter outside the range for a moment
    // (a range of one or two frames); the frame shown stays inside it.
    const double clamped = std::clamp(currentFrame, static_cast<double>(firstFrame), static_cast<double>(lastFrame));
    return static_cast<uint32_t>(clamped);
}

void SpriteHandler::BuildCollage(platform::Picture& collage) const
{
    collage.Resize(sheetWidth, sheetHeight);
    for (uint32_t f = 0; f < static_cast<uint32_t>(framesAcross) * static_cast<uint32_t>(framesDown); ++f)
    {
        const uint32_t c = f % static_cast<uint32_t>(framesAcross), r = f / static_cast<uint32_t>(framesAcross);
        for (uint32_t y = 0; y < frameHeight; ++y)
            for (uint32_t x = 0; x < frameWidth; ++x)
            {
                uint8_t* target = collage.At(c * frameWidth + x, r * frameHeight + y);
                if (f < definedFrames && f < frames.size())
                    std::memcpy(target, frames[f].solid.At(x, y), 4);
                else
                    std::memset(target, (r + c) % 2 == 1 ? 0xA0 : 0x80, 4);
            }
    }
}
