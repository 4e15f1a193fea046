// The pool of bosses.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the boss list is not there yet.
#pragma once

#include <cstdint>

class BossList
{
public:
    static BossList* bossList;

    BossList();
    ~BossList();
    BossList(const BossList&) = delete;
    BossList& operator=(const BossList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern BossList bossList;
