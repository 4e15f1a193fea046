// The launch bays on a snake boss's head: each used bay releases an enemy
// aircraft of the record's kind every launch interval while the aircraft pool
// has room, the aircraft fading in over the bay for the last tenth of the
// interval as a warning. It reaches the record, the head's place, the
// generator, the aircraft pool and the carrier through the boss it is handed.
#pragma once

#include <cstdint>

#include "SnakeBossRecord.h"
#include "ViewTransform.h"

class SnakeBoss;
class SpriteImage;

class SnakeBossLaunchBays
{
public:
    // The first launch of every used bay drawn within two intervals from
    // `now`, its warning image, and every bay placed on the head.
    void Start(SnakeBoss& boss, double now);
    // Places the bays on the head, fades the warnings and launches.
    void Run(SnakeBoss& boss, double now);
    void DrawWarnings(const SnakeBossPropertiesResource& record, const ViewTransform& view) const;

    double launchTime[4] = {}, warningStart[4] = {};
    SpriteImage* warningImage[4] = {};
    double bayX[4] = {}, bayY[4] = {}, bayBearing[4] = {};
    float bayAlpha[4] = {1, 1, 1, 1};
    double warningDuration = 0;
};
