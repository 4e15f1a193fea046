// The turrets and tentacles a snake boss carries: four turret slots on the
// head, the tail and every body unit, four tentacle slots on the head and the
// tail. It starts them at their mount points, gives each the part hit points
// (or the boss's total) at which it falls, places them on their parts every
// step, wakes a part's group when the player comes within the awareness
// distance and parks it when the player leaves, and raises the tentacles'
// shield over the body while a live one can be shot down. It reaches the
// record, the body, the motion and the boss's services through the boss it is
// handed. Every turret and tentacle is a member: nothing is allocated.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "PlayFieldTransform.h"
#include "SnakeBossBody.h"
#include "SnakeBossRecord.h"
#include "Tentacle.h"
#include "Turret.h"

struct RandomGenerator;
class Collisions;
class SnakeBoss;
struct WorldTables;

// The turrets or tentacles one part carries, as the boss sees them.
struct SnakeBossMountSlots
{
    uint32_t active[4] = {};
    uint32_t destroyed[4] = {};
    double x[4] = {}, y[4] = {}, bearing[4] = {};
    float threshold[4] = {};
    uint32_t indestructible[4] = {}; // tentacles only
};

class SnakeBossArmament
{
public:
    // Each turret's and tentacle's own preparation, once per boss; a turret
    // or tentacle that cannot bind its services stays unstarted.
    void Initialize(const EffectPools* effects, RandomGenerator* random, Collisions* collisions,
                    const WorldTables* tables);
    // The awareness distance through the world's conversions.
    void SetAwareness(const SnakeBossPropertiesResource& record, const WorldTables* tables);
    // Every group awake and the shield up (the boss's activation).
    void Wake();
    // Starts every used slot at its mount point; the first start also sets
    // the thresholds the mounts fall at.
    void StartMounts(SnakeBoss& boss, bool firstStart);
    // Placement, waking and parking, and one step of every mount.
    void UpdateMounts(SnakeBoss& boss);
    // The tentacles placed on the head and tail posed at the origin, and put out.
    void ParkMountsForTestPose(SnakeBoss& boss);

    void DestroyTurret(SnakeBossPart part, uint32_t unit, uint32_t slot);
    void DestroyTentacle(bool tail, uint32_t slot);
    // The turrets of a part whose threshold its hit points have come down to.
    void FellTurrets(SnakeBossPart part, uint32_t unit, float partHitPoints);
    // The tentacles whose threshold the boss's total has come below.
    void FellTentacles(float hitPoints);
    // The tentacles that cannot be shot down go with the boss.
    void DestroyIndestructibleTentacles(const SnakeBossPropertiesResource& record);

    // A tentacle slot's tip and alive word for the target interface; null
    // when there is no such tentacle.
    const double* TentacleTipX(bool tail, uint32_t slot) const;
    const double* TentacleTipY(bool tail, uint32_t slot) const;
    const uint32_t* TentacleAliveWord(bool tail, uint32_t slot) const;
    double TentacleTipRadius(bool tail, uint32_t slot) const;
    // Writes the collision identifiers of the eight tentacles (0x3000 | pool slot << 4 | tentacle:
    // 0 to 3 on the head, 4 to 7 on the tail).
    void SetTentacleIdentifiers(uint16_t slot);
    // The tentacle of a collision identifier's low four bits; null past 7.
    Tentacle* TentacleOfNumber(uint32_t number);

    // The mounts of one part (its tentacles too for the head and tail);
    // faded ones drawn at `fadeFactor`.
    void DrawMounts(const SnakeBossPropertiesResource& record, const ViewTransform& view, SnakeBossPart part,
                    uint32_t unit, bool faded, float fadeFactor);

    Turret headTurrets[4], tailTurrets[4];
    Turret unitTurrets[SnakeBossLayout::kMaxUnits][4];
    Tentacle headTentacles[4], tailTentacles[4];
    SnakeBossMountSlots headTurretSlots, tailTurretSlots, headTentacleSlots, tailTentacleSlots;
    SnakeBossMountSlots unitTurretSlots[SnakeBossLayout::kMaxUnits];
    // One falling threshold per slot for every unit.
    float unitTurretThreshold[4] = {};
    // Awake groups and the tentacles' shield over the body.
    uint32_t headTurretsAwake = 0, tailTurretsAwake = 0, headTentaclesAwake = 0, tailTentaclesAwake = 0;
    uint32_t unitTurretsAwake[SnakeBossLayout::kMaxUnits] = {};
    uint32_t tentacleShield = 1;
    uint16_t tentacleIdentifiers[8] = {};
    // How near the player comes before a group wakes.
    double awarenessDistance = 0, awarenessDistanceSquared = 0;
};
