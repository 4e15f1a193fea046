// The localized strings table.
//
// The table is the UTF-8 text file "Localizable.strings" in the Resources
// folder beside the program. Format, one entry per line:
//
//     # a comment (a line whose first non-blank character is '#')
//     key = value
//
// - Blank lines and comment lines are skipped; a UTF-8 byte order mark at the
//   start of the file is skipped; lines may end in LF or CR LF.
// - The key is the text before the first unescaped '=', the value the text
//   after it; blanks and tabs around both are dropped.
// - Escapes in keys and values: \\ backslash, \n newline, \t tab, \= equals
//   sign, \# number sign, \s space (to keep a leading or trailing blank).
// - A line without '=', with an empty key, with an unknown escape, with
//   malformed UTF-8 or a key that Mac Roman cannot show is refused with a log
//   line and skipped. The first of two entries with the same key holds.
// - Keys and values are held as Mac Roman text, the program's own; a value
//   that Mac Roman cannot show is kept as "unconvertible" and shows as the key
//   in angle brackets.
// - The file may be at most 1 MiB; a larger file is refused whole.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace platform {

struct LocalizedValue
{
    std::string text;          // Mac Roman
    bool convertible = true;   // false when the value has no Mac Roman form
};

// Keyed by the Mac Roman key; lookups by string_view allocate nothing.
using StringsTable = std::map<std::string, LocalizedValue, std::less<>>;

constexpr size_t kMaxStringsTableBytes = 1024 * 1024;
constexpr const char* kStringsTableName = "Localizable.strings";

// Parses the table text into `table` (which is cleared first). Returns the
// number of refused lines; each refusal is logged with its line number.
int ParseStringsTable(std::string_view text, StringsTable& table);

// Reads and parses the table file at `path`; false when the file cannot be
// read or is too large (the table is then empty). The number of refused lines
// goes to `refused` when it is given (0 when the file was not read), and
// whether the file's last line is cut short (it has text but no line end: the
// file was cut in the middle of a line) to `cut`.
bool LoadStringsTable(const std::string& path, StringsTable& table, int* refused = nullptr, bool* cut = nullptr);

} // namespace platform
