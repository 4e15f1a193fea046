// How the player's aircraft takes hits and how it is lost: the view shake, the
// impact and death explosions, the smoke of a damaged aircraft, the two ways
// of being shot down (the pilot ejects, or the aircraft spins down to the
// ground), the wreck that slides to a stop, and the stolen aircraft dragged
// off to the thief, with its picture.
#pragma once

#include <cstdint>

#include "Parachute.h"
#include "PlayerAircraftKinds.h"

class PlayerAircraft;
struct ViewTransform;

class AircraftDamage : public PlayerAircraftKinds
{
public:
    // The parachute made ready with the world's effects.
    void Initialize(const PlayerAircraft& aircraft);
    // Clears the shake, the steal trail and the parachute for a new start.
    void ResetForStart();
    // The record's smoke rate (the aircraft's reload runs it).
    void Reload(const PlayerAircraft& aircraft);

    bool DamageAircraft(PlayerAircraft& aircraft, double damage, double hitX, double hitY, bool showImpact);
    void StartImpactExplosion(const PlayerAircraft& aircraft, double hitX, double hitY);
    void StartDeathExplosion(const PlayerAircraft& aircraft) const;
    void InitiateDeathFall(PlayerAircraft& aircraft);
    // Counts the aircraft as lost, once, whatever brought it down (shot down
    // or out of fuel): the pilot's statistic and the game's "Craft lost".
    void CountLoss(const PlayerAircraft& aircraft);
    bool StealAircraft(PlayerAircraft& aircraft, double thiefX, double thiefY, double duration);
    void UpdateHitShake(const PlayerAircraft& aircraft);
    // The world step of the loss modes (death fall, wreck, steal, lost).
    void UpdateLossModes(PlayerAircraft& aircraft);
    void EmitDamageSmoke(const PlayerAircraft& aircraft);
    // The dragged aircraft with its trail: older points fainter, all of it
    // fading out as the steal goes on.
    void DrawStolenAircraft(const PlayerAircraft& aircraft, const ViewTransform& view, double sx, double sy,
                            double scale) const;

    // Statistics of this aircraft's pilot that the shell collects.
    uint32_t aircraftLostCount = 0;

    // Damage smoke.
    float smokeAccumulator = 0;
    float damageSmokeRate = 0;

    // Hit shake, impacts, death fall.
    uint32_t hitShakeActive = 0;
    float hitShakeAmplitude = 0, hitShakeCurrent = 0, hitShakeDuration = 0, hitShakeDecay = 0;
    double hitShakeEndTime = 0;
    float hitShakeX = 0, hitShakeY = 0;
    double nextImpactTime = 0, deathFallStartTime = 0;
    float fallSpeed = 0, spinRate = 0;

    // The pilot's parachute.
    Parachute parachute;
    uint32_t parachuteReady = 0;

    // The stolen aircraft.
    float thiefX = 0, thiefY = 0, stealVelocityX = 0, stealVelocityY = 0;
    float stealPull = 0, stealDrag = 0, stealSpinRate = 0;
    double stealStartTime = 0, stealEndTime = 0;
    float stealProgress = 0, stealFade = 0, stealJitterX = 0, stealJitterY = 0;
    uint32_t stealTrailUsed[kStealTrailPoints] = {};
    float stealTrailX[kStealTrailPoints] = {}, stealTrailY[kStealTrailPoints] = {};

    // Loss.
    float crashTime = 0, crashFraction = 0, lostTime = 0;

private:
    void StartEjection(PlayerAircraft& aircraft);
    void SettleThrottle(PlayerAircraft& aircraft, double dt) const;
    void UpdateDeathFall(PlayerAircraft& aircraft, double dt, double now);
    void UpdateWreck(PlayerAircraft& aircraft, double now);
    void UpdateSteal(PlayerAircraft& aircraft, double dt, double now);
    void UpdateLostTimer(PlayerAircraft& aircraft, double now);
};
