// The screens on the way into a level, driven by synthetic events through the
// mode loop: the pilots screen (creating, choosing and retiring pilots, the
// new-name rules, an online identity that fails), level selection, the load
// and save game screens with a table of saved games, the pause screen, the
// briefing's loading decision and its ways out, and the movie screen's skip.
#include <gtest/gtest.h>

#include <memory>

#include <algorithm>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "AlertOverlay.h"
#include "BriefingMapDisplay.h"
#include "BriefingScreen.h"
#include "DialogControls.h"
#include "DialogTestFixture.h"
#include "DigitalCamera.h"
#include "FakeCameraSource.h"
#include "FaderList.h"
#include "GLBuffer.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameLevelManager.h"
#include "GameLoop.h"
#include "LevelSelectScreen.h"
#include "LogCapture.h"
#include "MainScreen.h"
#include "MStringLocalizer.h"
#include "PauseHelpMovieScreens.h"
#include "PilotsScreen.h"
#include "Tallyhold.h"
#include "PlatformClock.h"
#include "SavedGameManager.h"
#include "SavedGameScreens.h"
#include "PreferencesFolder.h"
#include "SavedGlobals.h"
#include "ShellServices.h"
#include "SilentScoreServer.h"
#include "VideoTimer.h"
#include "TestLevels.h"
#include "ThumbnailManager.h"
#include "World.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"

namespace {

// The screens only read whether a game runs and at which level: the level
// set-up itself (maps, records) is the world's and is tested there.
void MarkGameRunningAt(int32_t level)
{
    world.control.gameActive = 1;
    world.control.gameEnded = 0;
    world.control.gameOver = 0;
    world.control.levelIndex = level;
}

double testClock = 1000.0;
double TestClock()
{
    return testClock;
}
int32_t testCalendar = 0;
int32_t TestCalendar()
{
    return testCalendar;
}

// A dialog of `count` controls: push buttons, except the kinds given.
std::vector<DialogControlProperties> Sheet(int count, std::vector<std::pair<int, int32_t>> kinds = {})
{
    std::vector<DialogControlProperties> controls;
    for (int i = 0; i < count; ++i)
    {
        int32_t kind = kDialogPushButton;
        for (const auto& k : kinds)
            if (k.first == i)
                kind = k.second;
        controls.push_back(Control(kind, 10 + 90 * (i % 8), 10 + 40 * (i / 8), 90 + 90 * (i % 8),
                                   40 + 40 * (i / 8), kind == kDialogEditText ? "" : "Button"));
    }
    return controls;
}

// The pilots the fake shell holds.
struct FakePilot
{
    char name[256] = {};
    uint32_t identitySize = 77;
    uint8_t identity[64] = {};
    uint32_t thumbnailID = 99999999;
};
std::vector<FakePilot> pilots;
std::vector<FakePilot> savedPilots;
uint32_t currentPilot = 0;
int32_t lastCharacter = -1;
int savesOfPilots = 0;
int reloadsOfPilots = 0;

uint32_t PilotCount()
{
    return static_cast<uint32_t>(pilots.size());
}
bool PilotListingOf(uint32_t index, PilotListing* listing)
{
    if (index >= pilots.size())
        return false;
    listing->name = pilots[index].name;
    listing->inUse = true;
    listing->thumbnailID = pilots[index].thumbnailID;
    listing->storedThumbnailID = &pilots[index].thumbnailID;
    listing->identity = pilots[index].identity;
    listing->identityCapacity = sizeof pilots[index].identity;
    listing->identitySize = &pilots[index].identitySize;
    return true;
}
uint32_t CurrentPilot()
{
    return currentPilot;
}
bool SetCurrentPilot(uint32_t index)
{
    if (index >= pilots.size())
        return false;
    currentPilot = index;
    return true;
}
bool AddPilot(const char* name, int32_t character, uint32_t* index)
{
    if (pilots.size() >= 4)
        return false;
    FakePilot pilot;
    std::snprintf(pilot.name, sizeof pilot.name, "%s", name);
    pilots.push_back(pilot);
    lastCharacter = character;
    *index = PilotCount() - 1;
    return true;
}
bool DeletePilot(uint32_t index)
{
    if (index >= pilots.size())
        return false;
    pilots.erase(pilots.begin() + index);
    return true;
}
void SavePilots()
{
    ++savesOfPilots;
    savedPilots = pilots;
}
void ReloadPilots()
{
    ++reloadsOfPilots;
    pilots = savedPilots;
}
bool anyCheat = false;
bool AnyCheat()
{
    return anyCheat;
}
uint32_t gameType = 0;
uint32_t GameType()
{
    return gameType;
}

// The saved games the fake manager holds.
struct FakeGame
{
    const char* name;
    bool readable;
    bool intact;
    const char* file;
    const char* title;
    uint32_t fingerprint;
};
std::vector<FakeGame> games;
std::vector<int32_t> removed;
int fileWrites = 0;
std::vector<std::string> savedNames;
bool saveWorks = true;

int32_t GameCount()
{
    return static_cast<int32_t>(games.size());
}
bool GetGame(int32_t index, SavedGame* game)
{
    if (index < 0 || index >= GameCount() || !games[index].readable)
        return false;
    const FakeGame& fake = games[index];
    game->name = MString(fake.name);
    std::snprintf(game->record.scenarioFileName, sizeof game->record.scenarioFileName, "%s", fake.file);
    std::snprintf(game->record.scenarioName, sizeof game->record.scenarioName, "%s", fake.title);
    game->record.scenarioFingerprint = fake.fingerprint;
    return true;
}
// The fake's verdict of the game of that name.
bool CheckGame(SavedGame* game)
{
    for (const FakeGame& fake : games)
        if (std::strcmp(fake.name, game->name.Data()) == 0)
            return fake.intact;
    return false;
}
bool RemoveGame(int32_t index)
{
    removed.push_back(index);
    games.erase(games.begin() + index);
    return true;
}
bool WriteFile()
{
    ++fileWrites;
    return true;
}
bool CacheGame(const SavedGame&)
{
    return true;
}
bool SaveGame(const char* name)
{
    savedNames.push_back(name);
    return saveWorks;
}

// The scenarios found: one playable, one that is not.
bool ScenarioListingOf(int32_t index, ScenarioListing* listing)
{
    if (index == 0)
    {
        listing->fileName = "Demo.orvx";
        listing->title = "Demo";
        listing->playable = true;
        listing->fingerprint = 42;
        return true;
    }
    if (index == 1)
    {
        listing->fileName = "Broken.orvx";
        listing->title = "Broken";
        listing->playable = false;
        listing->fingerprint = 7;
        return true;
    }
    return false;
}

class FlowScreensTest : public DialogTestFixture
{
protected:
    // The games' and pilots' saves go to a settings folder of the test's own.
    PreferencesFolder settings;
    // The mode loop the screens under test run in.
    ModeLoop loop;
    void SetUp() override
    {
        DialogTestFixture::SetUp();
        platform::SetClockOverride(&TestClock);
        SetCalendarClockOverride(loop, &TestCalendar);
        testClock = 1000.0;
        savedContextDisabled = glBuffer.contextDisabled;
        glBuffer.contextDisabled = 1;
        ResetGameModes(loop);
        world.control.gameActive = 0;
        world.control.levelIndex = 0;
        savedServices = shellServices;
        shellServices = ShellServices();
        shellServices.numberPilots = &PilotCount;
        shellServices.pilotListing = &PilotListingOf;
        shellServices.currentPilot = &CurrentPilot;
        shellServices.setCurrentPilot = &SetCurrentPilot;
        shellServices.addPilot = &AddPilot;
        shellServices.deletePilot = &DeletePilot;
        shellServices.savePilots = &SavePilots;
        shellServices.reloadPilots = &ReloadPilots;
        shellServices.anyCheatUsed = &AnyCheat;
        shellServices.gameType = &GameType;
        shellServices.scenarioListing = &ScenarioListingOf;
        savedAccess = savedGameAccess;
        savedGameAccess = SavedGameAccess{&GameCount, &GetGame, &CheckGame, &RemoveGame, &WriteFile, &CacheGame,
                                          &SaveGame};
        pilots.clear();
        savedPilots.clear();
        currentPilot = 0;
        lastCharacter = -1;
        savesOfPilots = reloadsOfPilots = 0;
        anyCheat = false;
        gameType = 0;
        games.clear();
        removed.clear();
        fileWrites = 0;
        savedNames.clear();
        saveWorks = true;
        lastGameNameUsed[0] = '\0';
        lastGameNameSaved = 0;
        savedLevelCount = gameLevelManager.progression.levelCount;

        std::vector<std::pair<uint32_t, std::vector<DialogControlProperties>>> dialogs;
        dialogs.push_back({17000, Sheet(23, {{5, kDialogRadioButton},
                                             {6, kDialogRadioButton},
                                             {7, kDialogRadioButton},
                                             {8, kDialogRadioButton},
                                             {12, kDialogEditText},
                                             {19, kDialogEditText},
                                             {21, kDialogEditText},
                                             {22, kDialogCheckBox}})});
        dialogs.push_back({28000, Sheet(53)});
        auto loadGame = Sheet(29, {{6, kDialogUserItem}, {11, kDialogStaticText}, {27, kDialogStaticText}});
        dialogs.push_back({30000, loadGame});
        dialogs.push_back({31000, Sheet(5, {{4, kDialogEditText}})});
        dialogs.push_back({23000, Sheet(7, {{6, kDialogStaticText}})});
        dialogs.push_back({12000, Sheet(9, {{3, kDialogStaticText}, {4, kDialogStaticText}, {8, kDialogStaticText}})});
        dialogs.push_back({26000, Sheet(1)});
        dialogs.push_back({8000, Sheet(5, {{4, kDialogStaticText}})});
        for (uint32_t id : {10000u, 11000u, 13000u, 24000u})
            dialogs.push_back({id, Sheet(35)});
        dialogs.push_back({32001, {Control(4, 340, 180, 460, 214, "OK"), Control(8, 170, 60, 630, 150, "")}});
        dialogs.push_back({32002, {Control(8, 170, 80, 630, 170, "")}});
        ASSERT_TRUE(AddDialogs(dialogs));
    }
    void TearDown() override
    {
        // No transition is left running for the tests after these.
        FaderList* faders = world.effects.faders;
        for (Fader* fader = faders->GetFirstLinkedObject(); fader != nullptr;
             fader = faders->GetNextLinkedObject())
            fader->objectActive = false;
        faders->Update();
        videoTimer.ResetTiming(videoTimerRealTime);
        world.timer.ResetTiming(videoTimerRealTime);
        world.step.gameOverStarted = 0;
        world.requests.startNextLevel = 0;
        world.requests.restartGameWhenPausingGame = 0;
        world.requests.restartGameWhenStartingLevel = 0;
        world.control.gameEnded = 0;
        world.control.gameOver = 0;
        numberOverlayControls = 0;
        PilotsScreenSetConfigurationOverride(nullptr);
        shellServices = savedServices;
        savedGameAccess = savedAccess;
        gameLevelManager.progression.levelCount = savedLevelCount;
        platform::SetClockOverride(nullptr);
        SetCalendarClockOverride(loop, nullptr);
        glBuffer.contextDisabled = savedContextDisabled;
        ResetGameModes(loop);
        world.control.gameActive = 0;
        world.control.levelIndex = 0;
        programQuitting = 0;
        DialogTestFixture::TearDown();
    }

    // Switches to `mode` as the loop does from the main screen.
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
    // Presses and releases a control in two frames.
    void Press(int16_t control)
    {
        int x = 0, y = 0;
        Centre(control, &x, &y);
        MouseDown(x, y);
        Fire();
        MouseUp(x, y);
        Fire();
    }
    void TypeKey(uint32_t key)
    {
        Key(key);
        Fire();
    }
    // Fires until the screen's closing fade is over and another mode is current.
    GameMode Settle(GameMode from)
    {
        for (int i = 0; i < 400 && loop.currentMode == from; ++i)
            Fire();
        return loop.currentMode;
    }
    static void TypeInto(int16_t field, const char* text)
    {
        SetEditItemText(field, text);
    }
    // The pilots screen, entered from the main screen that saved the load
    // screen as the mode to go on with, with a new pilot "Grace" typed in to
    // be made online against the score server `configuration` names (kept
    // by the caller until the test ends).
    void StartOnlinePilot(const char* configuration)
    {
        PilotsScreenSetConfigurationOverride(configuration);
        Enter(PilotsScreenMode);
        loop.savedMode = LoadScreenMode;
        TypeInto(12, "Grace");
        TypeInto(19, "grace@example.org");
        TypeInto(21, "secret");
    }

    // Polls the running identification, as the loop's timer does, until its
    // answer raises the alert (or a hang limit of 600 polls passes).
    void PollUntilAlert()
    {
        for (int i = 0; i < 600 && loop.currentMode != AlertMode; ++i)
        {
            ++testCalendar;
            Fire();
            if (loop.currentMode == ProgressMode)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    ShellServices savedServices;
    SavedGameAccess savedAccess;
    int32_t savedContextDisabled = 0;
    uint32_t savedLevelCount = 0;
};

void AddFakePilots(std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        FakePilot pilot;
        std::snprintf(pilot.name, sizeof pilot.name, "%s", name);
        pilots.push_back(pilot);
    }
    savedPilots = pilots;
}

// Creating a pilot without an online identity: the name typed, a random
// character when no slot is on, no identity, the pilots saved, and the screen
// goes on with the mode the main screen saved, clearing it.
TEST_F(FlowScreensTest, CreatingAPilotOfflineAddsItAndGoesOnWithTheSavedMode)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> existing;
        GameMode saved;
        GameMode next;
        int32_t character;
    };
    const Case cases[] = {
        {"first pilot on the way into a game", {}, LoadScreenMode, LoadScreenMode, 9},
        {"a second pilot from the menu", {"Ada"}, QuitMode, MainScreenMode, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        pilots.clear();
        AddFakePilots(std::initializer_list<const char*>());
        for (const char* name : c.existing)
            AddFakePilots({name});
        currentPilot = 0;
        savesOfPilots = 0;
        Enter(PilotsScreenMode);
        loop.savedMode = c.saved;
        EXPECT_EQ(GetDialogControlState(22), 1u) << "the online switch starts on";
        Press(22);
        ASSERT_EQ(GetDialogControlState(22), 0u);
        TypeInto(12, "Grace");
        Fire();
        EXPECT_TRUE(GetDialogControlActive(13));
        Press(13);
        ASSERT_EQ(pilots.size(), c.existing.size() + 1);
        EXPECT_STREQ(pilots.back().name, "Grace");
        EXPECT_EQ(pilots.back().identitySize, 0u);
        EXPECT_EQ(lastCharacter, c.character);
        EXPECT_EQ(currentPilot, pilots.size() - 1);
        EXPECT_EQ(savesOfPilots, 1);
        EXPECT_EQ(Settle(PilotsScreenMode), c.next);
        EXPECT_EQ(loop.savedMode, QuitMode);
    }
}

// The new-name field and the create, done and retire buttons follow the
// pilots there are and the name typed.
TEST_F(FlowScreensTest, TheNewNameRulesFollowThePilotsAndTheNameTyped)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> existing;
        const char* typed;
        bool fieldActive, createActive, doneActive;
    };
    const Case cases[] = {
        {"no pilot, the proposed name", {}, nullptr, true, true, false},
        {"a new name", {"Ada"}, "Linus", true, true, true},
        {"an existing name in other letter case", {"Ada"}, "aDA", true, false, true},
        {"an empty name", {"Ada"}, "", true, false, true},
        {"four pilots", {"A", "B", "C", "D"}, nullptr, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        pilots.clear();
        for (const char* name : c.existing)
            AddFakePilots({name});
        Enter(PilotsScreenMode);
        if (c.typed != nullptr)
            TypeInto(12, c.typed);
        Fire();
        EXPECT_EQ(GetDialogControlActive(12), c.fieldActive);
        EXPECT_EQ(GetDialogControlActive(13), c.createActive);
        EXPECT_EQ(GetDialogControlActive(0), c.doneActive);
        EXPECT_EQ(GetDialogControlActive(14), c.doneActive);
        if (c.existing.size() == 4)
        {
            EXPECT_STREQ(GetEditItemText(12), "");
        }
    }
}

// Choosing a slot makes its pilot current; retiring deletes the selected
// pilot and makes the nearest one below it current; cancel brings back what
// the preferences hold.
TEST_F(FlowScreensTest, ChoosingRetiringAndCancellingPilots)
{
    AddFakePilots({"A", "B", "C", "D"});
    currentPilot = 3;
    Enter(PilotsScreenMode);
    EXPECT_EQ(GetDialogControlState(8), 1u);
    Press(6);
    EXPECT_EQ(currentPilot, 1u);
    EXPECT_EQ(GetDialogControlState(6), 1u);
    Press(8);
    ASSERT_EQ(currentPilot, 3u);
    Press(14);
    ASSERT_EQ(pilots.size(), 3u);
    EXPECT_EQ(currentPilot, 2u) << "retiring slot 3 makes slot 2 current";
    EXPECT_EQ(GetDialogControlState(7), 1u);
    Press(1);
    EXPECT_EQ(reloadsOfPilots, 1);
    EXPECT_EQ(pilots.size(), 4u) << "cancel brings the retired pilot back";
    EXPECT_EQ(Settle(PilotsScreenMode), MainScreenMode);

    pilots.clear();
    AddFakePilots({"Only"});
    currentPilot = 0;
    Enter(PilotsScreenMode);
    Press(14);
    EXPECT_TRUE(pilots.empty());
    Fire();
    EXPECT_FALSE(GetDialogControlActive(0));
    EXPECT_FALSE(GetDialogControlActive(14));
}

// The camera's picture becomes the selected pilot's, kept from ID 10000 up
// and replaced in place when taken again; without a picture to take (no
// camera, or one not capturing) nothing is stored.
TEST_F(FlowScreensTest, TakingAPictureStoresTheCamerasPictureAsTheSelectedPilots)
{
    SavedGlobals saved(DigitalCamera::digitalCamera, ThumbnailManager::thumbnailManager);
    auto thumbnails = std::make_unique<ThumbnailManager>();
    ASSERT_TRUE(thumbnails->Initialize());
    AddFakePilots({"A", "B"});
    currentPilot = 1;
    Enter(PilotsScreenMode);
    ASSERT_EQ(GetDialogControlState(6), 1u);

    DigitalCamera::digitalCamera = nullptr;
    LogCapture log;
    EXPECT_FALSE(PilotsScreenTakePicture());
    EXPECT_TRUE(log.Contains("The camera has no picture to take."));
    auto camera = std::make_unique<DigitalCamera>();
    ASSERT_TRUE(camera->Initialize());
    FakeCameraLog cameraLog;
    auto source = std::make_unique<FakeCameraSource>(cameraLog, 640, 480);
    source->AddDevice("Built-in");
    camera->UseFrameSource(std::move(source));
    EXPECT_FALSE(PilotsScreenTakePicture()) << "not capturing";
    EXPECT_EQ(pilots[1].thumbnailID, 99999999u);
    EXPECT_EQ(thumbnails->ResourceCount(), 0u);

    ASSERT_TRUE(camera->StartSequenceGrabber());
    camera->Update();
    ASSERT_TRUE(PilotsScreenTakePicture());
    EXPECT_EQ(pilots[1].thumbnailID, 10000u);
    EXPECT_EQ(pilots[0].thumbnailID, 99999999u);
    uint32_t index = 0;
    ASSERT_TRUE(thumbnails->GetResourceIndex(10000, &index));
    // 128 x 128 RGBA after the record's 32-byte header.
    EXPECT_EQ(thumbnails->GetResource(index)->GetResourceLength(), 32u + 128u * 128u * 4u);
    camera->Update();
    ASSERT_TRUE(PilotsScreenTakePicture());
    EXPECT_EQ(pilots[1].thumbnailID, 10000u) << "a new picture takes the place of the old";
    EXPECT_EQ(thumbnails->ResourceCount(), 1u);
    camera->StopSequenceGrabber();
}

// A failed identification makes no pilot and stores nothing: the alert says
// so, and once it is dismissed the screen stays with the typed texts. Cases:
// the server refuses the name, answers with something unreadable, and a
// server that cannot be reached.
TEST_F(FlowScreensTest, AFailedIdentificationAlertsAndTheScreenStaysWithTheTypedTexts)
{
    struct Case
    {
        const char* name;
        bool answers;       // the server answers with `reply`; else nothing listens
        const char* reply;
        const char* said;   // in the alert
    };
    for (const Case& c : {Case{"refused", true, "1", "Sorry, username taken."},
                          Case{"malformed reply", true, "0x", "Sorry, an error occurred."},
                          Case{"unreachable", false, "", "Sorry, an error occurred."}})
    {
        SCOPED_TRACE(c.name);
        pilots.clear();
        savedPilots.clear();
        SilentScoreServer server;
        ASSERT_TRUE(server.Listening());
        const std::string configuration =
            c.answers ? server.Configuration(5)
                      : std::string("<scores><game name=\"Test\" id=\"1\"><server timeout=\"2\" "
                                    "connecttimeout=\"1\">http://127.0.0.1:1/</server>"
                                    "<scoreboards/></game></scores>");
        ASSERT_NO_FATAL_FAILURE(StartOnlinePilot(configuration.c_str()));
        LogCapture log;
        Press(13);
        if (c.answers)
        {
            ASSERT_TRUE(server.AnswerClient(5000, c.reply)) << "the request reached the server";
        }
        PollUntilAlert();
        ASSERT_EQ(loop.currentMode, AlertMode) << log.Content();
        EXPECT_TRUE(pilots.empty()) << "no pilot is made";
        std::string said(controls[kOverlayControlBase + 1].text);
        std::replace(said.begin(), said.end(), '\n', ' ');
        // The words as the strings table gives them.
        char expected[256];
        if (MStringLocalizer::stringLocalizer == nullptr ||
            !MStringLocalizer::stringLocalizer->CopyLocalizedString(c.said, expected, sizeof expected))
            std::snprintf(expected, sizeof expected, "%s", c.said);
        EXPECT_EQ(said, expected);
        // The reason stays in the log for diagnosis.
        EXPECT_NE(log.Content().find("The online identity failed ("), std::string::npos) << log.Content();
        TypeKey(kDialogKeyReturn); // the alert's OK
        EXPECT_EQ(loop.currentMode, PilotsScreenMode);
        for (int i = 0; i < 20; ++i)
            Fire();
        EXPECT_EQ(loop.currentMode, PilotsScreenMode) << "the screen stays";
        EXPECT_EQ(loop.isFading, 0);
        EXPECT_TRUE(pilots.empty());
        EXPECT_EQ(savesOfPilots, 0) << "nothing is stored";
        EXPECT_STREQ(GetEditItemText(12), "Grace");
        EXPECT_STREQ(GetEditItemText(19), "grace@example.org");
        EXPECT_STREQ(GetEditItemText(21), "secret");
        EXPECT_TRUE(GetDialogControlActive(13)) << "another try can be made";
    }
}

// A score server that takes the request and never answers: Escape, which on
// the screen itself is its Cancel, does nothing while the progress overlay is
// up, and neither does a click on the overlay. The identification goes on
// until the transfer's time limit (here 3 s) ends it as any failure does.
TEST_F(FlowScreensTest, NoKeyOrClickEndsTheIdentificationsProgressOverlay)
{
    SilentScoreServer server;
    ASSERT_TRUE(server.Listening());
    const std::string configuration = server.Configuration(3);
    ASSERT_NO_FATAL_FAILURE(StartOnlinePilot(configuration.c_str()));
    LogCapture log;
    Press(13);
    Fire(); // the switch to the overlay
    ASSERT_EQ(loop.currentMode, ProgressMode);
    ASSERT_TRUE(server.TakeClient(5000)) << "the request is on its way";
    TypeKey(kDialogKeyEscape);
    Press(kOverlayControlBase); // the message, the overlay's control 0
    for (int i = 0; i < 5; ++i)
    {
        ++testCalendar;
        Fire();
    }
    EXPECT_EQ(loop.currentMode, ProgressMode) << log.Content();
    EXPECT_EQ(loop.requestedMode, ProgressMode) << "the screen's Cancel was not pressed";
    EXPECT_TRUE(pilots.empty());

    PollUntilAlert();
    ASSERT_EQ(loop.currentMode, AlertMode) << log.Content();
    EXPECT_TRUE(pilots.empty());
    TypeKey(kDialogKeyReturn); // the alert's OK
    EXPECT_EQ(loop.currentMode, PilotsScreenMode);
    for (int i = 0; i < 20; ++i)
        Fire();
    EXPECT_EQ(loop.currentMode, PilotsScreenMode) << "the screen stays";
    EXPECT_TRUE(pilots.empty());
}

// Level selection offers one button per level (at most 50) and starts a new
// game at the level chosen.
TEST_F(FlowScreensTest, LevelButtonsStartANewGameAtTheirLevel)
{
    struct Case
    {
        uint32_t levels;
        int16_t press;
        int32_t level;
    };
    for (const Case& c : {Case{3, 4, 1}, Case{60, 52, 49}})
    {
        SCOPED_TRACE(c.levels);
        // The list holds at most 50 levels; a larger count is capped on the screen.
        TestLevels levels(c.levels < 50 ? c.levels : 50);
        ASSERT_TRUE(levels.ok);
        gameLevelManager.progression.levelCount = c.levels;
        world.control.gameActive = 0;
        Enter(LevelSelectScreenMode);
        const uint32_t shown = c.levels < 50 ? c.levels : 50;
        for (int16_t i = 3; i < 53; ++i)
            EXPECT_EQ(GetDialogControlActive(i), static_cast<uint32_t>(i - 3) < shown) << i;
        Press(c.press);
        EXPECT_EQ(world.control.gameActive, 1);
        EXPECT_EQ(world.control.levelIndex, c.level);
        EXPECT_EQ(loop.comingMode, BriefingScreenMode);
        EXPECT_EQ(Settle(LevelSelectScreenMode), BriefingScreenMode);
    }
}

// The level list offers no way back: Escape does nothing there, and the
// level buttons still work after it.
TEST_F(FlowScreensTest, EscapeDoesNothingOnTheLevelList)
{
    TestLevels levels(3);
    ASSERT_TRUE(levels.ok);
    world.control.gameActive = 0;
    Enter(LevelSelectScreenMode);
    const GameMode coming = loop.comingMode;
    for (int frame = 0; frame < 3; ++frame)
    {
        TypeKey(kDialogKeyEscape);
        EXPECT_EQ(loop.isFading, 0) << "no leave begins";
        EXPECT_EQ(loop.comingMode, coming);
        EXPECT_EQ(loop.currentMode, LevelSelectScreenMode);
    }
    EXPECT_EQ(world.control.gameActive, 0) << "no game begins";
    Press(4);
    EXPECT_EQ(world.control.gameActive, 1);
    EXPECT_EQ(Settle(LevelSelectScreenMode), BriefingScreenMode);
}

// The help screen's tips as the shipped strings table words them: every tip
// is there, the fire key is named, and nothing speaks of the other
// platform's online accounts, of a button the game does not have or of the
// full game's level count.
TEST(HelpText, TheTipsSpeakOfThisGame)
{
    MStringLocalizer* const saved = MStringLocalizer::stringLocalizer;
    MStringLocalizer::stringLocalizer = &stringLocalizer;
    char text[4096];
    const std::string help(text, BuildHelpText(text, sizeof text));
    MStringLocalizer::stringLocalizer = saved;
    size_t tips = 0;
    for (size_t at = help.find("<c"); at != std::string::npos; at = help.find("<c", at + 1))
        ++tips;
    EXPECT_EQ(tips, 11u);
    for (const char* said : {"[Space] to fire", "[Pilots] in the [Options] menu", "three levels", "[Alt]"})
        EXPECT_NE(help.find(said), std::string::npos) << said;
    for (const char* unsaid : {"[Players]", "Every 5 levels", "free account", "[Option]"})
        EXPECT_EQ(help.find(unsaid), std::string::npos) << unsaid;
}

// The saved-game list: each game's usability decides the load, load anyway
// and warning controls; a game that fails its check only by its own check is
// loaded as any other, and its load finds it corrupt (below).
TEST_F(FlowScreensTest, TheSavedGameListShowsWhichGamesCanBeLoaded)
{
    struct Case
    {
        FakeGame game;
        bool loadActive, loadShown, anywayShown, warningShown;
    };
    const Case cases[] = {
        {{"Good", true, true, "Demo.orvx", "Demo", 42}, true, true, false, false},
        {{"Corrupt", true, false, "Demo.orvx", "Demo", 42}, true, true, false, false},
        {{"Missing", true, true, "Gone.orvx", "Gone", 1}, false, true, false, true},
        {{"Renamed", true, true, "Demo.orvx", "Other", 42}, false, true, false, true},
        {{"Unplayable", true, true, "Broken.orvx", "Broken", 7}, false, true, false, true},
        {{"Changed", true, true, "Demo.orvx", "Demo", 43}, false, false, true, true},
        {{"Changed and corrupt", true, false, "Demo.orvx", "Demo", 43}, false, false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.game.name);
        games = {c.game};
        Enter(LoadGameScreenMode);
        Fire();
        EXPECT_EQ(GetDialogControlActive(0), c.loadActive);
        EXPECT_EQ(controls[0].visible != 0, c.loadShown);
        EXPECT_EQ(controls[28].visible != 0, c.anywayShown);
        EXPECT_EQ(controls[11].visible != 0, c.warningShown);
    }
}

// Loading goes through the check again: an intact game starts from the
// saved game (the scenario loaded first when it is not), a corrupt one
// returns to the main screen.
TEST_F(FlowScreensTest, LoadingChecksTheGameAgainAndStartsFromIt)
{
    games = {{"Good", true, true, "Demo.orvx", "Demo", 42}};
    Enter(LoadGameScreenMode);
    Fire();
    Press(0);
    EXPECT_EQ(loop.startFromSavedGame, 1);
    EXPECT_EQ(loop.startFromCachedGame, 1);
    EXPECT_STREQ(lastGameNameUsed, "Good");
    EXPECT_EQ(lastGameNameSaved, 1);
    EXPECT_EQ(Settle(LoadGameScreenMode), LoadScreenMode) << "no scenario is loaded: it loads first";

    loop.startFromSavedGame = loop.startFromCachedGame = 0;
    games = {{"Corrupt", true, false, "Demo.orvx", "Demo", 42}};
    Enter(LoadGameScreenMode);
    Fire();
    EXPECT_FALSE(LoadGameScreenEnd(loop, world));
    EXPECT_EQ(loop.startFromSavedGame, 0);
    EXPECT_EQ(loop.isFading, 0);
}

// Deleting removes the selected game, rewrites the file in any case and
// rebuilds the list with the last game selected; an unreadable game is
// listed as "Unknown Game"; without games load and delete are inactive.
TEST_F(FlowScreensTest, DeletingRebuildsTheListAndAnEmptyListOffersNothing)
{
    games = {{"First", true, true, "Demo.orvx", "Demo", 42},
             {"Second", false, true, "Demo.orvx", "Demo", 42},
             {"Third", true, true, "Demo.orvx", "Demo", 42}};
    Enter(LoadGameScreenMode);
    EXPECT_EQ(GetDialogListSelection(6), 2);
    EXPECT_STREQ(GetDialogListSelectedText(controls[6].listItem, 1), "Unknown Game");
    Fire();
    Press(2);
    EXPECT_EQ(removed, (std::vector<int32_t>{2}));
    EXPECT_EQ(fileWrites, 1);
    EXPECT_EQ(GetDialogListSelection(6), 1);
    Fire();
    Press(2);
    Press(2);
    EXPECT_TRUE(games.empty());
    EXPECT_EQ(fileWrites, 3);
    EXPECT_FALSE(GetDialogControlActive(0));
    EXPECT_FALSE(GetDialogControlActive(2));
    Press(2);
    EXPECT_EQ(fileWrites, 3) << "an inactive delete does nothing";
}

// The name the save screen proposes from the last name used.
TEST(SaveGameNames, TheProposalRaisesTheNumberAtTheEnd)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "Saved Game 1"},         {"Saved game 1", "Saved game 2"}, {"Run 99", "Run 100"},
        {"2024", "2025"},             {"Alpha  ", "Alpha 1"},           {"Game 9", "Game 10"},
        {"999", "1000"},              {" ", "  1"},
        {std::string(255, 'x'), std::string(253, 'x') + " 1"},
        {std::string(250, 'y') + "99999", std::string(249, 'y') + "100000"},
    };
    for (const auto& [before, after] : cases)
    {
        SCOPED_TRACE(before);
        std::snprintf(lastGameNameUsed, sizeof lastGameNameUsed, "%s", before.c_str());
        SaveGameScreenIncrement();
        EXPECT_EQ(std::string(lastGameNameUsed), after);
    }
    lastGameNameUsed[0] = '\0';
}

// A translated message fills its two texts and nothing else: other "%"
// sequences are shown as they stand, never read as a format.
TEST(SaveGameNames, MessagesFillOnlyTheirTwoTexts)
{
    const struct
    {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"%s of %s is intact.", "Run 1 of Demo is intact."},
        {"Intact.", "Intact."},
        {"%s %s %s %n %d", "Run 1 Demo %s %n %d"},
        {"100%", "100%"},
    };
    for (const auto& c : cases)
    {
        char out[64];
        FillTwoTexts(c.pattern, "Run 1", "Demo", out, sizeof out);
        EXPECT_STREQ(out, c.expected);
    }
    char small[6];
    FillTwoTexts("%s!", "abcdefgh", "", small, sizeof small);
    EXPECT_STREQ(small, "abcde");
}

// Saving stores the name as typed and returns to the briefing; a name of
// only spaces cannot be saved; cancel restores the last name; a save that
// fails says so before returning.
TEST_F(FlowScreensTest, SavingStoresTheTypedNameAndReturnsToTheBriefing)
{
    Enter(SaveGameScreenMode);
    EXPECT_STREQ(GetEditItemText(4), "Saved game 1");
    TypeInto(4, "   ");
    Fire();
    EXPECT_FALSE(GetDialogControlActive(0));
    TypeInto(4, " x ");
    Fire();
    ASSERT_TRUE(GetDialogControlActive(0));
    Press(0);
    EXPECT_EQ(savedNames, (std::vector<std::string>{" x "}));
    EXPECT_STREQ(lastGameNameUsed, " x ");
    EXPECT_EQ(Settle(SaveGameScreenMode), BriefingScreenMode);

    std::snprintf(lastGameNameUsed, sizeof lastGameNameUsed, "Run 4");
    Enter(SaveGameScreenMode);
    EXPECT_STREQ(GetEditItemText(4), "Run 5");
    Press(1);
    EXPECT_STREQ(lastGameNameUsed, "Run 4");
    EXPECT_EQ(Settle(SaveGameScreenMode), BriefingScreenMode);

    saveWorks = false;
    Enter(SaveGameScreenMode);
    Press(0);
    Fire(); // the alert's switch
    EXPECT_EQ(loop.currentMode, AlertMode);
    TypeKey(kDialogKeyReturn); // the alert's OK
    EXPECT_EQ(Settle(SaveGameScreenMode), BriefingScreenMode);
}

// The pause screen: Return and Escape resume; ending leads to the scores
// (no submission after a cheat); restarting the first level begins a fresh
// game, a later one restarts from the cached game.
TEST_F(FlowScreensTest, PauseResumesEndsOrRestarts)
{
    TestLevels levels(3);
    ASSERT_TRUE(levels.ok);
    // The game cached when level 2 began (after level index 1 was finished).
    const CachedGameSource savedSource = world.sources.cachedGame;
    world.sources.cachedGame = [](ResumedGame* game) {
        game->levelIndex = 1;
        return true;
    };
    struct Case
    {
        const char* name;
        int32_t level;
        bool cheat;
        int16_t press;    // -1: a key
        uint32_t key;
        GameMode coming;
        int32_t submit, cached, active, ended;
    };
    const Case cases[] = {
        {"Return resumes", 1, false, -1, kDialogKeyReturn, GameScreenMode, 0, 0, 1, 0},
        {"Escape resumes", 1, false, -1, kDialogKeyEscape, GameScreenMode, 0, 0, 1, 0},
        {"end the game", 1, false, 1, 0, ScoresScreenMode, 1, 0, 0, 1},
        {"end the game after a cheat", 1, true, 1, 0, ScoresScreenMode, 0, 0, 0, 1},
        {"restart the first level", 0, false, 5, 0, BriefingScreenMode, 0, 0, 1, 0},
        {"restart a later level", 2, false, 5, 0, BriefingScreenMode, 0, 1, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        anyCheat = c.cheat;
        loop.submitGameScore = 0;
        loop.startFromCachedGame = 0;
        MarkGameRunningAt(c.level);
        Enter(PausedScreenMode);
        if (c.press < 0)
            TypeKey(c.key);
        else
            Press(c.press);
        EXPECT_EQ(loop.comingMode, c.coming);
        EXPECT_EQ(loop.submitGameScore, c.submit);
        // A restart of a later level resumes the cached game, which consumes the request.
        EXPECT_EQ(loop.startFromCachedGame, 0);
        // A restart ends the paused game and begins the level anew.
        EXPECT_EQ(world.control.gameActive, c.active);
        EXPECT_EQ(world.control.gameEnded, c.ended);
        if (c.coming == BriefingScreenMode)
        {
            EXPECT_EQ(world.control.levelIndex, c.level) << "the level restarts where it began";
        }
        EXPECT_EQ(Settle(PausedScreenMode), c.coming);
    }
    world.sources.cachedGame = savedSource;
}

// The step-wise loading decision: the first level not loaded, if it is not
// past the current level, and the resources of every unloaded level up to it.
uint32_t FiveEach(uint32_t)
{
    return 5;
}
TEST(BriefingLoading, TheDecisionCountsTheUnloadedLevelsUpToTheCurrentOne)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> loaded;
        uint32_t current;
        bool required;
        uint32_t first, resources;
    };
    const Case cases[] = {
        {"all loaded", {1, 1, 1}, 2, false, 0, 0},
        {"the next level", {1, 0, 0}, 1, true, 1, 5},
        {"a level skipped", {1, 0, 0, 0}, 3, true, 1, 15},
        {"the first unloaded is past the current", {1, 1, 0}, 1, false, 0, 0},
        {"holes", {1, 0, 1, 0}, 3, true, 1, 10},
        {"levels past the flags always count", {1, 1}, 3, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const BriefingLoadPlan plan = BriefingScreenPlanLoading(c.loaded.data(), static_cast<uint32_t>(c.loaded.size()),
                                                                c.current, &FiveEach);
        EXPECT_EQ(plan.required, c.required);
        if (c.required)
        {
            EXPECT_EQ(plan.firstLevel, c.first);
            EXPECT_EQ(plan.resources, c.resources);
        }
    }
    const std::pair<std::pair<int32_t, int32_t>, int32_t> percents[] = {
        {{1, 10}, 18}, {{0, 10}, 9}, {{10, 10}, 100}, {{12, 10}, 100}, {{0, 0}, 100}};
    for (const auto& [counts, percent] : percents)
        EXPECT_EQ(BriefingScreenLoadingPercent(counts.first, counts.second), percent);
}

// The briefing's ways out: continue enters the game at once for the game
// types 0 to 3, after the fade for any other; end game goes to the scores
// (with submission unless a cheat was on) and ends the game, leaving the
// menu's panel as the game was started from it; the save button is never
// offered on the first level.
TEST_F(FlowScreensTest, TheBriefingLeavesForTheGameTheScoresOrTheSaveScreen)
{
    constexpr int16_t kNewGamePanel = 4, kMainPanel = 0;
    struct Case
    {
        const char* name;
        uint32_t type;
        bool cheat;
        int16_t press; // -1 Return, -2 Escape
        GameMode requestedAtOnce;
        GameMode coming;
        int32_t submit, active;
    };
    const Case cases[] = {
        {"Return, campaign", 0, false, -1, GameScreenMode, GameScreenMode, 0, 1},
        {"continue, timed level", 3, false, 0, GameScreenMode, GameScreenMode, 0, 1},
        {"continue, another game type", 4, false, 0, BriefingScreenMode, GameScreenMode, 0, 1},
        {"Escape ends the game", 0, false, -2, BriefingScreenMode, ScoresScreenMode, 1, 0},
        {"end game after a cheat", 0, true, 1, BriefingScreenMode, ScoresScreenMode, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gameType = c.type;
        anyCheat = c.cheat;
        loop.submitGameScore = 0;
        // The game was started from the new-game panel.
        controlVisibilityPhase = kNewGamePanel;
        MarkGameRunningAt(0);
        Enter(BriefingScreenMode);
        EXPECT_FALSE(GetDialogControlActive(2)) << "no save on the first level";
        EXPECT_EQ(controls[2].visible, 0u);
        if (c.press == -1)
            TypeKey(kDialogKeyReturn);
        else if (c.press == -2)
            TypeKey(kDialogKeyEscape);
        else
            Press(c.press);
        EXPECT_EQ(loop.requestedMode, c.requestedAtOnce);
        EXPECT_EQ(loop.comingMode, c.coming);
        EXPECT_EQ(loop.submitGameScore, c.submit);
        EXPECT_EQ(world.control.gameActive, c.active);
        EXPECT_EQ(controlVisibilityPhase, kNewGamePanel) << "the panel is left as it was";
        EXPECT_EQ(loop.isFading, 1);
    }
    controlVisibilityPhase = kMainPanel;
}

// The spotted enemies strip: at most 64 units, the width rule, neighbours
// bobbing in opposite directions, and the linear fades at the strip's edges.
// A unit record with an image of the size (the image itself is never drawn).
bool UnitOfSize(double width, double height, SpottedUnitRecord* record)
{
    static std::map<std::pair<double, double>, SpriteImage> images;
    SpriteImage& image = images[{width, height}];
    image.halfScaledFrameWidth = width / 2.0;
    image.halfScaledFrameHeight = height / 2.0;
    record->image = &image;
    record->imageWidth = width;
    record->imageHeight = height;
    record->baseScore = 100;
    record->scorePerLevel = 50;
    return true;
}
bool FakeUnit(bool, uint32_t index, SpottedUnitRecord* record)
{
    return UnitOfSize(index == 1 ? 10.0 : 20.0, 30.0, record);
}
TEST(BriefingUnits, TheStripKeepsItsRulesAndFadesAtItsEdges)
{
    const SpottedUnitLookup saved = spottedUnitLookup;
    spottedUnitLookup = &FakeUnit;
    world.control.levelIndex = 2;
    BriefingScreenClearUnits(760.0, 70.0);
    for (int i = 0; i < 70; ++i)
        BriefingScreenAddUnit(world, true, 0);
    EXPECT_EQ(numberSpottedEnemies, kMaxSpottedEnemies);
    BriefingScreenFinishUnits();
    EXPECT_EQ(spottedEnemiesScroll, 1);

    BriefingScreenClearUnits(760.0, 70.0);
    BriefingScreenAddUnit(world, true, 0); // 20 x 30: twice the width, 40
    BriefingScreenAddUnit(world, true, 1); // 10 x 30: more than twice as high, 60
    BriefingScreenFinishUnits();
    ASSERT_EQ(numberSpottedEnemies, 2);
    EXPECT_EQ(spottedEnemies[0].width, 40.0);
    EXPECT_EQ(spottedEnemies[1].width, 60.0);
    EXPECT_EQ(spottedEnemies[0].x, 24.0);
    EXPECT_EQ(spottedEnemies[1].x, 24.0 + 30.0 + 45.0);
    EXPECT_GT(spottedEnemies[0].verticalSpeed, 0.0);
    EXPECT_LT(spottedEnemies[1].verticalSpeed, 0.0);
    EXPECT_STREQ(spottedEnemies[0].scoreText, "200");
    EXPECT_EQ(spottedEnemiesScroll, 0);

    // The fades, with the strip scrolling: units at chosen places, no time passing.
    BriefingScreenClearUnits(400.0, 70.0);
    for (int i = 0; i < 12; ++i)
        BriefingScreenAddUnit(world, true, 0);
    BriefingScreenFinishUnits();
    ASSERT_EQ(spottedEnemiesScroll, 1);
    const std::pair<double, double> places[] = {{-30.0, 1.0}, {0.0, 0.5}, {10.0, 0.25}, {200.0, 0.0},
                                                {390.0, 0.25}, {400.0, 0.5}, {430.0, 1.0}};
    BriefingScreenMoveUnits(0.5, 0.0); // schedules the first move
    for (size_t i = 0; i < std::size(places); ++i)
        spottedEnemies[i].x = places[i].first;
    BriefingScreenMoveUnits(0.6, 0.0);
    for (size_t i = 0; i < std::size(places); ++i)
        EXPECT_DOUBLE_EQ(spottedEnemies[i].fade, places[i].second) << places[i].first;
    spottedUnitLookup = saved;
    numberSpottedEnemies = 0;
    world.control.levelIndex = 0;
}

// Five units 130 wide add up to less than a 760-unit strip: it stands
// still, though laid out 0.75 of their widths apart the last one stands past
// its right edge; the units keep their places and show whole.
bool WideUnit(bool, uint32_t, SpottedUnitRecord* record)
{
    return UnitOfSize(65.0, 30.0, record);
}
TEST(BriefingUnits, AStripWhoseWidthsFitNeverScrolls)
{
    const SpottedUnitLookup saved = spottedUnitLookup;
    spottedUnitLookup = &WideUnit;
    BriefingScreenClearUnits(760.0, 70.0);
    for (int i = 0; i < 5; ++i)
        BriefingScreenAddUnit(world, true, 0);
    BriefingScreenFinishUnits();
    ASSERT_EQ(numberSpottedEnemies, 5);
    EXPECT_LE(5 * spottedEnemies[0].width, 760.0) << "the widths alone fit";
    EXPECT_GT(spottedEnemies[4].x + spottedEnemies[4].width / 2.0, 760.0) << "the last unit reaches past the edge";
    EXPECT_EQ(spottedEnemiesScroll, 0);
    double places[5];
    for (int32_t i = 0; i < 5; ++i)
        places[i] = spottedEnemies[i].x;
    for (double t = 0.5; t < 5.0; t += 0.1)
        BriefingScreenMoveUnits(t, 0.1);
    for (int32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(spottedEnemies[i].x, places[i]) << i;
        EXPECT_EQ(spottedEnemies[i].fade, 0.0) << i;
    }
    // One unit more (six widths of 130 exceed 760) and the strip scrolls.
    BriefingScreenAddUnit(world, true, 0);
    BriefingScreenFinishUnits();
    EXPECT_EQ(spottedEnemiesScroll, 1);
    spottedUnitLookup = saved;
    numberSpottedEnemies = 0;
}

// The map plane keeps the map's proportions with the picture's centre cut to them.
TEST(BriefingMap, ThePlaneFollowsTheMapsProportions)
{
    const BriefingMapGeometry none = BriefingMapPlane(0.0, 0.0);
    EXPECT_EQ(none.mapWidth, 120.0);
    EXPECT_EQ(none.mapHeight, 120.0);
    EXPECT_DOUBLE_EQ(none.minimumU, 1.0 / 192.0);
    EXPECT_DOUBLE_EQ(none.maximumU, 1.0 - 1.0 / 192.0);
    EXPECT_EQ(none.minimumV, 0.0);
    const BriefingMapGeometry wide = BriefingMapPlane(2000.0, 1000.0);
    EXPECT_EQ(wide.mapWidth, 120.0);
    EXPECT_EQ(wide.mapHeight, 60.0);
    EXPECT_DOUBLE_EQ(wide.minimumV, 0.25 + 1.0 / 192.0);
    EXPECT_DOUBLE_EQ(wide.maximumV, 0.75 - 1.0 / 192.0);
    double x, y, z;
    BriefingScreenExtrapolate(0, 0, 0, 3, 4, 0, 5, &x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 6.0);
    EXPECT_DOUBLE_EQ(y, 8.0);
    BriefingScreenExtrapolate(1, 1, 1, 1, 1, 1, 5, &x, &y, &z);
    EXPECT_EQ(x, 1.0) << "coincident points give no direction";
}

// The movie screen: only a press (key or mouse) skips, and only when it is
// the first queued event; the mode recorded with the movie follows.
TEST_F(FlowScreensTest, OnlyAPressSkipsTheMovie)
{
    EXPECT_FALSE(MovieScreenSetUp(loop, "NoSuchMovie.mov", BriefingScreenMode));
    EXPECT_EQ(loop.afterMovieMode, MainScreenMode) << "a movie that does not open changes nothing";
    struct Case
    {
        const char* name;
        std::vector<uint32_t> events;
        bool skips;
    };
    const Case cases[] = {
        {"key press", {eventKeyDown}, true},
        {"mouse press", {eventMouseDown}, true},
        {"key release", {eventKeyUp}, false},
        {"mouse move", {eventMouseMove}, false},
        {"key repeat", {eventKeyRepeat}, false},
        {"a press behind a move", {eventMouseMove, eventKeyDown}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        loop.afterMovieMode = BriefingScreenMode;
        Enter(MovieScreenMode);
        for (uint32_t type : c.events)
        {
            MEventStructure event{};
            event.eventType = type;
            event.mouseX = 5;
            event.mouseY = 5;
            Queue(event);
        }
        LogCapture log;
        Fire();
        EXPECT_EQ(loop.isFading == 1, c.skips);
        EXPECT_EQ(log.Contains("Function Entry: FadeCurrentMovie()"), c.skips);
        if (c.skips)
        {
            EXPECT_EQ(Settle(MovieScreenMode), BriefingScreenMode);
        }
    }
}

} // namespace
