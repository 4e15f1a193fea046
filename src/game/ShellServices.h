// What the mode loop and the screens use of the application shell, handed
// down as a table of operations: the shell sits above them and fills
// `shellServices` once at start-up (InstallShellServices in the shell). An
// entry left empty means the service is not there: the caller then does
// without it (no cursor change, no pilots, nothing loaded).
#pragma once

#include <cstdint>

#include "ControlSets.h"

struct World;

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
    // Where the pilot's record keeps the ID, for a new picture's.
    uint32_t* storedThumbnailID = nullptr;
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

// The settings the preferences screen edits.
struct DetailSettings
{
    uint32_t difficulty = 2;          // 0 to 4
    uint32_t graphicalComplexity = 0; // 0 to 4
    uint32_t mapDetail = 0;           // 0 to 2
    uint32_t textureDetail = 0;       // 0 to 8
    bool distortionsOff = false;
};

// The two kinds of control set a pilot owns.
enum ControlSetKind : uint32_t
{
    kKeyboardControlSets = 0,
    kDeviceControlSets = 1,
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
    // Recounts the player's aircraft of the world after a game.
    void (*updateCurrentAircraft)(World& w) = nullptr;
    // Scenario loading, step by step (the load screen runs one step per frame);
    // a step that builds the map's layers builds those of the world given.
    bool (*startScenarioLoad)(int32_t index) = nullptr;
    bool (*readScenarioItem)(World& w, int32_t step) = nullptr;
    bool (*endScenarioLoad)() = nullptr;
    bool (*destroyScenarioData)(World& w) = nullptr;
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
    // The current pilot's counters (false without a pilot); the running
    // game's counts are the world's, filled in by the briefing.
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
    // The settings screens: the volumes, the detail settings, the current
    // pilot's control sets and the devices that bind to them.
    // Volume column 0 sound effects, 1 vocal effects, 2 drones, 3 music: its
    // setting (0 to 10) and level (setting / 10). A new setting is heard at
    // once; a setting above 10 is refused.
    uint32_t (*volumeSetting)(uint32_t column) = nullptr;
    double (*volumeLevel)(uint32_t column) = nullptr;
    bool (*setVolumeSetting)(uint32_t column, uint32_t setting) = nullptr;
    // Stores the four volumes; applies the stored ones again (the defaults,
    // stored, when there are none).
    bool (*saveVolumes)() = nullptr;
    bool (*restoreVolumes)() = nullptr;
    bool (*detailSettings)(DetailSettings* settings) = nullptr;
    // Makes them the settings and stores them.
    bool (*saveDetailSettings)(const DetailSettings& settings) = nullptr;
    // The localized name of a value of detail column 0 (difficulty), 1
    // (graphical complexity), 2 (map detail) or 3 (texture detail); null outside.
    const char* (*detailName)(uint32_t column, uint32_t value) = nullptr;
    // The current pilot's control sets of a kind: their count, the current
    // one, a slot's name (null above 7), create (refused with 8 sets), delete.
    uint32_t (*numberControlSets)(ControlSetKind kind) = nullptr;
    uint32_t (*currentControlSet)(ControlSetKind kind) = nullptr;
    void (*setCurrentControlSet)(ControlSetKind kind, uint32_t index) = nullptr;
    const char* (*controlSetName)(ControlSetKind kind, uint32_t index) = nullptr;
    bool (*createControlSet)(ControlSetKind kind, const char* name) = nullptr;
    bool (*deleteControlSet)(ControlSetKind kind, uint32_t index) = nullptr;
    // The current sets, to be read and overwritten in place; a device set
    // comes with where its definitions are bound.
    UserKeyboardControlSet* (*currentKeyboardControlSet)() = nullptr;
    UserDeviceControlSet* (*currentDeviceControlSet)(DeviceControlSetBindings** bindings) = nullptr;
    // Binds element `element` of attached device `device` to entry `entry`
    // of a set (the direction: its value rose).
    bool (*assignDeviceToControl)(UserDeviceControlSet* set, DeviceControlSetBindings* bindings, uint32_t entry,
                                  uint32_t device, uint32_t element, bool rising) = nullptr;
    // Attaches every pilot's device bindings to the devices present now.
    bool (*reconfigureAllDeviceControls)() = nullptr;
    // The devices: their count, a new device list, the snapshot of every
    // element's value, the first element moved away from it, the snapshot's
    // release, the device set the input reads and the commands it gives now.
    uint32_t (*numberDevices)() = nullptr;
    bool (*buildDeviceList)() = nullptr;
    bool (*initializeDeviceConfiguration)() = nullptr;
    bool (*detectDeviceInputAction)(uint32_t* device, uint32_t* element, bool* rising) = nullptr;
    bool (*shutdownDeviceConfiguration)() = nullptr;
    bool (*installDeviceControlSet)(const UserDeviceControlSet* set,
                                    const DeviceControlSetBindings& bindings) = nullptr;
    void (*deviceInputCommands)(InputCommands* commands) = nullptr;
};

extern ShellServices shellServices;
