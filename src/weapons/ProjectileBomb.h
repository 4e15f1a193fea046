// A bomb's fall and its impact: it leaves its height over its fall time,
// slowing from its start to its end speed along its bearing, while its sight
// turns over the point where it will land; on landing it bursts (particles,
// its death sound and a crater) or, on water, splashes (its sploosh
// particles, its water sound and a splash). A bomb that hit a unit leaves no
// crater. The fall reads and moves the shot's position, velocity and height
// (Projectile, which owns it).
#pragma once

#include <cstdint>

#include "ProjectilePropertiesResource.h"
#include "ViewTransform.h"

class Projectile;
class SpriteImage;

class ProjectileBomb
{
public:
    // Starts the fall of a shot dropped from `height` along `bearing` (the
    // shot's bearing, sine and cosine set) at `now`.
    void Start(Projectile& shot, const ProjectileProperties& p, double x, double y, double height, double now);
    // One step; false when the shot's update stops here (not yet started,
    // or landed, which the collision passes then see).
    bool Update(Projectile& shot, double now, double dt);
    // The burst or the splash where the shot lands.
    void Burst(Projectile& shot) const;
    // The sight over the landing point, drawn at `scale`.
    void DrawSight(const Projectile& shot, const ViewTransform& view, double scale) const;

    double fallTime = 0, landingTime = 0, startSpeed = 0, endSpeed = 0, deceleration = 0, nominalFallTime = 0;
    double verticalSpeed = 0, verticalAcceleration = 0, blastRadius = 0;
    uint32_t bombAnimation = 1;
    bool useCraterImage = false, useWaterSplashImage = false, useWaterSound = false, useWaterSploosh = false;
    SpriteImage* craterImage = nullptr;
    SpriteImage* waterSplashImage = nullptr;
    uint32_t waterSoundIndex = ProjectileProperties::kNone;
    uint32_t waterSplooshIndex = ProjectileProperties::kNone, waterSplooshCount = 0;
    // Set by the collision pass when the bomb lands on a unit.
    int32_t hitUnit = 0;
    double bombImpactX = 0, bombImpactY = 0, bombSightFrame = 0, bombSightAngle = 0;
};
