#include "Scenario.h"

#include <ctime>

#include "Logger.h"

Scenario* Scenario::scenario = nullptr;
Scenario scenario;

Scenario::Scenario()
{
    scenario = this;
}

Scenario::~Scenario()
{
    initialized = 0;
    if (scenario == this)
        scenario = nullptr;
}

void Scenario::Clear()
{
    TRACE_FUNCTION();
    initialized = 0;
    creationDate = ScenarioDate{};
    modificationDate = ScenarioDate{};
    numberEdits = 0;
    fingerprint = 0;
}

Scenario::ScenarioDate Scenario::CurrentLocalDate()
{
    const std::time_t now = std::time(nullptr);
    struct tm local{};
    localtime_r(&now, &local);
    ScenarioDate date;
    date.year = static_cast<uint16_t>(local.tm_year + 1900);
    date.month = static_cast<uint16_t>(local.tm_mon + 1);
    date.day = static_cast<uint16_t>(local.tm_mday);
    date.hour = static_cast<uint16_t>(local.tm_hour);
    date.minute = static_cast<uint16_t>(local.tm_min);
    date.second = static_cast<uint16_t>(local.tm_sec);
    return date;
}

bool Scenario::InitializeNewScenario()
{
    TRACE_FUNCTION();
    initialized = 1;
    name = "";
    author = "";
    version = "";
    // One reading of the clock for both dates, so a new scenario's creation
    // and modification are the same moment.
    const ScenarioDate now = CurrentLocalDate();
    creationDate = now;
    modificationDate = now;
    numberEdits = 0;
    fingerprint = 0;
    return true;
}

void Scenario::SetScenarioFileName(const MString& newName)
{
    TRACE_FUNCTION();
    if (newName.Length() == 0)
    {
        fileName = "Untitled.";
        fileName += kExtensionWord;
        return;
    }
    fileName = newName;
}
