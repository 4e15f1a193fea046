// The data manager of cloud records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the cloud manager is not there yet.
#pragma once

#include <cstdint>

class CloudManager
{
public:
    static CloudManager* cloudManager;

    CloudManager();
    ~CloudManager();
    CloudManager(const CloudManager&) = delete;
    CloudManager& operator=(const CloudManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern CloudManager cloudManager;
