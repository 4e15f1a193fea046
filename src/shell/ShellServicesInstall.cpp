// Hands the shell's services down to the mode loop and the screens (the
// table in ShellServices.h), which sit below the shell and cannot reach it.
#include "ShellServicesInstall.h"

#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "Input.h"
#include "LevelScript.h"
#include "General.h"
#include "Logger.h"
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
    // The saved games are not built yet: the manager holds none.
    return 0;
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
    return true;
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
    shellServices.updateCurrentAircraft = nullptr;
    shellServices.startScenarioLoad = &StartScenarioLoad;
    shellServices.readScenarioItem = &ReadScenarioItem;
    shellServices.endScenarioLoad = &EndScenarioLoad;
    shellServices.destroyScenarioData = &DestroyScenarioData;
    shellServices.scenarioListing = &ScenarioListingOf;
    shellServices.gameType = &GameType;
    shellServices.installGameControlSets = &InstallGameControlSets;
    worldControlsSource = &ReadWorldControls;
    gameControl.levelStageSetting = &general.levelStage;
}
