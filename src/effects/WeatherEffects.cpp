#include "WeatherEffects.h"

#include "Logger.h"

WeatherEffects* WeatherEffects::weatherEffects = nullptr;
WeatherEffects weatherEffects;

WeatherEffects::WeatherEffects()
{
    weatherEffects = this;
}

WeatherEffects::~WeatherEffects()
{
    if (weatherEffects == this)
        weatherEffects = nullptr;
}

bool WeatherEffects::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The weather effects is not built yet.");
    initialized = 1;
    return true;
}
