#include "PlatformText.h"

#include <cstring>

namespace platform {

namespace {

// Unicode of Mac Roman 0x80 to 0xFF; 0x00 to 0x7F are ASCII.
constexpr uint16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

size_t EncodeUtf8(uint32_t codePoint, char* output)
{
    if (codePoint < 0x80)
    {
        output[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800)
    {
        output[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        output[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    output[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    output[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    output[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 3;
}

// Decodes one character; `valid` tells whether the bytes were well-formed UTF-8.
// Returns the bytes used: the whole sequence when valid, 1 otherwise.
size_t DecodeOne(const unsigned char* bytes, size_t length, uint32_t& codePoint, bool& valid)
{
    valid = false;
    codePoint = 0xFFFD;
    unsigned char lead = bytes[0];
    if (lead < 0x80)
    {
        codePoint = lead;
        valid = true;
        return 1;
    }
    size_t count = 0;
    uint32_t value = 0;
    uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0)
        count = 2, value = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        count = 3, value = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        count = 4, value = lead & 0x07, minimum = 0x10000;
    if (count == 0 || count > length)
        return 1;
    for (size_t i = 1; i < count; ++i)
    {
        if ((bytes[i] & 0xC0) != 0x80)
            return 1;
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 1;
    codePoint = value;
    valid = true;
    return count;
}

} // namespace

uint32_t MacRomanToUnicode(uint8_t character)
{
    return character < 0x80 ? character : kMacRomanHigh[character - 0x80];
}

bool UnicodeToMacRoman(uint32_t codePoint, uint8_t& character)
{
    if (codePoint < 0x80)
    {
        character = static_cast<uint8_t>(codePoint);
        return true;
    }
    // The old currency sign shares the euro's place.
    if (codePoint == 0x00A4)
        codePoint = 0x20AC;
    for (int i = 0; i < 128; ++i)
    {
        if (kMacRomanHigh[i] == codePoint)
        {
            character = static_cast<uint8_t>(0x80 + i);
            return true;
        }
    }
    return false;
}

size_t DecodeUtf8(const char* text, size_t length, uint32_t& codePoint)
{
    if (text == nullptr || length == 0 || text[0] == '\0')
        return 0;
    bool valid = false;
    return DecodeOne(reinterpret_cast<const unsigned char*>(text), length, codePoint, valid);
}

size_t MacRomanToUtf8(const char* text, char* output, size_t outputSize)
{
    if (output == nullptr || outputSize == 0)
        return 0;
    size_t written = 0;
    for (const char* at = text != nullptr ? text : ""; *at != '\0'; ++at)
    {
        char encoded[3];
        size_t size = EncodeUtf8(MacRomanToUnicode(static_cast<uint8_t>(*at)), encoded);
        if (written + size >= outputSize)
            break;
        std::memcpy(output + written, encoded, size);
        written += size;
    }
    output[written] = '\0';
    return written;
}

size_t Utf8ToMacRoman(const char* text, char* output, size_t outputSize)
{
    if (output == nullptr || outputSize == 0)
        return 0;
    size_t written = 0;
    size_t length = text != nullptr ? std::strlen(text) : 0;
    size_t at = 0;
    while (at < length && written + 1 < outputSize)
    {
        uint32_t codePoint = 0;
        size_t used = DecodeUtf8(text + at, length - at, codePoint);
        if (used == 0)
            break;
        at += used;
        uint8_t character = '?';
        if (!UnicodeToMacRoman(codePoint, character))
            character = '?';
        output[written++] = static_cast<char>(character);
    }
    output[written] = '\0';
    return written;
}

std::string MacRomanToUtf8(std::string_view macRoman)
{
    std::string out;
    out.reserve(macRoman.size() * 2);
    for (char c : macRoman)
    {
        char encoded[3];
        size_t size = EncodeUtf8(MacRomanToUnicode(static_cast<uint8_t>(c)), encoded);
        out.append(encoded, size);
    }
    return out;
}

bool Utf8ToMacRoman(std::string_view utf8, std::string& macRoman)
{
    macRoman.clear();
    std::string out;
    out.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t at = 0;
    while (at < utf8.size())
    {
        uint32_t code = 0;
        bool valid = false;
        at += DecodeOne(bytes + at, utf8.size() - at, code, valid);
        uint8_t character = 0;
        if (!valid || !UnicodeToMacRoman(code, character))
            return false;
        out.push_back(static_cast<char>(character));
    }
    macRoman = std::move(out);
    return true;
}

bool IsValidUtf8(std::string_view utf8)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t at = 0;
    while (at < utf8.size())
    {
        uint32_t code = 0;
        bool valid = false;
        at += DecodeOne(bytes + at, utf8.size() - at, code, valid);
        if (!valid)
            return false;
    }
    return true;
}

} // namespace platform
