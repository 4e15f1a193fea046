// The mega bomb special: a shock wave bursts from where the ship stood when
// the goody was collected. Its ring expands, fast at first and slowing down,
// to the record's maximum radius over the bomb's lifetime; every enemy the
// ring passes over is struck once with the record's damage, and aircraft and
// helicopters are flung away from the centre. A second bomb restarts it at
// the ship.
//
// The ring strikes enemy aircraft, helicopters, air barriers (by their
// anchors), air bosses, snake bosses (by their heads) and ground bosses;
// ground units, turrets, tentacles, rogues, goodies and shots it passes by.
#pragma once

#include <cstdint>

struct GoodyPropertiesResource;
class SpriteImage;
struct World;

// Its state is the world's (World::MegaBomb; the active flag is the
// specials'); seconds of game time and map units.

void StartSpecialMegaBomb(World& w, const GoodyPropertiesResource* goody);
void UpdateSpecialMegaBomb(World& w);
// The glow and the ring's image, under the play field's transform.
void DrawSpecialMegaBomb(const World& w);

// The ring's radius after `fraction` (0 to 1) of the lifetime: fast at
// first, slowing to a stop at the maximum.
double MegaBombRadius(double fraction, double maximum);
// Whether an object at offset (dx, dy) from the centre lies between the
// last ring and this one (both bounds included).
bool MegaBombStrikes(double dx, double dy, double radius, double lastRadiusSquared);
