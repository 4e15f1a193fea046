// A homing missile's guidance: the target it is locked on (read through
// pointers to the target's live and targetable flags and position while the
// lock holds), the cone and range in which it may take a new one, its turn
// toward the target (at its least turn rate, or by the product law between
// its least and greatest), and the lock ring or the lock warning it shows.
// The guidance reads and moves the shot's heading, speed and position
// (Projectile, which owns it); the target kinds are Projectile's
// MissileTargetType.
#pragma once

#include <cstdint>

#include "ViewTransform.h"

class Projectile;
struct ProjectileProperties;

class ProjectileMissile
{
public:
    // Forgets the target and the warning (every shot, of any kind, starts so).
    void Clear();
    // The guidance of a missile of record `p` (the shot's speeds set).
    void Start(const Projectile& shot, const ProjectileProperties& p);
    // One step: follows or loses the target, turns, flies and swings the warning.
    void Steer(Projectile& shot, double dt);
    bool IsTargetAcquireable(const Projectile& shot, double x, double y, double* distanceSquared) const;
    void NewTargetAcquired(int32_t type, const uint32_t* alive, const uint32_t* acquireable, const double* x,
                           const double* y, double radius);
    // The player's lock ring round the target, or an enemy missile's warning.
    void DrawLock(const Projectile& shot, const ViewTransform& view) const;

    uint32_t missileGuidance = 1;
    double minTurnRate = 0, maxTurnRate = 0, turnSpeedProduct = 0, steeringSpeed = 0;
    int32_t targetType = 0;
    double targetX = 0, targetY = 0;
    int32_t hasTarget = 0;
    const uint32_t* targetAlive = nullptr;
    const uint32_t* targetAcquireable = nullptr;
    const double* targetXSource = nullptr;
    const double* targetYSource = nullptr;
    double acquisitionHalfAngle = 0, acquisitionRangeSquared = 0;
    int32_t showLockWarning = 0;
    double lockRingRadius = 0;
    double warningX[2] = {}, warningY[2] = {}, warningAngle[2] = {};
    double lockWarningPhase = 0;
};
