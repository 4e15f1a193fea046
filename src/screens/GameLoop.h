// The game timer and the mode loop it drives.
//
// The running program is one loop of screens. StartGameTimer installs the
// event-loop timer that calls GameLoop on every pass of the application event
// loop; StopGameTimer removes it. Each fire of GameLoop either switches to the
// mode a screen asked for (requestedMode differs from currentMode: reset the
// video timer, resolve the next-stage requests, make the mode's dialog
// current, run its start function and the opening transition) or runs the
// current screen's per-frame function. A switch takes one whole fire and
// draws nothing; the new screen's first frame is the next fire.
//
// Screens leave by the protocol of ScreenProtocol.h: they write comingMode,
// start the closing transition, and once it is done copy comingMode into
// requestedMode. The alert and progress overlays (AlertOverlay.h) return to
// the mode that raised them by writing both requestedMode and currentMode, so
// the raising screen resumes without its start function.
//
// Everything here is main-thread state, held by one ModeLoop.
#pragma once

#include <cstdint>

#include "FramePacer.h"

struct World;

enum GameMode : int32_t
{
    QuitMode = 0,
    MainScreenMode = 1,
    LoadScreenMode = 2,
    BriefingScreenMode = 3,
    GameScreenMode = 4,
    ShipSelectScreenMode = 5,
    PreferencesScreenMode = 6,
    AudioScreenMode = 7,
    PilotsScreenMode = 8,
    KeyboardSetsScreenMode = 9,
    KeyboardEditSetScreenMode = 10,
    DeviceSetsScreenMode = 11,
    DeviceEditSetScreenMode = 12,
    WinScreenMode = 13,
    PausedScreenMode = 14,
    ScoresScreenMode = 15,
    NameEntryScreenMode = 16,
    MovieScreenMode = 17,
    CreditsScreenMode = 18,
    LevelSelectScreenMode = 19,
    ScenarioSelectScreenMode = 20,
    LoadGameScreenMode = 21,
    SaveGameScreenMode = 22,
    CheatScreenMode = 23,
    ExitRequestMode = 24,
    HelpScreenMode = 26,
    NextStageWithMovieMode = 27,
    NextStageMode = 28,
    AlertMode = 29,
    ProgressMode = 30,
};

// Whole seconds of the calendar clock, as a test may stand in for it.
using CalendarClock = int32_t (*)();

// The state of the loop of screens, made once by the program and handed to
// every screen with the world the loop runs.
struct ModeLoop
{
    // The mode whose per-frame function runs, the mode asked for, and the mode
    // a screen goes to after an intermediate step (its closing fade, a
    // next-stage request, the pilots screen).
    GameMode currentMode = QuitMode;
    GameMode requestedMode = MainScreenMode;
    GameMode comingMode = MainScreenMode;
    // The mode to continue with after the pilots screen.
    GameMode savedMode = MainScreenMode;
    // The mode that raised the progress overlay, and the one that raised the alert.
    GameMode previousMode = QuitMode;
    GameMode modeBeforeAlert = QuitMode;
    // The mode the movie screen asks for when its movie ends.
    GameMode afterMovieMode = MainScreenMode;
    // Whole seconds of the calendar clock; the progress overlay is polled once
    // the clock's seconds are above it.
    int32_t progressWaitPoint = 0;

    // The current screen has started its closing transition.
    int32_t isFading = 0;
    // Set by the briefing when the ship selection comes between it and the game.
    int32_t shipSelectIsBeforeGame = 0;
    // Set together by the screens that resume a game; read by SetUpNextGameStage.
    int32_t startFromCachedGame = 0;
    int32_t startFromSavedGame = 0;
    // Whether the scores screen may submit the finished game's score.
    int32_t submitGameScore = 0;
    // Set when a campaign is won; cleared when the game screen or the main screen starts.
    int32_t playerJustWonGame = 0;

    // Paces the loop's fires by the frames the screens swapped.
    FramePacer framePacer;
    // When the frame being run began (the pacer counts from it).
    double frameStart = 0.0;
    // The start-up movie has been looked for.
    bool startUpMovieChecked = false;
    // Stands in for the calendar clock when set (a test's).
    CalendarClock calendarClock = nullptr;
    // The world the running timer hands to every screen (StartGameTimer's).
    World* world = nullptr;
};

// One screen of the loop: its dialog (0: none), its start and per-frame
// functions (none where the mode has no screen), both handed the world the
// loop runs, and its name for the log.
struct GameModeScreen
{
    GameMode mode;
    int16_t dialogID;
    void (*start)(ModeLoop& loop, World& w);
    void (*frame)(ModeLoop& loop, World& w);
    const char* name;
};
// The table entry of a mode, or none for a number outside the table.
const GameModeScreen* FindGameModeScreen(GameMode mode);

// The timer runs `loop` on `w`, the program's world, which it hands to
// every screen.
bool StartGameTimer(ModeLoop& loop, World& w);
bool StopGameTimer();
// The timer's callback; `userData` is the loop StartGameTimer was given.
void GameLoopTimer(void* userData);
void GameLoop(ModeLoop& loop, World& w);

// Screens call this around their buffer swap, so that the loop can pace
// frames of a driver that does not wait for the retrace in the swap.
void ScreenFrameSwapped(ModeLoop& loop, double swapStart, double swapEnd);

// Starts a new game (at `levelIndex`, or from the cached or saved game the
// start flags name) when none is active, else the next level; then sets
// comingMode to the level's intro movie or to the briefing. A new game whose
// level cannot be set up raises the alert with kLevelStartFailedText and sets
// comingMode to the main screen.
void SetUpNextGameStage(ModeLoop& loop, World& w, int32_t levelIndex);
extern const char* const kLevelStartFailedText;

// Whole seconds of the calendar clock (the progress overlay's poll timing).
int32_t CalendarSeconds(const ModeLoop& loop);
// Test seam: makes CalendarSeconds answer `clock`; nullptr restores the real one.
void SetCalendarClockOverride(ModeLoop& loop, CalendarClock clock);

// Puts every mode of `loop` back to its value before the first fire and
// forgets the start-up movie check and the frames paced (tests run the loop
// more than once per process).
void ResetGameModes(ModeLoop& loop);
