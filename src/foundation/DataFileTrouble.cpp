/*
 * Remembers the names of data files that could not be read and queues worded messages about them.
 * NoteUnreadable feeds the set and the last name that IsUnreadable and LastUnreadable answer from,
 * while Tell queues a text from Word until TakeNotice takes it. Noting a file queues no message,
 * so telling the player needs its own call to Tell.
 */
#include "DataFileTrouble.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "MStringLocalizer.h"
#include "NoticeQueue.h"

namespace data_file_trouble {

namespace {

struct Registry
{
    std::mutex lock;
    std::set<std::string> unreadable;
    std::string last;
    NoticeQueue notices;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

void NoteUnreadable(const char* fileName)
{
    if (fileName == nullptr)
        return;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    registry.unreadable.insert(fileName);
    // Updated for a repeated name too, which the set ignores.
    registry.last = fileName;
}

std::string LastUnreadable()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    return registry.last;
}

bool IsUnreadable(const char* fileName)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    return fileName != nullptr && registry.unreadable.count(fileName) != 0;
}

std::string Word(const char* key, const char* fileName, uint32_t count)
{
    char format[512] = {};
    MStringLocalizer* strings = MStringLocalizer::stringLocalizer;
    // Without a localized string the key itself becomes the format, and its conversions are still
    // filled in.
    if (strings == nullptr || !strings->CopyLocalizedString(key, format, sizeof format))
        std::snprintf(format, sizeof format, "%s", key);
    // Only the conversions the keys are written with: %s for the file, %u for the count.
    std::string text;
    const char* name = fileName != nullptr ? fileName : "";
    for (const char* c = format; *c != '\0'; ++c)
    {
        // Filled in by hand, so any other conversion in a translation is copied as text instead of
        // reading a missing argument: "%u of %s, %d" with 3 and "a" gives "3 of a, %d".
        if (c[0] == '%' && c[1] == 's')
        {
            text += name;
            ++c;
        }
        else if (c[0] == '%' && c[1] == 'u')
        {
            text += std::to_string(count);
            ++c;
        }
        else
            text += *c;
    }
    return text;
}

void Tell(const char* key, const char* fileName, uint32_t count)
{
    TheRegistry().notices.Add(Word(key, fileName, count));
}

bool TakeNotice(std::string* text)
{
    return TheRegistry().notices.Take(text);
}

void Forget()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    registry.unreadable.clear();
    registry.last.clear();
    registry.notices.Clear();
}

} // namespace data_file_trouble
