// A scenario's level list for tests of game and level starts: `count` level
// records added to the level manager and a progression naming them in order.
// The records are empty (no map, no enemies) unless a test fills them through
// Record(n) before starting a game. Everything is taken back when the object goes.
#pragma once

#include <cstdint>
#include <vector>

#include "GameLevelRecords.h"

class TestLevels
{
public:
    explicit TestLevels(uint32_t count, uint32_t timeLimit = 120);
    ~TestLevels();
    TestLevels(const TestLevels&) = delete;
    TestLevels& operator=(const TestLevels&) = delete;

    // Level n's stored record in the level manager.
    GameLevelPropertiesResource* Record(uint32_t n) const;
    bool ok = false;

private:
    std::vector<uint32_t> ids;
    GameLevelProgressionResource savedProgression{};
};
