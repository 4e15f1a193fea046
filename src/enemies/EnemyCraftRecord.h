// What the stored records of the enemy kinds (aircraft, helicopters, rogues)
// share beside their own layouts: the numbers their fields are counted in and
// the sprites every kind keeps beside its record.
#pragma once

#include <cstdint>

class SpriteImage;

// Each kind's layout namespace (EnemyAircraftLayout, EnemyHelicopterLayout,
// EnemyRogueLayout) takes these in and adds its type, ID range and tail.
namespace EnemyCraftLayout {
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kCollisionCircles = 32;
constexpr uint32_t kUsedCollisionCircles = 15;
// The death explosions look at this many circles, whatever the count says.
constexpr uint32_t kExplodingCircles = 16;
constexpr uint32_t kProgrammedTurnKinds = 5;
constexpr uint32_t kNameLength = 256;
constexpr uint32_t kLastDistortionPreset = 43;
} // namespace EnemyCraftLayout

// The loaded sprites every kind's record names: its body level and rolling,
// and its glow. Each kind's images add their own.
struct EnemyCraftImages
{
    SpriteImage* normalImage = nullptr;
    SpriteImage* rollingImage = nullptr;
    SpriteImage* glowImage = nullptr;
};
