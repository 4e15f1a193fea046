/*
 * Converts text between Mac Roman bytes and UTF-8, one character at a time, by way of its Unicode
 * code. Outward, a high byte indexes the table and AppendUtf8 writes the code found there; inward,
 * DecodeUtf8 checks and reads one character and MacRomanByteOf searches the same table backwards.
 * Because one table serves both directions, a Mac Roman text survives the round trip. IsValidUtf8
 * runs the decoder alone, and no function keeps state between calls.
 */
#include "PlatformText.h"

#include <cstdint>

namespace platform {

namespace {

// Unicode characters of the Mac Roman bytes 0x80 to 0xFF; 0x00 to 0x7F are ASCII.
constexpr uint16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// Writes at most three bytes, enough for the table's 16-bit codes; a code above 0xFFFF must not be
// passed. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80)
    {
        out.push_back(static_cast<char>(code));
    }
    else if (code < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Mac Roman byte of a Unicode character, or -1 when it has none.
int MacRomanByteOf(uint32_t code)
{
    if (code < 0x80)
        return static_cast<int>(code);
    // The position in the table gives the byte: 0x20AC stands at index 91, so its byte is 0x80 +
    // 91 = 0xDB.
    for (int i = 0; i < 128; ++i)
        if (kMacRomanHigh[i] == code)
            return 0x80 + i;
    return -1;
}

// Decodes one character at `at`; false for malformed UTF-8.
bool DecodeUtf8(std::string_view text, size_t& at, uint32_t& code)
{
    // `at` must be inside the text. It moves past the character only on success; after a failure
    // it still points at the bad sequence, though `code` may have changed.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t first = byte(at);
    size_t extra;
    uint32_t minimum;
    if (first < 0x80)
    {
        code = first;
        at += 1;
        return true;
    }
    if ((first & 0xE0) == 0xC0)
    {
        extra = 1;
        // The smallest code that needs this length. The bytes C0 80 decode to 0, which is below
        // 0x80, and are refused as overlong.
        minimum = 0x80;
        code = first & 0x1F;
    }
    else if ((first & 0xF0) == 0xE0)
    {
        extra = 2;
        minimum = 0x800;
        code = first & 0x0F;
    }
    else if ((first & 0xF8) == 0xF0)
    {
        extra = 3;
        minimum = 0x10000;
        code = first & 0x07;
    }
    else
    {
        return false;
    }
    // Tested before the following bytes are read, so a sequence cut at the end of the text never
    // reads past it.
    if (text.size() - at <= extra)
        return false;
    for (size_t i = 1; i <= extra; ++i)
    {
        uint8_t next = byte(at + i);
        if ((next & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (next & 0x3F);
    }
    // The range can only be judged once all bits are gathered: four bytes can hold codes above
    // 0x10FFFF, and three can hold surrogates.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    at += extra + 1;
    return true;
}

} // namespace

std::string MacRomanToUtf8(std::string_view macRoman)
{
    std::string out;
    out.reserve(macRoman.size() * 2);
    for (char c : macRoman)
    {
        // char may be signed; without the cast, bytes from 0x80 up would be negative and miss the
        // table.
        uint8_t value = static_cast<uint8_t>(c);
        AppendUtf8(out, value < 0x80 ? value : kMacRomanHigh[value - 0x80]);
    }
    return out;
}

bool Utf8ToMacRoman(std::string_view utf8, std::string& macRoman)
{
    // Cleared first and filled only at the end, so a failure leaves it empty. For the same reason
    // `utf8` must not be a view of `macRoman` itself.
    macRoman.clear();
    std::string out;
    // Each character takes at least one byte of UTF-8 and becomes exactly one byte, so this is
    // always room enough.
    out.reserve(utf8.size());
    size_t at = 0;
    while (at < utf8.size())
    {
        uint32_t code = 0;
        if (!DecodeUtf8(utf8, at, code))
            return false;
        int value = MacRomanByteOf(code);
        if (value < 0)
            return false;
        out.push_back(static_cast<char>(value));
    }
    macRoman = std::move(out);
    return true;
}

bool IsValidUtf8(std::string_view utf8)
{
    // An empty text is valid, since the loop never runs.
    size_t at = 0;
    uint32_t code = 0;
    while (at < utf8.size())
        if (!DecodeUtf8(utf8, at, code))
            return false;
    return true;
}

} // namespace platform
