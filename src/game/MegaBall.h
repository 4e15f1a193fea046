// The mega ball special: a glowing sphere opens where the ship stood when the
// goody was collected and keeps its place for the special's lifetime. Up to
// four energy beams reach out from its centre to enemies inside its maximum
// radius; each strikes its target once with the record's damage, pushes
// aircraft and helicopters away and draws back, free for the next target.
// The beams become free a quarter second apart after the start.
//
// A beam strikes enemy aircraft, helicopters, air barriers, air bosses, snake
// bosses and ground bosses; ground units, turrets, tentacles, rogues, goodies
// and shots it leaves alone.
#pragma once

#include <cstdint>

struct GoodyPropertiesResource;
class SpriteImage;
struct World;

constexpr uint32_t kMegaBallBeams = 4;
// A beam's target: the kind it struck, by its number in the table of kinds
// (WorldKindNumber); none while the beam has no target.
constexpr uint16_t kMegaBallNoTarget = 0;
// A beam's phase.
enum MegaBallPhase : uint32_t
{
    kMegaBallReaching = 0,
    kMegaBallAttached = 1,
    kMegaBallDrawingBack = 2,
    kMegaBallDone = 3,
};

// The sphere and its beams are the world's (World::MegaBall; the active flag
// is the specials'); seconds of game time and map units.
// The beams' texture (sprite 53010), looked up once by the level build.
constexpr uint32_t kMegaBallSwooshSpriteID = 53010;

void StartSpecialMegaBall(World& w, const GoodyPropertiesResource* goody);
void UpdateSpecialMegaBall(World& w);
// The remaining time, the sphere, the beams and the image, under the play
// field's transform.
void DrawSpecialMegaBall(const World& w);
