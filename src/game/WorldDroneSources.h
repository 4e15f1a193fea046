// The world's answer to the drone loops: which objects of the world carry an
// engine loop, where they are, and where the listener (the controlled
// aircraft) is. The game hands `worldDroneSources` to the sound loops when it
// builds a level; the loops read it every step through plain function
// pointers over the pools that live for the whole run, so no step allocates.
//
// The goodies and the carrier are no drone sources here and the air bosses
// carry no drone: they answer no objects; the ambient sound layer answers no
// emitters while it holds no placements.
#pragma once

#include "SoundLoops.h"

extern const DroneSources worldDroneSources;

// Hands `worldDroneSources` to the sound loops (when they exist).
void InstallWorldDroneSources();
