// The screen messages of a demo level's first seconds (the greeting, the
// arrival's announcement and whatever comes with them) are never drawn over
// each other: at every step, the messages whose letters show stand at least
// a line apart.
#include <cmath>
#include <set>
#include <string>

#include "DemoLevelWorld.h"
#include "DisplayControl.h"
#include "MessageList.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

class LevelStartMessagesTest : public DemoLevelWorld, public ::testing::WithParamInterface<int32_t>
{
};

TEST_P(LevelStartMessagesTest, TheMessagesOfALevelsStartAreNotDrawnOverEachOther)
{
    // The game area of the tester's display.
    ASSERT_NE(DisplayControl::displayControl, nullptr);
    DisplayControl& display = *DisplayControl::displayControl;
    saved.Save(display.chosenGameWidth, display.chosenGameHeight);
    display.chosenGameWidth = 1280;
    display.chosenGameHeight = 1024;
    const double height = display.chosenGameHeight;
    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, GetParam()) && InitializeGameMode(world));
    MessageList& messages = *world.effects.messages;
    std::set<std::string> seen, overlaps;
    for (int step = 0; step < 1200; ++step)
    {
        const Message* showing[MessageList::kMessageCount];
        uint32_t count = 0;
        for (Message* m = messages.GetFirstLinkedObject(); m != nullptr; m = messages.GetNextLinkedObject())
        {
            bool shows = false;
            for (uint32_t i = 0; i < m->length && !shows; ++i)
                shows = m->letterMode != 0 && m->letters[i].letterState == 1;
            if (shows && count < MessageList::kMessageCount)
            {
                showing[count++] = m;
                seen.insert(m->text);
            }
        }
        for (uint32_t i = 0; i < count; ++i)
            for (uint32_t j = i + 1; j < count; ++j)
                if (std::fabs(showing[i]->y - showing[j]->y) < MessageList::kClearance * height)
                    overlaps.insert(std::string(showing[i]->text) + " / " + showing[j]->text);
        Steps(1);
    }
    EXPECT_GE(seen.size(), 2u) << "the greeting and the arrival's announcement";
    for (const std::string& pair : overlaps)
        ADD_FAILURE() << "drawn over each other: " << pair;
}

INSTANTIATE_TEST_SUITE_P(DemoLevels, LevelStartMessagesTest, ::testing::Values(0, 1, 2));

} // namespace
