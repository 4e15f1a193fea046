// How an air boss takes damage and dies: hits that cost it the turrets whose
// loss thresholds they pass and leave damage spots that smoke, the impact
// and death explosions, the dying phase and the destruction. The boss holds
// one as a member and hands itself to every call.
#pragma once

#include <cstdint>

#include "BossPropertiesResource.h"

class Boss;

class BossDamage
{
public:
    static constexpr uint32_t kMaximumSpots = 32;

    // A hit of `damage` at (atX, atY); true when it killed the boss.
    bool DamageBoss(Boss& boss, double damage, double atX, double atY);
    // Hit down to its last damage stage.
    void Damage(Boss& boss);
    void StartImpactExplosion(Boss& boss, double atX, double atY);
    void StartImpactExplosion(Boss& boss);
    void StartInitialDeathExplosion(Boss& boss);
    void StartFinalDeathExplosion(Boss& boss);
    // Hit points gone: the dying phase begins (or, without one, the destruction).
    void PreDestroy(Boss& boss);
    void Destroy(Boss& boss);
    // One step of the dying phase; its end destroys the boss.
    void UpdateDying(Boss& boss, double now);
    // The smoke of the damage spots, carried over from step to step.
    void EmitFromSpots(Boss& boss, double dt);

    // Damage spots.
    int32_t spotsEnabled = 0;
    uint32_t spotCount = 0, spotMaximum = 0;
    double spotX[kMaximumSpots] = {}, spotY[kMaximumSpots] = {};
    double spotWorldX[kMaximumSpots] = {}, spotWorldY[kMaximumSpots] = {};
    uint32_t spotKind[kMaximumSpots] = {};
    double nextSpotTime = 0;
    uint32_t spotKindCount = 0;
    uint32_t spotKinds[BossLayout::kSpotKinds] = {};
    float spotRate = 0;
    float spotCarry = 0;

    // Dying.
    double dyingStart = 0, dyingEnd = 0, dyingProgress = 0, nextDyingExplosion = 0;
};
