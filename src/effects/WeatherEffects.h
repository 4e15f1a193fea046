// The weather effects.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the weather effects is not there yet.
#pragma once

#include <cstdint>

class WeatherEffects
{
public:
    static WeatherEffects* weatherEffects;

    WeatherEffects();
    ~WeatherEffects();
    WeatherEffects(const WeatherEffects&) = delete;
    WeatherEffects& operator=(const WeatherEffects&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern WeatherEffects weatherEffects;
