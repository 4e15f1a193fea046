// What the mode loop and the screens use of the application shell, handed
// down as a table of operations: the shell sits above them and fills
// `shellServices` once at start-up (InstallShellServices in the shell). An
// entry left empty means the service is not there: the caller then does
// without it (no cursor change, no pilots, nothing loaded).
#pragma once

#include <cstdint>

// One scenario found at start-up, as the scenario selection lists it.
struct ScenarioListing
{
    const char* fileName = "";
    const char* title = "";
    bool playable = false;
    bool allowed = false;
};

struct ShellServices
{
    // The cursor in full screen (the settings remember whether it is hidden).
    void (*hideMouse)() = nullptr;
    void (*showMouse)() = nullptr;
    // Whether any cheat setting is on.
    bool (*anyCheatUsed)() = nullptr;
    // The settings' game type: 0 campaign, 1 survival, 2 timed score, 3 timed level.
    void (*setGameType)(uint32_t type) = nullptr;
    // The settings' game type (0 campaign when the service is not there).
    uint32_t (*gameType)() = nullptr;
    // Installs the current pilot's control sets for a new game.
    bool (*installGameControlSets)() = nullptr;
    // The number of pilots.
    uint32_t (*numberPilots)() = nullptr;
    // The number of saved games held.
    int32_t (*numberSavedGames)() = nullptr;
    // Recounts the player's aircraft after a game.
    void (*updateCurrentAircraft)() = nullptr;
    // Scenario loading, step by step (the load screen runs one step per frame).
    bool (*startScenarioLoad)(int32_t index) = nullptr;
    bool (*readScenarioItem)(int32_t step) = nullptr;
    bool (*endScenarioLoad)() = nullptr;
    bool (*destroyScenarioData)() = nullptr;
    // Scenario `index` of those found at start-up; false outside them.
    bool (*scenarioListing)(int32_t index, ScenarioListing* listing) = nullptr;
};

extern ShellServices shellServices;
