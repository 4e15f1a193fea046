// The pool of doodads.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the doodad list is not there yet.
#pragma once

#include <cstdint>

class DoodadList
{
public:
    static DoodadList* doodadList;

    DoodadList();
    ~DoodadList();
    DoodadList(const DoodadList&) = delete;
    DoodadList& operator=(const DoodadList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern DoodadList doodadList;
