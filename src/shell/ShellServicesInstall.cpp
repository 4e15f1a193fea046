// Hands the shell's services down to the mode loop and the screens (the
// table in ShellServices.h), which sit below the shell and cannot reach it.
#include "ShellServicesInstall.h"

#include "AircraftProgressionManager.h"
#include "DamageRules.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "General.h"
#include "Input.h"
#include "LevelScript.h"
#include "Logger.h"
#include "SavedGameManager.h"
#include "ScenarioDiscovery.h"
#include "ScenarioLoading.h"
#include "ShellServices.h"
#include "UserInfo.h"

namespace {

void HideMouse()
{
    general.HideMouse();
}

void ShowMouse()
{
    general.ShowMouse();
}

bool AnyCheatUsed()
{
    return general.anyCheat != 0;
}

void SetGameType(uint32_t type)
{
    general.gameType = type;
}

uint32_t NumberPilots()
{
    return userInfo.numberUsers;
}

uint32_t GameType()
{
    return general.gameType;
}

// The world step's commands: the keyboard set's and the device set's.
void ReadWorldControls(WorldControls* keyboard, WorldControls* device)
{
    InputCommands commands[2] = {};
    GetKeyboardInputCommands(&commands[0]);
    GetDeviceInputCommands(&commands[1]);
    WorldControls* targets[2] = {keyboard, device};
    for (int k = 0; k < 2; ++k)
    {
        const InputCommands& c = commands[k];
        WorldControls& t = *targets[k];
        t.pause = c.pause;
        t.secondPause = c.secondPause;
        t.turn = c.turn;
        t.thrust = c.thrust;
        t.firePrimary = c.firePrimary;
        t.fireSecondary = c.fireSecondary;
        t.fireTertiary = c.fireTertiary;
        t.previousGoody = c.previousGoody;
        t.useGoody = c.useGoody;
        t.nextGoody = c.nextGoody;
        t.strafe = c.strafe;
    }
}

int32_t NumberSavedGames()
{
    return static_cast<int32_t>(savedGameManager.ResourceCount());
}

bool ScenarioListingOf(int32_t index, ScenarioListing* listing)
{
    if (listing == nullptr || index < 0 || index >= numberScenarios ||
        index >= static_cast<int32_t>(kMaxAvailableScenarios))
        return false;
    const AvailableScenario& found = availableScenarios[index];
    listing->fileName = found.fileName.Data();
    listing->title = found.name.Data();
    listing->playable = found.playable != 0;
    listing->allowed = found.typeAllowed != 0;
    listing->fingerprint = found.fingerprint;
    return true;
}

// The pilots, as the pilots screen and the briefing reach them.
bool PilotListingOf(uint32_t index, PilotListing* listing)
{
    UserInformation* pilot = userInfo.GetSpecificUserInformation(index);
    if (listing == nullptr || pilot == nullptr)
        return false;
    listing->name = pilot->name;
    listing->inUse = pilot->active != 0;
    listing->thumbnailID = pilot->thumbnailID;
    listing->identity = pilot->identity;
    listing->identityCapacity = kMaxIdentitySize;
    listing->identitySize = &pilot->identitySize;
    return true;
}

uint32_t CurrentPilot()
{
    return userInfo.currentUser;
}

bool SetCurrentPilot(uint32_t index)
{
    return userInfo.SetCurrentUserIndex(index);
}

bool AddPilot(const char* name, int32_t character, uint32_t* index)
{
    return userInfo.AddUserInformation(name, character, index);
}

bool DeletePilot(uint32_t index)
{
    return userInfo.DeleteUserInformation(index);
}

void SavePilots()
{
    userInfo.SetPreferencesFromUserInformation();
}

void ReloadPilots()
{
    userInfo.SetUserInformationFromPreferences();
}

// Statistics counter n (1 to 28) of a pilot record.
uint32_t Counter(const UserInformation& pilot, int n)
{
    return n <= 23 ? pilot.counters[n - 1] : pilot.moreCounters[n - 24];
}

bool PilotStatisticsOf(PilotStatistics* statistics)
{
    if (statistics == nullptr || userInfo.numberUsers == 0)
        return false;
    const UserInformation* pilot = userInfo.GetUserInformation();
    if (pilot == nullptr)
        return false;
    statistics->name = userInfo.GetUserName();
    statistics->gamesPlayed = userInfo.GetTotalNumberGames();
    statistics->levelsPlayed = Counter(*pilot, 2);
    statistics->weaponsFired = Counter(*pilot, 3) + Counter(*pilot, 4) + Counter(*pilot, 5);
    statistics->craftLost = Counter(*pilot, 7);
    // Enemy aircraft, ground units, air barriers and helicopters; air bosses, rogues, ground and snake bosses.
    statistics->enemiesDestroyed = Counter(*pilot, 9) + Counter(*pilot, 10) + Counter(*pilot, 27) + Counter(*pilot, 28);
    statistics->bossesDestroyed = Counter(*pilot, 11) + Counter(*pilot, 24) + Counter(*pilot, 25) + Counter(*pilot, 26);
    statistics->goodiesCollected = Counter(*pilot, 14);
    statistics->teleportations = Counter(*pilot, 16);
    // The game in progress: its kills and teleports as the damage rules count
    // them and its goodies; its shots and losses are not kept yet and stay 0.
    statistics->gameEnemiesDestroyed = combatStatistics.enemiesDestroyed;
    statistics->gameBossesDestroyed = combatStatistics.bossesDestroyed;
    statistics->gameTeleportations = combatStatistics.teleports;
    statistics->gameGoodiesCollected = combatStatistics.goodiesCollected;
    return true;
}

uint32_t TextureDetail()
{
    return general.textureDetail;
}

bool PauseCommandDown()
{
    InputCommands keys;
    GetKeyboardInputCommands(&keys);
    InputCommands devices;
    GetDeviceInputCommands(&devices);
    return keys.pause != 0 || keys.secondPause != 0 || devices.pause != 0 || devices.secondPause != 0;
}

void FindScenarios()
{
    FindAllScenarios();
}

} // namespace

void InstallShellServices()
{
    TRACE_FUNCTION();
    // The level script's families and the time-allowed cheat it reads live.
    InstallLevelScriptWorld();
    levelScriptWorld.timeAllowedCheat = &general.levelTimeCheat;
    shellServices.hideMouse = &HideMouse;
    shellServices.showMouse = &ShowMouse;
    shellServices.anyCheatUsed = &AnyCheatUsed;
    shellServices.setGameType = &SetGameType;
    shellServices.numberPilots = &NumberPilots;
    shellServices.numberSavedGames = &NumberSavedGames;
    shellServices.updateCurrentAircraft = [] { aircraftProgressionManager.UpdateCurrentAircraft(); };
    shellServices.startScenarioLoad = &StartScenarioLoad;
    shellServices.readScenarioItem = &ReadScenarioItem;
    shellServices.endScenarioLoad = &EndScenarioLoad;
    shellServices.destroyScenarioData = &DestroyScenarioData;
    shellServices.scenarioListing = &ScenarioListingOf;
    shellServices.pilotListing = &PilotListingOf;
    shellServices.currentPilot = &CurrentPilot;
    shellServices.setCurrentPilot = &SetCurrentPilot;
    shellServices.addPilot = &AddPilot;
    shellServices.deletePilot = &DeletePilot;
    shellServices.savePilots = &SavePilots;
    shellServices.reloadPilots = &ReloadPilots;
    shellServices.pilotStatistics = &PilotStatisticsOf;
    shellServices.gameType = &GameType;
    shellServices.textureDetail = &TextureDetail;
    shellServices.findAllScenarios = &FindScenarios;
    shellServices.openScenarioForLevelResources = &OpenScenarioForLevelResources;
    shellServices.readLevelResource = &ReadLevelResource;
    shellServices.closeScenarioForLevelResources = &CloseScenarioForLevelResources;
    shellServices.updateReferencesAfterLevelResources = &UpdateReferencesAfterLevelResources;
    shellServices.pauseCommandDown = &PauseCommandDown;
    shellServices.installGameControlSets = &InstallGameControlSets;
    worldControlsSource = &ReadWorldControls;
    gameControl.levelStageSetting = &general.levelStage;
}
