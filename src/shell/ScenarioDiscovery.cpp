#include "ScenarioDiscovery.h"

#include "GameGlobals.h"
#include "Logger.h"

bool FindAllScenarios()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Scenario discovery is not built yet; no scenario is available.");
    numberScenarios = 0;
    numberAvailableScenarios = 0;
    return true;
}
