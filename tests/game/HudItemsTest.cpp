// The HUD's speech slot and missile placard with the demo scenario's sounds
// and placard sprite: a speech holds the slot for its sound's length plus
// 2.05 s and then settles for 2.5 s, one phase per step; a busy slot drops a
// speech, a settling one takes it and starts over; a refused sound changes
// nothing. The placard slides in and out in 0.8 s, reverses without a jump
// and flashes while shown. In the demo's first level a hit that leaves the
// shield low makes the guide speak, and the world step frees the slot after.
#include <gtest/gtest.h>

#include <cmath>

#include "DemoWorld.h"
#include "DisplayControl.h"
#include "Game.h"
#include "HudItems.h"
#include "PlatformMixer.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

class HudItemsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(demo_world::Load(true)) << "the build makes the data folder"; }
    static void TearDownTestSuite() { demo_world::Unload(); }
    void SetUp() override
    {
        ASSERT_TRUE(demo_world::StartLevel(9));
        // Each level starts at the same clock: move on past the sounds the
        // test before played, which the effect player's repeat guard remembers.
        static double later = 0.0;
        later += 100.0;
        world.timer.clock += later;
        saved.Save(displayControl.chosenGameWidth, displayControl.chosenGameHeight, world.hud.initialized,
                   world.hud.speechPhase, world.hud.placardState, world.hud.missilePlacardRequested);
        displayControl.chosenGameWidth = 1024;
        displayControl.chosenGameHeight = 768;
        // The effect player remembers what the tests before played, at their
        // own clocks (another suite's may be ahead of this one's): its repeat
        // guard and its channels' ends. Each test here starts with a fresh
        // memory of the world's sounds, and the world's is given back
        // afterwards. A null output a
        // suite opened to be timed by Render() moves only when rendered: the
        // voices are stopped and one frame rendered, so no queue the suites
        // before filled refuses a sound.
        sounds = SoundEffects::soundEffects;
        ASSERT_NE(sounds, nullptr);
        ASSERT_NE(sounds->mixer, nullptr);
        keptMemory = world.sounds;
        world.sounds = SoundEffectsMemory{};
        if (sounds->mixer->RendersByHand())
        {
            for (uint32_t voice = 0; voice < platform::Mixer::kVoiceCount; ++voice)
                sounds->mixer->Stop(voice);
            int16_t frame[2] = {};
            sounds->mixer->Render(frame, 1);
        }
        ASSERT_TRUE(world.hud.Initialize(53005));
        const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
        ASSERT_NE(aircraft, nullptr);
        speech = aircraft->properties.shieldLowSpeech.index;
        otherSpeech = aircraft->properties.destroyedSpeech.index;
    }

    void TearDown() override
    {
        if (sounds != nullptr)
            world.sounds = keptMemory;
    }

    // Steps the game clock by `seconds` in world steps, updating the HUD each step.
    static void Run(double seconds)
    {
        for (int i = static_cast<int>(std::lround(seconds / 0.01)); i > 0; --i)
        {
            world.timer.clock += 0.01;
            world.hud.Update();
        }
    }

    SavedGlobals saved;
    SoundEffects* sounds = nullptr;
    SoundEffectsMemory keptMemory;
    uint32_t speech = 0, otherSpeech = 0;
};

TEST_F(HudItemsTest, ASpeechHoldsTheSlotForItsSoundAndFixedPhasesThenSettles)
{
    double length = -1.0;
    const double start = world.timer.clock;
    ASSERT_TRUE(world.hud.StartKessaEntry(kHudKessaWarning, speech, &length, 1.0));
    ASSERT_GT(length, 0.0);
    EXPECT_EQ(world.hud.speechPhase, 2u);
    EXPECT_EQ(world.hud.kessaType, kHudKessaWarning);
    EXPECT_EQ(world.hud.speakerKind, 0u);
    const double* t = world.hud.phaseTime;
    const double expected[7] = {start, start + 0.5, start + 1.0, start + 1.05 + length, start + 1.55 + length,
                                start + 2.05 + length, start + 4.55 + length};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(t[i], expected[i], 1e-9) << "boundary " << i << " (the delay does not move them)";

    // While busy another speech is dropped and its length left alone.
    double untouched = -1.0;
    EXPECT_FALSE(world.hud.StartEnemyEntry(3, otherSpeech, &untouched, 1.0, nullptr, true));
    EXPECT_EQ(untouched, -1.0);

    // Each boundary moves the slot on by one phase, never two in a step.
    for (uint32_t phase = 2; phase <= 7; ++phase)
    {
        EXPECT_EQ(world.hud.speechPhase, phase);
        while (world.timer.clock + 0.01 < t[phase - 1] - 1e-9)
        {
            world.timer.clock += 0.01;
            world.hud.Update();
            ASSERT_EQ(world.hud.speechPhase, phase) << "before boundary " << phase - 1;
        }
        world.timer.clock = t[phase - 1];
        world.hud.Update();
    }
    EXPECT_EQ(world.hud.speechPhase, HudItems::kPhaseFree);
    EXPECT_TRUE(world.hud.SpeechSlotFree());
}

TEST_F(HudItemsTest, ASettlingSlotTakesTheNextSpeechAndStartsTheSequenceOver)
{
    double length = 0.0;
    ASSERT_TRUE(world.hud.StartKessaEntry(kHudKessaGoodNews, speech, &length, 1.0));
    Run(length + 2.1);
    ASSERT_EQ(world.hud.speechPhase, HudItems::kPhaseSettling);
    EXPECT_TRUE(world.hud.SpeechSlotFree());
    double enemyLength = -1.0;
    ASSERT_TRUE(world.hud.StartEnemyEntry(7, otherSpeech, &enemyLength, 1.0, nullptr, false));
    EXPECT_GT(enemyLength, 0.0);
    EXPECT_EQ(world.hud.speechPhase, 2u);
    EXPECT_EQ(world.hud.speakerKind, 1u);
    EXPECT_EQ(world.hud.enemyType, 7u);
    EXPECT_NEAR(world.hud.phaseTime[0], world.timer.clock, 1e-12);
}

TEST_F(HudItemsTest, ASoundThatCannotPlayStartsNothing)
{
    // The repeat guard refuses the same category within 0.25 s.
    double length = 0.0;
    ASSERT_TRUE(world.hud.StartKessaEntry(kHudKessaGoodNews, speech, &length, 1.0));
    world.hud.speechPhase = HudItems::kPhaseFree;
    double untouched = -1.0;
    EXPECT_FALSE(world.hud.StartKessaEntry(kHudKessaWarning, speech, &untouched, 1.0));
    EXPECT_EQ(untouched, -1.0);
    EXPECT_EQ(world.hud.speechPhase, HudItems::kPhaseFree);
    EXPECT_EQ(world.hud.kessaType, kHudKessaGoodNews) << "the slot keeps the last speech's kind";
    // Nor does an uninitialised HUD take a speech.
    world.hud.initialized = 0;
    Run(1.0);
    EXPECT_FALSE(world.hud.StartKessaEntry(kHudKessaWarning, otherSpeech, &untouched, 1.0));
    EXPECT_EQ(untouched, -1.0);
}

TEST_F(HudItemsTest, ThePlacardSlidesInAndOutAndReversesWithoutAJump)
{
    const double top = 768.0;
    EXPECT_DOUBLE_EQ(world.hud.hiddenY, top + world.hud.placard->frameHeight * world.hud.placard->yScale / 2);
    EXPECT_DOUBLE_EQ(world.hud.shownY, top - world.hud.placard->frameHeight * world.hud.placard->yScale / 2);
    EXPECT_DOUBLE_EQ(world.hud.shownX, 512.0);
    world.hud.StartMissileEntry();
    EXPECT_EQ(world.hud.placardState, HudItems::kPlacardSlidingIn);
    Run(0.4);
    EXPECT_NEAR(world.hud.placardY, (world.hud.hiddenY + world.hud.shownY) / 2, 0.5) << "half way after half the time";
    // A second entry while sliding in changes nothing, the flash included.
    const double slideEnd = world.hud.slideInEnd, bright = world.hud.brightEnd;
    world.hud.StartMissileEntry();
    EXPECT_EQ(world.hud.slideInEnd, slideEnd);
    EXPECT_EQ(world.hud.brightEnd, bright);
    Run(0.41);
    EXPECT_EQ(world.hud.placardState, HudItems::kPlacardShown);
    EXPECT_DOUBLE_EQ(world.hud.placardY, world.hud.shownY);

    world.hud.StartMissileExit();
    EXPECT_EQ(world.hud.placardState, HudItems::kPlacardSlidingOut);
    Run(0.2);
    const double before = world.hud.placardY;
    world.hud.StartMissileEntry(); // reversed a quarter of the way out
    world.hud.Update();
    EXPECT_EQ(world.hud.placardState, HudItems::kPlacardSlidingIn);
    EXPECT_NEAR(world.hud.placardY, before, 0.5) << "no jump";
    Run(0.2);
    EXPECT_EQ(world.hud.placardState, HudItems::kPlacardShown);

    world.hud.StartMissileExit();
    Run(0.81);
    EXPECT_EQ(world.hud.placardState, HudItems::kPlacardHidden);
    EXPECT_DOUBLE_EQ(world.hud.placardY, world.hud.hiddenY);
    world.hud.StartMissileExit(); // hidden: nothing
    EXPECT_EQ(world.hud.placardState, HudItems::kPlacardHidden);
}

TEST_F(HudItemsTest, ThePlacardFlashesBrightForAShortWhileThenDimsInACycle)
{
    world.hud.StartMissileEntry();
    int brightSteps = 0, dimSteps = 0;
    for (int i = 0; i < 350; ++i) // 3.5 s: ten cycles of 0.35 s
    {
        world.timer.clock += 0.01;
        world.hud.Update();
        (world.timer.clock <= world.hud.brightEnd ? brightSteps : dimSteps)++;
    }
    EXPECT_NEAR(brightSteps, 150, 12);
    EXPECT_NEAR(dimSteps, 200, 12);
}

TEST_F(HudItemsTest, InTheDemosFirstLevelAHitThatLeavesTheShieldLowMakesTheGuideSpeak)
{
    PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    const uint32_t lowSpeech = aircraft->properties.shieldLowSpeech.index;
    const uint32_t criticalSpeech = aircraft->properties.shieldCriticalSpeech.index;
    ASSERT_EQ(aircraft->properties.shieldLowSpeech.enabled, 1u) << "the demo aircraft carry their speeches";
    DropWorldBillboardEntry(world); // no tutorial prompt freezes the world here
    // Flying straight, its start's protection gone: a hit counts.
    aircraft->maneuver = PlayerAircraft::kNoManeuver;
    aircraft->supplies.invincible = 0;
    aircraft->DamageAircraft(aircraft->supplies.maxShield * 0.8, aircraft->x, aircraft->y, true);
    ASSERT_EQ(world.hud.speechPhase, 2u) << "the guide speaks";
    EXPECT_TRUE(world.hud.lastSpeechSound == lowSpeech || world.hud.lastSpeechSound == criticalSpeech);
    EXPECT_EQ(world.hud.kessaType, kHudKessaWarning);
    // The world step moves the slot on to free once the speech and its phases are over.
    const double end = world.hud.phaseTime[6];
    int steps = 0;
    while (world.hud.speechPhase != HudItems::kPhaseFree && steps++ < 2000)
        UpdateGameObjects(world);
    EXPECT_EQ(world.hud.speechPhase, HudItems::kPhaseFree);
    EXPECT_GE(world.timer.clock, end);
}

} // namespace
