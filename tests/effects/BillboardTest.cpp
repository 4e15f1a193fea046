// The billboard without a window: how long an entry holds for its sound and
// minimum time, the slide paths of the six move types, the aircraft's
// invincibility, leaving a tutorial entry early, the highlight, and the
// starts that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Billboard.h"
#include "EffectsTestState.h"
#include "SavedGlobals.h"
#include "SpriteImage.h"
#include "WorldFakes.h"

namespace {

// The billboard asks for its tables through a plain function pointer, so they have to be reachable
// from a global. Null stands for no level.
BillboardTables* currentTables = nullptr;

const BillboardTables* CurrentTables(const void*)
{
    return currentTables;
}

// Wires a billboard to a fake aircraft, tables and images, all on the clock of the test state.
// Nothing moves by itself: Run and RunUntilState advance the clock and call Update at each step,
// after which the tests read the billboard's fields directly.
class BillboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the next line overwrites it; one test also sets it to null.
        saved.Save(currentTables);
        currentTables = &tables;
        picture = EffectsTestState::MakeSheet(1, 0.0, 0, 32);
        highlight = EffectsTestState::MakeSheet(1, 0.0, 0, 16);
        ASSERT_NE(picture, nullptr);
        board = std::make_unique<Billboard>();
        // The aircraft and the billboard share one clock, so the time noted with an invincibility
        // can be compared with an entry's end time.
        aircraft.clock = &state.timer;
        board->videoTimer = &state.timer;
        ASSERT_TRUE(board->Initialize(&aircraft.operations, &CurrentTables));
        // The billboard gets plain pointers to the images; the fixture keeps the ownership.
        board->highlightImage = highlight.get();
    }
    // The billboard goes first, while the tables, images and aircraft it points at still exist.
    void TearDown() override { board.reset(); }

    // Runs the world step until the billboard's state is `wanted`; false when it never gets there.
    bool RunUntilState(int32_t wanted, double limit = 20.0)
    {
        // Also ends at the limit, in seconds of the test clock, so the state is compared once more
        // to tell the two endings apart.
        state.RunUntil([&] { return board->state == wanted; }, [&] { board->Update(); }, limit);
        return board->state == wanted;
    }
    void Run(double seconds)
    {
        state.Run(seconds, [&] { board->Update(); });
    }
    // Fills in one entry but not the tables' anyEvent or anyTutorial, which a test sets itself.
    // The scale is in percent: 400 makes the 32-unit picture 128 wide, so its half is 64.
    void PutEntry(BillboardTableEntry& entry, int32_t moveType, double minimumTime)
    {
        entry.present = 1;
        entry.image = picture.get();
        entry.moveType = moveType;
        entry.minimumTime = minimumTime;
        entry.scale = 400.0;
    }

    EffectsTestState state; // 1024 x 768
    SavedGlobals saved;
    FakeAircraft aircraft;
    BillboardTables tables;
    std::unique_ptr<SpriteImage> picture, highlight;
    std::unique_ptr<Billboard> board;
};

TEST_F(BillboardTest, HoldLastsForTheSoundTheMinimumTimeAndAtLeastTwoSeconds)
{
    struct Case
    {
        bool sound;
        double length, minimum;
        double shown;
        // Nonzero gives the time from the sound's cue to the end of the hold, provided that ends
        // later than the shortest hold.
        double holdEndAfterCue; // 0: the hold's shortest 2 s decides
    };
    const Case cases[] = {
        {true, 5.0, 0.0, 5.0, 5.0},  // holds until 5 s after its cue
        {true, 1.0, 0.0, 1.0, 0.0},  // a short sound: the 2-s hold
        {true, 3.0, 8.0, 8.0, 8.0},  // the minimum time is longer
        {false, 0.0, 0.0, 2.0, 0.0}, // no sound: 2 s
        {false, 0.0, 3.0, 3.0, 3.0}, // no sound, a longer minimum
    };
    for (const Case& c : cases)
    {
        const double shown = Billboard::ShownTime(c.sound, c.length, c.minimum);
        EXPECT_DOUBLE_EQ(shown, c.shown) << c.length << " " << c.minimum;
        for (int32_t type = 0; type < kBillboardMoveTypeCount; ++type)
        {
            // The last two arguments add up to 11, the moment the entry begins; the other planned
            // times are counted from there. The 64 is half the picture's width.
            ASSERT_TRUE(board->PlanEntry(static_cast<BillboardMoveType>(type), 64.0, shown, 10.0, 1.0));
            const Billboard::Move& move = Billboard::kMoves[type];
            EXPECT_DOUBLE_EQ(board->soundCueTime, 11.0 + move.soundOffset);
            EXPECT_GE(board->slideOutStartTime - board->holdStartTime, 2.0 - 1e-12);
            // The cue comes soundOffset and the hold slideIn after the beginning. The shown time
            // therefore decides only if soundOffset plus that time is more than slideIn plus 2;
            // otherwise the hold lasts exactly 2 s.
            if (c.holdEndAfterCue > 0.0 && c.holdEndAfterCue + move.soundOffset > move.slideIn + 2.0)
                EXPECT_NEAR(board->slideOutStartTime - board->soundCueTime, c.holdEndAfterCue, 1e-12);
            else
                EXPECT_NEAR(board->slideOutStartTime - board->holdStartTime, 2.0, 1e-12);
            EXPECT_NEAR(board->slideOutEndTime, board->slideOutStartTime + move.slideOut, 1e-12);
            // The picture drifts 2 units a second while it holds, so the shortest hold of 2 s
            // moves it 4 units.
            EXPECT_NEAR(board->driftDistance, 2.0 * (board->slideOutStartTime - board->holdStartTime), 1e-12);
        }
    }
}

TEST_F(BillboardTest, EachMoveTypeSlidesInHoldsDriftingAndSlidesOut)
{
    const double W = 1024, half = 64, inset = 6.4; // 400 % of a 32-unit picture
    // Positions are those of the picture's center, so 1088 and -64 put it wholly outside a screen
    // 1024 wide.
    const double right = W + half, left = -half;
    struct Case
    {
        int32_t type;
        double startX, endX;
        // Arrival and hold end from the drift distance d.
        double (*arrival)(double d);
        // Arrival and hold end lie d apart. They are functions because d depends on each move's
        // own timing.
        double (*holdEnd)(double d);
    };
    // Types 0 to 2 travel left and 3 to 5 right. Types 1 and 4 center their drift on 512: with d =
    // 8, type 1 arrives at 516 and leaves from 508. The numbers are written out because a lambda
    // that captures cannot become a plain function pointer.
    const Case cases[] = {
        {0, right, left, [](double) { return 1024 - 64 - 6.4; }, [](double d) { return 1024 - 64 - 6.4 - d; }},
        {1, right, left, [](double d) { return 512 + d / 2; }, [](double d) { return 512 - d / 2; }},
        {2, right, left, [](double d) { return 64 + 6.4 + d; }, [](double) { return 64 + 6.4; }},
        {3, left, right, [](double d) { return 1024 - 64 - 6.4 - d; }, [](double) { return 1024 - 64 - 6.4; }},
        {4, left, right, [](double d) { return 512 - d / 2; }, [](double d) { return 512 + d / 2; }},
        {5, left, right, [](double) { return 64 + 6.4; }, [](double d) { return 64 + 6.4 + d; }},
    };
    (void)inset;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const Billboard::Move& move = Billboard::kMoves[c.type];
        double end = 0.0;
        // The entry begins after its delay of 0.5 s, and the times below are counted from then.
        const double t0 = state.timer.clock + 0.5;
        ASSERT_TRUE(board->StartBillboardEntry(picture.get(), static_cast<BillboardMoveType>(c.type),
                                               Billboard::kNoSound, 4.0, 400.0, 0.5, &end));
        EXPECT_EQ(board->state, Billboard::kWaiting);
        // The hold runs from slideIn to soundOffset + 4 after t0, and the drift takes 2 units for
        // each second of it.
        const double d = 2.0 * (move.soundOffset + 4.0 - move.slideIn);
        EXPECT_NEAR(board->driftDistance, d, 1e-9);
        EXPECT_NEAR(end, t0 + move.soundOffset + 4.0 + move.slideOut, 1e-9);
        EXPECT_DOUBLE_EQ(board->y, 384.0);

        ASSERT_TRUE(RunUntilState(Billboard::kSlidingIn));
        // States change only inside Update, so the clock may be slightly past the planned time;
        // 0.011 allows for that.
        EXPECT_NEAR(state.timer.clock, t0, 0.011);
        EXPECT_DOUBLE_EQ(board->x, c.startX) << "just beyond the edge";
        // The fade counts backward: 1 is an invisible picture and 0 a fully visible one.
        EXPECT_DOUBLE_EQ(board->fade, 1.0);
        // Half way in: on the path, the picture three quarters faded in.
        Run(move.slideIn / 2);
        // Worked out from the clock rather than taken as 0.5, since whole steps need not land
        // exactly half way. Near the middle the fade is 0.5 squared, or 0.25.
        const double s = (state.timer.clock - t0) / move.slideIn;
        EXPECT_NEAR(board->x, board->SlideInX(s), 1e-9);
        EXPECT_NEAR(board->fade, (1 - s) * (1 - s), 1e-9);
        EXPECT_NEAR(board->SlideInX(0.0), c.startX, 1e-9);
        EXPECT_NEAR(board->SlideInX(1.0), c.arrival(d), 1e-9);

        ASSERT_TRUE(RunUntilState(Billboard::kHolding));
        EXPECT_NEAR(board->x, c.arrival(d), 1e-9);
        EXPECT_DOUBLE_EQ(board->fade, 0.0);
        Run(1.0);
        // Measured from the planned start of the hold, so the time that passed before the first
        // holding step counts as well.
        const double drift = 2.0 * (state.timer.clock - board->holdStartTime);
        EXPECT_NEAR(board->x, c.type <= 2 ? c.arrival(d) - drift : c.arrival(d) + drift, 1e-9);

        ASSERT_TRUE(RunUntilState(Billboard::kSlidingOut));
        // Checked far more closely than the time below: the first step of the slide-out stands at
        // the end of the full drift, even if the clock is a little past it.
        EXPECT_NEAR(board->x, c.holdEnd(d), 1e-9);
        EXPECT_NEAR(state.timer.clock, board->slideOutStartTime, 0.011);
        ASSERT_TRUE(RunUntilState(Billboard::kIdle));
        EXPECT_NEAR(state.timer.clock, end, 0.011);
        EXPECT_DOUBLE_EQ(board->x, c.endX) << "just beyond the other edge";
        EXPECT_DOUBLE_EQ(board->fade, 1.0);
    }
}

TEST_F(BillboardTest, TheAircraftIsInvincibleWhileAnEntryIsShown)
{
    aircraft.present = true;
    PutEntry(tables.events[3], 1, 0.0);
    tables.anyEvent = 1;
    double end = 0.0;
    // The answer does not tell whether the entry was taken, so the state is checked next.
    EXPECT_FALSE(board->StartBillboardEntry(3, 1.0, &end)) << "an event start always answers false";
    ASSERT_EQ(board->state, Billboard::kWaiting);
    // Stops 0.1 s short of the 1 s delay.
    Run(0.9);
    EXPECT_TRUE(aircraft.invincibilities.empty()) << "not during the delay";
    ASSERT_TRUE(RunUntilState(Billboard::kSlidingIn));
    ASSERT_EQ(aircraft.invincibilities.size(), 1u);
    EXPECT_NEAR(aircraft.invincibilities[0].at + aircraft.invincibilities[0].seconds, end, 1e-9) << "until the end";
    EXPECT_FALSE(aircraft.invincibilities[0].force);
    ASSERT_TRUE(RunUntilState(Billboard::kIdle));
    // The single grant at the start covers the slide in, the hold and the slide out, so none is
    // added on the way.
    EXPECT_EQ(aircraft.invincibilities.size(), 1u);
}

TEST_F(BillboardTest, ATutorialEntryLeavesEarlyOnlyAfterTwoSecondsOfHolding)
{
    aircraft.present = true;
    // A minimum time of 10 s keeps the entry holding well past both attempts to leave it.
    PutEntry(tables.tutorials[2], 0, 10.0);
    tables.anyTutorial = 1;
    double end = 0.0;
    ASSERT_TRUE(board->StartBillboardTutorialEntry(2, 0.0, &end, false, 0, 0));
    ASSERT_TRUE(RunUntilState(Billboard::kHolding));
    Run(1.5);
    board->AbortTutorialMode();
    EXPECT_EQ(board->state, Billboard::kHolding) << "too early";
    // Makes about 2.1 s of holding with the 1.5 before, just over the 2 s that leaving early
    // requires.
    Run(0.6);
    const double x = board->x;
    const double now = state.timer.clock;
    board->AbortTutorialMode();
    EXPECT_EQ(board->state, Billboard::kSlidingOut);
    EXPECT_DOUBLE_EQ(board->slideOutStartTime, now);
    // The way out has to begin at the present position instead of the planned hold end, or the
    // picture would jump.
    EXPECT_DOUBLE_EQ(board->SlideOutX(0.0), x) << "leaves from where it is";
    EXPECT_DOUBLE_EQ(board->slideOutEndTime, end) << "the end time stays";
    // The first grant was given for the whole entry; leaving early adds a second of 1 s with force
    // set.
    ASSERT_EQ(aircraft.invincibilities.size(), 2u);
    EXPECT_DOUBLE_EQ(aircraft.invincibilities[1].seconds, 1.0);
    EXPECT_TRUE(aircraft.invincibilities[1].force);
    const double left = state.RunUntil([&] { return board->state == Billboard::kIdle; }, [&] { board->Update(); }, 5);
    // The slide-out takes its usual time from the new start, so the entry is over well before the
    // unchanged slideOutEndTime.
    EXPECT_NEAR(left, Billboard::kMoves[0].slideOut, 0.011);
    EXPECT_EQ(board->tutorial, 0);

    // An event entry cannot be cut short.
    PutEntry(tables.events[0], 0, 10.0);
    tables.anyEvent = 1;
    board->StartBillboardEntry(0, 0.0, nullptr);
    ASSERT_TRUE(RunUntilState(Billboard::kHolding));
    // Longer than the 2 s a tutorial entry needs, so only the kind of entry can be what keeps it
    // holding.
    Run(3.0);
    board->AbortTutorialMode();
    EXPECT_EQ(board->state, Billboard::kHolding);
}

TEST_F(BillboardTest, TheHighlightTravelsFromTheAircraftAndPulses)
{
    aircraft.present = true;
    aircraft.x = 100;
    aircraft.y = 50;
    for (int32_t type : {0, 4})
        PutEntry(tables.tutorials[type], 1, 0.0);
    tables.anyTutorial = 1;
    // The target at 300, 250 lies 200 units from the aircraft in both directions, which gives the
    // two factors below.
    ASSERT_TRUE(board->StartBillboardTutorialEntry(4, 0.0, nullptr, true, 300, 250));
    EXPECT_EQ(board->highlightOn, 1);
    ASSERT_TRUE(RunUntilState(Billboard::kSlidingIn));
    Run(Billboard::kMoves[1].slideIn / 2);
    // The alpha doubles as the fraction of the way covered: at 0.5 the highlight would be at 200,
    // 150, half way to its target.
    const double s = board->highlightAlpha;
    EXPECT_NEAR(board->highlightX, 100 + s * 200, 1e-9);
    EXPECT_NEAR(board->highlightY, 50 + s * 200, 1e-9);
    double largestBackdrop = 0;
    const double phase = board->highlightPhase;
    Run(0.1);
    // Two pulses a second are 4 pi of phase, so 0.1 s adds 0.4 pi. Adding 2 pi before the
    // remainder keeps the difference positive when the phase has wrapped in between.
    EXPECT_NEAR(std::fmod(board->highlightPhase - phase + 2 * M_PI, 2 * M_PI), 0.4 * M_PI, 1e-6)
        << "two pulses a second";
    state.RunUntil([&] { return board->state == Billboard::kIdle; },
                   [&] {
                       board->Update();
                       // Sampled after every step, because the backdrop's greatest alpha falls
                       // somewhere within the entry and cannot be read once it is over.
                       largestBackdrop = std::max(largestBackdrop, board->backdropAlpha);
                   },
                   20);
    EXPECT_DOUBLE_EQ(largestBackdrop, 0.7);
    EXPECT_EQ(board->highlightOn, 1) << "stays on when the entry ends";

    // Tutorial 0 points at the aircraft itself, wherever it is when the entry comes in.
    ASSERT_TRUE(board->StartBillboardTutorialEntry(0, 0.5, nullptr, true, 300, 250));
    // Moved during the delay, after the start was accepted: the highlight must use the position at
    // the slide in, neither the one at the start nor the 300, 250 passed in.
    aircraft.x = -40;
    ASSERT_TRUE(RunUntilState(Billboard::kHolding));
    EXPECT_DOUBLE_EQ(board->highlightX, -40);
    EXPECT_DOUBLE_EQ(board->highlightTargetY, 50);
}

TEST_F(BillboardTest, StartsThatAreRefusedChangeNothing)
{
    PutEntry(tables.events[5], 2, 0.0);
    tables.anyEvent = 1;
    // The tables' flag says whether anything is there.
    tables.anyTutorial = 0;
    PutEntry(tables.tutorials[1], 2, 0.0);
    // The entry itself is present, so the refusal comes from the flag alone, and it happens before
    // the tutorial mark is set.
    EXPECT_FALSE(board->StartBillboardTutorialEntry(1, 0.0, nullptr, true, 0, 0));
    EXPECT_EQ(board->tutorial, 0);

    board->StartBillboardEntry(5, 2.0, nullptr);
    ASSERT_EQ(board->state, Billboard::kWaiting);
    // Kept to show that the refused starts below leave the plan alone; the second has no delay and
    // would end sooner if it were taken.
    const double plannedEnd = board->slideOutEndTime;
    // While waiting for its delay an entry is shown: no other start is taken.
    EXPECT_FALSE(board->StartBillboardEntry(picture.get(), kBillboardLeftHoldLeft, Billboard::kNoSound, 9, 100, 0,
                                            nullptr));
    board->StartBillboardEntry(5, 0.0, nullptr);
    EXPECT_DOUBLE_EQ(board->slideOutEndTime, plannedEnd);
    EXPECT_EQ(board->moveType, 2);
    ASSERT_TRUE(RunUntilState(Billboard::kIdle));

    // A missing entry, or a type past the table, still clears the flags and records the type.
    board->highlightOn = 1;
    // Set by hand, so the zeros below can only come from the start that finds no entry.
    board->tutorial = 1;
    // Entry 7 lies in the table but was never filled in; 25 is past its end.
    for (BillboardEventType type : {7, 25})
    {
        board->StartBillboardEntry(type, 0.0, nullptr);
        EXPECT_EQ(board->state, Billboard::kIdle);
        EXPECT_EQ(board->eventType, type);
        EXPECT_EQ(board->highlightOn, 0);
        EXPECT_EQ(board->tutorial, 0);
    }
    tables.anyTutorial = 1;
    // With the flag now set the start gets as far as looking for entry 12, and the tutorial mark
    // is made before that lookup fails.
    EXPECT_FALSE(board->StartBillboardTutorialEntry(12, 0.0, nullptr, false, 0, 0));
    EXPECT_EQ(board->state, Billboard::kIdle);
    EXPECT_EQ(board->tutorial, 1) << "set by the tutorial start even without an entry";

    // No picture, a move type without a path, no level: nothing starts.
    EXPECT_FALSE(board->StartBillboardEntry(nullptr, kBillboardRightHoldRight, Billboard::kNoSound, 0, 100, 0,
                                            nullptr));
    // The move types run from 0 to 5, so 6 is the first without a path.
    EXPECT_FALSE(board->StartBillboardEntry(picture.get(), static_cast<BillboardMoveType>(6), Billboard::kNoSound,
                                            0, 100, 0, nullptr));
    EXPECT_EQ(board->state, Billboard::kIdle);
    currentTables = nullptr;
    // Event 5 is still filled in and was accepted earlier, so only the missing level can stop it.
    board->StartBillboardEntry(5, 0.0, nullptr);
    EXPECT_EQ(board->state, Billboard::kIdle);

    // Never initialized, so it must refuse even a picture and a move type that are valid.
    Billboard idle;
    EXPECT_FALSE(idle.StartBillboardEntry(picture.get(), kBillboardRightHoldRight, Billboard::kNoSound, 0, 100, 0,
                                          nullptr));
    // The timer is supplied, which leaves the missing argument as the reason for each refusal.
    idle.videoTimer = &state.timer;
    EXPECT_FALSE(idle.Initialize(nullptr, &CurrentTables)) << "without the aircraft";
    EXPECT_FALSE(idle.Initialize(&aircraft.operations, nullptr)) << "without the level";
}

// A new game and an unloaded scenario take away the entry on screen with its
// picture and the highlight image; the billboard stays wired and shows the
// next entry it is given.
TEST_F(BillboardTest, AResetDropsTheEntryAndItsImagesAndKeepsTheWiring)
{
    // The minimum time of 3 s keeps the entry on screen, so the reset meets it in the middle of
    // its hold.
    PutEntry(tables.events[3], 1, 3.0);
    tables.anyEvent = 1;
    board->StartBillboardEntry(3, 0.0, nullptr);
    ASSERT_TRUE(RunUntilState(Billboard::kHolding));
    ASSERT_EQ(board->image, picture.get());

    board->ResetPlay();
    EXPECT_EQ(board->state, Billboard::kIdle);
    EXPECT_EQ(board->tutorial, 0);
    // Only the billboard's pointer is dropped; the picture still belongs to the fixture and the
    // table, so the same entry can be shown again below.
    EXPECT_EQ(board->image, nullptr);
    EXPECT_EQ(board->highlightImage, nullptr);
    EXPECT_EQ(board->highlightOn, 0);
    EXPECT_EQ(board->soundID, Billboard::kNoSound);
    EXPECT_EQ(board->fade, 1.0);
    // A step after the reset has to cope with having no image and must not take up the old plan
    // again.
    board->Update();
    EXPECT_EQ(board->state, Billboard::kIdle) << "nothing comes back";

    EXPECT_EQ(board->initialized, 1);
    // Started without another Initialize: the aircraft, the tables and the timer must have
    // survived the reset, and the picture comes from the table anew.
    board->StartBillboardEntry(3, 0.0, nullptr);
    ASSERT_TRUE(RunUntilState(Billboard::kHolding));
    EXPECT_EQ(board->image, picture.get());
}

} // namespace
