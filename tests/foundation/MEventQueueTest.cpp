#include "MEventQueue.h"
#include "PlatformKeyboard.h"
#include "SavedGlobals.h"
#include "TestEvents.h"
#include "VideoTimer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A queue and a timer of their own, started; the singletons are put back afterwards.
class MEventQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved.Save(MEventQueue::eventQueue, VideoTimer::videoTimer);
        timer = std::make_unique<VideoTimer>();
        // The queue stamps its events on the program's clock: this one.
        VideoTimer::videoTimer = timer.get();
        timer->clock = 7.25;
        queue = std::make_unique<MEventQueue>();
        ASSERT_TRUE(queue->Initialize());
        queue->StartEventQueue();
    }
    void TearDown() override
    {
        queue.reset();
        timer.reset();
        saved.Restore();
    }
    static bool IsZero(const MEventStructure& record)
    {
        MEventStructure zero;
        std::memset(&zero, 0, sizeof(zero));
        return std::memcmp(&zero, &record, sizeof(zero)) == 0;
    }

    SavedGlobals saved;
    std::unique_ptr<VideoTimer> timer;
    std::unique_ptr<MEventQueue> queue;
};

TEST_F(MEventQueueTest, InitializeNeedsTheTimerAndMayRepeat)
{
    EXPECT_EQ(MEventQueue::eventQueue, queue.get());
    ASSERT_TRUE(queue->AddNewEvent(InputRecord::Key(platform::kEventRawKeyDown, 'a', 0), nullptr));
    EXPECT_TRUE(queue->Initialize());
    EXPECT_EQ(queue->NumberEventsPending(), 0);
    EXPECT_EQ(queue->queueStarted, 0);
    VideoTimer::videoTimer = nullptr;
    EXPECT_FALSE(queue->Initialize());
}

TEST_F(MEventQueueTest, KeepsTheFirst256OldestFirst)
{
    for (uint32_t i = 0; i < 257; ++i)
        EXPECT_TRUE(queue->AddNewEvent(InputRecord::Key(platform::kEventRawKeyDown, 'a', i), nullptr)) << i;
    EXPECT_EQ(queue->NumberEventsPending(), 256);
    EXPECT_TRUE(queue->EventPending());
    EXPECT_EQ(queue->PeekNextEvent().keyCode, 0u);
    for (uint32_t i = 0; i < 256; ++i)
    {
        MEventStructure record = queue->GetNextEvent();
        ASSERT_EQ(record.keyCode, i);
        EXPECT_EQ(record.eventTime, 7.25);
    }
    EXPECT_FALSE(queue->EventPending());
    EXPECT_TRUE(IsZero(queue->GetNextEvent()));
    EXPECT_TRUE(IsZero(queue->PeekNextEvent()));
    // Slots past the waiting records stay clear.
    for (const MEventStructure& slot : queue->events)
        ASSERT_TRUE(IsZero(slot));
}

TEST_F(MEventQueueTest, StoppedQueueRefusesButKeepsWhatWaits)
{
    ASSERT_TRUE(queue->AddNewEvent(InputRecord::Key(platform::kEventRawKeyDown, 'x', 7), nullptr));
    queue->StopEventQueue();
    EXPECT_FALSE(queue->AddNewEvent(InputRecord::Key(platform::kEventRawKeyDown, 'y', 16), nullptr));
    EXPECT_EQ(queue->NumberEventsPending(), 1);
    queue->StartEventQueue();
    EXPECT_TRUE(queue->FlushEvents());
    EXPECT_EQ(queue->NumberEventsPending(), 0);
    EXPECT_FALSE(queue->AddNewEvent(InputRecord::OfClass(platform::kEventClassWindow), nullptr));
    EXPECT_EQ(queue->NumberEventsPending(), 0);
}

TEST_F(MEventQueueTest, KeyboardRecords)
{
    using namespace platform;
    using InputRecord::Key;
    struct Case
    {
        const char* what;
        InputEvent event;
        uint32_t type, keyCharacter, keyCode, modifiers;
    };
    const Case cases[] = {
        {"a", Key(kEventRawKeyDown, 'a', 0x00), 6, 97, 0x00, 0},
        {"shift A", Key(kEventRawKeyDown, 'A', 0x00, kMacShiftKey), 6, 65, 0x00, 4},
        {"repeat", Key(kEventRawKeyRepeat, 'A', 0x00, kMacShiftKey), 8, 65, 0x00, 4},
        {"key up drops modifiers", Key(kEventRawKeyUp, 'A', 0x00, kMacShiftKey), 7, 65, 0x00, 0},
        {"escape", Key(kEventRawKeyDown, 27, 0x35), 6, 20, 0x35, 0},
        {"keypad clear", Key(kEventRawKeyDown, 27, 0x47), 6, 21, 0x47, 0},
        {"command wins over shift", Key(kEventRawKeyDown, 'q', 0x0C, kMacCmdKey | kMacShiftKey), 6, 'q', 0x0C, 2},
        {"right control", Key(kEventRawKeyDown, 'q', 0x0C, kMacRightControlKey), 6, 'q', 0x0C, 256},
        {"modifiers released", Key(kEventRawKeyModifiersChanged, 0, 0x38), 9, 250, 0, 0},
        {"option changed", Key(kEventRawKeyModifiersChanged, 0, 0, kMacOptionKey | kMacRightShiftKey), 9, 251, 0, 16},
        {"other keyboard kind", Key(9, 'z', 0x06, kMacShiftKey), 0, 250, 0, 0},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(queue->AddNewEvent(c.event, nullptr)) << c.what;
        MEventStructure record = queue->GetNextEvent();
        EXPECT_EQ(record.eventType, c.type) << c.what;
        EXPECT_EQ(record.keyCharacter, c.keyCharacter) << c.what;
        EXPECT_EQ(record.keyCode, c.keyCode) << c.what;
        EXPECT_EQ(record.modifiers, c.modifiers) << c.what;
        EXPECT_EQ(record.mouseX, 0) << c.what;
        EXPECT_EQ(record.mouseButton, 0u) << c.what;
    }
}

TEST_F(MEventQueueTest, MouseWithoutWindowKeepsDisplayCoordinates)
{
    platform::InputEvent event = InputRecord::Mouse(platform::kEventMouseWheelMoved, 600, -4);
    event.wheelAxis = platform::kMouseWheelAxisY;
    event.wheelDelta = -3;
    event.character = 'k'; // mouse records carry no key fields
    event.keyCode = 9;
    ASSERT_TRUE(queue->AddNewEvent(event, nullptr));
    MEventStructure record = queue->GetNextEvent();
    EXPECT_EQ(record.eventType, 5u);
    EXPECT_EQ(record.mouseX, 600);
    EXPECT_EQ(record.mouseY, -4);
    EXPECT_EQ(record.wheelAxis, 2u);
    EXPECT_EQ(record.wheelDelta, -3);
    EXPECT_EQ(record.keyCharacter, 0u);
    EXPECT_EQ(record.keyCode, 0u);
    EXPECT_EQ(record.mouseButton, 0u);
}

TEST(MEventQueueConversions, CharactersToKeyCodes)
{
    const uint8_t mapped[][2] = {
        {0, 250}, {1, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 6}, {8, 7}, {9, 8}, {10, 9}, {11, 11}, {12, 13},
        {13, 14}, {16, 15}, {17, 16}, {18, 17}, {19, 18}, {20, 19}, {27, 20}, {200, 21}, {28, 22},
        {29, 23}, {30, 24}, {31, 25}, {127, 26}, {165, 27}, {202, 28},
    };
    for (int character = 0; character < 256; ++character)
    {
        uint32_t expected = static_cast<uint32_t>(character);
        for (const auto& pair : mapped)
            if (pair[0] == character)
                expected = pair[1];
        EXPECT_EQ(MEventQueue::ConvertKeyCharacters(static_cast<uint8_t>(character)), expected) << character;
    }
}

TEST(MEventQueueConversions, ModifiersButtonsAndAxes)
{
    using namespace platform;
    struct Case { uint32_t bits, code, keyCharacter; };
    for (const Case& c : {Case{0, 0, 0}, Case{kMacCmdKey, 2, 248}, Case{kMacShiftKey, 4, 249},
                          Case{kMacAlphaLock, 8, 250}, Case{kMacOptionKey, 16, 251},
                          Case{kMacControlKey, 32, 252}, Case{kMacRightShiftKey, 64, 253},
                          Case{kMacRightOptionKey, 128, 254}, Case{kMacRightControlKey, 256, 255},
                          Case{kMacShiftKey | kMacControlKey, 4, 249}, Case{0x00FF, 0, 0}})
    {
        EXPECT_EQ(MEventQueue::ConvertKeyModifiers(c.bits), c.code) << c.bits;
        EXPECT_EQ(MEventQueue::ConvertKeyModifiersToCharacter(c.bits), c.keyCharacter) << c.bits;
    }
    const uint32_t buttons[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {99, 0}};
    for (const auto& pair : buttons)
        EXPECT_EQ(MEventQueue::ConvertMouseButton(pair[0]), pair[1]);
    EXPECT_EQ(MEventQueue::ConvertMouseWheelAxis(kMouseWheelAxisX), 1u);
    EXPECT_EQ(MEventQueue::ConvertMouseWheelAxis(kMouseWheelAxisY), 2u);
    EXPECT_EQ(MEventQueue::ConvertMouseWheelAxis(5), 0u);
}

TEST(MEventQueueConversions, KeyNames)
{
    struct Case { uint32_t code; const char* name; };
    const Case cases[] = {
        {0, "Unknown"}, {1, "Alpha Unlock"}, {14, "Return"}, {20, "Escape"}, {21, "Clear"},
        {22, "Left Arrow"}, {26, "Delete"}, {28, "Non-Breaking Space"}, {29, "Unknown"},
        {32, "Space"}, {33, "!"}, {65, "A"}, {97, "a"}, {126, "~"}, {127, "Unknown"},
        {142, "\x8E"}, {200, "Clear"}, {248, "Command"}, {250, "Alpha Lock"}, {255, "Right Control"},
        {256, "Unknown"}, {0xFFFFFFFFu, "Unknown"},
    };
    for (const Case& c : cases)
    {
        char name[32];
        std::memset(name, 'x', sizeof(name));
        ASSERT_TRUE(MEventQueue::ConvertKeyCharacterToName(c.code, name, sizeof(name))) << c.code;
        EXPECT_STREQ(name, c.name) << c.code;
        for (size_t i = std::strlen(c.name); i < sizeof(name); ++i)
            ASSERT_EQ(name[i], '\0') << c.code;
    }
}

TEST(MEventQueueConversions, KeyNamesAreAlwaysTerminated)
{
    char name[8];
    std::memset(name, 'x', sizeof(name));
    ASSERT_TRUE(MEventQueue::ConvertKeyCharacterToName(22, name, 3));
    EXPECT_STREQ(name, "Le");
    EXPECT_EQ(name[3], 'x'); // nothing beyond the given length
    ASSERT_TRUE(MEventQueue::ConvertKeyCharacterToName(22, name, 1));
    EXPECT_STREQ(name, "");
    ASSERT_TRUE(MEventQueue::ConvertKeyCharacterToName(65, name, 2));
    EXPECT_STREQ(name, "A");
    EXPECT_FALSE(MEventQueue::ConvertKeyCharacterToName(22, name, 0));
    EXPECT_FALSE(MEventQueue::ConvertKeyCharacterToName(22, nullptr, 8));
}

} // namespace
