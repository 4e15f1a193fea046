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
    // The container's fingerprint, as saved games record it.
    uint32_t fingerprint = 0;
};

// One pilot as the pilots screen shows and changes it.
struct PilotListing
{
    const char* name = "";
    bool inUse = false;
    uint32_t thumbnailID = 0;
    // The pilot's online identity area: the bytes the score library writes,
    // their capacity and the stored size (0: no online identity).
    uint8_t* identity = nullptr;
    uint32_t identityCapacity = 0;
    uint32_t* identitySize = nullptr;
};

// The statistics the briefing shows: the current pilot's lifetime totals and
// the counters of the game in progress.
struct PilotStatistics
{
    const char* name = "";
    uint32_t gamesPlayed = 0, levelsPlayed = 0, weaponsFired = 0, craftLost = 0, enemiesDestroyed = 0,
             bossesDestroyed = 0, goodiesCollected = 0, teleportations = 0;
    uint32_t gameWeaponsFired = 0, gameCraftLost = 0, gameEnemiesDestroyed = 0, gameBossesDestroyed = 0,
             gameGoodiesCollected = 0, gameTeleportations = 0;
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

    // The pilots (the pilots screen, the briefing's statistics).
    bool (*pilotListing)(uint32_t index, PilotListing* listing) = nullptr;
    uint32_t (*currentPilot)() = nullptr;
    bool (*setCurrentPilot)(uint32_t index) = nullptr;
    // Adds a pilot (character 9: one chosen at random); false when the table is full.
    bool (*addPilot)(const char* name, int32_t character, uint32_t* index) = nullptr;
    bool (*deletePilot)(uint32_t index) = nullptr;
    // Writes the pilots into the preferences, and reads them back from there.
    void (*savePilots)() = nullptr;
    void (*reloadPilots)() = nullptr;
    bool (*pilotStatistics)(PilotStatistics* statistics) = nullptr;
    // The texture detail setting, as the briefing reads it.
    uint32_t (*textureDetail)() = nullptr;
    // Rebuilds the scenario list from the scenario folder (the load game screen).
    void (*findAllScenarios)() = nullptr;
    // The briefing's step-wise loading of a level's listed resources: opens the
    // loaded scenario's file, reads one listed resource ('SPRT' or 'SEFF'),
    // closes the file and resolves the references of every data manager anew.
    bool (*openScenarioForLevelResources)() = nullptr;
    bool (*readLevelResource)(uint32_t type, uint32_t resourceID) = nullptr;
    void (*closeScenarioForLevelResources)() = nullptr;
    void (*updateReferencesAfterLevelResources)() = nullptr;
    // Whether the player's pause command (either pause key or device control) is down.
    bool (*pauseCommandDown)() = nullptr;

    // The cheat screen: the settings' cheat word (0: the any-cheat word, 1 to
    // 13: the thirteen cheat values in their order), read and written in
    // place; nullptr outside 0 to 13. And the reset of the word and the values.
    int32_t* (*cheatSetting)(uint32_t index) = nullptr;
    void (*resetCheats)() = nullptr;
    // The end-of-game screens: the settings' difficulty (0 to 4; 0 when the
    // service is not there), the localized names of a game type and a
    // difficulty as the score boards call them ("" outside their ranges) and
    // the current pilot's name.
    uint32_t (*difficulty)() = nullptr;
    const char* (*gameTypeName)(uint32_t type) = nullptr;
    const char* (*difficultyBoardName)(uint32_t difficulty) = nullptr;
    const char* (*currentPilotName)() = nullptr;
};

extern ShellServices shellServices;
