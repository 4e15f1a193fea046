// Hands the shell's services down to the mode loop and the screens (the
// table in ShellServices.h), which sit below the shell and cannot reach it.
#include "ShellServicesInstall.h"

#include "AircraftProgressionManager.h"
#include "GameGlobals.h"
#include "General.h"
#include "Logger.h"
#include "ScenarioDiscovery.h"
#include "SavedGameManager.h"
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
    return true;
}

} // namespace

void InstallShellServices()
{
    TRACE_FUNCTION();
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
}
