#include "Scenario.h"

#include "Logger.h"

Scenario* Scenario::scenario = nullptr;
Scenario scenario;

Scenario::Scenario()
{
    scenario = this;
}

Scenario::~Scenario()
{
    if (scenario == this)
        scenario = nullptr;
}

bool Scenario::InitializeNewScenario()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The scenario is not built yet.");
    initialized = 1;
    return true;
}
