// The world a test program's suites share, as the game has its one world:
// built with the program's read-only table, made fresh by each test's new
// game or level as the game makes it (FreshWorld), and handed by the tests
// to what they run. Only tests and benchmarks name it; the game's code is
// handed the world it works on.
#pragma once

#include "VideoTimer.h"
#include "World.h"

extern World world;

// The shared world's clock for the time of one test: what it stood at is
// taken when this is made and put back when it goes, and meanwhile the clock
// runs in whole fixed steps of `step` from `clock`, as a level's start leaves
// it. A test moves `timer` (the world's own) as its steps would.
class HeldWorldClock
{
public:
    explicit HeldWorldClock(double clock = 0.0, double step = VideoTimer::kStandardStep);
    ~HeldWorldClock();
    HeldWorldClock(const HeldWorldClock&) = delete;
    HeldWorldClock& operator=(const HeldWorldClock&) = delete;

    VideoTimer& timer;

private:
    VideoTimer kept;
    VideoTimerMode keptMode;
    double keptStep;
};
