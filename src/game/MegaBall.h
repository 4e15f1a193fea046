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

constexpr uint32_t kMegaBallBeams = 4;
// A beam's target family.
enum MegaBallTarget : uint16_t
{
    kMegaBallNoTarget = 0,
    kMegaBallEnemyAircraft = 1,
    kMegaBallHelicopter = 2,
    kMegaBallAirBarrier = 3,
    kMegaBallAirBoss = 4,
    kMegaBallSnakeBoss = 5,
    kMegaBallGroundBoss = 6,
};
// A beam's phase.
enum MegaBallPhase : uint32_t
{
    kMegaBallReaching = 0,
    kMegaBallAttached = 1,
    kMegaBallDrawingBack = 2,
    kMegaBallDone = 3,
};

// The sphere (its active flag is `goodyMegaBallActive`, Game.h); seconds of
// game time and map units.
extern double& goodyMegaBallTimeRemaining;
extern double& goodyMegaBallActiveTime;
extern double& goodyMegaBallX;
extern double& goodyMegaBallY;
extern double& goodyMegaBallStartTime;
extern double& goodyMegaBallEndTime;
extern double& goodyMegaBallExpandTime;
extern double& goodyMegaBallFadeTime;
extern double& goodyMegaBallMaximumRadius;
extern double& goodyMegaBallMaximumRadiusSquared;
extern double& goodyMegaBallCurrentRadius;
extern double& goodyMegaBallFadeFraction;
extern double& goodyMegaBallOpacity;
extern double& goodyMegaBallEnemyDamage;
extern int32_t& goodyMegaBallHasEndSound;
extern int32_t& goodyMegaBallHasBeamSound;
extern uint32_t& goodyMegaBallEndSoundIndex;
extern uint32_t& goodyMegaBallBeamSoundIndex;
extern double& goodyMegaBallPulsePhase;
extern SpriteImage*& goodyMegaBallSpriteImage;
extern int32_t& goodyMegaBallHasImage;
// The beams' texture (sprite 53010), looked up once by the level build.
extern SpriteImage*& goodyMegaBallSwooshImage;
constexpr uint32_t kMegaBallSwooshSpriteID = 53010;

// The beams, by beam number.
extern uint32_t (&goodyMegaBallBeamActive)[kMegaBallBeams];
extern uint32_t (&goodyMegaBallPhase)[kMegaBallBeams];
extern double (&goodyMegaBallPhaseTime)[kMegaBallBeams];
extern double (&goodyMegaBallFraction)[kMegaBallBeams];
extern uint16_t (&goodyMegaBallEnemyType)[kMegaBallBeams];
extern uint16_t (&goodyMegaBallUnitIndex)[kMegaBallBeams];
extern uint32_t (&goodyMegaBallTargetIndex)[kMegaBallBeams];
extern const uint32_t* (&goodyMegaBallTargetActive)[kMegaBallBeams];
extern const double* (&goodyMegaBallTargetX)[kMegaBallBeams];
extern const double* (&goodyMegaBallTargetY)[kMegaBallBeams];
extern double (&goodyMegaBallLastX)[kMegaBallBeams];
extern double (&goodyMegaBallLastY)[kMegaBallBeams];
extern double (&goodyMegaBallAvailableTime)[kMegaBallBeams];

void StartSpecialMegaBall(const GoodyPropertiesResource* goody);
void UpdateSpecialMegaBall();
// The remaining time, the sphere, the beams and the image, under the play
// field's transform.
void DrawSpecialMegaBall();
