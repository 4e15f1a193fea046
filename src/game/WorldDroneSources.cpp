#include "WorldDroneSources.h"
#include "World.h"

#include "PlayerAircraftList.h"
#include "WorldKinds.h"

namespace {

// The world the sources answer for; none: no object is there.
const World* WorldOf(const void* context)
{
    return static_cast<const World*>(context);
}

// The counts and objects of the kind whose sound source is `type`.
const WorldKind* KindOfDrone(uint32_t type)
{
    for (const WorldKind& kind : WorldKinds())
        if (kind.droneType == type && type != soundSourceNone)
            return &kind;
    return nullptr;
}

uint32_t CountObjects(void* context, uint32_t type)
{
    const WorldKind* kind = KindOfDrone(type);
    return context != nullptr && kind != nullptr ? kind->droneCount(*WorldOf(context)) : 0;
}

bool ObjectOf(void* context, uint32_t type, uint32_t index, DroneSourceObject* out)
{
    if (out == nullptr || context == nullptr)
        return false;
    const WorldKind* kind = KindOfDrone(type);
    return kind != nullptr && kind->droneObject(*WorldOf(context), index, out);
}

bool ListenerOf(void* context, DroneListener* out)
{
    if (context == nullptr)
        return false;
    const PlayerAircraft* aircraft = WorldOf(context)->playerAircraftList.controlledAircraft;
    if (out == nullptr || aircraft == nullptr)
        return false;
    *out = DroneListener{};
    out->present = true;
    out->x = aircraft->x;
    out->y = aircraft->y;
    out->heading = aircraft->heading;
    // The aircraft keeps one bank angle, through its maneuvers too.
    out->bankAngle = aircraft->bank;
    out->maneuverBankAngle = aircraft->bank;
    out->maneuver = aircraft->maneuver;
    // An aircraft kind's record carries no engine loop: the player's channel
    // stays silent, and the speed factor that shapes its volume is never used.
    out->hasDrone = false;
    out->droneCategory = SoundLoops::kNoCategory;
    return true;
}

} // namespace

DroneSources WorldDroneSources(World& w)
{
    return DroneSources{&w, &CountObjects, &ObjectOf, &ListenerOf};
}

void InstallWorldDroneSources(World& w)
{
    w.drones.sources = WorldDroneSources(w);
}
