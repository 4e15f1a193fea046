// The game's pseudo-random numbers: a 32-bit linear congruential step.
// Every draw steps the seed once; users scale the new seed by range / 2^32,
// so a value is at least 0 and below its range. The order of draws is part
// of the game: levels set their layers up from a fresh seed each.
// `RandomNumber` holds the step's constants; a generator's state (the seed
// and the draws since it was seeded) is a `RandomGenerator` value: the
// world's (`World::random`), handed to whatever draws in it, so a fresh world
// seeded from its start seed draws the same numbers whatever drew before it,
// and the program's (`programRandom`), for the menus.
// Draws run in the world step, so nothing here writes to the log.
#pragma once

#include <cstdint>

class RandomNumber
{
public:
    static constexpr uint32_t kInitialSeed = 0x12C17EEFu;
    static constexpr uint32_t kMultiplier = 1664525u;
    static constexpr uint32_t kIncrement = 32767u;
    static constexpr double kUnitScale = 1.0 / 4294967296.0;
    static constexpr double kAngleScale = 6.283185307179586 / 4294967296.0;

    // The start-up seed from the game clock: clock x 1024 truncated to 32 bits,
    // 2^32 or more giving 2^32 - 1 (and a negative or unreadable clock 0).
    static uint32_t SeedFromClock(double clock);
};

// A generator's state, stepping by `RandomNumber`'s constants: the world's
// (`World::random`) and the program's (`programRandom`) are two of these.
// What draws from one never moves the other's numbers.
struct RandomGenerator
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
    double Angle() { return static_cast<double>(Crank()) * RandomNumber::kAngleScale; }
    double Range(double range) { return static_cast<double>(Crank()) * (range * RandomNumber::kUnitScale); }
    void Seed(uint32_t seed)
    {
        currentSeed = seed;
        numberCranks = 0;
    }

    bool operator==(const RandomGenerator&) const = default;
};

// A value drawn evenly from [low, high) with one draw of `random`: the one
// way every family draws a value in a range. Some families wrote it as
// `low + random.Range(high - low)`; that is the same number, bit for bit: the
// step's scale is a power of two, so scaling the draw or the range by it is
// exact whichever is scaled first, and one rounding of the same product
// remains (they would part only for a range below 2^-990, which nothing
// draws). A float range is widened to double before the difference.
inline double Uniform(RandomGenerator& random, double low, double high)
{
    return low + (high - low) * random.Unit();
}

// A family's way to the generator of the world it runs in: the one it was
// lent (`lent`, the world's), or, lent none (a test's own pool, a tool), one
// of its own starting at the initial seed, so it still draws, the same way
// every run, and never moves another generator's numbers.
struct LentGenerator
{
    RandomGenerator* lent = nullptr;
    RandomGenerator own;

    RandomGenerator& Draws() { return lent != nullptr ? *lent : own; }
};
