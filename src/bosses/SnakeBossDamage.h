// A snake boss's hit points shared out over its parts, how a hit finds the
// part it lands on (or is spread over all of them), the smoke a hit part
// trails, and the dying sequence of explosions that ends in the goodies it
// drops. The boss's total and full hit points and its state stay the boss's;
// the damage reaches them, its body, its mounts and its services through the
// boss it is handed.
#pragma once

#include <cstdint>

#include "SnakeBossBody.h"
#include "SnakeBossRecord.h"

class SnakeBoss;
class SpriteImage;
struct WorldTables;

// The health of one body unit.
struct SnakeBossUnitHealth
{
    uint32_t alive = 0;
    float hitPoints = 0;
    uint32_t smoking = 0;
    uint32_t smokeParticle = SnakeBossLayout::kNone;
    double smokeX = 0, smokeY = 0; // in the unit's frame
};

class SnakeBossDamage
{
public:
    // Draws the boss's hit points and shares them over the parts there are
    // (those with a ready sprite), with the damage-image thresholds.
    void ShareHitPoints(SnakeBoss& boss, uint32_t headReady, uint32_t unitReady, uint32_t tailReady);
    // The record's smoke particles and rate; no part smokes yet.
    void StartSmokeList(const SnakeBossPropertiesResource& record, const WorldTables* tables);
    // A hit of `damage` at (x, y); true when it killed the boss.
    bool Hit(SnakeBoss& boss, double damage, double x, double y);
    // Smoke from the parts that were hit (not over the carrier).
    void EmitSmoke(SnakeBoss& boss, double dt);
    // The pulse of a boss that spreads its damage.
    void Pulse(double dt);
    void StartImpactExplosion(SnakeBoss& boss, double x, double y);
    // Dying: the first explosions, then (with final explosions to show) a
    // sequence of them; else destroyed at once.
    void PreDestroy(SnakeBoss& boss);
    void StartInitialDeathExplosion(SnakeBoss& boss);
    void RunDying(SnakeBoss& boss, double now);
    void Destroy(SnakeBoss& boss);
    void StartFinalDeathExplosion(SnakeBoss& boss);

    // Hit points of the parts.
    SnakeBossUnitHealth units[SnakeBossLayout::kMaxUnits];
    float headHitPoints = 0, tailHitPoints = 0;
    uint32_t headAlive = 0, tailAlive = 0;
    float damageThresholds[4] = {-1, -1, -1, -1};
    uint16_t partCount = 0;
    float hitPointsPerPart = 0;
    uint32_t spreadDamage = 0;
    double pulsePhase = 0;

    // Damage smoke.
    uint16_t smokeCount = 0;
    uint32_t smokeParticles[4] = {};
    double smokeRate = 0, smokeAccumulator = 0;
    uint32_t headSmoking = 0, tailSmoking = 0;
    uint32_t headSmokeParticle = SnakeBossLayout::kNone, tailSmokeParticle = SnakeBossLayout::kNone;
    double headSmokeX = 0, headSmokeY = 0, tailSmokeX = 0, tailSmokeY = 0;

    // Dying.
    double dyingStart = 0, dyingEnd = 0, dyingProgress = 0, nextExplosionTime = 0;

private:
    // Part damage and the part's own bookkeeping.
    void DamageHead(SnakeBoss& boss, double damage, double x, double y);
    void DamageUnit(SnakeBoss& boss, uint32_t unit, double damage, double x, double y);
    void DamageTail(SnakeBoss& boss, double damage, double x, double y);
    void StartSmoke(SnakeBoss& boss, uint32_t* smoking, uint32_t* particle, double* smokeX, double* smokeY,
                    double centreX, double centreY, double bearing, double x, double y);
    void ExplodeAtRandomCircle(SnakeBoss& boss, const SnakeBossReference& explosion, SpriteImage* image,
                               SnakeBossPart part, uint32_t unit);
};
