#include "ScenarioLoading.h"

#include "GameGlobals.h"
#include "Logger.h"

bool DestroyScenarioData()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Scenario loading is not built yet; there is no scenario to unload.");
    scenarioLoaded = 0;
    return true;
}
