// The cheat screen driven through the mode loop with synthetic clicks and
// keys over a settings table of the test's own (the any-cheat word and the
// thirteen cheat values, handed over as the shell hands them): the stored
// values shown in the controls, the values stored by OK, the reset, the
// description under the pointer and the quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "CheatScreen.h"
#include "DialogControls.h"
#include "DialogTestFixture.h"
#include "FaderList.h"
#include "GLBuffer.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "PlatformClock.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "ShellServices.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

constexpr uint32_t kEscapeKey = 20;

// 0: the any-cheat word; 1 to 13 the cheat values in their order.
enum Cheat
{
    kAny,
    kShields,
    kShieldRegeneration,
    kFuel,
    kFuelRegeneration,
    kDamage,
    kLevelTime,
    kWeaponLevel,
    kTrigger,
    kFireRate,
    kAllAircraft,
    kSpecialMoves,
    kGoodiesShielded,
    kGoodiesDouble,
    kCheatWords
};
using Settings = std::array<int32_t, kCheatWords>;

Settings settings{};
int resets = 0;

int32_t* SettingOf(uint32_t index)
{
    return index < settings.size() ? &settings[index] : nullptr;
}
void Reset()
{
    ++resets;
    settings.fill(0);
}

double testClock = 1000.0;
double TestClock()
{
    return testClock;
}

// The cheat dialog: OK and reset, radio groups and check boxes at their indexes.
std::vector<DialogControlProperties> CheatSheet()
{
    std::vector<DialogControlProperties> controls;
    for (int i = 0; i < 42; ++i)
    {
        int32_t kind = kDialogStaticText;
        const bool radio = (i >= 6 && i <= 8) || (i >= 11 && i <= 13) || (i >= 16 && i <= 18) ||
                           (i >= 20 && i <= 22) || (i >= 24 && i <= 31) || (i >= 33 && i <= 35);
        const bool check = i == 9 || i == 14 || (i >= 36 && i <= 40);
        if (i <= 1)
            kind = kDialogPushButton;
        else if (radio)
            kind = kDialogRadioButton;
        else if (check)
            kind = kDialogCheckBox;
        const int column = i % 6, row = i / 6;
        controls.push_back(Control(kind, 10 + 130 * column, 10 + 60 * row, 130 + 130 * column, 50 + 60 * row,
                                   kind == kDialogStaticText ? "" : "Cheat"));
    }
    return controls;
}

class CheatScreenTest : public DialogTestFixture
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
        globals.Save(shellServices);
        shellServices = ShellServices();
        shellServices.cheatSetting = &SettingOf;
        shellServices.resetCheats = &Reset;
        settings.fill(0);
        resets = 0;
        ResetGameModes(loop);
        ASSERT_TRUE(AddDialogs({{32000, CheatSheet()}}));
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
        globals.Restore();
        platform::SetClockOverride(nullptr);
        DialogTestFixture::TearDown();
    }

    void Enter()
    {
        loop.currentMode = MainScreenMode;
        loop.requestedMode = CheatScreenMode;
        GameLoop(loop, world);
        ASSERT_EQ(loop.currentMode, CheatScreenMode);
    }
    void Fire()
    {
        testClock += 0.02;
        GameLoop(loop, world);
    }
    void Press(int16_t control)
    {
        int x = 0, y = 0;
        Centre(control, &x, &y);
        MouseDown(x, y);
        Fire();
        MouseUp(x, y);
        Fire();
    }

    SavedGlobals globals;
};

Settings With(std::initializer_list<std::pair<Cheat, int32_t>> values)
{
    Settings s{};
    for (const auto& [cheat, value] : values)
        s[cheat] = value;
    return s;
}

// What OK stores: the chosen radio control of each group, each check box's
// state, and the any-cheat word set even when everything is normal. A radio
// control clicked again stays on; a check box turns itself on and off.
TEST_F(CheatScreenTest, OkStoresEveryGroupAndMarksCheatsUsed)
{
    struct Case
    {
        const char* name;
        Settings stored;
        std::vector<int16_t> presses;
        Settings expected;
    };
    const Case cases[] = {
        {"nothing changed", {}, {}, With({{kAny, 1}})},
        {"control 31 is the maximum weapon level", {}, {31}, With({{kAny, 1}, {kWeaponLevel, 7}})},
        {"a chosen radio control clicked again stays on", {}, {8, 8}, With({{kAny, 1}, {kShields, 2}})},
        {"one choice per group", {}, {7, 13, 12, 18, 22, 35},
         With({{kAny, 1}, {kShields, 1}, {kFuel, 1}, {kDamage, 2}, {kLevelTime, 2}, {kTrigger, 2}})},
        {"check boxes store their state", With({{kAllAircraft, 1}, {kGoodiesDouble, 1}}), {36, 40, 9},
         With({{kAny, 1}, {kFireRate, 1}, {kAllAircraft, 1}, {kShieldRegeneration, 1}})},
        {"stored values come back unchanged",
         With({{kFuel, 2}, {kWeaponLevel, 4}, {kTrigger, 1}, {kFuelRegeneration, 1}, {kSpecialMoves, 1},
               {kGoodiesShielded, 1}}),
         {},
         With({{kAny, 1}, {kFuel, 2}, {kWeaponLevel, 4}, {kTrigger, 1}, {kFuelRegeneration, 1},
               {kSpecialMoves, 1}, {kGoodiesShielded, 1}})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        settings = c.stored;
        Enter();
        for (int16_t control : c.presses)
            Press(control);
        EXPECT_EQ(settings, c.stored) << "nothing is stored before OK";
        Press(0);
        EXPECT_EQ(settings, c.expected);
        EXPECT_EQ(loop.comingMode, MainScreenMode);
        EXPECT_EQ(loop.isFading, 1);
        TearDown();
        SetUp();
    }
}

// The controls show the stored values: the radio control of each value on
// and the rest of its group off, the check boxes on for a value not 0.
TEST_F(CheatScreenTest, TheControlsShowTheStoredValues)
{
    settings = With({{kShields, 1}, {kFuel, 2}, {kLevelTime, 2}, {kWeaponLevel, 7}, {kTrigger, 1},
                     {kShieldRegeneration, 1}, {kGoodiesDouble, 3}});
    Enter();
    const std::vector<int16_t> on = {7, 9, 13, 16, 22, 31, 34, 40};
    for (int16_t i = 6; i <= 40; ++i)
    {
        const bool expected = std::find(on.begin(), on.end(), i) != on.end();
        EXPECT_EQ(GetDialogControlState(i), expected ? 1u : 0u) << i;
    }
}

// A starting weapon level outside 0 to 7 turns none of its controls on and
// reaches no control beyond the group (24 + 9 would be the trigger mode's).
TEST_F(CheatScreenTest, AWeaponLevelOutsideItsGroupTouchesNoOtherControl)
{
    settings = With({{kWeaponLevel, 9}, {kTrigger, 0}});
    Enter();
    for (int16_t i = 24; i <= 31; ++i)
        EXPECT_EQ(GetDialogControlState(i), 0u) << i;
    EXPECT_EQ(GetDialogControlState(33), 1u);
    Press(0);
    EXPECT_EQ(settings[kWeaponLevel], 9) << "a group with nothing on keeps its value";
    EXPECT_EQ(settings[kAny], 1);
}

// Escape (the reset button's key) clears every value and the any-cheat word
// at once; the screen stays and shows the normal settings.
TEST_F(CheatScreenTest, EscapeResetsEveryCheatAndStays)
{
    settings = With({{kAny, 1}, {kShields, 2}, {kWeaponLevel, 5}, {kFireRate, 1}});
    Enter();
    Key(kEscapeKey);
    Fire();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(settings, Settings{});
    EXPECT_EQ(loop.isFading, 0);
    EXPECT_EQ(loop.requestedMode, CheatScreenMode);
    EXPECT_EQ(GetDialogControlState(6), 1u);
    EXPECT_EQ(GetDialogControlState(8), 0u);
    EXPECT_EQ(GetDialogControlState(24), 1u);
    EXPECT_EQ(GetDialogControlState(29), 0u);
    EXPECT_EQ(GetDialogControlState(36), 0u);
}

// The pointer over a cheat control shows its description; over anything else
// none. A quit request leaves for the quit mode without storing.
TEST_F(CheatScreenTest, TheDescriptionFollowsThePointerAndQuitLeaves)
{
    Enter();
    struct Case
    {
        int16_t control;
        int16_t described;
    };
    for (const Case c : {Case{13, 13}, Case{40, 40}, Case{0, -1}, Case{24, 24}})
    {
        int x = 0, y = 0;
        Centre(c.control, &x, &y);
        MouseMove(x, y);
        Fire();
        EXPECT_EQ(CheatScreenDescribedControl(), c.described) << c.control;
    }
    programQuitting = 1;
    Fire();
    EXPECT_EQ(loop.comingMode, ExitRequestMode);
    EXPECT_EQ(settings, Settings{});
}

} // namespace
