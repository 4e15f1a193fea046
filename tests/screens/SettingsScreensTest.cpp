// The settings screens on the program's own settings, pilots and devices,
// driven through the mode loop with synthetic events on the dialogs the data
// builder writes: the audio settings (volumes heard at once, OK stores,
// Cancel restores), the preferences (stored on OK, the scenario unloaded only
// for a new texture detail), the keyboard and device set lists and editors
// (key and element capture, conflicts, time-outs, live values), and the ways
// out of each screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AudioScreen.h"
#include "ControlSetScreens.h"
#include "DialogControls.h"
#include "DialogPlans.h"
#include "DialogTestFixture.h"
#include "FaderList.h"
#include "GLBuffer.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "General.h"
#include "Input.h"
#include "MPreferences.h"
#include "PlatformClock.h"
#include "PlatformJoystick.h"
#include "PreferencesFolder.h"
#include "PreferencesScreen.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "ShellServices.h"
#include "ShellServicesInstall.h"
#include "TestEvents.h"
#include "Trigonometry.h"
#include "UserInfo.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

double testClock = 1000.0;
double TestClock()
{
    return testClock;
}

int pilotSaves = 0;
int scenarioUnloads = 0;

// The stored record `id` as its 32-bit words; empty when it is not stored.
std::vector<uint32_t> StoredWords(uint32_t id)
{
    uint32_t length = 0;
    const uint8_t* data =
        MPreferences::preferences != nullptr ? MPreferences::preferences->GetPreferenceResource(id, &length) : nullptr;
    std::vector<uint32_t> words;
    if (data == nullptr)
        return words;
    words.resize(length / 4);
    std::memcpy(words.data(), data, words.size() * 4);
    return words;
}

// The first `count` words of stored record `id`; empty when it is shorter.
std::vector<uint32_t> FirstWords(uint32_t id, size_t count)
{
    std::vector<uint32_t> words = StoredWords(id);
    if (words.size() < count)
        return {};
    words.resize(count);
    return words;
}

class SettingsScreensTest : public DialogTestFixture
{
protected:
    // The mode loop the screens under test run in.
    ModeLoop loop;
    void SetUp() override
    {
        DialogTestFixture::SetUp();
        trigonometry.Initialize();
        platform::SetClockOverride(&TestClock);
        testClock = 1000.0;
        saved.Save(MPreferences::preferences, General::general, UserInfo::userInfo, shellServices,
                   glBuffer.contextDisabled, programQuitting, world.effects.faders->initialized);
        // The fader list as the start-up leaves it before the faders are set
        // up, whatever an earlier test set up: a quit's fade-out ends at once.
        world.effects.faders->initialized = 0;
        // The screens run without drawing; what they would draw is read through their seams.
        glBuffer.contextDisabled = 1;
        ResetGameModes(loop);
        store = std::make_unique<MPreferences>();
        ASSERT_TRUE(store->Initialize("settings-screens.prefs"));
        settings = std::make_unique<General>();
        ASSERT_TRUE(settings->Initialize());
        pilots = std::make_unique<UserInfo>();
        ASSERT_TRUE(pilots->Initialize());
        ASSERT_TRUE(pilots->AddUserInformation("Ada", 0, nullptr));
        ASSERT_TRUE(pilots->AddUserInformation("Bo", 1, nullptr));
        ASSERT_TRUE(pilots->SetCurrentUserIndex(0));

        shellServices = ShellServices();
        InstallSettingsServices();
        shellServices.numberPilots = [] { return UserInfo::userInfo->numberUsers; };
        shellServices.pilotListing = [](uint32_t index, PilotListing* listing) {
            const UserInformation* pilot = UserInfo::userInfo->GetSpecificUserInformation(index);
            if (pilot == nullptr)
                return false;
            listing->name = pilot->name;
            listing->inUse = pilot->active != 0;
            return true;
        };
        shellServices.currentPilot = [] { return UserInfo::userInfo->currentUser; };
        shellServices.setCurrentPilot = [](uint32_t index) { return UserInfo::userInfo->SetCurrentUserIndex(index); };
        shellServices.savePilots = [] {
            ++pilotSaves;
            UserInfo::userInfo->SetPreferencesFromUserInformation();
        };
        shellServices.destroyScenarioData = [](World&) {
            ++scenarioUnloads;
            return true;
        };
        pilotSaves = 0;
        scenarioUnloads = 0;

        std::vector<std::pair<uint32_t, std::vector<DialogControlProperties>>> dialogs;
        for (const DialogPlan& plan : DialogPlans())
            if (plan.id == 10000 || plan.id == 15001 || plan.id == 16001 || (plan.id >= 18000 && plan.id <= 21000))
                dialogs.push_back({plan.id, plan.controls});
        ASSERT_TRUE(AddDialogs(dialogs));
    }

    void TearDown() override
    {
        // No transition is left running for the tests after these.
        if (FaderList* faders = world.effects.faders)
        {
            for (Fader* fader = faders->GetFirstLinkedObject(); fader != nullptr;
                 fader = faders->GetNextLinkedObject())
                fader->objectActive = false;
            faders->Update();
        }
        ResetGameModes(loop);
        eventQueue.StartEventQueue();
        pilots.reset();
        settings.reset();
        store.reset();
        saved.Restore();
        platform::SetClockOverride(nullptr);
        DialogTestFixture::TearDown();
    }

    void Enter(GameMode mode)
    {
        loop.currentMode = MainScreenMode;
        loop.requestedMode = mode;
        GameLoop(loop, world);
        ASSERT_EQ(loop.currentMode, mode);
    }
    void Fire()
    {
        testClock += 0.02;
        GameLoop(loop, world);
    }
    // Frames of 0.02 s for `seconds` (one long frame would count as a stall).
    void Wait(double seconds)
    {
        for (double waited = 0.0; waited < seconds - 1e-9; waited += 0.02)
            Fire();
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
    void KeyEvent(uint32_t type, uint32_t character, uint32_t keyCode, uint32_t modifiers = 0)
    {
        MEventStructure event{};
        event.eventType = type;
        event.keyCharacter = character;
        event.keyCode = keyCode;
        event.modifiers = modifiers;
        Queue(event);
    }
    // Fires until the screen has faded out and asked for another mode (the
    // loop does not switch to it).
    GameMode Leaving()
    {
        const GameMode from = loop.currentMode;
        for (int i = 0; i < 400 && loop.requestedMode == from; ++i)
            Fire();
        return loop.requestedMode;
    }
    static std::vector<int16_t> OnIn(int16_t first, int16_t last)
    {
        std::vector<int16_t> on;
        for (int16_t c = first; c <= last; ++c)
            if (GetDialogControlState(c) != 0)
                on.push_back(c);
        return on;
    }
    void SetVolumes(uint32_t effects, uint32_t voices, uint32_t drones, uint32_t musicSetting)
    {
        ASSERT_TRUE(settings->SetSoundEffectsVolumeSetting(effects));
        ASSERT_TRUE(settings->SetVocalEffectsVolumeSetting(voices));
        ASSERT_TRUE(settings->SetDroneEffectsVolumeSetting(drones));
        ASSERT_TRUE(settings->SetMusicEffectsVolumeSetting(musicSetting));
    }
    std::vector<uint32_t> Volumes() const
    {
        return {settings->soundEffectsVolumeSetting, settings->vocalEffectsVolumeSetting,
                settings->droneEffectsVolumeSetting, settings->musicEffectsVolumeSetting};
    }

    PreferencesFolder folder;
    SavedGlobals saved;
    std::unique_ptr<MPreferences> store;
    std::unique_ptr<General> settings;
    std::unique_ptr<UserInfo> pilots;
};

// --- Audio settings ---

TEST_F(SettingsScreensTest, AudioScreenShowsTheStoredVolumesAndGlidesItsLevers)
{
    SetVolumes(4, 10, 0, 3);
    Enter(AudioScreenMode);
    const uint32_t expected[4] = {4, 10, 0, 3};
    for (int c = 0; c < 4; ++c)
    {
        SCOPED_TRACE(c);
        const int16_t first = kAudioColumnFirst[c];
        EXPECT_EQ(OnIn(first, first + 10), std::vector<int16_t>{static_cast<int16_t>(first + 10 - expected[c])});
        // Every lever starts at the bottom and glides to its setting.
        EXPECT_EQ(audioSwitchBars.targetSetting[c], expected[c]);
        EXPECT_DOUBLE_EQ(audioSwitchBars.currentY[c], audioSwitchBars.minY[c]);
    }
    // The effects lever (4) points down at the bottom and passes the flipped
    // images 3, 2, 1 on its way to image 0 upright at four tenths of the track.
    std::vector<uint32_t> images;
    for (int frame = 0; frame < 30; ++frame)
    {
        // Flipped images count from 10.
        const uint32_t shown = audioSwitchBars.imageIndex[0] + (audioSwitchBars.imageAngle[0] != 0.0 ? 10 : 0);
        if (images.empty() || images.back() != shown)
            images.push_back(shown);
        Fire();
    }
    EXPECT_EQ(images, (std::vector<uint32_t>{14, 13, 12, 11, 0}));
    for (int c = 0; c < 4; ++c)
    {
        const double track = audioSwitchBars.maxY[c] - audioSwitchBars.minY[c];
        EXPECT_NEAR(audioSwitchBars.currentY[c], audioSwitchBars.minY[c] + expected[c] * track / 10.0, 0.5) << c;
    }
    EXPECT_EQ(audioSwitchBars.imageIndex[1], 4u); // Max: the top of the track
    EXPECT_EQ(audioSwitchBars.imageAngle[1], 0.0);
}

TEST_F(SettingsScreensTest, AudioClicksAreHeardAtOnceAndStoredOnlyByOk)
{
    SetVolumes(4, 8, 2, 4);
    ASSERT_TRUE(settings->SaveNewVolumesPreferences());
    Enter(AudioScreenMode);
    struct Click
    {
        int column;
        uint32_t setting;
    };
    for (const Click& click : {Click{0, 7}, Click{1, 0}, Click{2, 10}, Click{3, 1}})
    {
        const int16_t control = static_cast<int16_t>(kAudioColumnFirst[click.column] + 10 - click.setting);
        Press(control);
        EXPECT_EQ(Volumes()[click.column], click.setting) << click.column;
        EXPECT_EQ(OnIn(kAudioColumnFirst[click.column], kAudioColumnFirst[click.column] + 10),
                  std::vector<int16_t>{control});
    }
    // The levels the audio managers read live follow each click.
    EXPECT_DOUBLE_EQ(settings->soundEffectsVolume, 0.7);
    EXPECT_DOUBLE_EQ(settings->vocalEffectsVolume, 0.0);
    EXPECT_DOUBLE_EQ(settings->droneEffectsVolume, 1.0);
    EXPECT_DOUBLE_EQ(settings->musicEffectsVolume, 0.1);
    EXPECT_EQ(FirstWords(General::kAudioPreferencesID, 4), (std::vector<uint32_t>{4, 8, 2, 4}));

    Press(0);
    EXPECT_EQ(Leaving(), MainScreenMode);
    EXPECT_EQ(FirstWords(General::kAudioPreferencesID, 4), (std::vector<uint32_t>{7, 0, 10, 1}));
}

TEST_F(SettingsScreensTest, AudioCancelPutsBackTheStoredVolumesOrTheDefaults)
{
    struct Case
    {
        const char* name;
        bool stored;
        std::vector<uint32_t> after;
    };
    // The store starts without an audio record.
    const Case cases[] = {
        {"without a stored record the defaults come back and are stored", false, {4, 8, 2, 4}},
        {"stored volumes come back", true, {3, 5, 6, 9}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetVolumes(3, 5, 6, 9);
        if (c.stored)
        {
            ASSERT_TRUE(settings->SaveNewVolumesPreferences());
        }
        Enter(AudioScreenMode);
        Press(kAudioColumnFirst[3] + 10); // music off
        EXPECT_EQ(settings->musicEffectsVolumeSetting, 0u);
        Press(1);
        EXPECT_EQ(Leaving(), MainScreenMode);
        EXPECT_EQ(Volumes(), c.after);
        EXPECT_DOUBLE_EQ(settings->musicEffectsVolume, c.after[3] / 10.0);
        EXPECT_EQ(FirstWords(General::kAudioPreferencesID, 4), c.after);
        ResetGameModes(loop);
    }
}

TEST_F(SettingsScreensTest, AudioReadoutNamesOffMaxAndPercentages)
{
    Enter(AudioScreenMode);
    struct Case
    {
        double level;
        const char* text;
    };
    for (const Case& c : {Case{0.0, "Off"}, Case{1.0, "Max"}, Case{0.3, "30%"}, Case{0.7, "70%"}})
    {
        char text[32];
        EXPECT_STREQ(AudioVolumeReadout(c.level, text, sizeof text), c.text) << c.level;
    }
}

TEST_F(SettingsScreensTest, AudioClickDuringAGlideStartsAnewFromTheLever)
{
    SetVolumes(0, 0, 0, 0);
    Enter(AudioScreenMode);
    Press(kAudioColumnFirst[0]); // Max
    for (int i = 0; i < 5; ++i)
        Fire();
    const double between = audioSwitchBars.currentY[0];
    ASSERT_GT(between, audioSwitchBars.minY[0]);
    ASSERT_LT(between, audioSwitchBars.maxY[0]);
    Press(kAudioColumnFirst[0] + 5); // 50%
    // The frame after the click reads the column anew: the new glide starts
    // where the lever is, and the lever does not move in that frame.
    const double lever = audioSwitchBars.currentY[0];
    Fire();
    EXPECT_EQ(audioSwitchBars.targetSetting[0], 5u);
    EXPECT_DOUBLE_EQ(audioSwitchBars.startY[0], lever);
    EXPECT_DOUBLE_EQ(audioSwitchBars.currentY[0], lever);
    EXPECT_DOUBLE_EQ(audioSwitchBars.endY[0], audioSwitchBars.minY[0] + 5 * audioSwitchBars.deltaY[0]);
    EXPECT_DOUBLE_EQ(audioSwitchBars.endTime[0] - audioSwitchBars.startTime[0], kSwitchBarGlideSeconds);
}

// --- Preferences ---

TEST_F(SettingsScreensTest, PreferencesShowTheSettingsAndNameTheirLevels)
{
    struct Case
    {
        const char* name;
        DetailSettings settings;
        std::vector<int16_t> on;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"hardest difficulty and richest detail on top", {4, 0, 0, 0, true}, {5, 11, 17, 21, 56},
         {"Diabolical", "Maximum", "Maximum", "Maximum"}},
        {"middle values", {1, 3, 1, 6, false}, {8, 14, 18, 27}, {"Easy", "Light", "Medium", "Airy"}},
        // A value outside a column turns no button on; the lever stands at the
        // column's position for none.
        {"texture detail out of range", {2, 4, 2, 9, false}, {7, 15, 19}, {"Medium", "Spartan", "Light", "Maximum"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        settings->difficulty = c.settings.difficulty;
        settings->graphicalComplexity = c.settings.graphicalComplexity;
        settings->backgroundComplexity = c.settings.mapDetail;
        settings->textureDetail = c.settings.textureDetail;
        settings->distortionsOff = c.settings.distortionsOff ? 1 : 0;
        Enter(PreferencesScreenMode);
        std::vector<int16_t> on = OnIn(5, 29);
        if (GetDialogControlState(kPreferencesDistortionsOff) != 0)
            on.push_back(kPreferencesDistortionsOff);
        EXPECT_EQ(on, c.on);
        for (int column = 0; column < 4; ++column)
        {
            const uint32_t position = preferencesSwitchBars.targetSetting[column];
            const uint32_t top = preferencesSwitchBars.numberSettings[column] - 1;
            uint32_t value = column == 0 ? position : top - position;
            if (value > top)
                value = 0;
            EXPECT_STREQ(shellServices.detailName(column, value), c.titles[column].c_str()) << column;
        }
        ResetGameModes(loop);
    }
}

TEST_F(SettingsScreensTest, PreferencesOkStoresAndUnloadsTheScenarioOnlyForANewTextureDetail)
{
    struct Case
    {
        const char* name;
        std::vector<int16_t> clicks;
        int16_t leave;
        std::vector<uint32_t> stored;
        int unloads;
    };
    // Start: difficulty 2, complexity 0, map detail 0, texture detail 0, distortions shown.
    const Case cases[] = {
        {"complexity and map detail", {13, 19}, 0, {2, 2, 2, 0, 0}, 0},
        {"difficulty and the distortions switch", {5, 56}, 0, {4, 0, 0, 0, 1}, 0},
        {"texture detail", {26}, 0, {2, 0, 0, 5, 0}, 1},
        {"cancel after changes", {5, 13, 26, 56}, 1, {2, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        settings->difficulty = 2;
        settings->graphicalComplexity = settings->backgroundComplexity = settings->textureDetail = 0;
        settings->distortionsOff = 0;
        ASSERT_TRUE(settings->SaveNewSettingsPreferences());
        scenarioUnloads = 0;
        Enter(PreferencesScreenMode);
        for (int16_t click : c.clicks)
            Press(click);
        // Nothing changes before OK.
        EXPECT_EQ(settings->difficulty, 2u);
        EXPECT_EQ(settings->textureDetail, 0u);
        Press(c.leave);
        EXPECT_EQ(Leaving(), MainScreenMode);
        EXPECT_EQ(FirstWords(General::kOtherPreferencesID, 5), c.stored);
        EXPECT_EQ((std::vector<uint32_t>{settings->difficulty, settings->graphicalComplexity,
                                         settings->backgroundComplexity, settings->textureDetail,
                                         static_cast<uint32_t>(settings->distortionsOff)}),
                  c.stored);
        EXPECT_EQ(scenarioUnloads, c.unloads);
        ResetGameModes(loop);
    }
}

TEST_F(SettingsScreensTest, PreferencesColumnKeepsOneButtonAndItsTitleFollowsAtOnce)
{
    Enter(PreferencesScreenMode);
    Press(23);
    EXPECT_EQ(OnIn(21, 29), std::vector<int16_t>{23});
    // The title reads the target, which moves in the frame after the click.
    Fire();
    EXPECT_EQ(preferencesSwitchBars.targetSetting[3], 6u);
    EXPECT_STREQ(PreferencesHelpLine(26), "Background map textures are reduced in detail level to 12.5%.");
    EXPECT_EQ(PreferencesHelpLine(7), nullptr);
}

// --- Quitting ---

TEST_F(SettingsScreensTest, AQuitRequestFadesOutOnceTowardsTheScreensQuitMode)
{
    struct Case
    {
        GameMode mode;
        GameMode leaves;
    };
    const Case cases[] = {
        {AudioScreenMode, ExitRequestMode},          {PreferencesScreenMode, ExitRequestMode},
        {KeyboardSetsScreenMode, ExitRequestMode},   {KeyboardEditSetScreenMode, ExitRequestMode},
        {DeviceSetsScreenMode, QuitMode},            {DeviceEditSetScreenMode, QuitMode},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        eventQueue.StartEventQueue();
        SetVolumes(4, 8, 2, 4);
        Enter(c.mode);
        programQuitting = 1;
        // Frames of the screen alone: the loop would switch as soon as the
        // (instant, in tests) fade is done.
        void (*frame)(ModeLoop&, World&) = FindGameModeScreen(c.mode)->frame;
        frame(loop, world);
        EXPECT_EQ(loop.isFading, 1);
        EXPECT_EQ(loop.comingMode, c.leaves);
        EXPECT_EQ(loop.requestedMode, c.leaves);
        // Activations during the fade change nothing.
        int x = 0, y = 0;
        Centre(c.mode == AudioScreenMode ? kAudioColumnFirst[0] : 0, &x, &y);
        MouseDown(x, y);
        frame(loop, world);
        MouseUp(x, y);
        frame(loop, world);
        EXPECT_EQ(settings->soundEffectsVolumeSetting, 4u);
        EXPECT_EQ(loop.requestedMode, c.leaves);
        // The device screens stop the game timer (and its event queue) and end
        // the event loop themselves; the others leave that to the mode loop.
        EXPECT_EQ(eventQueue.queueStarted, c.leaves == QuitMode ? 0 : 1);
        programQuitting = 0;
        ResetGameModes(loop);
    }
}

// --- Control-set lists ---

TEST_F(SettingsScreensTest, SetListsFollowThePilotsSets)
{
    for (ControlSetKind kind : {kKeyboardControlSets, kDeviceControlSets})
    {
        SCOPED_TRACE(kind);
        const GameMode list = kind == kKeyboardControlSets ? KeyboardSetsScreenMode : DeviceSetsScreenMode;
        Enter(list);
        // One set: no delete; the pilots' buttons and the current one's indicator.
        EXPECT_FALSE(GetDialogControlActive(kSetsDelete));
        EXPECT_STREQ(GetEditItemText(kSetsFirstPilot), "Ada");
        EXPECT_STREQ(GetEditItemText(kSetsFirstPilot + 1), "Bo");
        EXPECT_FALSE(GetDialogControlActive(kSetsFirstPilot + 2));
        EXPECT_TRUE(controls[kSetsFirstIndicator].visible != 0);
        EXPECT_FALSE(controls[kSetsFirstIndicator + 1].visible != 0);
        EXPECT_STREQ(GetEditItemText(kSetsNewName), "Control set 2");

        Press(kSetsCreate);
        Press(kSetsCreate);
        ASSERT_EQ(shellServices.numberControlSets(kind), 3u);
        // Creating a set when 3 exist makes it current and offers "Control set 5".
        Press(kSetsCreate);
        EXPECT_EQ(shellServices.numberControlSets(kind), 4u);
        EXPECT_EQ(shellServices.currentControlSet(kind), 3u);
        EXPECT_STREQ(shellServices.controlSetName(kind, 3), "Control set 4");
        EXPECT_EQ(OnIn(kSetsFirstSet, kSetsFirstSet + 7), std::vector<int16_t>{kSetsFirstSet + 3});
        EXPECT_STREQ(GetEditItemText(kSetsNewName), "Control set 5");
        EXPECT_TRUE(GetDialogControlActive(kSetsDelete));

        // Choosing and deleting: the later sets close up.
        Press(kSetsFirstSet + 1);
        EXPECT_EQ(shellServices.currentControlSet(kind), 1u);
        Press(kSetsDelete);
        EXPECT_EQ(shellServices.numberControlSets(kind), 3u);
        EXPECT_STREQ(GetEditItemText(kSetsFirstSet + 1), "Control set 3");

        // Up to eight: then neither the name field nor create.
        for (int i = 0; i < 6; ++i)
            Press(kSetsCreate);
        EXPECT_EQ(shellServices.numberControlSets(kind), 8u);
        EXPECT_FALSE(GetDialogControlActive(kSetsCreate));
        EXPECT_FALSE(GetDialogControlActive(kSetsNewName));

        // Another pilot has sets of its own.
        Press(kSetsFirstPilot + 1);
        EXPECT_EQ(UserInfo::userInfo->currentUser, 1u);
        EXPECT_EQ(shellServices.numberControlSets(kind), 1u);
        EXPECT_TRUE(controls[kSetsFirstIndicator + 1].visible != 0);
        Press(kSetsFirstPilot + 3); // no such pilot: refused
        EXPECT_EQ(UserInfo::userInfo->currentUser, 1u);

        pilotSaves = 0;
        Press(0);
        EXPECT_EQ(Leaving(), MainScreenMode);
        EXPECT_EQ(pilotSaves, 1);
        ASSERT_TRUE(pilots->SetCurrentUserIndex(0));
        ResetGameModes(loop);
    }
}

TEST_F(SettingsScreensTest, SetListEditButtonsOpenTheirEditorOnThatSet)
{
    struct Case
    {
        ControlSetKind kind;
        GameMode list, editor;
    };
    for (const Case& c : {Case{kKeyboardControlSets, KeyboardSetsScreenMode, KeyboardEditSetScreenMode},
                          Case{kDeviceControlSets, DeviceSetsScreenMode, DeviceEditSetScreenMode}})
    {
        ASSERT_TRUE(shellServices.createControlSet(c.kind, "Second"));
        Enter(c.list);
        Press(kSetsFirstEdit);
        EXPECT_EQ(shellServices.currentControlSet(c.kind), 0u);
        EXPECT_EQ(Leaving(), c.editor);
        // Cancel keeps what was changed, and writes nothing now.
        ResetGameModes(loop);
        Enter(c.list);
        pilotSaves = 0;
        Press(kSetsFirstSet + 1);
        Press(1);
        EXPECT_EQ(Leaving(), MainScreenMode);
        EXPECT_EQ(shellServices.currentControlSet(c.kind), 1u);
        EXPECT_EQ(pilotSaves, 0);
        ResetGameModes(loop);
    }
}

// --- Keyboard editor ---

// Virtual key codes and character codes of the keys the cases press.
constexpr uint32_t kEscapeCode = 0x35, kEscapeCharacter = 20;
constexpr uint32_t kQCode = 0x0C;
constexpr uint32_t kAltCode = 0x3A, kAltCharacter = 251, kOptionModifier = 16;
constexpr uint32_t kSpaceCode = 0x31, kSpaceCharacter = 32;

TEST_F(SettingsScreensTest, KeyboardEditorBindsThePressedKeyWhateverItIs)
{
    struct Case
    {
        const char* name;
        int16_t field;
        uint32_t type, character, keyCode, modifiers;
        const char* shown;
    };
    const Case cases[] = {
        // Escape binds, and the dialog does not take it for Cancel.
        {"Escape on the thrust field", 27, eventKeyDown, kEscapeCharacter, kEscapeCode, 0, "Escape"},
        {"a letter", 32, eventKeyDown, 'q', kQCode, 0, "q"},
        // A modifier alone arrives as a modifier change, named for this keyboard.
        {"the Alt key alone", 30, eventModifierKeysChanged, kAltCharacter, kAltCode, kOptionModifier, "Alt"},
        // Space is already fire primary's: both commands keep it.
        {"a key another command uses", 34, eventKeyDown, kSpaceCharacter, kSpaceCode, 0, "Space"},
    };
    Enter(KeyboardEditSetScreenMode);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Press(c.field);
        EXPECT_EQ(currentControlFocus, c.field);
        KeyEvent(c.type, c.character, c.keyCode, c.modifiers);
        Fire();
        EXPECT_EQ(currentControlFocus, -1);
        EXPECT_EQ(loop.currentMode, KeyboardEditSetScreenMode);
        EXPECT_EQ(loop.isFading, 0);
        const UserKeyboardControlDefinition& entry = tempKeyboardControlSet.definitions[c.field - kEditorFirstField];
        EXPECT_EQ(entry.defined, 1u);
        EXPECT_EQ(entry.keyCode, c.keyCode);
        EXPECT_EQ(entry.characterCode, c.character);
        EXPECT_STREQ(GetEditItemText(c.field), c.shown);
    }
    EXPECT_EQ(tempKeyboardControlSet.definitions[kCommandFirePrimary].keyCode, kSpaceCode);
    // The pilot's own set is untouched until OK.
    EXPECT_EQ(pilots->GetCurrentKeyboardControlSet()->definitions[kCommandThrust].keyCode, 126u);
}

TEST_F(SettingsScreensTest, KeyboardEditorWaitsFiveSecondsAndOnlyForTheFirstEvent)
{
    Enter(KeyboardEditSetScreenMode);
    const UserKeyboardControlDefinition before = tempKeyboardControlSet.definitions[kCommandStrafe];
    // A key behind a mouse movement goes to the dialog; the field waits on.
    Press(34);
    MouseMove(5, 5);
    KeyEvent(eventKeyDown, 'q', kQCode);
    Fire();
    EXPECT_EQ(currentControlFocus, 34);
    // Letting a modifier go names no key: the field waits on.
    KeyEvent(eventModifierKeysChanged, 250, 0, 0);
    Fire();
    EXPECT_EQ(currentControlFocus, 34);
    EXPECT_EQ(eventQueue.numberEvents, 0);
    // A click on another field moves the wait there and starts it again.
    Wait(3.0);
    Press(33);
    EXPECT_EQ(currentControlFocus, 33);
    EXPECT_DOUBLE_EQ(controlFocusStart, VideoTimer::videoTimer->clock);
    Wait(4.9);
    EXPECT_EQ(currentControlFocus, 33);
    Wait(0.2);
    EXPECT_EQ(currentControlFocus, -1);
    EXPECT_EQ(controlFocusStart, 0.0);
    // Nothing was bound, and a key after the wait binds nothing either.
    KeyEvent(eventKeyDown, 'q', kQCode);
    Fire();
    EXPECT_EQ(std::memcmp(&tempKeyboardControlSet.definitions[kCommandStrafe], &before, sizeof before), 0);
    EXPECT_EQ(tempKeyboardControlSet.definitions[kCommandNextGoody].keyCode, 8u);
}

TEST_F(SettingsScreensTest, KeyboardEditorLightsTheCommandsOfHeldKeys)
{
    Enter(KeyboardEditSetScreenMode);
    Press(34);
    KeyEvent(eventKeyDown, kSpaceCharacter, kSpaceCode);
    Fire();
    struct Case
    {
        std::initializer_list<SDL_Scancode> keys;
        uint32_t lit;
    };
    const Case cases[] = {
        {{}, 0},
        {{SDL_SCANCODE_UP}, 1u << kCommandThrust},
        // Two commands bound to the same key both light up.
        {{SDL_SCANCODE_SPACE}, (1u << kCommandFirePrimary) | (1u << kCommandStrafe)},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_ESCAPE}, (1u << kCommandTurnLeft) | (1u << kCommandPause)},
    };
    for (const Case& c : cases)
    {
        HeldKeys held(c.keys);
        EXPECT_EQ(KeyboardEditSetHeldCommands(), c.lit);
    }
}

TEST_F(SettingsScreensTest, KeyboardEditorOkReplacesThePilotsSetCancelDropsTheCopy)
{
    struct Case
    {
        const char* name;
        bool rename;
        int16_t leave;
        const char* setName;
        uint32_t thrustKey;
    };
    const Case cases[] = {
        {"cancel", true, 1, "Default control set", 126},
        {"OK without renaming", false, 0, "Default control set", kQCode},
        {"OK with a new name", true, 0, "Arrows", kQCode},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        *pilots->GetCurrentKeyboardControlSet() = *pilots->GetDefaultKeyboardControlSet();
        std::snprintf(pilots->GetCurrentKeyboardControlSet()->name, 256, "%s", "Default control set");
        pilots->GetCurrentKeyboardControlSet()->active = 1;
        pilotSaves = 0;
        Enter(KeyboardEditSetScreenMode);
        EXPECT_STREQ(GetEditItemText(kEditorPilotName), "Ada");
        EXPECT_STREQ(GetEditItemText(kEditorSetName), "Default control set");
        EXPECT_FALSE(GetDialogControlActive(kEditorSetName));
        // The default set's stored names show in this keyboard's words.
        EXPECT_STREQ(GetEditItemText(kEditorFirstField + kCommandFireSecondary), "Alt");
        EXPECT_STREQ(GetEditItemText(kEditorFirstField + kCommandFireTertiary), "Control");
        if (c.rename)
        {
            Press(kEditorRename);
            EXPECT_TRUE(GetDialogControlActive(kEditorSetName));
            SetEditItemText(kEditorSetName, "Arrows");
        }
        Press(kEditorFirstField + kCommandThrust);
        KeyEvent(eventKeyDown, 'q', kQCode);
        Fire();
        Press(c.leave);
        EXPECT_EQ(Leaving(), MainScreenMode);
        const UserKeyboardControlSet* set = pilots->GetCurrentKeyboardControlSet();
        EXPECT_EQ(set->definitions[kCommandThrust].keyCode, c.thrustKey);
        EXPECT_STREQ(set->name, c.leave == 1 ? "Default control set" : c.setName);
        // The editor writes nothing into the preferences itself.
        EXPECT_EQ(pilotSaves, 0);
        ResetGameModes(loop);
    }
}

// --- Device editor, on SDL's virtual joystick ---

constexpr int kAxes = 2, kButtons = 2;

class DeviceEditorTest : public SettingsScreensTest
{
protected:
    void SetUp() override
    {
        SettingsScreensTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    }
    void TearDown() override
    {
        ShutdownInput();
        Detach();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        SettingsScreensTest::TearDown();
    }
    void Attach()
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = kAxes;
        desc.nbuttons = kButtons;
        desc.vendor_id = 0x1209;
        desc.product_id = 0x5A18;
        desc.name = "Settings pad";
        virtualIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(virtualIndex, 0) << SDL_GetError();
        handle = SDL_JoystickOpen(virtualIndex);
        ASSERT_NE(handle, nullptr);
        SDL_JoystickSetVirtualAxis(handle, 0, 0);
        SDL_JoystickSetVirtualAxis(handle, 1, 0);
    }
    void Detach()
    {
        if (handle != nullptr)
            SDL_JoystickClose(handle);
        if (virtualIndex >= 0)
            SDL_JoystickDetachVirtual(virtualIndex);
        handle = nullptr;
        virtualIndex = -1;
    }
    // The virtual pad's number in the device list.
    uint32_t Device() const
    {
        for (uint32_t i = 0; i < platform::CountJoysticks(); ++i)
            if (platform::GetJoystick(i)->productID == 0x5A18)
                return i;
        return UINT32_MAX;
    }
    std::string Readout(uint32_t entry)
    {
        InputCommands commands{};
        shellServices.deviceInputCommands(&commands);
        char text[64];
        return DeviceEditSetReadout(entry, commands, text, sizeof text) ? text : "";
    }

    int virtualIndex = -1;
    SDL_Joystick* handle = nullptr;
};

TEST_F(DeviceEditorTest, APressedButtonBindsAndShowsItsLiveValue)
{
    Attach();
    ASSERT_TRUE(InitializeInput());
    Enter(DeviceEditSetScreenMode);
    EXPECT_STREQ(GetEditItemText(kEditorDevicesFound),
                 ("Game pads and joysticks found: " + std::to_string(GetNumberDevices())).c_str());
    EXPECT_STREQ(GetEditItemText(kEditorFirstField + kCommandFirePrimary), "<No control defined>");

    Press(kEditorFirstField + kCommandFirePrimary);
    ASSERT_EQ(currentControlFocus, kEditorFirstField + kCommandFirePrimary);
    SDL_JoystickSetVirtualButton(handle, 0, 1);
    Fire();
    EXPECT_EQ(currentControlFocus, -1);
    const UserDeviceControlDefinition& bound = tempDeviceControlSet.definitions[kCommandFirePrimary];
    EXPECT_EQ(bound.assigned, 1u);
    EXPECT_EQ(bound.threshold, 191);
    EXPECT_STREQ(GetEditItemText(kEditorFirstField + kCommandFirePrimary), bound.elementName);
    EXPECT_EQ(Readout(kCommandFirePrimary), "Value +255  ON");
    SDL_JoystickSetVirtualButton(handle, 0, 0);
    EXPECT_EQ(Readout(kCommandFirePrimary), "Value +00  OFF");
    // Nothing else shows a value.
    EXPECT_EQ(Readout(kCommandFireSecondary), "");

    // OK puts the copy and where it is bound in place of the pilot's set.
    Press(0);
    EXPECT_EQ(Leaving(), MainScreenMode);
    const UserDeviceControlDefinition& kept = pilots->GetCurrentDeviceControlSet()->definitions[kCommandFirePrimary];
    EXPECT_EQ(kept.assigned, 1u);
    EXPECT_NE(pilots->GetBoundElement(&kept), nullptr);
}

TEST_F(DeviceEditorTest, AnAxisBindsBothTurnsOnlyWhenItMovesATenthOfItsRange)
{
    Attach();
    ASSERT_TRUE(InitializeInput());
    Enter(DeviceEditSetScreenMode);
    Press(kEditorFirstField + kCommandTurnLeft);
    // 6% of the range: still waiting.
    SDL_JoystickSetVirtualAxis(handle, 0, static_cast<Sint16>(0.12 * 32767));
    Fire();
    EXPECT_EQ(currentControlFocus, kEditorFirstField + kCommandTurnLeft);
    SDL_JoystickSetVirtualAxis(handle, 0, -32768);
    Fire();
    EXPECT_EQ(currentControlFocus, -1);
    for (uint32_t entry : {kCommandTurnLeft, kCommandTurnRight})
    {
        EXPECT_EQ(tempDeviceControlSet.definitions[entry].assigned, 1u) << entry;
        EXPECT_STREQ(GetEditItemText(static_cast<int16_t>(kEditorFirstField + entry)),
                     tempDeviceControlSet.definitions[entry].elementName);
        EXPECT_NE(Readout(entry).find("Turn"), std::string::npos) << entry;
    }
    // Fully over to where it was moved: full turn that way.
    EXPECT_NE(Readout(kCommandTurnLeft).find("Turn -100.0%"), std::string::npos) << Readout(kCommandTurnLeft);
}

TEST_F(DeviceEditorTest, WithoutADeviceAClickWaitsForNothing)
{
    ASSERT_TRUE(InitializeInput());
    const uint32_t devices = GetNumberDevices();
    Enter(DeviceEditSetScreenMode);
    if (devices == 0)
    {
        Press(kEditorFirstField + kCommandFirePrimary);
        EXPECT_EQ(currentControlFocus, -1);
        EXPECT_STREQ(GetEditItemText(kEditorDevicesFound), "Game pads and joysticks found: 0");
    }
    // A pad plugged in shows after a rescan, and what was bound since the
    // editor opened is dropped.
    Attach();
    tempDeviceControlSet.definitions[kCommandStrafe].assigned = 1;
    Press(kEditorRescan);
    EXPECT_EQ(GetNumberDevices(), devices + 1);
    EXPECT_STREQ(GetEditItemText(kEditorDevicesFound),
                 ("Game pads and joysticks found: " + std::to_string(devices + 1)).c_str());
    EXPECT_EQ(tempDeviceControlSet.definitions[kCommandStrafe].assigned, 0u);
    // Cancel leaves the pilot's set as it was.
    Press(kEditorFirstField + kCommandFirePrimary);
    SDL_JoystickSetVirtualButton(handle, 1, 1);
    Fire();
    EXPECT_EQ(tempDeviceControlSet.definitions[kCommandFirePrimary].assigned, 1u);
    Press(1);
    EXPECT_EQ(Leaving(), MainScreenMode);
    EXPECT_EQ(pilots->GetCurrentDeviceControlSet()->definitions[kCommandFirePrimary].assigned, 0u);
}

TEST_F(DeviceEditorTest, AWaitEndsAfterFiveSecondsWithNothingBound)
{
    Attach();
    ASSERT_TRUE(InitializeInput());
    Enter(DeviceEditSetScreenMode);
    Press(kEditorFirstField + kCommandPause);
    ASSERT_EQ(currentControlFocus, kEditorFirstField + kCommandPause);
    EXPECT_FALSE(hidSaveValueArray.empty());
    Wait(5.1);
    EXPECT_EQ(currentControlFocus, -1);
    // The base values are released with the wait.
    EXPECT_TRUE(hidSaveValueArray.empty());
    SDL_JoystickSetVirtualButton(handle, 0, 1);
    Fire();
    EXPECT_EQ(tempDeviceControlSet.definitions[kCommandPause].assigned, 0u);
}

} // namespace
