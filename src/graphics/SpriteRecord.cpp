/*
 * Turns stored sprite headers into checked values and back, keeping no state between calls: each
 * function works on the caller's buffer and arguments. Decode tests length and magic, reads the
 * bytes through the field table into a SpriteHeaderRecord, converts its words into a Header and
 * then judges them. WriteHeader goes the other way through the same table, from Fields to bytes,
 * and checks nothing. Both rely on the fixed-point and pixel-format helpers, while ReadWord and
 * WriteWord reach one word at a given offset.
 */
#include "SpriteRecord.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Logger.h"

// The 17th byte is the literal's terminating zero; only the first 16 are stored and compared.
const char SpriteRecord::kMagic[17] = "ZQ-OpenGLSprite ";
const char SpriteRecord::kVersionText[7] = "2002a ";

// Reverses the four bytes, 0x11223344 to 0x44332211. Doing it twice gives the value back, so
// reading and writing share it.
uint32_t SpriteRecord::SwapWord(uint32_t value)
{
    return ((value & 0x000000FFu) << 24) | ((value & 0x0000FF00u) << 8) |
           ((value & 0x00FF0000u) >> 8) | ((value & 0xFF000000u) >> 24);
}

uint32_t SpriteRecord::ReadWord(const uint8_t* record, size_t offset, bool swap)
{
    // Copied bytewise because the record pointer need not be aligned for a word. The caller must
    // make sure that four bytes exist at the offset.
    uint32_t value = 0;
    std::memcpy(&value, record + offset, sizeof value);
    return swap ? SwapWord(value) : value;
}

void SpriteRecord::WriteWord(uint8_t* record, size_t offset, uint32_t value, bool swap)
{
    if (swap)
        value = SwapWord(value);
    std::memcpy(record + offset, &value, sizeof value);
}

double SpriteRecord::FixedToDouble(uint32_t word)
{
    // The high half is the whole part and the low half counts 65536ths: 0x00018000 gives 1 + 32768
    // / 65536 = 1.5. The word is unsigned, so no negative value comes out.
    return static_cast<double>(word >> 16) + static_cast<double>(word & 0xFFFFu) / 65536.0;
}

uint32_t SpriteRecord::DoubleToFixed(double value)
{
    // Written as a negated comparison so that NaN gives 0 too, along with zero and negative
    // values.
    if (!(value > 0.0))
        return 0;
    // The whole part has only 16 bits; larger values stop at the highest word instead of wrapping.
    if (value >= 65536.0)
        return 0xFFFFFFFFu;
    double whole = std::floor(value);
    // The fraction is cut, not rounded: 0.1 gives 6553 from 6553.6.
    uint32_t fraction = static_cast<uint32_t>((value - whole) * 65536.0);
    if (fraction > 0xFFFFu)
        fraction = 0xFFFFu;
    return (static_cast<uint32_t>(whole) << 16) | fraction;
}

double SpriteRecord::CutToOneDecimal(double value)
{
    // The cast drops the rest towards zero: 1.25 becomes 12.5, then 12, then about 1.2.
    return static_cast<double>(static_cast<int64_t>(value * 10.0)) * 0.1;
}

uint32_t SpriteRecord::BytesPerPixel(uint32_t pixelFormat)
{
    switch (pixelFormat)
    {
    case kRGB: return 3;
    case kRGBA: return 4;
    case kLuminance: return 1;
    case kLuminanceAlpha: return 2;
    case kAlpha: return 1;
    // Decode takes 0 as the sign of an unknown format and refuses the record.
    default: return 0;
    }
}

// Never answers ABGR, though RGBA pixels may be packed that way; a writer has to name that code
// itself.
uint32_t SpriteRecord::LayoutCodeFor(uint32_t pixelFormat)
{
    switch (pixelFormat)
    {
    case kRGB: return kLayoutRGB;
    case kRGBA: return kLayoutRGBA;
    case kLuminance: return kLayoutL;
    case kLuminanceAlpha: return kLayoutLA;
    case kAlpha: return kLayoutA;
    default: return 0;
    }
}

bool SpriteRecord::IsKnownLayoutCode(uint32_t code)
{
    return code == kLayoutRGB || code == kLayoutRGBA || code == kLayoutL || code == kLayoutLA ||
           code == kLayoutA || code == kLayoutABGR;
}

bool SpriteRecord::HasMagic(const uint8_t* record, size_t length)
{
    // The length is tested before the comparison, so a short buffer is not read past its end.
    return record != nullptr && length >= kMagicLength &&
           std::memcmp(record + kMagicOffset, kMagic, kMagicLength) == 0;
}

// The first failing check decides the verdict. A record refused for length or magic leaves the
// header at its defaults; one refused later leaves the values read, with first and last frame not
// yet brought within the grid.
SpriteRecord::Verdict SpriteRecord::Decode(const uint8_t* record, size_t length, bool swap,
                                           Header& header)
{
    TRACE_FUNCTION();
    header = Header{};
    if (record == nullptr || length < kHeaderSize)
        return Verdict::kTooShort;
    if (!HasMagic(record, length))
        return Verdict::kBadMagic;

    SpriteHeaderRecord stored;
    RecordLayout::Read(record, length, SpriteHeaderLayout::kFields, swap, stored);

    // The name runs to its terminating zero, at most 34 characters.
    size_t nameLength = 0;
    // A name that fills all 34 bytes has no terminating zero, so the count must stop the loop as
    // well.
    while (nameLength < kNameLength && stored.name[nameLength] != 0)
        ++nameLength;
    std::memcpy(header.name, stored.name, nameLength);
    header.name[nameLength] = '\0';

    header.pixelFormat = stored.pixelFormat;
    header.tilingWord = stored.tiling;
    header.tiling = header.tilingWord == 1;
    header.width = static_cast<uint16_t>(stored.width);
    header.height = static_cast<uint16_t>(stored.height);
    header.framesAcross = static_cast<uint16_t>(stored.framesAcross);
    header.framesDown = static_cast<uint16_t>(stored.framesDown);
    header.loopWord = stored.loopFormat;
    // An unknown loop word plays as plain looping; loopWord keeps what was stored.
    header.loopFormat = header.loopWord <= kReverseLooping ? static_cast<uint16_t>(header.loopWord) : 0;
    header.firstFrame = static_cast<uint16_t>(stored.firstFrame);
    header.lastFrame = static_cast<uint16_t>(stored.lastFrame);
    header.frameCount = static_cast<uint16_t>(static_cast<uint32_t>(header.framesAcross) * header.framesDown);
    // An empty grid is refused only further down, so the division needs its own guard. A remainder
    // is dropped: width 100 with 3 across gives frames 33 wide.
    if (header.framesAcross != 0)
        header.frameWidth = static_cast<uint16_t>(header.width / header.framesAcross);
    if (header.framesDown != 0)
        header.frameHeight = static_cast<uint16_t>(header.height / header.framesDown);
    header.xScale = CutToOneDecimal(FixedToDouble(stored.xScale));
    header.yScale = CutToOneDecimal(FixedToDouble(stored.yScale));
    header.frameRate = FixedToDouble(stored.frameRate);
    header.layoutCode = stored.layoutCode;
    header.bytesPerPixel = BytesPerPixel(header.pixelFormat);
    // Widened to 64 bits before multiplying, since 65535 x 65535 x 4 does not fit in 32.
    header.pixelBytes = static_cast<uint64_t>(header.width) * header.height * header.bytesPerPixel;

    // The 16-bit product of the grid, as the record has always been read, and
    // the real one: a grid like 256 x 256 must not wrap to 0 and pass.
    const uint32_t realFrames = static_cast<uint32_t>(header.framesAcross) * header.framesDown;
    if (header.frameCount > kMaxFrames || realFrames > kMaxFrames)
        return Verdict::kTooManyFrames;
    // From here on frameCount is 1 to 64, so frameCount - 1 below cannot wrap.
    if (header.framesAcross == 0 || header.framesDown == 0)
        return Verdict::kEmptyGrid;
    if (header.bytesPerPixel == 0)
        return Verdict::kUnknownPixelFormat;
    if (header.layoutCode == kLayoutABGR && header.pixelFormat != kRGBA)
        return Verdict::kLayoutMismatch;
    // The subtraction cannot wrap after the length test at the top. Surplus bytes behind the
    // pixels are accepted.
    if (header.pixelBytes > length - kHeaderSize)
        return Verdict::kPixelsMissing;

    // Animation frames beyond the grid would index past the frame tables.
    if (header.lastFrame >= header.frameCount)
        header.lastFrame = static_cast<uint16_t>(header.frameCount - 1);
    if (header.firstFrame >= header.frameCount)
        header.firstFrame = static_cast<uint16_t>(header.frameCount - 1);
    return Verdict::kAccepted;
}

const char* SpriteRecord::VerdictText(Verdict verdict)
{
    switch (verdict)
    {
    case Verdict::kAccepted: return "The sprite record is valid.";
    case Verdict::kTooShort: return "The sprite record is shorter than its header.";
    case Verdict::kBadMagic: return "The sprite record does not start with the sprite magic.";
    case Verdict::kTooManyFrames: return "The sprite record has more than 64 frames.";
    case Verdict::kEmptyGrid: return "The sprite record has no frames across or no frames down.";
    case Verdict::kUnknownPixelFormat: return "The sprite record has an unknown pixel format.";
    case Verdict::kLayoutMismatch: return "The sprite record packs ABGR words but its pixels are not RGBA.";
    case Verdict::kPixelsMissing: return "The sprite record holds fewer pixel bytes than its header promises.";
    }
    // Reached only by a value outside the enumeration.
    return "The sprite record is invalid.";
}

void SpriteRecord::WriteHeader(uint8_t* record, const Fields& fields, bool swap, const char* date)
{
    TRACE_FUNCTION();
    SpriteHeaderRecord stored{};
    std::memcpy(stored.magic, kMagic, kMagicLength);
    std::memcpy(stored.version, kVersionText, kVersionLength);

    // Padded with blanks and no terminating zero, so "Ball" is read back by Decode with 30 blanks
    // behind it.
    std::memset(stored.name, ' ', kNameLength);
    const char* name = fields.name != nullptr ? fields.name : "";
    size_t nameLength = std::strlen(name);
    if (nameLength > kNameLength)
        nameLength = kNameLength;
    std::memcpy(stored.name, name, nameLength);

    char text[64];
    // A given date must have 20 readable bytes; it needs no terminator.
    if (date != nullptr)
        std::memcpy(stored.date, date, kDateLength);
    else
    {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // With a four-digit year this makes exactly 20 characters, the last a blank, so the field
        // is filled without the terminator.
        std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d ", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
        std::memcpy(stored.date, text, kDateLength);
    }
    // The trailing blanks fill the field for short numbers, 128 giving "128" and five blanks;
    // digits past the eighth are cut off.
    std::snprintf(text, sizeof text, "%u        ", static_cast<unsigned>(fields.resourceID));
    std::memcpy(stored.idText, text, kIDTextLength);

    stored.pixelFormat = fields.pixelFormat;
    stored.tiling = fields.tiling;
    stored.width = fields.width;
    stored.height = fields.height;
    stored.framesAcross = fields.framesAcross;
    stored.framesDown = fields.framesDown;
    stored.loopFormat = fields.loopFormat;
    stored.firstFrame = fields.firstFrame;
    stored.lastFrame = fields.lastFrame;
    stored.xScale = DoubleToFixed(fields.xScale);
    stored.yScale = DoubleToFixed(fields.yScale);
    stored.frameRate = DoubleToFixed(fields.frameRate);
    stored.layoutCode = fields.layoutCode != 0 ? fields.layoutCode : LayoutCodeFor(fields.pixelFormat);
    const uint32_t reserved[] = {0x52657331, 0x52657332, 0x52657333, 0x52657334, 0x52657335}; // 'Res1' .. 'Res5'
    static_assert(sizeof(reserved) == sizeof(stored.reserved));
    // Copied in host order; the field table marks these words for swapping like the numeric ones.
    std::memcpy(stored.reserved, reserved, sizeof(reserved));
    stored.dataTag = kDataTag;
    // The caller's buffer must have room for the whole header.
    RecordLayout::Write(stored, SpriteHeaderLayout::kFields, swap, record);
}
