// The game's rules keep the time of the world they run in: with the
// program's clock, the shared world's and a world of the test's own each
// standing at another time and moving by another step, what one world does
// is stamped, moved and set on its own clock alone; what is lent no clock is
// not made ready; and the sounds keep the time of the world they play for.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game.h"
#include "GameControl.h"
#include "GoodyInventory.h"
#include "HitFeedback.h"
#include "HudItems.h"
#include "LogCapture.h"
#include "Music.h"
#include "Radar.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "SoundEffects.h"
#include "SoundLoops.h"
#include "VideoTimer.h"
#include "WiredWorld.h"
#include "World.h"

namespace {

constexpr double kProgramTime = 5.0, kSharedTime = 300.0, kOwnTime = 700.0;
constexpr double kProgramStep = 0.01, kSharedStep = 0.02, kOwnStep = 0.05;

class WorldClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VideoTimer::videoTimer = &program;
        program.ResetTiming(videoTimerFixedStep);
        program.clock = kProgramTime;
        own.timer.ResetTiming(videoTimerFixedStep);
        own.timer.fixedStep = kOwnStep;
        own.timer.clock = kOwnTime;
    }

    // Taken first: the program's clock below stands in for the program's
    // own only for the test.
    SavedGlobals saved{VideoTimer::videoTimer};
    VideoTimer program;
    // Wired before the shared world's clock is held: the first wiring of a
    // process makes the start-up's objects, which wire the shared world too.
    WiredWorld ownWorld;
    HeldWorldClock shared{kSharedTime, kSharedStep};
    World& own = *ownWorld.w;
};

TEST_F(WorldClockTest, AWorldsHitsGlidesAndResumeFollowItsOwnClock)
{
    // A hit is stamped with its world's time.
    const uint32_t sharedHits = world.hitReport.hits;
    PlayerShipDamaged(own, own.panel, 1.0);
    EXPECT_EQ(own.hitReport.lastTime, kOwnTime);
    EXPECT_EQ(world.hitReport.hits, sharedHits);

    // The goody strip glides one of its world's steps.
    own.inventory.selectedEntry = 1;
    own.inventory.scrollPosition = 0.0;
    own.inventory.scrollTime = 1.0;
    own.inventory.Update();
    EXPECT_DOUBLE_EQ(own.inventory.scrollPosition, kOwnStep);

    // A resumed game sets its world's clock back to the pause, on fixed steps.
    own.timer.ResetTiming(videoTimerRealTime);
    own.carried.gamePauseTime = 321.0;
    ASSERT_TRUE(RestartPausedGame(own));
    EXPECT_EQ(own.timer.clock, 321.0);
    EXPECT_EQ(own.timer.mode, videoTimerFixedStep);

    // Nothing of it moved or set another clock.
    EXPECT_EQ(program.clock, kProgramTime);
    EXPECT_EQ(program.FrameDuration(), kProgramStep);
    EXPECT_EQ(shared.timer.clock, kSharedTime);
    EXPECT_EQ(shared.timer.mode, videoTimerFixedStep);
}

// A step moves its world's clock and counts the level's time by its world's
// step, whatever step the other clocks keep.
TEST_F(WorldClockTest, AStepOfOneWorldMovesItsClockAlone)
{
    const double ownBefore = own.timer.clock;
    own.control.levelClock = 0.0;
    WorldStep(own, WorldInput{}, kOwnStep);
    EXPECT_DOUBLE_EQ(own.timer.clock, ownBefore + kOwnStep);
    EXPECT_DOUBLE_EQ(own.control.levelClock, kOwnStep);
    EXPECT_EQ(shared.timer.clock, kSharedTime);
    EXPECT_EQ(program.clock, kProgramTime);
}

TEST_F(WorldClockTest, WhatIsLentNoClockIsNotMadeReady)
{
    struct Case
    {
        const char* what;
        bool (*initialize)();
        const char* logged;
    };
    const Case cases[] = {
        {"the game control", [] { return GameControl().Initialize(); }, "No clock was lent to the game control."},
        {"the HUD", [] { return HudItems().Initialize(53005); }, "No clock was lent to the HUD."},
        {"the goody inventory", [] { return GoodyInventory().Initialize(); },
         "No clock was lent to the goody inventory."},
        {"the radar",
         [] {
             Radar radar;
             return radar.Initialize(53006, 53066, 1600, 1200, 192, 192, 0, 4000, 0, 4000, 0);
         },
         "No clock was lent to the radar."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(c.initialize());
        EXPECT_TRUE(log.Contains(c.logged)) << log.Content();
    }
    // A world lends its own.
    EXPECT_EQ(own.control.videoTimer, &own.timer);
    EXPECT_EQ(own.hud.videoTimer, &own.timer);
    EXPECT_EQ(own.inventory.videoTimer, &own.timer);
    EXPECT_EQ(own.radar.videoTimer, &own.timer);
    EXPECT_EQ(own.effects.timer, &own.timer);
}

// Whether a sound may play again, the channel it takes and a drone's fade are
// on the time of the world they play for; between games the program's. Each
// world hands its own clock with every call, and the players keep the
// program's.
TEST_F(WorldClockTest, TheSoundsKeepTheTimeOfTheWorldTheyPlayFor)
{
    SavedGlobals players{SoundLoops::soundLoops, soundLoops.initialized, soundLoops.valid,
                         soundLoops.enabled,     soundLoops.program,     soundLoops.own};
    SoundLoops::soundLoops = &soundLoops;
    soundLoops.initialized = soundLoops.valid = soundLoops.enabled = 1;
    soundLoops.program.clock = &program;
    EXPECT_EQ(own.soundsFor.clock, &own.timer);
    EXPECT_EQ(own.effects.sounds, &own.soundsFor);
    EXPECT_EQ(world.soundsFor.clock, &world.timer);
    EXPECT_EQ(WorldSongs(own).clock, &own.timer);
    EXPECT_EQ(WorldSongsTimed(own).clock, &own.timer);

    // A playing drone of each world and of the program, faded out for one world at a time.
    own.drones.channels[2].state = world.drones.channels[2].state = soundLoops.own.channels[2].state =
        soundLoopsPlaying;
    own.dronesFor.FadeDroneSounds();
    EXPECT_EQ(own.drones.channels[2].state, soundLoopsFadingOut);
    EXPECT_DOUBLE_EQ(own.drones.channels[2].fadeStart, kOwnTime);
    EXPECT_EQ(world.drones.channels[2].state, soundLoopsPlaying) << "another world's drones play on";
    EXPECT_EQ(soundLoops.own.channels[2].state, soundLoopsPlaying) << "the program's drones play on";
    world.dronesFor.FadeDroneSounds();
    EXPECT_DOUBLE_EQ(world.drones.channels[2].fadeStart, kSharedTime);
    soundLoops.FadeDroneSounds(soundLoops.program);
    EXPECT_DOUBLE_EQ(soundLoops.own.channels[2].fadeStart, kProgramTime);
    EXPECT_DOUBLE_EQ(own.drones.channels[2].fadeStart, kOwnTime) << "a fade is stamped once";
}

} // namespace
