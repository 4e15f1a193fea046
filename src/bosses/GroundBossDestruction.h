// How a ground boss takes damage and dies: hits (which cost it the turrets
// and tentacles whose loss thresholds they pass), impact and death
// explosions, the dying phase and the destruction that leaves its wrecks,
// drops its goodies, releases its bosses and counts its kill. The boss holds
// one as a member and hands itself to every call.
#pragma once

class GroundBoss;

class GroundBossDestruction
{
public:
    // A hit of `damage` at (hitX, hitY); true when it destroyed the boss.
    bool DamageGroundBoss(GroundBoss& boss, double damage, double hitX, double hitY);
    // Hit down to its last smoke stage.
    void Damage(GroundBoss& boss);
    void StartImpactExplosion(GroundBoss& boss);
    void StartImpactExplosion(GroundBoss& boss, double atX, double atY);
    void StartInitialDeathExplosion(GroundBoss& boss);
    void StartFinalDeathExplosion(GroundBoss& boss);
    // Hit points gone: the dying phase begins (or, without a final
    // explosion, the destruction).
    void PreDestroy(GroundBoss& boss);
    void Destroy(GroundBoss& boss);
    // One step of the dying phase; its end destroys the boss.
    void DyingStep(GroundBoss& boss, double now);

    double dyingStart = 0, dyingEnd = 0, dyingProgress = 0, nextDyingExplosion = 0;
};
