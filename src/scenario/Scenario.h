// The identity of the scenario in play.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the scenario is not there yet.
#pragma once

#include <cstdint>

class Scenario
{
public:
    static Scenario* scenario;

    Scenario();
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Resets the identity for a new scenario.
    bool InitializeNewScenario();

    int32_t initialized = 0;
};

extern Scenario scenario;
