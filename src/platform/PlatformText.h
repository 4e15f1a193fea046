// Text at the edge of the platform.
//
// Inside the game text is Mac Roman, one byte a character, as its records and fonts
// store it. The platform speaks UTF-8: convert at the boundary, and only there.
// A character that Mac Roman cannot hold becomes '?' on the way in; every Mac Roman
// byte has a Unicode character, so the way out never loses anything. Outputs are
// always terminated (an output size of 0 writes nothing).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

uint32_t MacRomanToUnicode(uint8_t character);
// The Mac Roman byte of a Unicode character; false when it has none.
bool UnicodeToMacRoman(uint32_t codePoint, uint8_t& character);

// Decodes one UTF-8 character at `text` (at most `length` bytes); returns the bytes
// used (0 at the end of the text). Malformed input yields U+FFFD for one byte.
size_t DecodeUtf8(const char* text, size_t length, uint32_t& codePoint);

// Both return the length written, without the terminator.
size_t MacRomanToUtf8(const char* text, char* output, size_t outputSize);
size_t Utf8ToMacRoman(const char* text, char* output, size_t outputSize);

} // namespace platform
