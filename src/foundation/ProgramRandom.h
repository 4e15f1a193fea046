// The program's own generator, apart from any game's: the menus and their
// backgrounds, the briefing's animations, a new pilot's character and a
// fresh score table draw from it.
// It steps as `RandomNumber` does (same multiplier, increment and scaling),
// with a state of its own: what these draw, and when, never moves a game's
// numbers, which come from the game's seed and controls alone. Seeded from
// the clock at start-up.
#pragma once

#include <cstdint>

#include "RandomNumber.h"

struct ProgramRandom
{
    uint32_t currentSeed = RandomNumber::kInitialSeed;
    uint32_t numberCranks = 0;

    uint32_t Crank()
    {
        currentSeed = currentSeed * RandomNumber::kMultiplier + RandomNumber::kIncrement;
        ++numberCranks;
        return currentSeed;
    }
    double Unit() { return static_cast<double>(Crank()) * RandomNumber::kUnitScale; }
    double Range(double range) { return static_cast<double>(Crank()) * (range * RandomNumber::kUnitScale); }
    void Seed(uint32_t seed)
    {
        currentSeed = seed;
        numberCranks = 0;
    }
};

extern ProgramRandom programRandom;
