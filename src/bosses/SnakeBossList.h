// The pool of snake bosses.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the snake boss list is not there yet.
#pragma once

#include <cstdint>

class SnakeBossList
{
public:
    static SnakeBossList* snakeBossList;

    SnakeBossList();
    ~SnakeBossList();
    SnakeBossList(const SnakeBossList&) = delete;
    SnakeBossList& operator=(const SnakeBossList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern SnakeBossList snakeBossList;
