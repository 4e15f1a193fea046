// What a ground unit does besides its turrets: the smoke of its damage
// stages, up to four launch bays that send out enemy aircraft after a fading
// preview, flak bursts near the player and a searchlight that sweeps toward
// the player. The unit holds one as a member and hands itself to every call
// (its record, position, player's position and services).
#pragma once

#include <cstdint>

class GroundUnit;
class SpriteImage;
struct ViewTransform;

class GroundUnitAttacks
{
public:
    struct LaunchBay
    {
        float launchTime = 0, warningStart = 0;
        SpriteImage* aircraftImage = nullptr;
        float x = 0, y = 0, heading = 0;
        float warningFade = 1; // 1: no preview, falling to 0 during the warning
    };

    struct Flak
    {
        int32_t enabled = 0, soundOn = 0;
        float accumulator = 0;
        float x = 0, y = 0, distance = 0, angle = 0;
        float radius = 0, radiusSquared = 0;
        int32_t active = 0;
        float startTime = 0, endTime = 0, nextAllowedTime = 0;
        float rangeSquared = 0, twiceRangeSquared = 0;
        float damagePerSecond = 0;
    };

    struct Searchlight
    {
        int32_t enabled = 0, active = 0;
        float intensity = 0;
        float length = 0, angle = 0;
        float baseLength = 0, baseAngle = 0;
        float lengthChange = 0, angleChange = 0;
        float sweepStart = 0, sweepEnd = 0, sweepDuration = 0, inverseSweepDuration = 0;
        float rangeSquared = 0, twiceRangeSquared = 0;
        float imageHeight = 0, inverseImageHeight = 0;
        int32_t soundOn = 0;
    };

    // The bays, flak and searchlight from the record, all idle.
    void SetUpAttacks(GroundUnit& unit);
    // One step of each.
    void Smoke(GroundUnit& unit);
    void UpdateLaunchBays(GroundUnit& unit);
    void UpdateFlak(GroundUnit& unit);
    void UpdateSearchlight(GroundUnit& unit);
    void DrawBayPreviews(GroundUnit& unit, const ViewTransform& view);
    void DrawBeam(GroundUnit& unit, const ViewTransform& view);

    LaunchBay bays[4];
    float warningDuration = 0;
    Flak flak;
    Searchlight searchlight;

    float smokeAccumulator = 0;
    float smokeRate = 0;

private:
    void StartFlakBurst(GroundUnit& unit, double now);
};
