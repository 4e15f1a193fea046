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

// Logs that the record `id` names is missing; `message` holds one %d for the ID.
inline void LogMissing(const char* message, uint32_t id)
{
    if (!LoggerActive())
        return;
    char text[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(text, sizeof(text), message, static_cast<int>(id));
#pragma GCC diagnostic pop
    Logger::logger->WriteToLogFile(__FILE__, __LINE__, text);
}

// Resolves `id` into `index`: its table index, or kNone when the record names
// none or the record is not found. A missing record is logged with `message`
// (one %d for the ID); none is no look-up at all. True unless a named record
// is missing: a reference to none is complete. Where only found references
// count, test the index.
template <typename Manager>
bool Resolve(const Manager* manager, uint32_t id, uint32_t* index, const char* message)
{
    *index = kNone;
    if (id == kNone)
        return true;
    uint32_t found = kNone;
    if (FindIndex(manager, id, &found))
    {
        *index = found;
        return true;
    }
    LogMissing(message, id);
    return false;
}

// The primary, secondary and flight particles of a record that leaves all
// three behind it (debris, goodies).
template <typename Manager, typename Record>
bool ResolveTrailParticles(const Manager* particles, Record& r)
{
    bool complete = Resolve(particles, r.primaryParticleID, &r.primaryParticleIndex,
                            "Could not get index for primary particle ID %d.");
    complete &= Resolve(particles, r.secondaryParticleID, &r.secondaryParticleIndex,
                        "Could not get index for secondary particle ID %d.");
    complete &= Resolve(particles, r.flightParticleID, &r.flightParticleIndex,
                        "Could not get index for flight particle ID %d.");
    return complete;
}

// Loads the sprite of image resource `id` into `loaded`, by the same rule:
// null for none (no look-up, complete) and for a missing sprite (logged with
// `message`, one %d for the ID, and false).
template <typename Sprites, typename Image>
bool LoadSprite(const Sprites* sprites, uint32_t id, Image*& loaded,
                const char* message = "Could not get sprite image for image resource %d.")
{
    loaded = nullptr;
    if (id == kNone)
        return true;
    if (sprites != nullptr)
        loaded = sprites->GetSpriteFromResourceID(id);
    if (loaded != nullptr)
        return true;
    LogMissing(message, id);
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

// The flag word of a reference kept as one struct of its flag, ID and index,
// whichever name its family gives the flag (`flag`, `used` or `enabled`).
template <typename Reference>
uint32_t FlagOf(const Reference& reference)
{
    if constexpr (requires { reference.flag; })
        return reference.flag;
    else if constexpr (requires { reference.used; })
        return reference.used;
    else
        return reference.enabled;
}

// A reference the record uses (its flag is 1) that resolved.
constexpr bool UsedAndResolved(uint32_t flag, uint32_t index)
{
    return flag == 1 && index != kNone;
}
template <typename Reference>
bool UsedAndResolved(const Reference& reference)
{
    return UsedAndResolved(FlagOf(reference), reference.index);
}

} // namespace properties_references
