// Text encodings at the edge of the program.
//
// The game keeps its texts as Mac Roman bytes (records, fonts, names); the
// file system, the strings table and SDL speak UTF-8. These two functions are
// the only conversions between them.
//
// MacRomanToUtf8 never fails: every Mac Roman byte has a Unicode character.
// Utf8ToMacRoman is strict: malformed UTF-8 (overlong forms, surrogates, code
// points above U+10FFFF, cut sequences) and characters that Mac Roman cannot
// show make it answer false and leave `macRoman` empty.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string MacRomanToUtf8(std::string_view macRoman);
bool Utf8ToMacRoman(std::string_view utf8, std::string& macRoman);
bool IsValidUtf8(std::string_view utf8);

} // namespace platform
