// The demo data as a player's session meets it: loading the scenario and
// flying the first level for a while log no missing record, no look-up of a
// reference that names none and no failed step.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "DemoLevelWorld.h"
#include "LogCapture.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

TEST(DemoTraceLog, LoadingTheDemoAndFlyingItsFirstLevelLogNoMissingRecordOrFailure)
{
    SavedGlobals saved;
    saved.Set(world.sources.controls, &HoldTheGun);
    saved.Set(world.switches.billboardTutorialModeActive, 0);
    std::string content;
    {
        LogCapture log;
        // Loaded afresh, under the capture.
        demo_world::Unload();
        ASSERT_TRUE(demo_world::Load());
        ASSERT_TRUE(demo_world::StartLevel(17));
        for (int i = 0; i < 1200; ++i)
            UpdateGameObjects(world);
        content = log.Content();
    }
    world.start.worldStartClock = -1.0;
    world.start.worldRandomSeed = -1;
    world.control.gameActive = 0;
    demo_world::Unload();

    // One fault the demo's scope leaves, before the ground bosses' step
    // ends: the scenario has no resource list (the game then loads every
    // sprite). The ground bosses name a snake boss the step after theirs
    // reads: nothing of that may be logged as missing.
    const std::string groundBossesRead = "Function Exit:  ReadScenarioGroundBosses()";
    const size_t split = content.find(groundBossesRead);
    ASSERT_NE(split, std::string::npos);
    ASSERT_NE(content.find("Function Entry: ReadScenarioSnakeBosses()", split), std::string::npos);
    const char* const known[] = {"ResourceListManager.cpp"};
    const char* const faults[] = {"99999999",      "Could not get",        "could not be found", "There were problems",
                                  "Could not read", "ended unsuccessfully", "Failure creating"};
    std::istringstream lines(content);
    std::string line, found;
    for (size_t at = 0; std::getline(lines, line); at += line.size() + 1)
        for (const char* fault : faults)
            if (line.find(fault) != std::string::npos)
            {
                bool excused = false;
                for (const char* part : known)
                    excused = excused || (at < split && line.find(part) != std::string::npos);
                if (!excused)
                    found += line + "\n";
                break;
            }
    EXPECT_EQ(found, "");
}

} // namespace
