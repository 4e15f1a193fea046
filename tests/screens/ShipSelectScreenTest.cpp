// The hangar driven through the mode loop's entry and then frame by frame
// with synthetic events, over a fleet of test aircraft in a pool of its own:
// what the screen does to the fleet at start (the row, the choice of the
// aircraft to fly, refuelling, buying a first aircraft), the row's geometry
// and scrolling, choosing with the fly button, Return or a double click, the
// arrow keys, and leaving for the game mode in both settings or for the quit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AircraftProgressionManager.h"
#include "ContainerBuilder.h"
#include "DialogControls.h"
#include "DialogTestFixture.h"
#include "FaderList.h"
#include "GLBuffer.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "LogCapture.h"
#include "OpenedContainer.h"
#include "PlatformClock.h"
#include "PlayerAircraftList.h"
#include "PlayerAircraftManager.h"
#include "RecordTables.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "ShipSelectScreen.h"
#include "SpriteRecord.h"
#include "SpriteRecordBuilder.h"
#include "VideoTimer.h"
#include "World.h"
#include "WorldTables.h"

namespace {

constexpr uint32_t kSheet = 21000;
constexpr uint32_t kReturnKey = 14;
constexpr uint32_t kLeft = 22, kRight = 23, kUp = 24, kDown = 25;

double testClock = 1000.0;
double TestClock()
{
    return testClock;
}

// One aircraft of a test fleet: its price, flags and supplies as fractions.
struct Craft
{
    uint32_t price = 0;
    bool owned = true;
    bool sold = false;
    bool destroyed = false;
    double fuel = 1.0;
    double shield = 1.0;
};

PlayerAircraftPropertiesResource Record(uint32_t price, int number)
{
    PlayerAircraftPropertiesResource r;
    MakeDefaultPlayerAircraftRecord(&r);
    r.normalImageEnabled = 1;
    r.normalImageID = kSheet;
    r.cruiseSpeed = 100;
    r.maximumSpeed = 200;
    r.accelerationTime = 1;
    r.fuelCapacity = 100;
    r.shieldCapacity = 100;
    r.collisionCircleCount = 1;
    r.collisionCircleUsed[0] = 1;
    r.collisionCircleRadius[0] = 8;
    r.price = price;
    std::snprintf(r.name1, sizeof r.name1, "Craft %d", number);
    return r;
}

class ShipSelectScreenTest : public DialogTestFixture
{
protected:
    // The mode loop the screens under test run in.
    ModeLoop loop;
    void SetUp() override
    {
        DialogTestFixture::SetUp();
        platform::SetClockOverride(&TestClock);
        testClock = 1000.0;
        globals.Set(glBuffer.contextDisabled, 1);
        globals.Set(gameAreaWidth, kWidth);
        globals.Set(gameAreaHeight, kHeight);
        globals.Set(screenWidth, kWidth);
        globals.Set(screenHeight, kHeight);
        globals.Set(dialogWidth, 800.0);
        globals.Set(dialogHeight, 600.0);
        globals.Save(world.control.money, world.control.levelIndex, world.control.score,
                     world.viewTransform.shipTargetX, world.viewTransform.shipTargetY,
                     world.viewTransform.shipTargetDisplayX, world.viewTransform.shipTargetDisplayY,
                     world.tables->records.aircraftProgression);
        ResetGameModes(loop);
        world.control.money = 0;
        world.control.levelIndex = 0;
        world.control.score = 0;
        shipSelectState = ShipSelectScreenState();

        std::vector<DialogControlProperties> hangar(10, Control(kDialogStaticText, 0, 0, 0, 0));
        hangar[0] = Control(kDialogPushButton, 620, 548, 790, 584, "Fly");
        hangar[1] = Control(kDialogStaticText, 0, 12, 800, 52, "Hangar");
        hangar[2] = Control(kDialogPushButton, 10, 548, 180, 584, "Back");
        hangar[3] = Control(kDialogUserItem, 0, 70, 800, 250);
        hangar[9] = Control(kDialogStaticText, 250, 270, 550, 530);
        ASSERT_TRUE(AddDialogs({{14000, hangar}}));
    }
    void TearDown() override
    {
        FaderList* faders = world.effects.faders;
        for (Fader* fader = faders->GetFirstLinkedObject(); fader != nullptr;
             fader = faders->GetNextLinkedObject())
            fader->objectActive = false;
        faders->Update();
        videoTimer.ResetTiming(videoTimerRealTime);
        world.timer.ResetTiming(videoTimerRealTime);
        programQuitting = 0;
        ResetGameModes(loop);
        progression.reset();
        if (pool != nullptr)
            pool->Clear();
        aircraftManager.reset();
        aircraftFile.reset();
        globals.Restore();
        platform::SetClockOverride(nullptr);
        DialogTestFixture::TearDown();
        // The world's aircraft were made ready on the test's sprites and
        // records: made ready again on the program's, as the start-up left them.
        if (pool != nullptr && pool->initialized != 0)
            pool->Initialize();
        pool = nullptr;
    }

    // Makes the fleet (one record per aircraft, in list order) and makes
    // aircraft `controlled` the one flying; -1 leaves none controlled.
    void MakeFleet(const std::vector<Craft>& fleet, int controlled)
    {
        aircraftManager = std::make_unique<PlayerAircraftManager>();
        aircraftManager->tables = &fleetTables;
        ASSERT_TRUE(aircraftManager->Initialize());
        ContainerBuilder builder(ResourceLayout::HostByteOrder());
        builder.Add(SpriteRecord::kResourceType, kSheet,
                    SpriteRecordBuilder::FrameGrid(builder.ByteOrder(), 1, 1, 1, 0));
        for (size_t i = 0; i < fleet.size(); ++i)
        {
            const PlayerAircraftPropertiesResource r = Record(fleet[i].price, static_cast<int>(i));
            std::vector<uint8_t> bytes(sizeof r);
            RecordLayout::Write(r, PlayerAircraftLayout::kFields, false, bytes.data());
            builder.Add(PlayerAircraftLayout::kType, PlayerAircraftLayout::kFirstID + static_cast<uint32_t>(i),
                        bytes);
        }
        aircraftFile = std::make_unique<OpenedContainer>();
        ASSERT_TRUE(aircraftFile->Open(builder, "Aircraft.orvx"));
        ASSERT_TRUE(manager->InitializeNewSprite(aircraftFile->File(), kSheet));
        ASSERT_TRUE(aircraftManager->ReadPlayerAircraftResources(aircraftFile->File(), nullptr));
        // The screen walks the world's pool: the fleet flies there, and the
        // pool gets back what it was lent once the test ends.
        pool = &world.playerAircraftList;
        globals.Save(pool->videoTimer, pool->playerAircraftManager, pool->controlledAircraft, pool->tables,
                     pool->hud, pool->initialized, world.fleet, pool->effects);
        // The world's table, as the start-up lends it: the fleet keeps the
        // world's time.
        pool->effects = &world.effects;
        fleetTables.records.playerAircraft = aircraftManager.get();
        pool->tables = &fleetTables;
        ASSERT_TRUE(pool->Initialize());
        progression = std::make_unique<AircraftProgressionManager>();
        progression->allAircraftCheat = &allAircraft;
        ASSERT_TRUE(progression->Initialize({&world.control, pool, &world.field, &world.fleet}));
        // The screen finds the fleet's plan through the program's table.
        world.tables->records.aircraftProgression = progression.get();
        for (size_t i = 0; i < fleet.size(); ++i)
        {
            PlayerAircraft* a = nullptr;
            ASSERT_TRUE(pool->StartPlayerAircraft(static_cast<uint32_t>(i), static_cast<uint32_t>(i), 500.0 + i,
                                                  700.0, 0.0, 32.0, &a));
            a->owned = fleet[i].owned ? 1 : 0;
            a->sold = fleet[i].sold ? 1 : 0;
            a->supplies.fuel = static_cast<float>(fleet[i].fuel * a->supplies.maxFuel);
            a->supplies.shield = static_cast<float>(fleet[i].shield * a->supplies.maxShield);
            aircraft.push_back(a);
        }
        if (controlled >= 0)
            ASSERT_TRUE(pool->SetControlledAircraft(static_cast<uint32_t>(controlled)));
        else
            world.playerAircraftList.controlledAircraft = nullptr;
        // Losses come last: the controlled aircraft may be the one lost.
        for (size_t i = 0; i < fleet.size(); ++i)
            aircraft[i]->destroyed = fleet[i].destroyed ? 1 : 0;
        pool->CountAircraft();
    }

    // Switches to the hangar as the mode loop does.
    void Enter(bool beforeGame)
    {
        loop.currentMode = beforeGame ? BriefingScreenMode : GameScreenMode;
        loop.requestedMode = ShipSelectScreenMode;
        loop.shipSelectIsBeforeGame = beforeGame ? 1 : 0;
        GameLoop(loop, world);
        ASSERT_EQ(loop.currentMode, ShipSelectScreenMode);
    }
    // One frame of the screen, as the loop runs it while it stays current.
    void Fire()
    {
        testClock += 0.02;
        videoTimer.TimeFrame();
        world.timer.TimeFrame();
        ShipSelectScreen(loop, world);
    }
    // Fires until the screen asks for another mode (at most `limit` frames).
    int FireUntilLeaving(int limit = 1000)
    {
        int frames = 0;
        while (loop.requestedMode == ShipSelectScreenMode && frames < limit)
        {
            Fire();
            ++frames;
        }
        return frames;
    }
    void MouseAt(double x, double y)
    {
        MouseMove(static_cast<int>(x), static_cast<int>(kHeight - y));
        Fire();
    }
    // A press and release at the pointer's place, stamped with the clock.
    void Click(double x, double y)
    {
        MEventStructure press{};
        press.eventType = eventMouseDown;
        press.mouseButton = 1;
        press.mouseX = static_cast<int>(x);
        press.mouseY = static_cast<int>(kHeight - y);
        press.eventTime = videoTimer.clock;
        Queue(press);
        Fire();
        MouseUp(press.mouseX, press.mouseY);
        Fire();
    }
    static double SlotX(int i)
    {
        return shipSelectState.slotCenterX1[i] + shipSelectState.slotDisplayOffset1;
    }
    static double SlotY(int i)
    {
        return shipSelectState.slotCenterY1[i];
    }
    int IndexOf(const PlayerAircraft* a) const
    {
        for (size_t i = 0; i < aircraft.size(); ++i)
            if (aircraft[i] == a)
                return static_cast<int>(i);
        return -1;
    }

    SavedGlobals globals;
    LogCapture log;
    int32_t allAircraft = 0;
    std::unique_ptr<OpenedContainer> aircraftFile;
    std::unique_ptr<PlayerAircraftManager> aircraftManager;
    // The table the world's pool reads the test's records through (the
    // weapons', explosions' and particles' kinds are empty).
    WorldTables fleetTables = *EmptyRecordTables();
    PlayerAircraftList* pool = nullptr;
    std::unique_ptr<AircraftProgressionManager> progression;
    std::vector<PlayerAircraft*> aircraft;
};

// At start the row holds the owned, flyable aircraft; the controlled one is
// swapped for the one in the best condition when it is lost, sold or down
// to three quarters of its fuel or shield; the line counts the fleet.
TEST_F(ShipSelectScreenTest, TheRowTheAircraftToFlyAndTheLineFollowTheFleet)
{
    struct Case
    {
        const char* name;
        std::vector<Craft> fleet;
        int controlled;
        int row;
        int flying;
        int selectedEntry;
        const char* line;
    };
    const Case cases[] = {
        {"one sound aircraft", {{}}, 0, 1, 0, 0, "There is one plane, one active, 0 destroyed."},
        {"a damaged shield gives way", {{0, true, false, false, 1.0, 0.74}, {}}, 0, 2, 1, 1,
         "There are 2 planes, 2 active, 0 destroyed."},
        {"above three quarters it stays", {{0, true, false, false, 1.0, 0.76}, {}}, 0, 2, 0, 1,
         "There are 2 planes, 2 active, 0 destroyed."},
        {"low fuel gives way too", {{0, true, false, false, 0.75, 1.0}, {}}, 0, 2, 1, 1,
         "There are 2 planes, 2 active, 0 destroyed."},
        {"of two equal the first wins", {{0, true, false, false, 0.5, 0.5}, {}, {}}, 0, 3, 1, 1,
         "There are 3 planes, 3 active, 0 destroyed."},
        {"sold, lost and not owned stay out of the row",
         {{}, {0, true, true}, {0, true, false, true}, {0, false}}, 0, 1, 0, 0,
         "There are 4 planes, one active, one destroyed."},
        {"with nothing better the aircraft stays", {{0, true, false, false, 0.0, 0.0}}, 0, 1, 0, -1,
         "There is one plane, one active, 0 destroyed."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        aircraft.clear();
        MakeFleet(c.fleet, c.controlled);
        Enter(true);
        const ShipSelectScreenState& s = shipSelectState;
        EXPECT_EQ(s.numberAircraft1, c.row);
        EXPECT_EQ(IndexOf(pool->controlledAircraft), c.flying);
        EXPECT_EQ(s.selectedAircraftIndex, c.selectedEntry);
        EXPECT_STREQ(s.infoString, c.line);
        for (int i = 0; i < s.numberAircraft1; ++i)
            EXPECT_EQ(s.aircraftInfo1[i].slotIndex, i);
        TearDown();
        SetUp();
    }
}

// Between levels the controlled aircraft takes half a tank, up to its
// capacity; before a game it is left as it is. Its condition marks follow.
TEST_F(ShipSelectScreenTest, BetweenLevelsTheAircraftIsRefuelledByHalfATank)
{
    struct Case
    {
        bool beforeGame;
        double fuel;
        double expected;
        int critical, low;
    };
    const Case cases[] = {
        {false, 0.3, 0.8, 0, 0},
        {false, 0.7, 1.0, 0, 0},
        {true, 0.3, 0.3, 1, 1},
        {true, 0.6, 0.6, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.beforeGame << " " << c.fuel);
        aircraft.clear();
        MakeFleet({{0, true, false, false, c.fuel, 1.0}}, 0);
        Enter(c.beforeGame);
        EXPECT_NEAR(aircraft[0]->supplies.fuel, c.expected * aircraft[0]->supplies.maxFuel, 1e-3);
        EXPECT_EQ(shipSelectState.aircraftInfo1[0].conditionCritical, c.critical);
        EXPECT_EQ(shipSelectState.aircraftInfo1[0].conditionLow, c.low);
        TearDown();
        SetUp();
    }
}

// A lost controlled aircraft is replaced by the next one parked; the carrier
// that would take it to its deck is not there, so it does not move.
TEST_F(ShipSelectScreenTest, ALostAircraftIsReplacedByTheNextOneParked)
{
    MakeFleet({{0, true, false, true}, {}, {}}, 0);
    Enter(false);
    EXPECT_EQ(IndexOf(world.playerAircraftList.controlledAircraft), 1);
    EXPECT_EQ(shipSelectState.numberAircraft1, 2);
    EXPECT_EQ(shipSelectState.shipMoving, 0);
    EXPECT_EQ(shipSelectState.darkeningScreen, 1);
}

// A player who owns nothing that can fly is sold the dearest aircraft the
// money pays for; with too little money nothing is bought and the row stays
// empty, yet the fly button still leads to the game.
TEST_F(ShipSelectScreenTest, AFirstAircraftIsBoughtOnlyWhenTheMoneyPaysForIt)
{
    struct Case
    {
        int32_t money;
        int bought;
        int32_t left;
    };
    const Case cases[] = {{500, -1, 500}, {1000, 0, 200}, {1500, 1, 300}, {1200, 1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.money);
        aircraft.clear();
        MakeFleet({{800, false}, {1200, false}}, -1);
        world.control.money = c.money;
        Enter(true);
        EXPECT_EQ(world.control.money, c.left);
        EXPECT_EQ(shipSelectState.numberAircraft1, c.bought >= 0 ? 1 : 0);
        EXPECT_EQ(IndexOf(world.playerAircraftList.controlledAircraft), c.bought);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(aircraft[i]->owned, i == c.bought ? 1u : 0u);
        if (c.bought < 0)
        {
            EXPECT_STREQ(shipSelectState.infoString, "There are 2 planes, 0 active, 0 destroyed.");
            int x = 0, y = 0;
            Centre(0, &x, &y);
            MouseDown(x, y);
            Fire();
            MouseUp(x, y);
            Fire();
            FireUntilLeaving();
            EXPECT_EQ(loop.requestedMode, GameScreenMode);
        }
        TearDown();
        SetUp();
    }
}

// Slots are 158 units square and 160 apart; a row narrower than the area is
// centred on the game area and does not scroll; a wider one starts at its
// left end and scrolls with the wheel (8 units a step, 32 at most).
TEST_F(ShipSelectScreenTest, TheRowIsCentredOrScrollsWithinItsRange)
{
    struct Case
    {
        int count;
        double minimum, maximum;
        std::vector<int> wheel;
        std::vector<double> offsets;
    };
    const Case cases[] = {
        {3, 352.0, 352.0, {-10, 10}, {352.0, 352.0}},
        {8, -175.0, 79.0, {-10, -2, 10, 10}, {47.0, 31.0, 63.0, 79.0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        aircraft.clear();
        MakeFleet(std::vector<Craft>(static_cast<size_t>(c.count)), 0);
        Enter(true);
        const ShipSelectScreenState& s = shipSelectState;
        EXPECT_DOUBLE_EQ(s.shipBoxXSize, 158.0);
        EXPECT_DOUBLE_EQ(s.shipBoxYSize, 158.0);
        EXPECT_DOUBLE_EQ(s.slotCenterX1[1] - s.slotCenterX1[0], 160.0);
        EXPECT_DOUBLE_EQ(s.slotDisplayMinOffset1, c.minimum);
        EXPECT_DOUBLE_EQ(s.slotDisplayMaxOffset1, c.maximum);
        EXPECT_DOUBLE_EQ(s.slotDisplayOffset1, c.maximum);
        for (size_t k = 0; k < c.wheel.size(); ++k)
        {
            MEventStructure wheel{};
            wheel.eventType = eventMouseWheel;
            wheel.wheelDelta = c.wheel[k];
            Queue(wheel);
            Fire();
            EXPECT_DOUBLE_EQ(s.slotDisplayOffset1, c.offsets[k]) << k;
        }
        TearDown();
        SetUp();
    }
}

// With the pointer over the aircraft area near a side the row moves at three
// times the pointer's depth into the 256-unit band; in the middle band the
// offset is cut to a whole number.
TEST_F(ShipSelectScreenTest, ThePointerNearAnEdgeScrollsTheRow)
{
    MakeFleet(std::vector<Craft>(8), 0);
    Enter(true);
    ShipSelectScreenState& s = shipSelectState;
    // Inside the aircraft area, above the slots.
    ControlRectangle area;
    GetDialogControlRectangle(3, &area);
    const double y = area.top - 4.0;
    ASSERT_GT(y, SlotY(0) + s.shipBoxYSize / 2.0);
    MouseAt(900.0, y);
    const double before = s.slotDisplayOffset1;
    Fire();
    const double dt = videoTimer.FrameDuration();
    EXPECT_NEAR(s.slotDisplayOffset1, before - (900.0 - 768.0) * 3.0 * dt, 1e-9);
    for (int i = 0; i < 200; ++i)
        Fire();
    EXPECT_DOUBLE_EQ(s.slotDisplayOffset1, s.slotDisplayMinOffset1);
    MouseAt(100.0, y);
    const double left = s.slotDisplayOffset1;
    Fire();
    EXPECT_NEAR(s.slotDisplayOffset1, left + 468.0 * videoTimer.FrameDuration(), 1e-9);
    MouseAt(512.0, y);
    s.slotDisplayOffset1 = -50.7;
    Fire();
    EXPECT_DOUBLE_EQ(s.slotDisplayOffset1, -50.0);
}

// The fly button, Return, or a double click on any entry send the controlled
// aircraft off; two clicks further apart than the double-click time do not,
// and neither a click nor the arrow keys change the aircraft that flies.
TEST_F(ShipSelectScreenTest, TheFlyButtonReturnOrADoubleClickDepart)
{
    enum Way
    {
        kFlyButton,
        kReturn,
        kDoubleClick,
        kSlowClicks,
        kArrowsAndClick
    };
    struct Case
    {
        const char* name;
        Way way;
        bool departs;
    };
    const Case cases[] = {{"fly button", kFlyButton, true},
                          {"Return", kReturn, true},
                          {"double click on another entry", kDoubleClick, true},
                          {"two slow clicks", kSlowClicks, false},
                          {"arrow keys and a click", kArrowsAndClick, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        aircraft.clear();
        MakeFleet({{}, {}, {}}, 0);
        Enter(true);
        const ShipSelectScreenState& s = shipSelectState;
        switch (c.way)
        {
        case kFlyButton:
        {
            int x = 0, y = 0;
            Centre(0, &x, &y);
            MouseDown(x, y);
            Fire();
            MouseUp(x, y);
            Fire();
            break;
        }
        case kReturn:
            Key(kReturnKey);
            Fire();
            break;
        case kDoubleClick:
            MouseAt(SlotX(2), SlotY(2));
            Click(SlotX(2), SlotY(2));
            Click(SlotX(2), SlotY(2));
            break;
        case kSlowClicks:
            MouseAt(SlotX(2), SlotY(2));
            Click(SlotX(2), SlotY(2));
            for (int i = 0; i < 30; ++i)
                Fire();
            Click(SlotX(2), SlotY(2));
            break;
        case kArrowsAndClick:
            Key(kRight);
            Fire();
            Key(kLeft);
            Fire();
            MouseAt(SlotX(1), SlotY(1));
            Click(SlotX(1), SlotY(1));
            break;
        }
        if (c.departs)
        {
            EXPECT_GE(s.screenAfterMode, 1);
            FireUntilLeaving();
            EXPECT_EQ(loop.requestedMode, GameScreenMode);
        }
        else
        {
            EXPECT_EQ(s.screenAfterMode, 0);
            Fire();
            EXPECT_EQ(loop.requestedMode, ShipSelectScreenMode);
        }
        EXPECT_EQ(world.playerAircraftList.controlledAircraft, aircraft[0]);
        TearDown();
        SetUp();
    }
}

// Left and Right step through the row from the first or the last entry; Up
// and Down jump to the ends (the row is one line); an empty row takes no key.
TEST_F(ShipSelectScreenTest, ArrowKeysMoveTheKeyboardIndexWithinTheRow)
{
    struct Case
    {
        int count;
        std::vector<uint32_t> keys;
        int index;
    };
    const Case cases[] = {
        {4, {kLeft}, 0},       {4, {kRight}, 3},         {4, {kUp}, 0},
        {4, {kDown}, 3},       {4, {kRight, kLeft}, 2},  {4, {kLeft, kLeft}, 0},
        {4, {kRight, kRight}, 3}, {4, {kLeft, kDown}, 3}, {4, {kDown, kUp}, 0},
        {0, {kLeft, kRight}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.keys.size() << " " << c.keys[0]);
        aircraft.clear();
        std::vector<Craft> fleet(static_cast<size_t>(c.count));
        if (c.count == 0)
            fleet.push_back({5000, false});
        MakeFleet(fleet, c.count > 0 ? 0 : -1);
        Enter(true);
        for (uint32_t key : c.keys)
        {
            Key(key);
            Fire();
        }
        EXPECT_EQ(shipSelectState.currentIndexKeyboard, c.index);
        EXPECT_EQ(shipSelectState.keyboardSelection, c.count > 0 ? 1 : 0);
        TearDown();
        SetUp();
    }
}

// Before a game the departure puts the aircraft at the map's origin and the
// view on it, and the screen leaves through the transition. Between levels
// the veil fades in over a second and out again before the game resumes,
// with no transition. A quit request leaves for the quit mode.
TEST_F(ShipSelectScreenTest, LeavingForTheGameInBothSettingsOrForTheQuit)
{
    {
        SCOPED_TRACE("before a game");
        MakeFleet({{}}, 0);
        Enter(true);
        EXPECT_DOUBLE_EQ(shipSelectState.fadeTranslucency, 0.0);
        Key(kReturnKey);
        Fire();
        FireUntilLeaving();
        EXPECT_EQ(loop.requestedMode, GameScreenMode);
        EXPECT_EQ(world.playerAircraftList.controlledAircraft->x, 0.0);
        EXPECT_EQ(world.playerAircraftList.controlledAircraft->y, 0.0);
        EXPECT_EQ(world.viewTransform.shipTargetDisplayX, kWidth / 2.0);
        EXPECT_EQ(world.viewTransform.shipTargetDisplayY, kHeight / 2.0);
        TearDown();
        SetUp();
    }
    {
        SCOPED_TRACE("between levels");
        aircraft.clear();
        MakeFleet({{}}, 0);
        aircraft[0]->x = 500.0;
        aircraft[0]->y = 700.0;
        Enter(false);
        const ShipSelectScreenState& s = shipSelectState;
        for (int i = 0; i < 25; ++i)
            Fire();
        EXPECT_NEAR(s.fadeTranslucency, 0.75 * (videoTimer.clock - s.darkenStartTime) / s.fadeTime, 1e-9);
        EXPECT_NEAR(s.shipTranslucency, 1.0 - s.fadeTranslucency / 0.75, 1e-9);
        for (int i = 0; i < 50; ++i)
            Fire();
        EXPECT_DOUBLE_EQ(s.fadeTranslucency, 0.75);
        EXPECT_DOUBLE_EQ(s.shipTranslucency, 0.0);
        EXPECT_EQ(world.playerAircraftList.controlledAircraft->height, 2.0f);
        Key(kReturnKey);
        Fire();
        double leaveStart = 0.0;
        while (loop.requestedMode == ShipSelectScreenMode && videoTimer.clock < 1100.0)
        {
            Fire();
            if (leaveStart == 0.0 && s.lighteningScreen != 0)
                leaveStart = videoTimer.clock;
        }
        EXPECT_EQ(loop.requestedMode, GameScreenMode);
        EXPECT_GT(leaveStart, 0.0);
        EXPECT_GE(videoTimer.clock - leaveStart, s.fadeTime - 0.03);
        EXPECT_DOUBLE_EQ(s.fadeTranslucency, 0.0);
        EXPECT_DOUBLE_EQ(s.shipTranslucency, 1.0);
        // Between levels the aircraft stays where the level left it.
        EXPECT_EQ(world.playerAircraftList.controlledAircraft->x, 500.0);
        EXPECT_EQ(world.playerAircraftList.controlledAircraft->y, 700.0);
        TearDown();
        SetUp();
    }
    {
        SCOPED_TRACE("quit");
        aircraft.clear();
        MakeFleet({{}}, 0);
        Enter(true);
        programQuitting = 1;
        FireUntilLeaving();
        EXPECT_EQ(loop.requestedMode, ExitRequestMode);
    }
}

// A capacity of 0 (an aircraft without a tank or a shield) gives a fraction
// of 0, never a division by zero: such an aircraft counts as in trouble and
// is never the best one to fly.
TEST(ShipSelectFractions, AZeroCapacityCountsAsEmpty)
{
    struct Case
    {
        float amount, capacity;
        double fraction;
    };
    const Case cases[] = {{50, 100, 0.5}, {100, 100, 1.0}, {0, 100, 0.0}, {5, 0, 0.0}, {0, 0, 0.0}};
    auto aircraft = std::make_unique<PlayerAircraft>();
    for (const Case& c : cases)
    {
        aircraft->supplies.fuel = c.amount;
        aircraft->supplies.maxFuel = c.capacity;
        aircraft->supplies.shield = c.amount;
        aircraft->supplies.maxShield = c.capacity;
        EXPECT_DOUBLE_EQ(ShipSelectFuelFraction(*aircraft), c.fraction) << c.amount << "/" << c.capacity;
        EXPECT_DOUBLE_EQ(ShipSelectShieldFraction(*aircraft), c.fraction) << c.amount << "/" << c.capacity;
    }
}

// The highlight strip: straight when it points up, bowed by 40 x its bearing
// at the middle otherwise; 8 units wide at its ends and 16 in the middle; its
// first and last tenth fade in and out, and it vanishes with the screen.
TEST(ShipSelectDrawing, TheHighlightStripBowsWidensAndFades)
{
    const HighlightStripPoint up = ShipSelectHighlightStripPoint(100, 100, 100, 300, 0.5, 0.0);
    EXPECT_NEAR(up.centerX, 100.0, 1e-9);
    EXPECT_NEAR(up.centerY, 200.0, 1e-9);
    EXPECT_DOUBLE_EQ(up.halfWidth, 8.0);
    EXPECT_DOUBLE_EQ(ShipSelectHighlightStripPoint(100, 100, 100, 300, 0.0, 0.0).halfWidth, 4.0);
    const HighlightStripPoint right = ShipSelectHighlightStripPoint(100, 100, 300, 100, 0.5, 0.0);
    EXPECT_NEAR(right.centerX, 200.0, 1e-9);
    EXPECT_NEAR(right.centerY - 100.0, 62.83, 0.01);
    struct Case
    {
        double u, t, grey;
    };
    const Case cases[] = {{0.0, 0.0, 0.0}, {0.05, 0.0, 0.5 * std::sin(0.05 * 15.707963267948966)},
                          {0.1, 0.0, 0.5}, {0.5, 0.0, 0.5}, {0.5, 0.5, 0.25}, {0.95, 0.0, 0.5 * std::sin(0.05 * 15.707963267948966)},
                          {1.0, 0.0, 0.0}, {0.5, 1.0, 0.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(ShipSelectHighlightStripPoint(100, 100, 300, 400, c.u, c.t).grey, c.grey, 1e-9)
            << c.u << " " << c.t;
}

} // namespace
