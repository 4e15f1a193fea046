// The data manager of goody records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the goody manager is not there yet.
#pragma once

#include <cstdint>

class GoodyManager
{
public:
    static GoodyManager* goodyManager;

    GoodyManager();
    ~GoodyManager();
    GoodyManager(const GoodyManager&) = delete;
    GoodyManager& operator=(const GoodyManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern GoodyManager goodyManager;
