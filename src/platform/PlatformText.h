// Text encodings at the edge of the program.
//
// The game keeps its texts as Mac Roman bytes (records, fonts, names); the
// file system, the strings table and SDL speak UTF-8. Convert at the boundary,
// and only there. Every Mac Roman byte has a Unicode character, so the way out
// never loses anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

uint32_t MacRomanToUnicode(uint8_t character);
// The Mac Roman byte of a Unicode character; false when it has none.
bool UnicodeToMacRoman(uint32_t codePoint, uint8_t& character);

// Decodes one UTF-8 character at `text` (at most `length` bytes); returns the bytes
// used (0 at the end of the text). Malformed input yields U+FFFD for one byte.
size_t DecodeUtf8(const char* text, size_t length, uint32_t& codePoint);

// Lenient, into fixed buffers (input from SDL): a character that Mac Roman cannot
// hold becomes '?'. Outputs are always terminated (an output size of 0 writes
// nothing); both return the length written, without the terminator.
size_t MacRomanToUtf8(const char* text, char* output, size_t outputSize);
size_t Utf8ToMacRoman(const char* text, char* output, size_t outputSize);

// Strict, into strings (names on disk, the strings table): malformed UTF-8
// (overlong forms, surrogates, code points above U+10FFFF, cut sequences) and
// characters that Mac Roman cannot show make Utf8ToMacRoman answer false and
// leave `macRoman` empty.
std::string MacRomanToUtf8(std::string_view macRoman);
bool Utf8ToMacRoman(std::string_view utf8, std::string& macRoman);
bool IsValidUtf8(std::string_view utf8);

} // namespace platform
