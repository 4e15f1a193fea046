// The demo scenario's first level, built and stepped headless, with goody
// records made by the test: each test gives a default goody record the
// fields it is about and applies, collects or stores it in the running world.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "DemoWorld.h"
#include "Game.h"
#include "GameControl.h"
#include "GoodyManager.h"
#include "Message.h"
#include "MessageList.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SoundEffects.h"
#include "VideoTimer.h"
#include "World.h"

class GoodyWorld : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(demo_world::Load()) << "the build makes the data folder"; }
    static void TearDownTestSuite() { demo_world::Unload(); }
    void SetUp() override
    {
        // Nothing steers: the aircraft flies straight on.
        saved.Set(world.sources.controls, &NoWorldControls);
        // No tutorial entry holds the world still.
        saved.Set(world.switches.billboardTutorialModeActive, 0);
        ASSERT_TRUE(demo_world::StartLevel(4711));
        ship = world.playerAircraftList.controlledAircraft;
        ASSERT_NE(ship, nullptr);
    }
    void TearDown() override
    {
        world.start.worldStartClock = -1.0;
        world.start.worldRandomSeed = -1;
        world.control.gameActive = 0;
    }

    // A new default goody record and its index in the goody manager.
    GoodyPropertiesResource& NewGoody(uint32_t* index)
    {
        const uint32_t before = goodyManager.ResourceCount();
        *index = goodyManager.CreateNewDefaultGoody(MString("test goody"));
        EXPECT_EQ(goodyManager.ResourceCount(), before + 1);
        GoodyPropertiesResource* record = goodyManager.GetGoodyRecord(*index);
        EXPECT_NE(record, nullptr);
        return *record;
    }

    // A sound category of the demo data, and how often it has been played.
    // One nothing else in the level plays: the last usable category.
    static uint32_t SomeSound()
    {
        for (uint32_t c = SoundEffects::kCategories; c-- > 0;)
            if (soundEffects.categories[c].usable != 0 && soundEffects.categories[c].memberCount > 0)
                return c;
        return 99999999;
    }
    static uint32_t TimesPlayed(uint32_t category)
    {
        uint32_t played = 0;
        if (category < SoundEffects::kCategories)
            for (const SoundEffectsCategoryMember& member : soundEffects.categories[category].members)
                played += member.playCount;
        return played;
    }

    // Live messages with that text.
    static int MessagesReading(const char* text)
    {
        int count = 0;
        for (Message* m = world.effects.messages->GetFirstLinkedObject(); m != nullptr; m = world.effects.messages->GetNextLinkedObject())
            count += m->objectActive && std::strcmp(m->text, text) == 0 ? 1 : 0;
        return count;
    }

    static void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            UpdateGameObjects(world);
    }

    SavedGlobals saved;
    PlayerAircraft* ship = nullptr;
};
