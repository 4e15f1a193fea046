// The data manager of teleporter records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the teleporter manager is not there yet.
#pragma once

#include <cstdint>

class TeleporterManager
{
public:
    static TeleporterManager* teleporterManager;

    TeleporterManager();
    ~TeleporterManager();
    TeleporterManager(const TeleporterManager&) = delete;
    TeleporterManager& operator=(const TeleporterManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern TeleporterManager teleporterManager;
