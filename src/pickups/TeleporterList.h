// The pool of teleporters.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the teleporter list is not there yet.
#pragma once

#include <cstdint>

class TeleporterList
{
public:
    static TeleporterList* teleporterList;

    TeleporterList();
    ~TeleporterList();
    TeleporterList(const TeleporterList&) = delete;
    TeleporterList& operator=(const TeleporterList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern TeleporterList teleporterList;
