// The world's answer to the drone loops: which objects of the world carry an
// engine loop, where they are, and where the listener (the controlled
// aircraft) is. The game hands its world's sources to the sound loops when it
// builds a level; the loops read it every step through plain function
// pointers over the pools that live for the whole run, so no step allocates.
//
// The air bosses carry no drone: they answer no objects; the ambient sound
// layer answers no emitters while it holds no placements. A goody is a
// source when its record gives it a looping sound.
#pragma once

#include <cstdint>

#include "SoundLoops.h"

struct World;

// The sources over the families of `w` (the sources' context; a source with
// no context answers no object and no listener).
DroneSources WorldDroneSources(World& w);

// Puts the sources of `w` into its game's drones (`World::drones`), which
// the drone player plays while the world lends them.
void InstallWorldDroneSources(World& w);

// What the kinds' drone slots share (each kind's slot lives in its own file
// under kinds/ and is named by its row).
namespace drone_sources {

// An enemy aircraft, helicopter or rogue slot as a drone source.
template <typename CraftPool>
bool EnemyCraftObject(const CraftPool* pool, uint32_t index, DroneSourceObject* out)
{
    if (pool->initialized == 0 || index > 0xFFFFu)
        return false;
    const auto* craft = pool->GetObject(static_cast<uint16_t>(index));
    if (craft == nullptr)
        return false;
    *out = DroneSourceObject{};
    out->alive = craft->active != 0;
    out->mode = craft->mode;
    out->hasDrone = craft->properties.hasDroneSound == 1;
    out->droneCategory = out->hasDrone ? craft->properties.droneSoundIndex : SoundLoops::kNoCategory;
    out->x = craft->x;
    out->y = craft->y;
    return true;
}

// A teleporter's or goody's drone plays while it is in play; its state is
// the mode (the destroyed teleporter or the goody fading out ends the
// drone); the record's flag and sound category give the drone.
template <typename Pool, typename Record>
bool PlacedObject(const Pool* pool, uint32_t index, uint32_t Record::*flag, uint32_t Record::*category,
                  DroneSourceObject* out)
{
    if (pool->initialized == 0 || index > 0xFFFFu)
        return false;
    const auto* object = pool->GetObject(static_cast<uint16_t>(index));
    if (object == nullptr)
        return false;
    const Record& record = object->properties;
    *out = DroneSourceObject{};
    out->alive = object->objectActive;
    out->mode = object->state;
    out->hasDrone = record.*flag == 1;
    out->droneCategory = out->hasDrone ? record.*category : SoundLoops::kNoCategory;
    out->x = object->x;
    out->y = object->y;
    return true;
}

} // namespace drone_sources
