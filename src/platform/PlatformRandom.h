// A signed 16-bit random source for the map editing operations that push
// nodes and tiles off their grid places. It keeps its own seed, apart from the
// game's shared generator, so that editing never changes the sequence the
// game draws from. Values are spread over -32767 ... 32767.
#pragma once

#include <cstdint>

namespace platform {

// The next value of the sequence.
int16_t SignedRandom();
// Starts the sequence anew from `seed` (0 is taken as 1).
void SetSignedRandomSeed(uint32_t seed);

} // namespace platform
