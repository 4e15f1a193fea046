#include "SpriteSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "Logger.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceFile.h"

uint32_t SpriteSheet::loadingReductionFactor = 0;
uint32_t SpriteSheet::minimumReductionSize = 65536;

namespace {

using namespace sprite_format;

constexpr uint32_t kHeader = SpriteRecord::kHeaderSize;

uint32_t GLFormatOf(uint32_t pixelFormat)
{
    switch (pixelFormat)
    {
    case SpriteRecord::kRGB: return kGLRGB;
    case SpriteRecord::kRGBA: return kGLRGBA;
    case SpriteRecord::kLuminance: return kGLLuminance;
    case SpriteRecord::kLuminanceAlpha: return kGLLuminanceAlpha;
    default: return kGLAlpha;
    }
}

void LogFormatLine(uint32_t pixelFormat)
{
    switch (pixelFormat)
    {
    case SpriteRecord::kRGB: LOG_MESSAGE("  Format ................ kGLRGB"); break;
    case SpriteRecord::kRGBA: LOG_MESSAGE("  Format ................ kGLRGBA"); break;
    case SpriteRecord::kLuminance: LOG_MESSAGE("  Format ................ kGLLuminance"); break;
    case SpriteRecord::kLuminanceAlpha: LOG_MESSAGE("  Format ................ kGLLuminanceAlpha"); break;
    case SpriteRecord::kAlpha: LOG_MESSAGE("  Format ................ kGLAlpha"); break;
    default: LOG_FORMAT("  Format ................ unknown (%u)", pixelFormat); break;
    }
}

void LogSizeLines(const SpriteRecord::Header& h)
{
    LOG_FORMAT("  Total sprite width .... %d", h.width);
    LOG_FORMAT("  Total sprite height ... %d", h.height);
    LOG_FORMAT("  Horizontal frames ..... %d", h.framesAcross);
    LOG_FORMAT("  Vertical frames ....... %d", h.framesDown);
    LOG_FORMAT("  Total frames .......... %d", h.frameCount);
    LOG_FORMAT("  Frame width ........... %d", h.frameWidth);
    LOG_FORMAT("  Frame height .......... %d", h.frameHeight);
}

bool ProcessRecordSwapped()
{
    return MFile::currentEndianness != MFile::hostEndianness;
}

} // namespace

SpriteSheet::SpriteSheet() = default;

SpriteSheet::~SpriteSheet()
{
    ReleaseRecord();
    initialized = 0;
}

bool SpriteSheet::FinalizeSpriteSetup()
{
    colorStatisticsPending = true;
    ComputeFrameGeometry();
    initialized = 1;
    return true;
}

bool SpriteSheet::CleanUpPredecessor()
{
    ReleaseRecord();
    initialized = 0;
    return true;
}

uint32_t SpriteSheet::BytesPerPixelOf(uint32_t format)
{
    switch (format)
    {
    case kGLAlpha:
    case kGLLuminance: return 1;
    case kGLLuminanceAlpha: return 2;
    case kGLRGB: return 3;
    default: return 4;
    }
}

void SpriteSheet::ReleaseRecord()
{
    if (colorStatisticsPending)
    {
        // The pixels go before anyone asked: the statistics are those of no sheet.
        colorStatisticsPending = false;
        for (PopularColor& entry : popularColors)
            entry = PopularColor{};
        popularColorTotal = 0;
        popularColorCount = 0;
    }
    delete resource;
    resource = nullptr;
    if (dataOwned)
        delete[] data;
    dataOwned = 0;
    delete[] pictureHandle;
    pictureHandle = nullptr;
    data = nullptr;
    pixels = nullptr;
}

bool SpriteSheet::CheckLength(uint32_t length)
{
    if (length < kHeader)
    {
        LOG_FORMAT("Resource size of %d bytes is too small for a sprite.", static_cast<int>(length));
        return false;
    }
    return true;
}

bool SpriteSheet::InitializeFromFile(MResourceFile* file, uint32_t id)
{
    return LoadFromFile(file, id, nullptr);
}

bool SpriteSheet::InitializeFromFile(MResourceFile* file, uint32_t id, uint32_t index)
{
    return LoadFromFile(file, id, &index);
}

bool SpriteSheet::LoadFromFile(MResourceFile* file, uint32_t id, const uint32_t* index)
{
    TraceScope orvexTraceScope_(__FILE__, __LINE__, "InitializeFromFile");
    if (file == nullptr)
    {
        LOG_MESSAGE("The resource file pointer is NULL.");
        TRACE_FAILURE();
        return false;
    }
    CleanUpPredecessor();
    initialized = 0;
    resourceID = id;
    if (index != nullptr)
    {
        uint32_t type = 0, entryID = 0;
        if (!file->GetResourceInformation(*index, &type, &entryID, nullptr) ||
            type != SpriteRecord::kResourceType || entryID != id)
        {
            LOG_FORMAT("Entry %u of the resource file is not the sprite resource %d.", *index, static_cast<int>(id));
            TRACE_FAILURE();
            return false;
        }
    }
    // The record stays where it lies in the file, viewed through a read-only
    // mapping: the sheet only ever reads it, and a copy of every sheet's
    // pixels would cost more than uploading them.
    std::vector<MResourceFile::ResourceLocation> found;
    if (index == nullptr && file->IsOpen() && file->IsReading() &&
        file->GetResourceIndexesInRange(SpriteRecord::kResourceType, id, id, &found) &&
        !found.empty())
        index = &found.front().index;
    if (index != nullptr)
        resource = file->GetMappedResourceByIndex(*index);
    if (resource == nullptr)
    {
        LOG_FORMAT("Could not load resource %d from resource file.", static_cast<int>(resourceID));
        TRACE_FAILURE();
        return false;
    }
    dataLength = resource->GetResourceLength();
    if (!CheckLength(dataLength))
    {
        ReleaseRecord();
        TRACE_FAILURE();
        return false;
    }
    data = resource->GetResourceDataPointer();
    if (data == nullptr)
    {
        LOG_ASSERT("The image data pointer was unexpectedly zero.");
        ReleaseRecord();
        TRACE_FAILURE();
        return false;
    }
    dataOwned = 0;
    if (!ParseSpriteImageData())
    {
        LOG_MESSAGE("Parsing the image data was not successful.");
        ReleaseRecord();
        TRACE_FAILURE();
        return false;
    }
    if (resource != nullptr)
        resource->SetResourceDescription(&spriteName);
    initialized = 1;
    return true;
}

bool SpriteSheet::InitializeFromResource(MResource* source)
{
    TRACE_FUNCTION();
    CleanUpPredecessor();
    initialized = 0;
    if (source == nullptr)
    {
        LOG_MESSAGE("The resource pointer is NULL.");
        TRACE_FAILURE();
        return false;
    }
    resourceID = source->GetResourceID();
    dataLength = source->GetResourceLength();
    if (!CheckLength(dataLength))
    {
        TRACE_FAILURE();
        return false;
    }
    uint8_t* sourceData = source->GetResourceDataPointer();
    if (sourceData == nullptr)
    {
        LOG_ASSERT("The image data pointer was unexpectedly zero.");
        TRACE_FAILURE();
        return false;
    }
    resource = source;
    data = sourceData;
    dataOwned = 0;
    if (!ParseSpriteImageData())
    {
        LOG_MESSAGE("Parsing the image data was not successful.");
        // The record stays the caller's after a failure.
        resource = nullptr;
        data = nullptr;
        pixels = nullptr;
        TRACE_FAILURE();
        return false;
    }
    if (resource != nullptr)
        resource->SetResourceDescription(&spriteName);
    initialized = 1;
    return true;
}

bool SpriteSheet::InitializeFromMemory(const uint8_t* record, uint32_t length)
{
    TRACE_FUNCTION();
    CleanUpPredecessor();
    initialized = 0;
    resource = nullptr;
    if (record == nullptr)
    {
        LOG_MESSAGE("The image data pointer is NULL.");
        TRACE_FAILURE();
        return false;
    }
    resourceID = 0;
    dataLength = length;
    if (!CheckLength(length))
    {
        TRACE_FAILURE();
        return false;
    }
    data = new (std::nothrow) uint8_t[length];
    if (data == nullptr)
    {
        LOG_FORMAT("Could not allocate %d bytes for the sprite image resource.", static_cast<int>(length));
        TRACE_FAILURE();
        return false;
    }
    std::memcpy(data, record, length);
    dataOwned = 1;
    if (!ParseSpriteImageData())
    {
        LOG_MESSAGE("Parsing the image data was not successful.");
        ReleaseRecord();
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    return true;
}

bool SpriteSheet::ParseSpriteImageData()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Parsing sprite data.");
    LOG_FORMAT("  Resource .............. %d", static_cast<int>(resourceID));
    initialized = 0;
    recordSwapped = ProcessRecordSwapped();

    SpriteRecord::Header h;
    const SpriteRecord::Verdict verdict = SpriteRecord::Decode(data, dataLength, recordSwapped, h);
    char summary[Logger::kErrorSize];
    if (verdict == SpriteRecord::Verdict::kBadMagic || verdict == SpriteRecord::Verdict::kTooShort)
    {
        std::snprintf(summary, sizeof summary,
                      "The sprite format for resource type %s and resource ID %d is incorrect.  "
                      "Perhaps it is corrupted and you should reinstall this game.",
                      "SPRT", static_cast<int>(resourceID));
        LOG_ERROR_SUMMARY(summary);
        char magic[SpriteRecord::kMagicLength + 1] = {};
        if (data != nullptr)
            for (size_t i = 0; i < SpriteRecord::kMagicLength && i < dataLength; ++i)
                magic[i] = (data[i] >= 32 && data[i] < 127) ? static_cast<char>(data[i]) : '?';
        LOG_FORMAT("Sprite format incorrect: %s", magic);
        LOG_MESSAGE("Sprite initialization failed!");
        TRACE_FAILURE();
        return false;
    }
    spriteName.Assign(h.name);
    LogFormatLine(h.pixelFormat);
    LOG_MESSAGE(h.tiling ? "  Tiling ................ Enabled" : "  Tiling ................ Disabled");
    switch (h.loopWord)
    {
    case 0: LOG_MESSAGE("  Loop format ........... Looping"); break;
    case 1: LOG_MESSAGE("  Loop format ........... Back and forth"); break;
    case 2: LOG_MESSAGE("  Loop format ........... Reverse looping"); break;
    default: LOG_MESSAGE("  Loop format ........... Looping by default"); break;
    }
    LogSizeLines(h);
    if (verdict == SpriteRecord::Verdict::kTooManyFrames)
    {
        std::snprintf(summary, sizeof summary,
                      "The sprite of resource type %s and resource ID %d has too many animation "
                      "frames, %d in total.  Perhaps it is corrupted and you should reinstall this game.",
                      "SPRT", static_cast<int>(resourceID),
                      static_cast<int>(static_cast<uint32_t>(h.framesAcross) * h.framesDown));
        LOG_ERROR_SUMMARY(summary);
        LOG_FORMAT("  Too many frames used (more than %d): %d", static_cast<int>(SpriteRecord::kMaxFrames),
                   static_cast<int>(static_cast<uint32_t>(h.framesAcross) * h.framesDown));
        LOG_MESSAGE("  Sprite initialization failed!");
        TRACE_FAILURE();
        return false;
    }
    if (verdict != SpriteRecord::Verdict::kAccepted)
    {
        LOG_MESSAGE(SpriteRecord::VerdictText(verdict));
        LOG_MESSAGE("  Sprite initialization failed!");
        TRACE_FAILURE();
        return false;
    }

    glFormat = GLFormatOf(h.pixelFormat);
    tiling = h.tiling ? 1 : 0;
    width = h.width;
    height = h.height;
    framesAcross = h.framesAcross;
    framesDown = h.framesDown;
    loopFormat = h.loopFormat;
    firstFrame = h.firstFrame;
    lastFrame = h.lastFrame;
    frameCount = h.frameCount;
    frameWidth = h.frameWidth;
    frameHeight = h.frameHeight;
    xScale = h.xScale;
    yScale = h.yScale;
    frameRate = h.frameRate;
    layoutCode = h.layoutCode;
    LOG_FORMAT("  Horizontal scaling .... %f", xScale);
    LOG_FORMAT("  Vertical scaling ...... %f", yScale);
    LOG_FORMAT("  Frame rate ............ %f", frameRate);
    pixels = data + kHeader;
    ComputeDerivedSizes();

    if (loadingReductionFactor != 0 && (width >= minimumReductionSize || height >= minimumReductionSize))
        ApplyReductionFactor();

    if (!FinalizeSpriteSetup())
    {
        if (replacedResource != nullptr)
        {
            delete[] data;
            dataOwned = 0;
            resource = replacedResource;
            replacedResource = nullptr;
            data = resource->GetResourceDataPointer();
            pixels = nullptr;
        }
        LOG_MESSAGE("  Sprite initialization failed!");
        TRACE_FAILURE();
        return false;
    }
    delete replacedResource;
    replacedResource = nullptr;
    LOG_MESSAGE("  Sprite initialization complete and successful.");
    return true;
}

void SpriteSheet::ComputeDerivedSizes()
{
    scaledWidth = width * xScale;
    scaledHeight = height * yScale;
    inverseScaledWidth = scaledWidth != 0 ? 1.0 / scaledWidth : 0.0;
    inverseScaledHeight = scaledHeight != 0 ? 1.0 / scaledHeight : 0.0;
    scaledFrameWidth = frameWidth * xScale;
    scaledFrameHeight = frameHeight * yScale;
    halfScaledFrameWidth = scaledFrameWidth / 2;
    halfScaledFrameHeight = scaledFrameHeight / 2;
    quadRight = frameWidth / 2.0;
    quadTop = frameHeight / 2.0;
    quadLeft = -frameWidth / 2.0;
    quadBottom = -frameHeight / 2.0;
    scaledQuadRight = quadRight * xScale;
    scaledQuadLeft = quadLeft * xScale;
    scaledQuadTop = quadTop * yScale;
    scaledQuadBottom = quadBottom * yScale;
}

bool SpriteSheet::ApplyReductionFactor()
{
    TRACE_FUNCTION();
    uint32_t d = 1;
    switch (loadingReductionFactor)
    {
    case 1: d = 2; break;
    case 2: d = 4; break;
    case 3: d = 8; break;
    default: d = 1; break;
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        if (frameWidth < d || frameHeight < d)
        {
            d /= 2;
            if (d == 0)
            {
                LOG_MESSAGE("Reduction amount too low because sprite is tiny.");
                TRACE_FAILURE();
                return false;
            }
        }
    }
    const uint32_t newWidth = width / d, newHeight = height / d;
    const uint32_t bpp = BytesPerPixelOf(glFormat);
    const uint64_t newLength = kHeader + static_cast<uint64_t>(bpp) * newWidth * newHeight;
    uint8_t* copy = new (std::nothrow) uint8_t[newLength];
    if (copy == nullptr)
    {
        LOG_FORMAT("Could not allocate %d bytes for s scaled-down copy of the image.", static_cast<int>(newLength));
        TRACE_FAILURE();
        return false;
    }
    const double newXScale = xScale * d, newYScale = yScale * d;
    std::memcpy(copy, data, kHeader);
    SpriteRecord::WriteWord(copy, SpriteRecord::kWidthOffset, newWidth, recordSwapped);
    SpriteRecord::WriteWord(copy, SpriteRecord::kHeightOffset, newHeight, recordSwapped);
    SpriteRecord::WriteWord(copy, SpriteRecord::kXScaleOffset, SpriteRecord::DoubleToFixed(newXScale), recordSwapped);
    SpriteRecord::WriteWord(copy, SpriteRecord::kYScaleOffset, SpriteRecord::DoubleToFixed(newYScale), recordSwapped);

    const uint8_t* source = data + kHeader;
    uint8_t* target = copy + kHeader;
    const uint32_t area = d * d;
    for (uint32_t y = 0; y < newHeight; ++y)
    {
        for (uint32_t x = 0; x < newWidth; ++x)
        {
            for (uint32_t c = 0; c < bpp; ++c)
            {
                uint32_t sum = 0;
                for (uint32_t sy = 0; sy < d; ++sy)
                {
                    const uint8_t* row = source + (static_cast<size_t>(y * d + sy) * width + x * d) * bpp + c;
                    for (uint32_t sx = 0; sx < d; ++sx)
                        sum += row[sx * bpp];
                }
                target[(static_cast<size_t>(y) * newWidth + x) * bpp + c] = static_cast<uint8_t>(sum / area);
            }
        }
    }

    // A resource record is released once the load has succeeded; until then
    // a failed load can still hand it back untouched.
    if (resource != nullptr)
    {
        replacedResource = resource;
        resource = nullptr;
    }
    else if (dataOwned)
        delete[] data;
    data = copy;
    dataOwned = 1;
    dataLength = static_cast<uint32_t>(newLength);
    pixels = data + kHeader;
    width = static_cast<uint16_t>(newWidth);
    height = static_cast<uint16_t>(newHeight);
    frameWidth = static_cast<uint16_t>(frameWidth / d);
    frameHeight = static_cast<uint16_t>(frameHeight / d);
    xScale = newXScale;
    yScale = newYScale;
    ComputeDerivedSizes();
    return true;
}

void SpriteSheet::ComputeFrameGeometry()
{
    frameTextureWidth = framesAcross != 0 ? 1.0 / framesAcross : 0.0;
    frameTextureHeight = framesDown != 0 ? 1.0 / framesDown : 0.0;
    ComputeDerivedSizes();
    const double halfW = xScale * frameWidth / 2, halfH = yScale * frameHeight / 2;
    radius = std::sqrt(halfW * halfW + halfH * halfH);
    for (uint32_t i = 0; i < frameCount && i < SpriteRecord::kMaxFrames; ++i)
    {
        const uint32_t column = i % framesAcross, row = i / framesAcross;
        frameLeft[i] = column * frameTextureWidth;
        frameRight[i] = frameLeft[i] + frameTextureWidth;
        frameTop[i] = row * frameTextureHeight;
        frameBottom[i] = frameTop[i] + frameTextureHeight;
    }
    textureBytes = static_cast<uint32_t>(width) * height * BytesPerPixelOf(glFormat);
}

bool SpriteSheet::ConvertToResource(uint32_t id, const char* name)
{
    TRACE_FUNCTION();
    if (resource != nullptr)
    {
        LOG_MESSAGE("Cannot delete previous resource.");
        TRACE_FAILURE();
        return false;
    }
    if (data == nullptr)
    {
        LOG_MESSAGE("The sprite holds no record to wrap into a resource.");
        TRACE_FAILURE();
        return false;
    }
    MResource* created = new (std::nothrow) MResource();
    if (created == nullptr)
    {
        LOG_MESSAGE("Could not create a new resource.");
        TRACE_FAILURE();
        return false;
    }
    if (!created->CreateResource(SpriteRecord::kResourceType, id, name, dataLength, data))
    {
        delete created;
        LOG_MESSAGE("Could not create a new resource for the sprite.");
        TRACE_FAILURE();
        return false;
    }
    if (dataOwned)
        delete[] data;
    data = created->GetResourceDataPointer();
    dataOwned = 0;
    pixels = data + kHeader;
    resource = created;
    return true;
}

void SpriteSheet::SetSpriteName(const MString& name)
{
    TRACE_FUNCTION();
    if (data != nullptr && dataLength >= kHeader)
    {
        uint8_t* field = data + SpriteRecord::kNameOffset;
        std::memset(field, 0, SpriteRecord::kNameLength);
        size_t length = static_cast<size_t>(name.Length());
        if (length > SpriteRecord::kNameLength - 1)
            length = SpriteRecord::kNameLength - 1;
        std::memcpy(field, name.Data(), length);
    }
    spriteName.Assign(name);
    if (resource != nullptr)
        resource->SetResourceDescription(&spriteName);
}

bool SpriteSheet::CreateRadarImage(const uint8_t* source, uint32_t sourceLength)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Creating image suitable for radar display from another sprite.");
    initialized = 0;
    if (!SpriteRecord::HasMagic(source, sourceLength) || sourceLength < kHeader)
    {
        char magic[SpriteRecord::kMagicLength + 1] = {};
        if (source != nullptr)
            for (size_t i = 0; i < SpriteRecord::kMagicLength && i < sourceLength; ++i)
                magic[i] = (source[i] >= 32 && source[i] < 127) ? static_cast<char>(source[i]) : '?';
        LOG_FORMAT("  Sprite format incorrect: %s", magic);
        LOG_MESSAGE("Incoming image format invalid!");
        TRACE_FAILURE();
        return false;
    }
    // The source is another sheet's record, in the byte order of the
    // container it came from, which need not be the current one. Read in the
    // wrong order its grid words have empty low halves, so only the right
    // order is accepted.
    bool swap = false;
    SpriteRecord::Header h;
    SpriteRecord::Verdict verdict = SpriteRecord::Decode(source, sourceLength, false, h);
    if (verdict != SpriteRecord::Verdict::kAccepted)
    {
        SpriteRecord::Header swapped;
        if (SpriteRecord::Decode(source, sourceLength, true, swapped) == SpriteRecord::Verdict::kAccepted)
        {
            swap = true;
            h = swapped;
            verdict = SpriteRecord::Verdict::kAccepted;
        }
    }
    LogFormatLine(h.pixelFormat);
    if (verdict == SpriteRecord::Verdict::kTooManyFrames)
    {
        LOG_FORMAT("  Too many frames used (more than %d): %d", static_cast<int>(SpriteRecord::kMaxFrames),
                   static_cast<int>(static_cast<uint32_t>(h.framesAcross) * h.framesDown));
        LOG_MESSAGE("  Sprite initialization failed!");
        TRACE_FAILURE();
        return false;
    }
    if (verdict != SpriteRecord::Verdict::kAccepted)
    {
        LOG_MESSAGE(SpriteRecord::VerdictText(verdict));
        LOG_MESSAGE("Incoming image format invalid!");
        TRACE_FAILURE();
        return false;
    }
    if (h.pixelFormat != SpriteRecord::kRGBA)
    {
        LOG_MESSAGE("The radar miniature can only be made from RGBA sprites.");
        TRACE_FAILURE();
        return false;
    }
    CleanUpPredecessor();
    recordSwapped = swap;
    glFormat = kGLRGBA;
    layoutCode = h.layoutCode;
    width = static_cast<uint16_t>(h.width / 16);
    height = static_cast<uint16_t>(h.height / 16);
    framesAcross = h.framesAcross;
    framesDown = h.framesDown;
    frameWidth = static_cast<uint16_t>(width / framesAcross);
    frameHeight = static_cast<uint16_t>(height / framesDown);
    frameCount = h.frameCount;
    SpriteRecord::Header sizes = h;
    sizes.width = width;
    sizes.height = height;
    sizes.frameWidth = frameWidth;
    sizes.frameHeight = frameHeight;
    LogSizeLines(sizes);
    xScale = h.xScale;
    yScale = h.yScale;
    LOG_FORMAT("  Horizontal scaling .... %f", xScale);
    LOG_FORMAT("  Vertical scaling ...... %f", yScale);
    // The miniature animates like its source.
    tiling = 0;
    loopFormat = h.loopFormat;
    firstFrame = h.firstFrame;
    lastFrame = h.lastFrame;
    frameRate = h.frameRate;
    ComputeDerivedSizes();

    const size_t length = kHeader + static_cast<size_t>(4) * width * height;
    pictureHandle = new (std::nothrow) uint8_t[length]();
    if (pictureHandle == nullptr)
    {
        LOG_MESSAGE("Unable to create a new handle to store the new graphic!");
        TRACE_FAILURE();
        return false;
    }
    data = pictureHandle;
    dataOwned = 0;
    dataLength = static_cast<uint32_t>(length);
    pixels = data + kHeader;
    std::memcpy(data, source, SpriteRecord::kTilingOffset + 4);
    SpriteRecord::WriteWord(data, SpriteRecord::kWidthOffset, width, swap);
    SpriteRecord::WriteWord(data, SpriteRecord::kHeightOffset, height, swap);
    SpriteRecord::WriteWord(data, SpriteRecord::kFramesAcrossOffset, framesAcross, swap);
    SpriteRecord::WriteWord(data, SpriteRecord::kFramesDownOffset, framesDown, swap);
    std::memcpy(data + SpriteRecord::kXScaleOffset, source + SpriteRecord::kXScaleOffset, 8);
    SpriteRecord::WriteWord(data, SpriteRecord::kLayoutCodeOffset, layoutCode, swap);

    LOG_MESSAGE("Scaling radar image by 1/16.");
    const uint8_t* sourcePixels = source + kHeader;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (uint32_t c = 0; c < 4; ++c)
            {
                uint32_t sum = 0;
                for (uint32_t sy = 0; sy < 16; ++sy)
                {
                    const uint8_t* row = sourcePixels + (static_cast<size_t>(y * 16 + sy) * h.width + x * 16) * 4 + c;
                    for (uint32_t sx = 0; sx < 16; ++sx)
                        sum += row[sx * 4];
                }
                pixels[(static_cast<size_t>(y) * width + x) * 4 + c] = static_cast<uint8_t>(sum / 256);
            }

    if (!FinalizeSpriteSetup())
    {
        LOG_MESSAGE("Could not finalize texture so SpriteImage initialization failed!");
        ReleaseRecord();
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    LOG_MESSAGE("Creation of radar image based on other graphic was successful.");
    return true;
}

// ---------------------------------------------------------------------------
// Colour statistics and names

void SpriteSheet::ChannelOffsets(int& red, int& green, int& blue, int& alpha) const
{
    if (HasForeignPackedPixels())
    {
        red = 3;
        green = 2;
        blue = 1;
        alpha = 0;
    }
    else
    {
        red = 0;
        green = 1;
        blue = 2;
        alpha = 3;
    }
}

void SpriteSheet::RGBtoHSV(uint8_t red, uint8_t green, uint8_t blue, double* hue, uint8_t* saturation,
                           uint8_t* value)
{
    if (hue == nullptr || saturation == nullptr || value == nullptr)
        return;
    const int maximum = std::max(red, std::max(green, blue));
    const int minimum = std::min(red, std::min(green, blue));
    *value = static_cast<uint8_t>(maximum);
    *saturation = maximum != 0 ? static_cast<uint8_t>((maximum - minimum) * 255 / maximum) : 0;
    if (*saturation == 0)
    {
        *hue = 0.0;
        return;
    }
    const double delta = maximum - minimum;
    double h;
    if (maximum == red)
        h = (green - blue) / delta * 60.0;
    else if (maximum == green)
        h = ((blue - red) / delta + 2.0) * 60.0;
    else
        h = ((red - green) / delta + 4.0) * 60.0;
    if (h < 0.0)
        h += 360.0;
    *hue = h;
}

void SpriteSheet::HSVtoRGB(double hue, uint8_t saturation, uint8_t value, uint8_t* red, uint8_t* green,
                           uint8_t* blue)
{
    if (red == nullptr || green == nullptr || blue == nullptr)
        return;
    if (saturation == 0)
    {
        *red = *green = *blue = value;
        return;
    }
    if (!std::isfinite(hue))
        hue = 0.0;
    hue = std::fmod(hue, 360.0);
    if (hue < 0.0)
        hue += 360.0;
    int i = static_cast<int>(hue / 60.0);
    if (i > 5)
        i = 5;
    const double f = hue / 60.0 - i;
    const double s = saturation / 255.0, v = value / 255.0;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r, g, b;
    switch (i)
    {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    *red = static_cast<uint8_t>(r * 255);
    *green = static_cast<uint8_t>(g * 255);
    *blue = static_cast<uint8_t>(b * 255);
}

int SpriteSheet::HueCell(double hue)
{
    return static_cast<int>((hue + 14.99999999994) * 12 * 0.002777777778) % kHueCells;
}

int SpriteSheet::SaturationCell(uint8_t saturation)
{
    return static_cast<int>(saturation * 3 * 0.003921568627);
}

int SpriteSheet::ValueCell(uint8_t value)
{
    return static_cast<int>(value * 4 * 0.003921568627);
}

namespace {

// The histogram cell of a colour in 16-bit integers only: the same cells as
// RGBtoHSV followed by the cell formulas, for every colour (the tests check
// all of them), without a division, a conversion or a branch per sample, so
// that the compiler can work on a run of samples eight or sixteen at a time.
//  - value cell: the largest channel / 64;
//  - saturation cell: how many of the thresholds 86 and 171 the saturation
//    (spread x 255 / largest, truncated) reaches, tested as spread x 255
//    against threshold x largest (both below 65536);
//  - hue cell: the largest channel picks the sector centred on cell 0, 4 or 8
//    (red, green, blue; red first, then green, on ties); within it the hue
//    lies (n / spread) x 60 degrees off the centre, and the cell steps where
//    n reaches a quarter and three quarters of the spread, as it does at 15
//    and 45 degrees in the formula (exact boundaries included).
//  - a grey (no spread) has hue 0 and saturation 0.
inline uint16_t CellOf(uint8_t r, uint8_t g, uint8_t b)
{
    constexpr int16_t kHueStep = SpriteSheet::kSaturationCells * SpriteSheet::kValueCells;
    const uint8_t maximum = std::max(r, std::max(g, b));
    const uint8_t minimum = std::min(r, std::min(g, b));
    const auto delta = static_cast<int16_t>(maximum - minimum);
    const bool isRed = maximum == r, isGreen = !isRed && maximum == g;
    const auto n = static_cast<int16_t>(isRed ? g - b : isGreen ? b - r : r - g);
    const int16_t centre = isRed ? 0 : isGreen ? 4 * kHueStep : 8 * kHueStep;
    const auto n4 = static_cast<int16_t>(4 * n);
    const auto delta3 = static_cast<int16_t>(3 * delta);
    auto hue = static_cast<int16_t>(
        centre + kHueStep * ((n4 >= delta) + (n4 >= delta3) - (n4 < -delta) - (n4 < -delta3)));
    hue = hue < 0 ? static_cast<int16_t>(hue + SpriteSheet::kHistogramSize) : hue;
    const auto spread = static_cast<uint16_t>(255 * delta);
    const auto saturation = static_cast<int16_t>((spread >= static_cast<uint16_t>(86 * maximum)) +
                                                 (spread >= static_cast<uint16_t>(171 * maximum)));
    const auto value = static_cast<int16_t>(maximum >> 6);
    return static_cast<uint16_t>(delta != 0 ? hue + SpriteSheet::kValueCells * saturation + value : value);
}

} // namespace

namespace {

// Where the sampled pixels of one row of a frame go: cells are computed for a
// run of samples first (a loop without stores to the histogram, which the
// compiler can keep in registers or vectorise), then counted into four
// interleaved histograms so that runs of one colour do not wait on the
// previous increment of the same counter.
constexpr int kSkippedCell = SpriteSheet::kHistogramSize; // transparent samples
constexpr int kCellSlots = SpriteSheet::kHistogramSize + 1;
constexpr uint32_t kRunLength = 256;

// Channel order of a sample: red, green, blue, alpha at bytes 0 to 3, or at
// bytes 3 to 0 for packed words written in the other byte order. Constant
// offsets let the compiler take a run of samples apart with a few shuffles.
template <uint32_t kBytesPerPixel, uint32_t kStep, bool kReversed>
void CellsOfRun(const uint8_t* pixel, uint32_t samples, uint16_t* cells)
{
    constexpr uint32_t kStride = kBytesPerPixel * kStep;
    constexpr uint32_t kRed = kReversed ? 3 : 0, kGreen = kReversed ? 2 : 1, kBlue = kReversed ? 1 : 2;
    constexpr uint32_t kAlpha = kReversed ? 0 : 3;
    for (uint32_t i = 0; i < samples; ++i, pixel += kStride)
    {
        const uint16_t cell = CellOf(pixel[kRed], pixel[kGreen], pixel[kBlue]);
        if constexpr (kBytesPerPixel == 4)
            cells[i] = pixel[kAlpha] >= 128 ? cell : static_cast<uint16_t>(kSkippedCell);
        else
            cells[i] = cell;
    }
}

void CountCells(const uint16_t* cells, uint32_t samples, int32_t (*histograms)[kCellSlots])
{
    uint32_t i = 0;
    for (; i + 4 <= samples; i += 4)
    {
        ++histograms[0][cells[i]];
        ++histograms[1][cells[i + 1]];
        ++histograms[2][cells[i + 2]];
        ++histograms[3][cells[i + 3]];
    }
    for (; i < samples; ++i)
        ++histograms[0][cells[i]];
}

using RunFunction = void (*)(const uint8_t*, uint32_t, uint16_t*);

template <uint32_t kBytesPerPixel, bool kReversed>
RunFunction RunFor(uint32_t step)
{
    switch (step)
    {
    case 1: return CellsOfRun<kBytesPerPixel, 1, kReversed>;
    case 2: return CellsOfRun<kBytesPerPixel, 2, kReversed>;
    case 4: return CellsOfRun<kBytesPerPixel, 4, kReversed>;
    default: return CellsOfRun<kBytesPerPixel, 8, kReversed>;
    }
}

} // namespace

int SpriteSheet::ColorCell(uint8_t red, uint8_t green, uint8_t blue)
{
    return CellOf(red, green, blue);
}

void SpriteSheet::EnsurePopularColors() const
{
    if (colorStatisticsPending)
        ComputePopularColors();
}

const SpriteSheet::PopularColor* SpriteSheet::PopularColors() const
{
    EnsurePopularColors();
    return popularColors;
}

int32_t SpriteSheet::PopularColorTotal() const
{
    EnsurePopularColors();
    return popularColorTotal;
}

int32_t SpriteSheet::PopularColorCount() const
{
    EnsurePopularColors();
    return popularColorCount;
}

void SpriteSheet::ComputePopularColors() const
{
    TRACE_FUNCTION();
    colorStatisticsPending = false;
    if ((glFormat != kGLRGB && glFormat != kGLRGBA) || pixels == nullptr || framesAcross == 0)
        return;
    const uint32_t bpp = glFormat == kGLRGBA ? 4 : 3;
    int red = 0, green = 1, blue = 2, alpha = 3;
    if (bpp == 4)
        ChannelOffsets(red, green, blue, alpha);
    // ChannelOffsets gives either order: bytes 0 to 3 or reversed.
    const bool reversed = red == 3;
    auto step = [](uint32_t size) -> uint32_t {
        return size > 256 ? 8 : size > 128 ? 4 : size > 64 ? 2 : 1;
    };
    const uint32_t stepX = step(frameWidth), stepY = step(frameHeight);
    const RunFunction run = bpp == 3   ? RunFor<3, false>(stepX)
                            : reversed ? RunFor<4, true>(stepX)
                                       : RunFor<4, false>(stepX);
    const uint32_t samplesPerRow = (frameWidth + stepX - 1) / stepX;
    const size_t runBytes = static_cast<size_t>(kRunLength) * stepX * bpp;

    int32_t histograms[4][kCellSlots] = {};
    uint16_t cells[kRunLength];
    for (uint32_t frame = firstFrame; frame < frameCount && frame <= lastFrame; ++frame)
    {
        const uint32_t column = frame % framesAcross, row = frame / framesAcross;
        for (uint32_t y = 0; y < frameHeight; y += stepY)
        {
            const uint8_t* pixel = pixels + (static_cast<size_t>(row * frameHeight + y) * width +
                                             static_cast<size_t>(column) * frameWidth) * bpp;
            for (uint32_t done = 0; done < samplesPerRow; done += kRunLength, pixel += runBytes)
            {
                const uint32_t samples = std::min(kRunLength, samplesPerRow - done);
                run(pixel, samples, cells);
                CountCells(cells, samples, histograms);
            }
        }
    }
    int32_t histogram[kHistogramSize];
    for (int cell = 0; cell < kHistogramSize; ++cell)
        histogram[cell] = histograms[0][cell] + histograms[1][cell] + histograms[2][cell] + histograms[3][cell];

    int candidateCell[kPopularColorCount] = {};
    int32_t candidateCount[kPopularColorCount] = {};
    int insertions = 0;
    for (int cell = 0; cell < kHistogramSize; ++cell)
    {
        const int32_t count = histogram[cell];
        if (count <= candidateCount[kPopularColorCount - 1])
            continue;
        int at = 0;
        while (candidateCount[at] > count)
            ++at;
        for (int i = kPopularColorCount - 1; i > at; --i)
        {
            candidateCount[i] = candidateCount[i - 1];
            candidateCell[i] = candidateCell[i - 1];
        }
        candidateCount[at] = count;
        candidateCell[at] = cell;
        ++insertions;
    }
    popularColorCount = insertions < kPopularColorCount ? insertions : kPopularColorCount;
    popularColorTotal = 0;
    for (int i = 0; i < kPopularColorCount; ++i)
    {
        PopularColor& entry = popularColors[i];
        entry = PopularColor{};
        entry.count = candidateCount[i];
        if (i < popularColorCount)
        {
            const int cell = candidateCell[i];
            const int hueCell = cell / 25, saturationCell = (cell / 5) % 5, valueCell = cell % 5;
            HSVtoRGB(hueCell * 29.99999999988, static_cast<uint8_t>(saturationCell * 255 * 0.25),
                     static_cast<uint8_t>(valueCell * 255 * 0.25), &entry.red, &entry.green, &entry.blue);
            popularColorTotal += entry.count;
        }
    }
    int64_t running = 0;
    for (int i = 0; i < popularColorCount; ++i)
    {
        running += popularColors[i].count;
        popularColors[i].share = static_cast<int32_t>(running * 1000 / popularColorTotal);
    }
}

const SpriteSheet::PopularColor* SpriteSheet::GetRandomColor(uint32_t value) const
{
    TRACE_FUNCTION();
    EnsurePopularColors();
    if (!initialized)
    {
        LOG_MESSAGE("Trying to return a color for an uninitialized sprite.");
        TRACE_FAILURE();
        return &popularColors[0];
    }
    const int32_t cutoff = static_cast<int32_t>(value % 1000);
    LOG_FORMAT("Cutoff value found was %d.", cutoff);
    for (int i = 0; i < kPopularColorCount; ++i)
    {
        if (cutoff < popularColors[i].share)
        {
            LOG_FORMAT("Returning color index %d.", i);
            LOG_FORMAT("  Red   = %d", popularColors[i].red);
            LOG_FORMAT("  Green = %d", popularColors[i].green);
            LOG_FORMAT("  Blue  = %d", popularColors[i].blue);
            return &popularColors[i];
        }
        LOG_FORMAT("Cutoff is less than current value of %d.", popularColors[i].share);
    }
    TRACE_FAILURE();
    return &popularColors[0];
}

bool SpriteSheet::GetPixelColor(uint32_t x, uint32_t y, uint8_t* red, uint8_t* green, uint8_t* blue,
                                uint8_t* alpha) const
{
    TRACE_FUNCTION();
    if (x >= width || y >= height || pixels == nullptr)
        return false;
    if (red == nullptr || green == nullptr || blue == nullptr || alpha == nullptr)
        return false;
    if (glFormat == kGLRGBA)
    {
        int redAt, greenAt, blueAt, alphaAt;
        ChannelOffsets(redAt, greenAt, blueAt, alphaAt);
        const uint8_t* pixel = pixels + (static_cast<size_t>(y) * width + x) * 4;
        *red = pixel[redAt];
        *green = pixel[greenAt];
        *blue = pixel[blueAt];
        *alpha = pixel[alphaAt];
    }
    else if (glFormat == kGLRGB)
    {
        const uint8_t* pixel = pixels + (static_cast<size_t>(y) * width + x) * 3;
        *red = pixel[0];
        *green = pixel[1];
        *blue = pixel[2];
        *alpha = 255;
    }
    return true;
}

void SpriteSheet::HueDescription(double hue, uint8_t saturation, uint8_t value, char* text)
{
    if (text == nullptr)
        return;
    constexpr size_t kSize = 20;
    if (saturation < 16)
    {
        const char* gray = value < 64 ? "very dark gray" : value < 128 ? "dark gray" : value < 224 ? "medium gray" : "light gray";
        std::snprintf(text, kSize, "%s", gray);
        return;
    }
    const char* prefix = value < 64 ? "very dark " : value < 128 ? "dark " : value < 224 ? "medium " : "bright ";
    if (hue > 360.0)
    {
        std::snprintf(text, kSize, "unknown");
        return;
    }
    const char* name = "red";
    if (hue >= 15 && hue < 45) name = "orange";
    else if (hue >= 45 && hue < 75) name = "yellow";
    else if (hue >= 75 && hue < 105) name = "lime";
    else if (hue >= 105 && hue < 135) name = "green";
    else if (hue >= 135 && hue < 165) name = "aqua";
    else if (hue >= 165 && hue < 195) name = "cyan";
    else if (hue >= 195 && hue < 225) name = "turquoise";
    else if (hue >= 225 && hue < 255) name = "blue";
    else if (hue >= 255 && hue < 285) name = "indigo";
    else if (hue >= 285 && hue < 315) name = "magenta";
    else if (hue >= 315 && hue < 345) name = "purple";
    std::snprintf(text, kSize, "%s%s", prefix, name);
}

void SpriteSheet::RGBDescription(uint8_t red, uint8_t green, uint8_t blue, char* text)
{
    if (text == nullptr)
        return;
    double hue = 0;
    uint8_t saturation = 0, value = 0;
    RGBtoHSV(red, green, blue, &hue, &saturation, &value);
    HueDescription(hue, saturation, value, text);
}
