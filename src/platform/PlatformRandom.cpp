#include "PlatformRandom.h"

namespace platform {

namespace {

// A multiplicative congruential sequence modulo 2^31 - 1 (never 0).
uint32_t signedRandomSeed = 1;

} // namespace

int16_t SignedRandom()
{
    signedRandomSeed = static_cast<uint32_t>((static_cast<uint64_t>(signedRandomSeed) * 16807u) % 2147483647u);
    // The low sixteen bits as a signed value; -32768 would give a push of 0
    // as often as the others, but is folded so the range is symmetric.
    const int32_t value = static_cast<int16_t>(signedRandomSeed & 0xFFFFu);
    return static_cast<int16_t>(value == -32768 ? 0 : value);
}

void SetSignedRandomSeed(uint32_t seed)
{
    seed %= 2147483647u;
    signedRandomSeed = seed == 0 ? 1 : seed;
}

} // namespace platform
