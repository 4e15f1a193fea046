#include "MStringLocalizer.h"

#include "DataFileTrouble.h"
#include "Logger.h"
#include "MString.h"
#include "PlatformWeb.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <sys/stat.h>

namespace {

const char* const kDamagedStringsKey =
    "The strings file %s is damaged, so some texts show in their original wording.  Reinstall the game to "
    "replace the file.";
const char* const kNotAFileStringsKey =
    "The strings file %s is not a file, so some texts show in their original wording.  Reinstall the game to "
    "replace it.";
const char* const kMissingStringsKey =
    "The strings file %s is missing, so some texts show in their original wording.  Reinstall the game to "
    "replace the file.";

// The words every notice needs, in English, for a table that lacks them: a
// notice that the table is damaged must still be read and closed.
constexpr struct
{
    const char* key;
    const char* text;
} kBuiltInWords[] = {
    {"dialog.ok", "OK"},
    {"dialog.cancel", "Cancel"},
    {"dialog.back", "Back"},
    {"dialog.done", "Done"},
};

// Whether `key` is one of the table's own names for a text ("screen.name",
// "audio.level.10": a letter first, then letters, digits and single dots
// between them), which has no wording of its own: a table that lacks one is
// not whole. A text the game asks for in its English wording is shown as
// itself when the table lacks it, as it may.
bool IsTableName(const char* key)
{
    if (!((*key >= 'a' && *key <= 'z') || (*key >= 'A' && *key <= 'Z')))
        return false;
    bool dotted = false;
    for (const char* c = key; *c != '\0'; ++c)
    {
        const bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (*c == '.')
        {
            if (c == key || c[1] == '\0' || c[-1] == '.')
                return false;
            dotted = true;
        }
        else if (!letter)
            return false;
    }
    return dotted;
}

const char* BuiltInWords(const char* key)
{
    for (const auto& words : kBuiltInWords)
        if (std::strcmp(words.key, key) == 0)
            return words.text;
    return key;
}

} // namespace

MStringLocalizer* MStringLocalizer::stringLocalizer = nullptr;
MStringLocalizer stringLocalizer;

MStringLocalizer::MStringLocalizer()
{
    initialized = 0;
    stringLocalizer = this;
}

MStringLocalizer::~MStringLocalizer()
{
    initialized = 0;
    if (stringLocalizer == this)
        stringLocalizer = nullptr;
}

void MStringLocalizer::LoadTableOnce()
{
    if (tableLoaded)
        return;
    tableLoaded = true;
    std::string folder = platform::ResourcesFolder();
    const std::string path = folder.empty() ? std::string() : folder + "/" + platform::kStringsTableName;
    int refused = 0;
    bool cut = false;
    const bool read = !path.empty() && platform::LoadStringsTable(path, table, &refused, &cut);
    if (!read)
        LOG_MESSAGE("No strings table could be read; every text shows as its key.");
    else if (table.empty() || cut)
        LOG_MESSAGE("The strings table is empty or cut short.");
    // A table that is missing, or there but not usable whole (unreadable,
    // refused lines, no entries at all, cut in a line), leaves texts in their
    // original wording: the player is told which file to replace.
    struct stat status{};
    const bool there = !path.empty() && ::stat(path.c_str(), &status) == 0;
    if (!read && !there)
        data_file_trouble::Tell(kMissingStringsKey, platform::kStringsTableName);
    else if (!read && !S_ISREG(status.st_mode))
        data_file_trouble::Tell(kNotAFileStringsKey, platform::kStringsTableName);
    else if (!read || refused > 0 || table.empty() || cut)
        data_file_trouble::Tell(kDamagedStringsKey, platform::kStringsTableName);
    else
        return;
    // Told already: a name the table lacks adds nothing to it.
    lackTold = true;
}

void MStringLocalizer::NoteLacking(const char* key)
{
    if (lackTold || !IsTableName(key))
        return;
    lackTold = true;
    LOG_FORMAT("The strings table lacks \"%s\"; it is not whole.", key);
    data_file_trouble::Tell(kDamagedStringsKey, platform::kStringsTableName);
}

bool MStringLocalizer::Initialize()
{
    TRACE_FUNCTION();
    initialized = 1;
    LoadTableOnce();
    return true;
}

const char* MStringLocalizer::GetLocalizedString(const char* key)
{
    TRACE_FUNCTION();
    if (!initialized)
        initialized = 1;
    LoadTableOnce();
    if (key == nullptr)
    {
        std::snprintf(text, sizeof(text), "%s", "<no string given>");
        return text;
    }
    auto found = table.find(std::string_view(key));
    const char* localized = BuiltInWords(key);
    bool usable = true;
    if (found != table.end())
    {
        localized = found->second.text.c_str();
        usable = found->second.convertible;
    }
    else
        NoteLacking(key);
    size_t localizedLength = std::strlen(localized);
    if (!usable || localizedLength >= sizeof(text))
    {
        std::snprintf(text, sizeof(text), "<%s>", key);
        return text;
    }
    std::memcpy(text, localized, localizedLength + 1);
    return text;
}

namespace {

// The next printf conversion of `text` from `at` ("%d", "%5.2f", ...), "%%" skipped;
// empty at the end. An unfinished conversion comes back as it stands.
std::string_view NextConversion(std::string_view text, size_t& at)
{
    while (at < text.size())
    {
        if (text[at] != '%')
        {
            ++at;
            continue;
        }
        if (at + 1 < text.size() && text[at + 1] == '%')
        {
            at += 2;
            continue;
        }
        const size_t start = at++;
        while (at < text.size() && std::strchr("diouxXeEfFgGaAcspn", text[at]) == nullptr)
            ++at;
        if (at < text.size())
            ++at;
        return text.substr(start, at - start);
    }
    return {};
}

bool SameConversions(std::string_view key, std::string_view localized)
{
    size_t keyAt = 0, localizedAt = 0;
    while (true)
    {
        const std::string_view expected = NextConversion(key, keyAt);
        const std::string_view found = NextConversion(localized, localizedAt);
        if (expected != found)
            return false;
        if (expected.empty())
            return true;
    }
}

} // namespace

const char* MStringLocalizer::GetLocalizedFormat(const char* key)
{
    const char* localized = GetLocalizedString(key);
    if (key == nullptr || SameConversions(key, localized))
        return localized;
    LOG_FORMAT("The localized text of a format does not take the same values; the English text is used: %s", key);
    return key;
}

bool MStringLocalizer::CopyLocalizedString(const char* key, char* destination, long size)
{
    TRACE_FUNCTION();
    if (!initialized)
        initialized = 1;
    if (key == nullptr || destination == nullptr || size < 1)
    {
        TRACE_FAILURE();
        return false;
    }
    const char* localized = GetLocalizedString(key);
    std::strncpy(destination, localized, static_cast<size_t>(size));
    destination[size - 1] = '\0';
    return true;
}

void CToPStr(const char* text, unsigned char* destination)
{
    if (text == nullptr || destination == nullptr)
        return;
    MString(text).Convert(destination);
}

void PToCStr(const unsigned char* pascal, char* destination)
{
    if (pascal == nullptr || destination == nullptr)
        return;
    std::memcpy(destination, pascal + 1, pascal[0]);
    destination[pascal[0]] = '\0';
}

void ConvertTypeToText(OSType code, char* destination)
{
    if (destination == nullptr)
        return;
    destination[0] = static_cast<char>(code >> 24);
    destination[1] = static_cast<char>(code >> 16);
    destination[2] = static_cast<char>(code >> 8);
    destination[3] = static_cast<char>(code);
    destination[4] = '\0';
}

bool CheckKeyDown(const unsigned char* keyMap, unsigned short keyCode)
{
    constexpr unsigned short kKeyMapBits = 16 * 8;
    if (keyMap == nullptr || keyCode >= kKeyMapBits)
        return false;
    return (keyMap[keyCode >> 3] >> (keyCode & 7)) & 1;
}

double HourFraction(const std::tm& time)
{
    return time.tm_hour + time.tm_min / 60.0 + time.tm_sec / 3600.0;
}

double GetCurrentHourFraction()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return HourFraction(local);
}

bool HasInternetConfig()
{
    return true;
}

void GetCurrentSignature(OSType* signature)
{
    (void)signature;
    LOG_MESSAGE("Process signatures are not available on this platform.");
}

int OpenURL(const char* address)
{
    return platform::OpenWebAddress(address);
}
