// In-game messages without a window: row choice from the top and from the
// bottom, placement, colours (a type out of range is clamped), the plain
// message's drift and fade, the letter-by-letter message's timing, and the
// pool's limit.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "EffectsTestState.h"
#include "LogCapture.h"
#include "MessageList.h"

namespace {

constexpr double W = 1024, H = 768;

class MessageListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list = std::make_unique<MessageList>();
        list->view = &state.view;
        list->random.lent = &state.random;
        list->videoTimer = &state.timer;
        ASSERT_TRUE(list->Initialize());
    }
    // The message started last (the tail of the chain).
    Message* Last() { return list->lastObject; }
    void Step(double seconds)
    {
        state.Run(seconds, [&] { list->Update(); });
    }

    EffectsTestState state{static_cast<uint32_t>(W), static_cast<uint32_t>(H)};
    std::unique_ptr<MessageList> list;
};

TEST_F(MessageListTest, ScreenMessagesFillTheRowsFromTheTop)
{
    for (int row = 0; row < MessageList::kRowCount; ++row)
    {
        list->StartMessage("WAVE", kMessageGreen, 5, 5, 0, true, false);
        ASSERT_NE(Last(), nullptr);
        EXPECT_DOUBLE_EQ(Last()->x, 0.5 * W);
        EXPECT_DOUBLE_EQ(Last()->y, MessageList::kRowHeightsFromTop[row] * H) << "row " << row;
        EXPECT_EQ(Last()->letterMode, 1);
        state.timer.TimeFrame();
    }
    // Every row busy: the next waits for the one that is clear first (row 0,
    // started first) and shows there once its message has left.
    const double rowZeroEnd = list->rowEndTimes[0];
    double clearAt = 0.0;
    EXPECT_EQ(list->ChooseRow(state.timer.clock, false, &clearAt), 0);
    EXPECT_DOUBLE_EQ(clearAt, rowZeroEnd);
    list->StartMessage("WAVE", kMessageGreen, 5, 5, 0, true, false);
    EXPECT_DOUBLE_EQ(Last()->y, MessageList::kRowHeightsFromTop[0] * H);
    EXPECT_DOUBLE_EQ(Last()->letters[0].flyInStart, rowZeroEnd);
    EXPECT_GT(list->rowEndTimes[0], rowZeroEnd);
    // Once a row's time is over it is free again.
    state.Advance(12.0);
    EXPECT_EQ(list->ChooseRow(state.timer.clock, false), 0);
}

TEST_F(MessageListTest, FillingFromTheBottomStartsAtRowSevenAndNeverLooksAtRowZero)
{
    list->StartMessage("A", kMessageCyan, 5, 5, 0, true, true);
    EXPECT_DOUBLE_EQ(Last()->y, 0.30 * H);
    list->StartMessage("B", kMessageCyan, 5, 5, 0, true, true);
    EXPECT_DOUBLE_EQ(Last()->y, 0.36 * H);
    for (int i = 0; i < 5; ++i)
        list->StartMessage("C", kMessageCyan, 5, 5, 0, true, true);
    EXPECT_DOUBLE_EQ(Last()->y, 0.76 * H) << "row 1";
    // Rows 7..1 busy with equal end times: the first of them looked at.
    EXPECT_EQ(list->ChooseRow(state.timer.clock, true), 7);
}

TEST_F(MessageListTest, PlacementOnScreenAndOnThePlayField)
{
    list->StartMessage("CENTRE", kMessageYellow, 0, 0, 0, true, false);
    EXPECT_DOUBLE_EQ(Last()->x, 0.5 * W);
    EXPECT_DOUBLE_EQ(Last()->y, 0.6 * H);
    state.Advance(6.0); // the centre is free again
    list->StartMessage("TINY", kMessageYellow, 1e-10, -3, 0, true, false);
    EXPECT_DOUBLE_EQ(Last()->y, 0.6 * H) << "both coordinates at most 1e-9";

    state.view.shipTargetX = 5000;
    state.view.shipTargetY = 3000;
    state.view.shipTargetDisplayX = 512;
    state.view.shipTargetDisplayY = 384;
    list->StartMessage("HIT", kMessageRed, 5100, 2900, M_PI / 2, false, false);
    EXPECT_DOUBLE_EQ(Last()->x, 612);
    EXPECT_DOUBLE_EQ(Last()->y, 284);
    EXPECT_EQ(Last()->letterMode, 0);
    EXPECT_NEAR(Last()->driftVelocityX, 96.0, 0.1) << "bearing pi/2 drifts along +x";
    EXPECT_NEAR(Last()->driftVelocityY, 0.0, 0.1);
}

// Messages that come together (a level's start: the greeting in the centre,
// announcements filling rows from the top and from the bottom, a second
// centre message) are never drawn over each other: those that show at the
// same time stand at least a line apart (a row by the centre or by a row of
// the other filling is passed over, a second centre message takes a row),
// and one that finds no room shows once a place is clear.
TEST_F(MessageListTest, MessagesThatComeTogetherAreNotDrawnOverEachOther)
{
    struct Arrival
    {
        double x, y;
        bool fromBottom;
    };
    const Arrival arrivals[] = {{0, 0, false}, {5, 5, false}, {5, 5, false}, {5, 5, false}, {5, 5, false},
                                {5, 5, true},  {5, 5, true},  {5, 5, true},  {0, 0, false}, {0, 0, false}};
    const double start = state.timer.clock;
    for (const Arrival& a : arrivals)
        list->StartMessage("ENEMY UNITS APPEARING", kMessageRed, a.x, a.y, 0, true, a.fromBottom);
    struct Shown
    {
        double height, from, to;
    };
    std::vector<Shown> shown;
    for (Message* m = list->GetFirstLinkedObject(); m != nullptr; m = list->GetNextLinkedObject())
        shown.push_back({m->y / H, m->letters[0].flyInStart, m->endTime});
    ASSERT_EQ(shown.size(), std::size(arrivals));
    EXPECT_DOUBLE_EQ(shown[0].height, 0.6) << "the first centre message stands in the centre";
    for (size_t i = 0; i < shown.size(); ++i)
    {
        EXPECT_LT(shown[i].from - start, 20.0) << "message " << i << " shows before long";
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i].from < shown[j].to && shown[j].from < shown[i].to)
            {
                EXPECT_GE(std::fabs(shown[i].height - shown[j].height), MessageList::kClearance)
                    << "messages " << i << " and " << j << " at " << shown[i].height << " and " << shown[j].height;
            }
    }
    // A message that waits for its place shows nothing before then.
    Message* last = list->lastObject;
    ASSERT_GT(last->letters[0].flyInStart, start);
    Step(0.5);
    EXPECT_EQ(last->letters[0].letterState, 0);
}

TEST_F(MessageListTest, AWorldPointMessageNeedsAViewAScreenMessageDoesNot)
{
    list->view = nullptr;
    LogCapture log;
    list->StartMessage("HIT", kMessageRed, 100, 100, 0, false, false);
    list->StartNumberMessage(100, 100, 250);
    EXPECT_EQ(list->numberObjects, 0);
    EXPECT_TRUE(log.Contains("has no view"));
    list->StartMessage("BOSS", kMessageRed, 5, 5, 0, true, false);
    EXPECT_EQ(list->numberObjects, 1);
}

TEST_F(MessageListTest, ColoursByTypeAndOutOfRangeTypesClamped)
{
    struct
    {
        int type;
        double red, green, blue;
    } cases[] = {{0, 0.3, 1.0, 0.3}, {1, 0.3, 1.0, 1.0}, {2, 1.0, 1.0, 0.3}, {3, 1.0, 0.3, 0.3},
                 {4, 1.0, 0.3, 0.3}, {1000, 1.0, 0.3, 0.3}, {-1, 0.3, 1.0, 0.3}};
    for (const auto& c : cases)
    {
        list->StartMessage("X", static_cast<MessageType>(c.type), 10, 10, 0, false, false);
        ASSERT_NE(Last(), nullptr);
        EXPECT_DOUBLE_EQ(Last()->red, c.red) << "type " << c.type;
        EXPECT_DOUBLE_EQ(Last()->green, c.green) << "type " << c.type;
        EXPECT_DOUBLE_EQ(Last()->blue, c.blue) << "type " << c.type;
    }
}

TEST_F(MessageListTest, PlainMessageDriftsThenFadesOverItsLastSecond)
{
    list->StartMessage("250", kMessageGreen, 100, 100, 0, false, false);
    Message* message = Last();
    Step(1.0);
    EXPECT_NEAR(message->y, 196.0, 1e-6) << "96 units per second along +y";
    EXPECT_EQ(message->state, Message::kShowing);
    Step(2.5);
    EXPECT_EQ(message->state, Message::kFading);
    EXPECT_NEAR(message->fade, 0.5, 0.011);
    Step(0.6);
    EXPECT_FALSE(message->objectActive);
    EXPECT_EQ(message->state, Message::kFinished);
    EXPECT_EQ(list->numberObjects, 0) << "the pool's update frees the slot";
}

TEST_F(MessageListTest, LettersFlyInOneAfterAnotherAndLeave)
{
    const double start = state.timer.clock;
    list->StartMessage("ABCDE", kMessageCyan, 1, 1, 0, true, false);
    Message* message = Last();
    ASSERT_EQ(message->length, 5u);
    EXPECT_NEAR(message->endTime - start, 4.5 + 0.025 * 4, 1e-9);
    EXPECT_DOUBLE_EQ(list->rowEndTimes[0], message->endTime) << "the row is busy until the last letter leaves";
    for (uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(message->letters[i].flyInStart - start, 0.02 * i, 1e-9);
        EXPECT_DOUBLE_EQ(message->letters[i].x, message->letters[i].targetX + 500);
        EXPECT_EQ(message->sparkVisible[i], 1);
        EXPECT_GE(message->sparkRed[i], 0.3f * 0.8f);
        EXPECT_LT(message->sparkRed[i], 0.3f * 0.9f);
    }
    EXPECT_EQ(message->sparkVisible[5], 0);
    Step(0.01);
    EXPECT_EQ(message->letters[0].letterState, 1);
    EXPECT_EQ(message->letters[1].letterState, 0) << "letter 1 starts 0.02 s later";
    Step(0.25);
    // Letter 0 is halfway in, 250 units right of its place, half faded.
    EXPECT_NEAR(message->letters[0].x - message->letters[0].targetX, 240, 1e-6);
    EXPECT_NEAR(message->letters[0].letterFade, 0.48, 1e-9);
    Step(0.5);
    EXPECT_DOUBLE_EQ(message->letters[0].x, message->letters[0].targetX) << "snapped to its place";
    EXPECT_EQ(message->letters[0].snapPending, 0);
    Step(0.8);
    EXPECT_DOUBLE_EQ(message->letters[4].letterFade, 0.0);
    EXPECT_EQ(message->sparkFalling[0], 1);
    EXPECT_LT(message->sparkY[0], 0.0f) << "the spark falls";
    // At 4.2 s letter 0 has left for 0.2 s at 1000 units per second.
    Step(4.2 - (state.timer.clock - start));
    EXPECT_NEAR(message->letters[0].x - message->letters[0].targetX, -200, 10.0 + 1e-6);
    EXPECT_NEAR(message->letters[0].letterFade, 0.25, 0.03);
    Step(0.35);
    EXPECT_EQ(message->letters[0].letterState, 0);
    EXPECT_TRUE(message->objectActive);
    Step(0.1);
    EXPECT_FALSE(message->objectActive);
}

TEST_F(MessageListTest, EmptyLetterMessageEndsAfterFourSeconds)
{
    list->StartMessage("", kMessageGreen, 0, 0, 0, true, false);
    Message* message = Last();
    ASSERT_NE(message, nullptr);
    Step(3.99);
    EXPECT_TRUE(message->objectActive);
    Step(0.03);
    EXPECT_FALSE(message->objectActive);
}

TEST_F(MessageListTest, NumberMessagesAreCyanPlainAndTakeARow)
{
    list->StartNumberMessage(10, 20, -25);
    Message* number = Last();
    EXPECT_STREQ(number->text, "-25");
    EXPECT_DOUBLE_EQ(number->red, 0.3);
    EXPECT_DOUBLE_EQ(number->blue, 1.0);
    EXPECT_EQ(number->letterMode, 0);
    list->StartMessage("BOSS", kMessageRed, 5, 5, 0, true, false);
    EXPECT_DOUBLE_EQ(Last()->y, 0.74 * H) << "row 0 is held by the number";
}

TEST_F(MessageListTest, LongTextsAreCutAndAFullPoolDropsTheMessage)
{
    const std::string longText(300, 'x');
    list->StartMessage(longText.c_str(), kMessageGreen, 5, 5, 0, true, false);
    EXPECT_EQ(Last()->length, 256u);
    EXPECT_EQ(std::string(Last()->text).size(), 256u);
    for (int i = 1; i < MessageList::kMessageCount - 1; ++i)
        list->StartMessage("M", kMessageGreen, 5, 5, 0, false, false);
    EXPECT_EQ(list->numberObjects, MessageList::kMessageCount - 1);
    LogCapture log;
    list->StartMessage("ONE TOO MANY", kMessageGreen, 5, 5, 0, false, false);
    EXPECT_TRUE(log.Contains("Message \"ONE TOO MANY\" could not be started."));
    EXPECT_EQ(list->numberObjects, MessageList::kMessageCount - 1);
}

} // namespace
