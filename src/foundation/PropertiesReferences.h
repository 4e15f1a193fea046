// How the properties managers of the world's families resolve the references
// of their records into other managers' tables and list them in a level's
// resource list. A manager that cannot look records up yet (a stand-in of a
// family still to come) finds nothing and lists nothing.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Logger.h"

namespace properties_references {

constexpr uint32_t kNone = 99999999;

// A manager's table index of a resource ID; false for none or no such record.
template <typename Manager>
bool FindIndex(const Manager* manager, uint32_t id, uint32_t* index)
{
    if constexpr (requires(const Manager* m, uint32_t* i) { m->GetResourceIndex(id, i); })
        return manager != nullptr && id != kNone && manager->GetResourceIndex(id, index);
    else
        return false;
}

// Resolves `id` into `index` (kNone when not found, logged with `message`,
// which holds one %d for the ID).
template <typename Manager>
bool Resolve(const Manager* manager, uint32_t id, uint32_t* index, const char* message)
{
    uint32_t found = kNone;
    if (FindIndex(manager, id, &found))
    {
        *index = found;
        return true;
    }
    *index = kNone;
    if (LoggerActive())
    {
        char text[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(text, sizeof(text), message, static_cast<int>(id));
#pragma GCC diagnostic pop
        Logger::logger->WriteToLogFile(__FILE__, __LINE__, text);
    }
    return false;
}

// Hands a referenced resource to its manager's own resource-list step.
template <typename Manager>
void ListThrough(Manager* manager, uint32_t level, uint32_t id)
{
    if constexpr (requires(Manager* m) { m->AddResourceListInfo(level, id); })
    {
        if (manager != nullptr)
            manager->AddResourceListInfo(level, id);
    }
}

} // namespace properties_references
