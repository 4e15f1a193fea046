// What a ground boss fires and sends out besides its turrets and tentacles:
// damage smoke, launch bays that send out enemy aircraft (with a preview of
// the aircraft before each launch), flak bursts near the player and the
// sweeping searchlight. The boss holds one as a member and hands itself to
// every call (its record, position, target and services).
#pragma once

#include <cstdint>

#include "GroundBossPropertiesResource.h"

class GroundBoss;
class SpriteImage;
struct ViewTransform;

class GroundBossWeapons
{
public:
    // Flak and searchlight from the record, both idle.
    void SetUpFlakAndSearchlight(GroundBoss& boss);
    // The bays of the record, each first launching within two intervals from `now`.
    void SetUpLaunchBays(GroundBoss& boss, double now);
    void SmokeStep(GroundBoss& boss, double dt, bool safe);
    void LaunchBayStep(GroundBoss& boss, double now);
    void FlakStep(GroundBoss& boss, double dt, double now, double distanceSquared);
    void SearchlightStep(GroundBoss& boss, double now, double distanceSquared, bool safe);
    void DrawBayPreviews(const GroundBoss& boss, const ViewTransform& view) const;
    void DrawSearchlight(const GroundBoss& boss, const ViewTransform& view) const;

    // Launch bays.
    struct Bay
    {
        double launchTime = 0, warningStart = 0;
        SpriteImage* aircraftImage = nullptr;
        double x = 0, y = 0, heading = 0;
        double warningFade = 1;
    };
    Bay bay[GroundBossLayout::kBays];
    double warningDuration = 0;

    // Damage smoke.
    double smokeAccumulator = 0;
    double smokeRate = 0;

    // Flak.
    uint32_t flakEnabled = 0;
    double flakAccumulator = 0;
    uint32_t flakSound = 0;
    double flakX = 0, flakY = 0, flakDistance = 0, flakAngle = 0;
    double flakRadius = 0, flakRadiusSquared = 0;
    uint32_t flakActive = 0;
    double flakStart = 0, flakEnd = 0, flakNextAllowed = 0;
    double flakRangeSquared = 0, flakTwiceRangeSquared = 0;
    double flakDamage = 0;

    // Searchlight.
    uint32_t searchlightEnabled = 0, searchlightActive = 0;
    double searchlightIntensity = 0;
    double searchlightLength = 0, searchlightAngle = 0;
    double searchlightBaseLength = 0, searchlightBaseAngle = 0;
    double searchlightLengthChange = 0, searchlightAngleChange = 0;
    double sweepStart = 0, sweepEnd = 0, sweepDuration = 1, sweepInverse = 1;
    double searchlightRangeSquared = 0, searchlightTwiceRangeSquared = 0;
    double searchlightImageHeight = 0, searchlightImageInverse = 0;
    uint32_t searchlightSound = 0;
};
