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

#include "SoundLoops.h"

struct World;

// The sources over the families of `w` (the sources' context; a source with
// no context answers no object and no listener).
DroneSources WorldDroneSources(World& w);

// Puts the sources of `w` into its game's drones (`World::drones`), which
// the drone player plays while the world lends them.
void InstallWorldDroneSources(World& w);
