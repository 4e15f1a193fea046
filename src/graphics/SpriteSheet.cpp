/*
 * Holds one sprite sheet record, a header followed by its pixels, taken from a resource file, a
 * resource or memory, or built as a miniature of another sheet. The three loaders set the record
 * pointer, its length and its ownership, then ParseSpriteImageData decodes the header, shrinks the
 * picture if asked and works out the frame geometry. The bytes belong to `resource`, to the sheet
 * itself (`dataOwned`) or to `pictureHandle`, and ReleaseRecord frees them accordingly. Colour
 * statistics are only marked as pending by a load and are counted when first asked for.
 */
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

// 0 turns reduction off; 1, 2 and 3 divide each side by 2, 4 and 8. It is read while a record is
// parsed, so a change does not touch sheets already loaded.
uint32_t SpriteSheet::loadingReductionFactor = 0;
// A sheet is reduced when its width or height reaches this. The start value is one above the
// largest 16-bit number.
uint32_t SpriteSheet::minimumReductionSize = 65536;

namespace {

using namespace sprite_format;

constexpr uint32_t kHeader = SpriteRecord::kHeaderSize;

// Any other value falls to alpha, so this is called only for a record whose header was accepted.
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

// Unlike GLFormatOf this also runs for headers that are refused afterwards, so it has to cope with
// unknown values.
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

// The answer holds for the moment of the call. Parsing keeps it in `recordSwapped`, so that later
// writes into the record use the order it was read in.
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

// Needs the sizes, the grid, the scales and the format in place, since the geometry is computed
// from them. Marking the statistics pending makes the next colour query count the new pixels.
bool SpriteSheet::FinalizeSpriteSetup()
{
    colourStatistics.MarkPending();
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

// Can be called repeatedly, since every pointer is cleared after its release. `data` is deleted
// only when `dataOwned` is set; otherwise it points into `resource` or `pictureHandle`, and
// deleting it as well would free the same memory twice. The size and grid fields keep their old
// values, so `pixels` being null is the sign that no picture is held.
void SpriteSheet::ReleaseRecord()
{
    // The pixels go before anyone asked: the statistics are those of no sheet.
    colourStatistics.ForgetPending();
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

// Guards the header alone. It must pass before `pixels` is set to `data + kHeader`, which would
// otherwise lie beyond the record.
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

// Serves both public forms: a null `index` means the entry is searched by ID, any other is checked
// against the ID first. On success the sheet owns the mapped resource.
bool SpriteSheet::LoadFromFile(MResourceFile* file, uint32_t id, const uint32_t* index)
{
    TraceScope orvexTraceScope_(__FILE__, __LINE__, "InitializeFromFile");
    if (file == nullptr)
    {
        LOG_MESSAGE("The resource file pointer is NULL.");
        TRACE_FAILURE();
        return false;
    }
    // Comes after the null check, so a null file leaves the former sheet in place; every later
    // failure leaves the sheet empty.
    CleanUpPredecessor();
    initialized = 0;
    resourceID = id;
    if (index != nullptr)
    {
        uint32_t type = 0, entryID = 0;
        // An index that no longer matches the ID fails here instead of loading some other record.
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
    // The range from `id` to `id` finds the entries with just this ID, and the first is taken.
    // `index` then points into `found`, which therefore has to live until the resource is fetched.
    if (index == nullptr && file->IsOpen() && file->IsReading() &&
        file->GetResourceIndexesInRange(SpriteRecord::kResourceType, id, id, &found) &&
        !found.empty())
        index = &found.front().index;
    if (index != nullptr)
        resource = file->GetMappedResourceByIndex(*index);
    // Covers both an ID that was not found and an entry that could not be mapped: `resource` has
    // been null since the clean-up.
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
    // Set before parsing, because the reduction step consults it to decide whether the old bytes
    // are its own to delete.
    dataOwned = 0;
    if (!ParseSpriteImageData())
    {
        LOG_MESSAGE("Parsing the image data was not successful.");
        ReleaseRecord();
        TRACE_FAILURE();
        return false;
    }
    // Parsing may have replaced the mapped record by a reduced copy, and then there is no resource
    // left to describe.
    if (resource != nullptr)
        resource->SetResourceDescription(&spriteName);
    initialized = 1;
    return true;
}

// On success the sheet takes over `source` and deletes it on release, or already during parsing if
// the picture is reduced. On failure it stays the caller's. It must not be the resource this sheet
// already holds, as the clean-up deletes that before `source` is read.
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
    // Taken over only after the length and pointer checks, so that those failures need nothing
    // undone.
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

// Works on a private copy, so the caller may free `record` afterwards. `record` must not point
// into this sheet's own data, which the clean-up releases before the copy is made.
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

// Expects `data`, `dataLength`, `dataOwned` and `resource` to be set by the caller, which also
// cleans up after a failure. The header is decoded into a local and reaches the size and format
// fields only once it is accepted.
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
    // These two verdicts are dealt with first because no header field is used for them; the other
    // refusals below still log the decoded values.
    if (verdict == SpriteRecord::Verdict::kBadMagic || verdict == SpriteRecord::Verdict::kTooShort)
    {
        std::snprintf(summary, sizeof summary,
                      "The sprite format for resource type %s and resource ID %d is incorrect.  "
                      "Perhaps it is corrupted and you should reinstall this game.",
                      "SPRT", static_cast<int>(resourceID));
        LOG_ERROR_SUMMARY(summary);
        // One byte longer than the magic and zeroed, so the text is always terminated. Unprintable
        // bytes become "?" to keep the log readable.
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

    // One long side is enough. This has to come before FinalizeSpriteSetup, so that the texture
    // size and frame geometry describe the reduced picture. The result is not checked: when the
    // reduction fails it has changed no member, and the sheet loads at full size.
    if (loadingReductionFactor != 0 && (width >= minimumReductionSize || height >= minimumReductionSize))
        ApplyReductionFactor();

    // If the picture was reduced, `data` is the copy: it is dropped and the original resource put
    // back, so the caller finds the resource it handed in.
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
    // The pixels now live in the reduced copy, so the original can go. Without a reduction this
    // pointer is null and the delete does nothing.
    delete replacedResource;
    replacedResource = nullptr;
    LOG_MESSAGE("  Sprite initialization complete and successful.");
    return true;
}

// Depends on the frame and sheet sizes and both scales, so it must run again whenever one of them
// changes. The quad is centred on the origin: a 64 by 32 frame spans -32 to 32 and -16 to 16, and
// at scale 0.5 the scaled quad spans half of that.
void SpriteSheet::ComputeDerivedSizes()
{
    scaledWidth = width * xScale;
    scaledHeight = height * yScale;
    // An empty sheet gets 0 rather than a division by zero.
    inverseScaledWidth = scaledWidth != 0 ? 1.0 / scaledWidth : 0.0;
    inverseScaledHeight = scaledHeight != 0 ? 1.0 / scaledHeight : 0.0;
    scaledFrameWidth = frameWidth * xScale;
    scaledFrameHeight = frameHeight * yScale;
    halfScaledFrameWidth = scaledFrameWidth / 2;
    halfScaledFrameHeight = scaledFrameHeight / 2;
    // Dividing by 2.0 keeps the half pixel of odd frames: a width of 33 gives 16.5.
    quadRight = frameWidth / 2.0;
    quadTop = frameHeight / 2.0;
    quadLeft = -frameWidth / 2.0;
    quadBottom = -frameHeight / 2.0;
    scaledQuadRight = quadRight * xScale;
    scaledQuadLeft = quadLeft * xScale;
    scaledQuadTop = quadTop * yScale;
    scaledQuadBottom = quadBottom * yScale;
}

// Replaces the record by a copy whose pixels are the averages of d by d blocks. No member changes
// until the copy is complete, so a failure leaves the sheet as it was.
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
    // Computed in 64 bits so the product cannot wrap. A 1024 by 1024 RGBA sheet halved needs 512 *
    // 512 * 4 = 1048576 bytes plus the header.
    const uint64_t newLength = kHeader + static_cast<uint64_t>(bpp) * newWidth * newHeight;
    uint8_t* copy = new (std::nothrow) uint8_t[newLength];
    if (copy == nullptr)
    {
        LOG_FORMAT("Could not allocate %d bytes for s scaled-down copy of the image.", static_cast<int>(newLength));
        TRACE_FAILURE();
        return false;
    }
    // The scale grows as the picture shrinks, which keeps the drawn size: width 256 at scale 0.5
    // and width 64 at scale 2.0 both come to 128.
    const double newXScale = xScale * d, newYScale = yScale * d;
    // The header is copied whole, then the four changed words are overwritten in the record's own
    // byte order. The frame grid is the same in both pictures.
    std::memcpy(copy, data, kHeader);
    SpriteRecord::WriteWord(copy, SpriteRecord::kWidthOffset, newWidth, recordSwapped);
    SpriteRecord::WriteWord(copy, SpriteRecord::kHeightOffset, newHeight, recordSwapped);
    SpriteRecord::WriteWord(copy, SpriteRecord::kXScaleOffset, SpriteRecord::DoubleToFixed(newXScale), recordSwapped);
    SpriteRecord::WriteWord(copy, SpriteRecord::kYScaleOffset, SpriteRecord::DoubleToFixed(newYScale), recordSwapped);

    const uint8_t* source = data + kHeader;
    uint8_t* target = copy + kHeader;
    const uint32_t area = d * d;
    // Each channel is averaged separately and rounded down: with d = 2, the bytes 10, 11, 11 and
    // 11 sum to 43 and give 10. Columns and rows that do not fill a block are left out: width 10
    // with d = 4 gives 2 columns, and the last two source columns are not read.
    for (uint32_t y = 0; y < newHeight; ++y)
    {
        for (uint32_t x = 0; x < newWidth; ++x)
        {
            for (uint32_t c = 0; c < bpp; ++c)
            {
                uint32_t sum = 0;
                for (uint32_t sy = 0; sy < d; ++sy)
                {
                    // Points at channel `c` of the block's first pixel in source row y * d + sy;
                    // the inner loop then steps one whole pixel at a time.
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
    // The switch has to wait until here, because the averaging above still read from the old
    // bytes.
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

// Gives each frame its rectangle in texture coordinates from 0 to 1, counting frames left to
// right, then downwards. In a grid of 4 by 2, frame 5 is column 1, row 1: left 0.25, right 0.5,
// top 0.5, bottom 1.0.
void SpriteSheet::ComputeFrameGeometry()
{
    frameTextureWidth = framesAcross != 0 ? 1.0 / framesAcross : 0.0;
    frameTextureHeight = framesDown != 0 ? 1.0 / framesDown : 0.0;
    ComputeDerivedSizes();
    // Half the diagonal of the scaled frame, the circle that encloses it at any rotation: 60 by 80
    // at scale 1 gives 30 and 40, so 50.
    const double halfW = xScale * frameWidth / 2, halfH = yScale * frameHeight / 2;
    radius = std::sqrt(halfW * halfW + halfH * halfH);
    // The frame arrays are filled up to kMaxFrames at most. The loop divides by `framesAcross`, so
    // a frame count above zero needs a grid that is not empty.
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

// Wraps a sheet that has no resource yet; one that has is refused. Until the resource has been
// created nothing in the sheet changes, so a failure leaves the record usable.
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
    // From here on the record is read from the new resource. The sheet's own buffer goes, and
    // `dataOwned` must be 0 so that ReleaseRecord frees the bytes through `resource` only. For a
    // radar image the old bytes stay in `pictureHandle` until the next release.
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
        // Clearing the whole field first removes the rest of a longer former name.
        std::memset(field, 0, SpriteRecord::kNameLength);
        // At most kNameLength - 1 bytes are copied, so the field always ends in a zero byte.
        // `spriteName` is assigned the name uncut.
        size_t length = static_cast<size_t>(name.Length());
        if (length > SpriteRecord::kNameLength - 1)
            length = SpriteRecord::kNameLength - 1;
        std::memcpy(field, name.Data(), length);
    }
    spriteName.Assign(name);
    if (resource != nullptr)
        resource->SetResourceDescription(&spriteName);
}

// Builds a miniature with one pixel for each 16 by 16 block of the source. `source` must not be
// this sheet's own record, since that is released before the pixels are read. A source that is
// refused leaves the old record in place but the sheet marked as not initialized.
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
        // If neither order is accepted, `h` and `verdict` stay those of the first attempt, and the
        // messages below report that one.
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
    // The averaging below steps four bytes per pixel, so the other formats cannot pass through it.
    if (h.pixelFormat != SpriteRecord::kRGBA)
    {
        LOG_MESSAGE("The radar miniature can only be made from RGBA sprites.");
        TRACE_FAILURE();
        return false;
    }
    CleanUpPredecessor();
    // Taken from the source rather than from MFile's current order, because header words are
    // copied over unconverted and the rewritten ones must match them.
    recordSwapped = swap;
    glFormat = kGLRGBA;
    layoutCode = h.layoutCode;
    // The sheet is divided first and the frame size derived from the result: 1024 pixels with 4
    // frames across give 64, and frames of 16.
    width = static_cast<uint16_t>(h.width / 16);
    height = static_cast<uint16_t>(h.height / 16);
    framesAcross = h.framesAcross;
    framesDown = h.framesDown;
    frameWidth = static_cast<uint16_t>(width / framesAcross);
    frameHeight = static_cast<uint16_t>(height / framesDown);
    frameCount = h.frameCount;
    // A copy made only for the log, so that it shows the miniature's sizes.
    SpriteRecord::Header sizes = h;
    sizes.width = width;
    sizes.height = height;
    sizes.frameWidth = frameWidth;
    sizes.frameHeight = frameHeight;
    LogSizeLines(sizes);
    // The scale is kept, unlike in ApplyReductionFactor, so the miniature is drawn at a sixteenth
    // of the source's size.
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
    // The trailing parentheses zero the array, so header bytes that nothing below writes are 0.
    pictureHandle = new (std::nothrow) uint8_t[length]();
    if (pictureHandle == nullptr)
    {
        LOG_MESSAGE("Unable to create a new handle to store the new graphic!");
        TRACE_FAILURE();
        return false;
    }
    data = pictureHandle;
    // `pictureHandle` owns these bytes; setting this to 1 would make ReleaseRecord delete them
    // twice.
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
    // The four channels are averaged alike, so their order within the pixel does not matter and is
    // carried over. A block half 255 and half 0 sums to 32640 and gives 127; the largest sum,
    // 65280, gives 255.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (uint32_t c = 0; c < 4; ++c)
            {
                uint32_t sum = 0;
                for (uint32_t sy = 0; sy < 16; ++sy)
                {
                    // Source rows lie `h.width` pixels apart, not width * 16: a source 100 wide
                    // yields 6 columns from 96 pixels, yet the next row starts 100 pixels on.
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
    // Such pixels hold their four bytes in reverse, alpha first and red last.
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

// Hue comes out in degrees from 0 up to 360, saturation and value from 0 to 255. For (200, 100,
// 50) the value is 200, the saturation 150 * 255 / 200 = 191 and the hue 50 / 150 * 60 = 20.
void SpriteSheet::RGBtoHSV(uint8_t red, uint8_t green, uint8_t blue, double* hue, uint8_t* saturation,
                           uint8_t* value)
{
    if (hue == nullptr || saturation == nullptr || value == nullptr)
        return;
    const int maximum = std::max(red, std::max(green, blue));
    const int minimum = std::min(red, std::min(green, blue));
    *value = static_cast<uint8_t>(maximum);
    *saturation = maximum != 0 ? static_cast<uint8_t>((maximum - minimum) * 255 / maximum) : 0;
    // Zero here means all three channels are equal, because any difference gives at least 1 with a
    // maximum of 255 or less. So `delta` below is never zero.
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
    // Happens when red is largest and blue exceeds green: (200, 50, 100) gives -20, which becomes
    // 340.
    if (h < 0.0)
        h += 360.0;
    *hue = h;
}

// The way back from RGBtoHSV, with any hue brought into one turn first. Hue 20, saturation 191 and
// value 200 fall into sector 0 with `f` a third, so green comes from `t` as 100 and blue from `p`
// as 50. Results are cut to whole bytes, not rounded.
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
    // An infinite hue or NaN would survive fmod as NaN, and converting that to an integer is
    // undefined.
    if (!std::isfinite(hue))
        hue = 0.0;
    hue = std::fmod(hue, 360.0);
    // fmod keeps the sign, so -30 arrives here as -30 and becomes 330.
    if (hue < 0.0)
        hue += 360.0;
    int i = static_cast<int>(hue / 60.0);
    // Adding 360 to a tiny negative hue can round to exactly 360, which would give sector 6.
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

// Cells are 30 degrees wide and shifted by half a cell, so that the first is centred on red: hue
// 10 falls into cell 0, hue 20 into cell 1. The remainder brings hues just below 360 back to the
// start.
int SpriteSheet::HueCell(double hue)
{
    return static_cast<int>((hue + 14.99999999994) * 12 * 0.002777777778) % kHueCells;
}

// The factor lies slightly below 1/255, so 255 gives 2.9999 and stays in cell 2 instead of opening
// a fourth. For the same reason 85 is still in cell 0 and 86 is the first in cell 1.
int SpriteSheet::SaturationCell(uint8_t saturation)
{
    return static_cast<int>(saturation * 3 * 0.003921568627);
}

// The same slightly low factor keeps 255 in cell 3, so the cells run from 0 to 3; 63 is in cell 0
// and 64 in cell 1.
int SpriteSheet::ValueCell(uint8_t value)
{
    return static_cast<int>(value * 4 * 0.003921568627);
}

int SpriteSheet::ColorCell(uint8_t red, uint8_t green, uint8_t blue)
{
    return SpriteColourStatistics::CellOf(red, green, blue);
}

// Every query of the popular colours goes through here before it reads them, so a sheet whose
// colours nobody asks for never pays for the count.
void SpriteSheet::EnsurePopularColors() const
{
    if (colourStatistics.Pending())
        ComputePopularColors();
}

const SpriteSheet::PopularColor* SpriteSheet::PopularColors() const
{
    EnsurePopularColors();
    return colourStatistics.Colors();
}

int32_t SpriteSheet::PopularColorTotal() const
{
    EnsurePopularColors();
    return colourStatistics.Total();
}

int32_t SpriteSheet::PopularColorCount() const
{
    EnsurePopularColors();
    return colourStatistics.Count();
}

void SpriteSheet::ComputePopularColors() const
{
    TRACE_FUNCTION();
    // Luminance and alpha pictures have no colours to count, and without pixels or a grid there is
    // nothing to walk.
    if ((glFormat != kGLRGB && glFormat != kGLRGBA) || pixels == nullptr || framesAcross == 0)
    {
        colourStatistics.SettleWithout();
        return;
    }
    const uint32_t bpp = glFormat == kGLRGBA ? 4 : 3;
    // Three-byte pixels always lie in the order red, green, blue; only four-byte ones can be
    // reversed.
    int red = 0, green = 1, blue = 2, alpha = 3;
    if (bpp == 4)
        ChannelOffsets(red, green, blue, alpha);
    // ChannelOffsets gives either order: bytes 0 to 3 or reversed.
    colourStatistics.Compute({pixels, bpp, red == 3, width, frameWidth, frameHeight, framesAcross, firstFrame,
                              lastFrame, frameCount});
}

// The choice depends on `value` alone, so the same value picks the same colour from the same
// sheet. The caller supplies the randomness.
const SpriteSheet::PopularColor* SpriteSheet::GetRandomColor(uint32_t value) const
{
    TRACE_FUNCTION();
    EnsurePopularColors();
    const PopularColor* popularColors = colourStatistics.Colors();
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
        // Works as a draw in thousandths with the shares as running totals: if they were 600, 900
        // and 1000, a cutoff of 700 would pick index 1. When no share exceeds the cutoff, the
        // first colour is returned after the loop.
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
    // The pixel pointer is tested as well because a released sheet keeps its old width and height.
    if (x >= width || y >= height || pixels == nullptr)
        return false;
    if (red == nullptr || green == nullptr || blue == nullptr || alpha == nullptr)
        return false;
    if (glFormat == kGLRGBA)
    {
        int redAt, greenAt, blueAt, alphaAt;
        ChannelOffsets(redAt, greenAt, blueAt, alphaAt);
        // Rows follow each other without padding: x = 3, y = 2 in a sheet 10 wide is pixel 23, at
        // byte 92.
        const uint8_t* pixel = pixels + (static_cast<size_t>(y) * width + x) * 4;
        *red = pixel[redAt];
        *green = pixel[greenAt];
        *blue = pixel[blueAt];
        *alpha = pixel[alphaAt];
    }
    else if (glFormat == kGLRGB)
    {
        // These pixels carry no alpha, so they are reported as fully opaque.
        const uint8_t* pixel = pixels + (static_cast<size_t>(y) * width + x) * 3;
        *red = pixel[0];
        *green = pixel[1];
        *blue = pixel[2];
        *alpha = 255;
    }
    return true;
}

// `text` must have room for 20 bytes. The longest result, "very dark turquoise", has 19 characters
// and just fits with its terminating zero.
void SpriteSheet::HueDescription(double hue, uint8_t saturation, uint8_t value, char* text)
{
    if (text == nullptr)
        return;
    constexpr size_t kSize = 20;
    // With so little saturation the hue says nothing visible, so only the brightness is named.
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
    // Red is the default because its range wraps around: hues from 345 up to 360 and from 0 to
    // below 15 match none of the ranges below, each of which is 30 degrees wide.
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

// `text` needs the same 20 bytes as in HueDescription. (200, 100, 50) has hue 20, saturation 191
// and value 200, and reads "medium orange".
void SpriteSheet::RGBDescription(uint8_t red, uint8_t green, uint8_t blue, char* text)
{
    if (text == nullptr)
        return;
    double hue = 0;
    uint8_t saturation = 0, value = 0;
    RGBtoHSV(red, green, blue, &hue, &saturation, &value);
    HueDescription(hue, saturation, value, text);
}
