// The kinds' adaptors that the rows of WorldKinds.cpp name, grouped by the
// pass they serve and kept beside the code of that pass: the pools' lending
// and settings (WorldPools.cpp), the new game's resets (WorldFamilies.cpp),
// the new level's emptying and starts and the briefing's clearing
// (Game.cpp), the player's missile search (ProjectileTargeting.cpp), the
// collision passes' meetings (CollisionDetection.cpp), the level script's
// hooks (LevelScriptWorld.cpp), the radar's walks (WorldRadarSources.cpp,
// with the tutorial prompts'), the item indicator's (IndicatorTargets.cpp),
// the drones' slots (WorldDroneSources.cpp), the mega bomb's strikes
// (MegaBomb.cpp) and the mega ball's searches and strikes (MegaBall.cpp). A
// new kind puts its own adaptors in its own file and names them in its row.
#pragma once

#include <cstdint>

#include "OverlayServices.h"
#include "Radar.h"
#include "TutorialPrompts.h"

struct World;
struct DroneSourceObject;
struct LevelScriptWorld;
struct MissileTargetChoice;
class EnemyPushedCraft;
class GameLevel;
class PlayerAircraft;
class Projectile;
struct BlockedMotion;

// What meets a collision entry of each family: a bullet or beam of the
// player's side (Shot), a bomb of the player's (Bomb), the controlled
// aircraft at (x, y) (Ship), the controlled and the enemy aircraft blocked
// (ShipBlocked, CraftBlocked); and the enemies' shots meeting the carrier.
namespace collision_kinds {
void ShotEnemyAircraft(World& w, Projectile& shot, uint16_t index);
void ShotHelicopter(World& w, Projectile& shot, uint16_t index);
void ShotRogue(World& w, Projectile& shot, uint16_t index);
void ShotParachute(World& w, Projectile& shot, uint16_t index);
void ShotGoody(World& w, Projectile& shot, uint16_t index);
void ShotTeleporter(World& w, Projectile& shot, uint16_t index);
void ShotMapBarrier(World& w, Projectile& shot, uint16_t index);
void ShotSnakeBoss(World& w, Projectile& shot, uint16_t index);
void ShotGroundBoss(World& w, Projectile& shot, uint16_t index);
void ShotTentacle(World& w, Projectile& shot, uint16_t index);
void ShotAirBoss(World& w, Projectile& shot, uint16_t index);
void ShotGroundUnit(World& w, Projectile& shot, uint16_t index);
void ShotAirBarrier(World& w, Projectile& shot, uint16_t index);
void BombGroundBoss(World& w, Projectile& bomb, uint16_t index);
void BombGroundUnit(World& w, Projectile& bomb, uint16_t index);
void ShipGoody(World& w, PlayerAircraft& ship, double x, double y, uint16_t index);
void ShipTeleporter(World& w, PlayerAircraft& ship, double x, double y, uint16_t index);
void ShipAirBarrier(World& w, PlayerAircraft& ship, double x, double y, uint16_t index);
void ShipEnemyProjectile(World& w, PlayerAircraft& ship, double x, double y, uint16_t index);
void ShipEnemyAircraft(World& w, PlayerAircraft& ship, double x, double y, uint16_t index);
void ShipHelicopter(World& w, PlayerAircraft& ship, double x, double y, uint16_t index);
void ShipRogue(World& w, PlayerAircraft& ship, double x, double y, uint16_t index);
void ShipAirBoss(World& w, PlayerAircraft& ship, double x, double y, uint16_t index);
void ShipSnakeBoss(World& w, PlayerAircraft& ship, double x, double y, uint16_t index);
void ShipTentacle(World& w, PlayerAircraft& ship, double x, double y, uint16_t index);
void ShipFlak(World& w, PlayerAircraft& ship, double x, double y, uint16_t index);
void ShipBlockedByMapBarrier(World& w, PlayerAircraft& ship, const BlockedMotion& motion, bool canTouch,
                             uint16_t index);
void CraftBlockedByMapBarrier(World& w, EnemyPushedCraft& craft, const BlockedMotion& motion, uint16_t index);
void EnemyShotCarrier(World& w, Projectile& shot);
} // namespace collision_kinds

// Each strikes the objects of its kind the mega bomb's ring passes over.
namespace mega_bomb_kinds {
void EnemyAircraft(World& w);
void Helicopters(World& w);
void AirBarriers(World& w);
void AirBosses(World& w);
void SnakeBosses(World& w);
void GroundBosses(World& w);
} // namespace mega_bomb_kinds

// The mega ball's beams: the search of a kind's objects in range, the strike
// of one, whether one is gone and the point of a boss's circle.
namespace mega_ball_kinds {
void SearchEnemyAircraft(World& w, double now);
void SearchHelicopters(World& w, double now);
void SearchAirBarriers(World& w, double now);
void SearchAirBosses(World& w, double now);
void SearchSnakeBosses(World& w, double now);
void SearchGroundBosses(World& w, double now);
void StrikeEnemyAircraft(World& w, uint16_t unit);
void StrikeHelicopter(World& w, uint16_t unit);
void StrikeAirBarrier(World& w, uint16_t unit);
void StrikeAirBoss(World& w, uint16_t unit);
void StrikeSnakeBoss(World& w, uint16_t unit);
void StrikeGroundBoss(World& w, uint16_t unit);
bool GroundBossGone(const World& w, uint16_t unit);
void AirBossCircle(const World& w, uint16_t unit, uint32_t circle, double* x, double* y);
void SnakeBossCircle(const World& w, uint16_t unit, uint32_t circle, double* x, double* y);
void GroundBossCircle(const World& w, uint16_t unit, uint32_t circle, double* x, double* y);
} // namespace mega_ball_kinds
