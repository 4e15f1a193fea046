/*
 * Defines the shared world and the guard that holds its clock during a test.
 */
#include "SharedWorld.h"

#include "ScenarioRecords.h"

World world(worldTables);

HeldWorldClock::HeldWorldClock(double clock, double step)
    : timer(world.timer), kept(world.timer), keptMode(world.timer.mode), keptStep(world.timer.fixedStep)
{
    timer.ResetTiming(videoTimerFixedStep);
    // Set after the reset, so that the caller's step and clock stand.
    timer.fixedStep = step;
    timer.clock = clock;
}

HeldWorldClock::~HeldWorldClock()
{
    timer = kept;
    timer.mode = keptMode;
    timer.fixedStep = keptStep;
}
