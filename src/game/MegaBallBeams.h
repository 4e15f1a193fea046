// What a kind's beam search (its row's `ballSearch`, handed the kind's
// number as `target`) uses of the mega ball: whether a beam already holds an
// object, whether the sphere reaches a point, and a free beam aimed at an
// object. Seconds of the world's clock and map units.
#pragma once

#include <cstdint>

struct World;

// Whether an active beam holds the object in pool slot `unit` of the kind
// numbered `target`.
bool MegaBallHolds(World& w, uint16_t target, uint16_t unit);
// Whether (x, y) lies within the sphere's maximum radius.
bool MegaBallReaches(World& w, double x, double y);
// Gives the first free beam the object: its kind's number, its pool slot,
// for a boss the circle that was in range, and the words the beam follows
// (`active`: none when the kind's `ballGone` says whether it is gone). False
// when no beam is free.
bool AimFreeMegaBallBeam(World& w, double now, uint16_t target, uint16_t unit, uint32_t circle,
                         const uint32_t* active, const double* x, const double* y);
