// The game's answer to a hit: one rule per target family. The family's own
// damage operation lowers the hit points, plays the effects and says whether
// the target was destroyed; the rule then does the bookkeeping no family does
// for itself: the knock-back of a surviving craft, the kill score, the
// statistics and the replacement of destroyed enemies in the survival game.
//
// Only the player's side (owner 0) earns score. Everything runs inside the
// world step on the main thread.
#pragma once

struct World;

#include <cstdint>

#include "CombatStatistics.h"

class Boss;
class AirBarrier;
class EnemyAircraft;
class EnemyHelicopter;
class EnemyRogue;
class SnakeBoss;
class Tentacle;
class Goody;
class GroundBoss;
class GroundUnit;
class Projectile;
class Teleporter;
class Tentacle;

// The game's random replacement of destroyed enemies in the survival game type.
constexpr uint32_t kSurvivalGameType = 1;
// Speed given to a replacement aircraft.
constexpr double kReplacementSpeed = 32.0;

// The kill score of a kind on the current level: level index x per-level
// score + base score, in 32-bit arithmetic. Outside a level the index counts as 0.
uint32_t KillScore(World& w, uint32_t baseScore, uint32_t scorePerLevel);

// The foot (ix, iy) of the perpendicular from P to the infinite line through L
// with direction D, and the squared distance between P and the line. A line
// without a direction has no foot: the result is infinite (a miss) and the
// foot is L.
double ComputeImpact(double px, double py, double lx, double ly, double dx, double dy, double* ix, double* iy);

// Graded damage: full power through the centre, nothing at the bounding
// circle or beyond; q the squared distance of the centre from the line of
// flight, r2 the squared bounding radius.
double GradedDamage(double power, double q, double r2);

// A goody hit by a shot of the player: one hit whatever the damage. The
// goody's own warning shows only on the first hit of a game or since it
// moved on to its next level (carried.skipShootGoodyWarning); a destroyed goody counts as shot down, a
// component goody apart. True when it was destroyed.
bool DamageGoody(World& w, Goody* goody, double damage, double x, double y);

// An enemy aircraft hit by a projectile; true when it was destroyed.
bool DamageEnemyAircraft(World& w, EnemyAircraft* aircraft, double damage, double x, double y, const Projectile* projectile);

// A helicopter hit at (x, y): as an aircraft, with the helicopter's kill
// counter and replacement.
bool DamageEnemyHelicopter(World& w, EnemyHelicopter* helicopter, double damage, double x, double y,
                           const Projectile* projectile);
// A rogue's hit: kill score with a floating number and the statistics for
// the player's own shots; no push, no replacement.
bool DamageEnemyRogue(World& w, EnemyRogue* rogue, double damage, double x, double y, const Projectile* projectile);
// A hit on a rogue pilot's parachute: a push along the shot, the parachute's
// own effects and, at most once a second, the pilot's shout.
void DamageParachute(World& w, EnemyRogue* rogue, double x, double y, const Projectile* projectile);
// A snake boss hit at (x, y): the part hit (or the whole body) loses the
// damage; a kill by the player's own shot scores, counts and pushes the
// player's aircraft away from the blast. True when it was destroyed.
bool DamageSnakeBoss(World& w, SnakeBoss* boss, double damage, double x, double y, const Projectile* projectile);

// A tentacle hit at (x, y): its own rule, for no score; a missing tentacle
// is no hit. True when it was destroyed.
bool DamageTentacle(Tentacle* tentacle, double damage, double x, double y);
// An air boss hit at (x, y) by a shot of `owner`; true when it was
// destroyed. A kill counts for any owner, scores (with its floating number)
// for the player's own shots, throws the controlled aircraft away from the
// blast and releases the boss's split.
bool DamageBoss(World& w, Boss* boss, double damage, double x, double y, uint32_t owner);
// The push of a boss's death at (x, y) on the controlled aircraft within 800 units.
void BossBlast(World& w, double x, double y);

// The carrier hit at (x, y) by the enemy: its own rule (hit points, turrets,
// warnings, death), for no score. True when it was destroyed.
bool DamageCarrier(World& w, double damage, double x, double y);

// The controlled aircraft hit (by anything); true when it was destroyed.
// Without a controlled aircraft nothing happens.
bool DamagePlayerAircraft(World& w, double damage, double x, double y, bool showImpact);

// The survival game's replacement of a destroyed enemy aircraft of the kind:
// a random point of the map and heading, speed 32, in its arrival fade. False
// when nothing started (pool full, no record).
bool StartReplacementEnemyAircraft(World& w, uint32_t resourceIndex);
// The same for a helicopter.
bool StartReplacementEnemyHelicopter(World& w, uint32_t resourceIndex);

// An air barrier hit at (x, y) by a shot of `owner`: a kill by the player
// scores (shown as a floating number at the hit) and counts; in the survival
// game a replacement starts, fading in. True when it was destroyed.
bool DamageAirBarrier(World& w, AirBarrier* barrier, double damage, double x, double y, int32_t owner);
// The survival game's replacement of a destroyed air barrier of the kind: a
// random point of the map and heading, fading in. False when nothing started.
bool StartReplacementAirBarrier(World& w, uint32_t resourceIndex);

// Whether the settings' game type is survival.
bool SurvivalGame();

// A teleporter hit by a shot of the player's side: its own damage rule; a
// teleporter destroyed counts in the statistics, for no score.
bool DamageTeleporter(World& w, Teleporter* teleporter, double damage, double x, double y);

// A ground boss hit at (x, y) by a shot of `owner`; a kill by the player's
// side scores with a floating number, counts and blasts the ship away. True
// when it was destroyed.
bool DamageGroundBoss(World& w, GroundBoss* boss, double damage, double x, double y, uint32_t owner);
// The event the damage rules and the specials count a ground boss's kill as.
// A boss that counts toward the level's goal counts its own kill when it is
// destroyed, so for it they count none (kCombatEventCount): one kill, one count.
CombatEvent GroundBossKillEvent(const GroundBoss& boss);
// A ground unit hit at (x, y) by a shot of `owner`; true when it was
// destroyed. A kill by the player (owner 0) earns the kind's score, shown at
// the hit, and counts in the statistics.
bool DamageGroundUnit(World& w, GroundUnit* unit, double damage, double x, double y, uint32_t owner);
