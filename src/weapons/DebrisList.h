// The pool of debris.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the debris list is not there yet.
#pragma once

#include <cstdint>

class DebrisList
{
public:
    static DebrisList* debrisList;

    DebrisList();
    ~DebrisList();
    DebrisList(const DebrisList&) = delete;
    DebrisList& operator=(const DebrisList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern DebrisList debrisList;
