/*
 * Turns a text file of "key = value" lines into a map from Mac Roman keys to values.
 * LoadStringsTable checks the file, reads it whole into memory and hands the text to
 * ParseStringsTable, which cuts it into lines, splits each entry at its first unescaped '=', trims
 * both sides, resolves their escapes and converts them. A bad line costs only itself: it is
 * logged, counted and passed over. A file that fails a check or a read leaves the table empty.
 * Nothing is kept between calls.
 */
#include "PlatformStrings.h"

#include "PlatformLog.h"
#include "PlatformText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Narrows the caller's view in place and copies nothing; a text of blanks alone ends up empty.
void TrimBlanks(std::string_view& text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
}

// Resolves the escapes of one side of an entry; false for an unknown escape.
bool Unescape(std::string_view text, std::string& out)
{
    // On a false answer `out` holds the part resolved so far, so the caller must drop it.
    out.clear();
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (c != '\\')
        {
            out.push_back(c);
            continue;
        }
        // A backslash at the very end has nothing to escape and refuses the entry. The step also
        // moves past the escaped character, so the second backslash of a pair does not open a new
        // escape.
        if (++i >= text.size())
            return false;
        switch (text[i])
        {
        case '\\': out.push_back('\\'); break;
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case '=': out.push_back('='); break;
        case '#': out.push_back('#'); break;
        case 's': out.push_back(' '); break;
        default: return false;
        }
    }
    return true;
}

// Position of the first '=' that is not escaped, or npos.
size_t FindSeparator(std::string_view line)
{
    // The character after a backslash is skipped whatever it is, which keeps pairs together:
    // `a\=b=c` splits at index 4, while in `a\\=b` the two backslashes belong together and the
    // split is at index 3.
    for (size_t i = 0; i < line.size(); ++i)
    {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '=')
            return i;
    }
    return std::string_view::npos;
}

} // namespace

int ParseStringsTable(std::string_view text, StringsTable& table)
{
    table.clear();
    // Left in place, the mark would stick to the first line, and a '#' there would no longer open
    // a comment.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    int refused = 0;
    int lineNumber = 0;
    while (!text.empty())
    {
        // Counted before anything is skipped, so that the logged numbers match the file's own
        // lines, blank and comment lines included.
        ++lineNumber;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline: `end` is then npos, the line is all that remains, and
        // removing everything ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view trimmed = line;
        TrimBlanks(trimmed);
        if (trimmed.empty() || trimmed.front() == '#')
            continue;

        size_t separator = FindSeparator(trimmed);
        if (separator == std::string_view::npos)
        {
            PLATFORM_LOG_FORMAT("Strings table line %d has no '=' and is skipped.", lineNumber);
            ++refused;
            continue;
        }
        std::string_view keyText = trimmed.substr(0, separator);
        std::string_view valueText = trimmed.substr(separator + 1);
        // Trimming must come before the escapes are resolved, or a blank written as `\s` would be
        // lost. The line `name = \sBob` gives the key "name" and the value " Bob".
        TrimBlanks(keyText);
        TrimBlanks(valueText);
        std::string key, value;
        if (!Unescape(keyText, key) || !Unescape(valueText, value))
        {
            PLATFORM_LOG_FORMAT("Strings table line %d has an unknown escape and is skipped.", lineNumber);
            ++refused;
            continue;
        }
        std::string macKey;
        if (key.empty() || !Utf8ToMacRoman(key, macKey))
        {
            PLATFORM_LOG_FORMAT("Strings table line %d has an empty or unusable key and is skipped.", lineNumber);
            ++refused;
            continue;
        }
        LocalizedValue entry;
        // A false answer has two causes, malformed UTF-8 or a character without a Mac Roman byte;
        // IsValidUtf8 below tells them apart, because only the first refuses the line.
        if (!Utf8ToMacRoman(value, entry.text))
        {
            // Valid UTF-8 that Mac Roman cannot show is kept, and shows as the key.
            if (!IsValidUtf8(value))
            {
                PLATFORM_LOG_FORMAT("Strings table line %d is not valid UTF-8 and is skipped.", lineNumber);
                ++refused;
                continue;
            }
            PLATFORM_LOG_FORMAT("Strings table line %d has a value that cannot be shown in Mac Roman.", lineNumber);
            entry.text.clear();
            entry.convertible = false;
        }
        // emplace leaves an existing entry as it is. A repeated key is logged but does not count
        // as refused.
        if (!table.emplace(std::move(macKey), std::move(entry)).second)
            PLATFORM_LOG_FORMAT("Strings table line %d repeats a key; the first entry holds.", lineNumber);
    }
    return refused;
}

bool LoadStringsTable(const std::string& path, StringsTable& table, int* refusedLines, bool* cut)
{
    // The results are reset before the first check, so that every early return leaves an empty
    // table, 0 refused lines and no cut.
    table.clear();
    if (refusedLines != nullptr)
        *refusedLines = 0;
    if (cut != nullptr)
        *cut = false;
    // What is there is looked at before it is opened, and opened without
    // waiting: a named pipe or a device in the table's place would hold the
    // start forever.
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
    {
        PLATFORM_LOG_FORMAT("Got error %d trying to look at the strings table.", errno);
        return false;
    }
    if (!S_ISREG(info.st_mode))
    {
        PLATFORM_LOG_FORMAT("The strings table \"%s\" is not a file; it is not used.", path.c_str());
        return false;
    }
    // O_NOCTTY keeps a terminal from becoming the program's controlling one, and O_CLOEXEC keeps
    // the descriptor out of programs started by exec.
    int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
    {
        PLATFORM_LOG_FORMAT("Got error %d trying to open the strings table.", errno);
        return false;
    }
    // What was opened is looked at again: the name may have changed hands.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
    {
        PLATFORM_LOG_FORMAT("The strings table \"%s\" is not a file; it is not used.", path.c_str());
        close(descriptor);
        return false;
    }
    // Tested before the buffer is made, so at most 1 MiB is allocated; a file of exactly that size
    // passes.
    if (static_cast<unsigned long long>(info.st_size) > kMaxStringsTableBytes)
    {
        PLATFORM_LOG_MESSAGE("The strings table is larger than 1 MiB; it is not used.");
        close(descriptor);
        return false;
    }
    std::string text(static_cast<size_t>(info.st_size), '\0');
    size_t done = 0;
    // One read may return less than was asked for, so the loop goes on until the buffer is full. A
    // read broken off by a signal is tried again; 0 means the file became shorter than fstat said.
    while (done < text.size())
    {
        ssize_t got = read(descriptor, text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    close(descriptor);
    if (done != text.size())
    {
        PLATFORM_LOG_MESSAGE("The strings table could not be read whole; it is not used.");
        return false;
    }
    // A text ending in "a = b" without a newline counts as cut, but its last line is still parsed;
    // an empty file is not cut.
    if (cut != nullptr)
        *cut = !text.empty() && text.back() != '\n';
    int refused = ParseStringsTable(text, table);
    if (refusedLines != nullptr)
        *refusedLines = refused;
    PLATFORM_LOG_FORMAT("Read %d localized strings (%d lines refused).", static_cast<int>(table.size()), refused);
    return true;
}

} // namespace platform
