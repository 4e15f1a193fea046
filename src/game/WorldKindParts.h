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

// Each hands its kind's pool the services and pools it reaches (a pool that
// reads only the player's aircraft and the effects is lent them by the table's
// own template, as a pool a new game only clears is cleared).
namespace lend_kinds {
void PlayerAircraft(World& w);
void Debris(World& w);
void ParticleLayer(World& w);
void GroundUnits(World& w);
void AirBarriers(World& w);
void MapBarriers(World& w);
void GroundBosses(World& w);
void SnakeBosses(World& w);
void Carrier(World& w);
} // namespace lend_kinds

// Each gives its kind's pool (and the placement layer that places its
// objects) its settings at start-up, and makes ready a pool the menus use
// too.
namespace wire_kinds {
void PlayerAircraft(World& w);
void EnemyAircraft(World& w);
void Helicopters(World& w);
void Goodies(World& w);
void Clouds(World& w);
void Doodads(World& w);
void Teleporters(World& w);
void Particles(World& w);
void Projectiles(World& w);
void Debris(World& w);
void ParticleLayer(World& w);
void GroundUnits(World& w);
void AirBarriers(World& w);
void MapBarriers(World& w);
void Rogues(World& w);
void AirBosses(World& w);
void GroundBosses(World& w);
void SnakeBosses(World& w);
void Carrier(World& w);
} // namespace wire_kinds

// Each clears its kind's pool (and the placements of the last level) for a
// new game.
namespace reset_kinds {
void PlayerAircraft(World& w);
void EnemyAircraft(World& w);
void Helicopters(World& w);
void Projectiles(World& w);
void ExtraLayer(World& w);
void ParticleLayer(World& w);
void GroundUnits(World& w);
void AirBarriers(World& w);
void MapBarriers(World& w);
void Carrier(World& w);
} // namespace reset_kinds

// Each ends the objects of its kind still in play when a level starts.
namespace empty_kinds {
void EnemyAircraft(World& w);
void Helicopters(World& w);
void Goodies(World& w);
void Clouds(World& w);
void Doodads(World& w);
void Teleporters(World& w);
void Particles(World& w);
void Projectiles(World& w);
void Debris(World& w);
void GroundUnits(World& w);
void AirBarriers(World& w);
void MapBarriers(World& w);
void Rogues(World& w);
void AirBosses(World& w);
void GroundBosses(World& w);
void SnakeBosses(World& w);
void Carrier(World& w);
} // namespace empty_kinds

// The briefing's live background ends the shots in flight without their
// end effects, leaving their pool's update to the step.
namespace flight_kinds {
void Projectiles(World& w);
} // namespace flight_kinds

// Each starts the level's objects of its kind as the level build places
// them; each has the units its layer placed react to the player's distance.
namespace start_kinds {
void Goodies(World& w, const GameLevel& level);
void Clouds(World& w, const GameLevel& level);
void Teleporters(World& w, const GameLevel& level);
void Carrier(World& w, const GameLevel& level);
void WakeGroundUnits(World& w);
void WakeAirBarriers(World& w);
} // namespace start_kinds

// Each offers a player's missile the objects of its kind it may lock on, in
// pool order.
namespace missile_kinds {
void EnemyAircraft(World& w, const Projectile& missile, MissileTargetChoice* choice);
void Helicopters(World& w, const Projectile& missile, MissileTargetChoice* choice);
void Rogues(World& w, const Projectile& missile, MissileTargetChoice* choice);
void AirBosses(World& w, const Projectile& missile, MissileTargetChoice* choice);
void GroundBosses(World& w, const Projectile& missile, MissileTargetChoice* choice);
void SnakeBosses(World& w, const Projectile& missile, MissileTargetChoice* choice);
void AirBarriers(World& w, const Projectile& missile, MissileTargetChoice* choice);
} // namespace missile_kinds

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

// Each fills the level script's hooks that count and start its kind.
namespace script_kinds {
void EnemyAircraft(LevelScriptWorld& hooks);
void Helicopters(LevelScriptWorld& hooks);
void Goodies(LevelScriptWorld& hooks);
void GroundUnits(LevelScriptWorld& hooks);
void Rogues(LevelScriptWorld& hooks);
void AirBosses(LevelScriptWorld& hooks);
void GroundBosses(LevelScriptWorld& hooks);
void SnakeBosses(LevelScriptWorld& hooks);
void Carrier(LevelScriptWorld& hooks);
} // namespace script_kinds

// Each gives the radar every point of its kind in pool order.
namespace radar_kinds {
void EnemyAircraft(const World& w, RadarObjectVisitor visitor, void* context);
void Helicopters(const World& w, RadarObjectVisitor visitor, void* context);
void Rogues(const World& w, RadarObjectVisitor visitor, void* context);
void Goodies(const World& w, RadarObjectVisitor visitor, void* context);
void Teleporters(const World& w, RadarObjectVisitor visitor, void* context);
void MapBarriers(const World& w, RadarObjectVisitor visitor, void* context);
void SnakeBosses(const World& w, RadarObjectVisitor visitor, void* context);
void AirBosses(const World& w, RadarObjectVisitor visitor, void* context);
void GroundBosses(const World& w, RadarObjectVisitor visitor, void* context);
void GroundUnits(const World& w, RadarObjectVisitor visitor, void* context);
void AirBarriers(const World& w, RadarObjectVisitor visitor, void* context);
void CarrierDeck(const World& w, RadarObjectVisitor visitor, void* context);
} // namespace radar_kinds

// Each offers the tutorial prompts its kind's objects they may point at, in
// pool order, until the visitor has found its own (then true).
namespace tutorial_kinds {
bool Goodies(const World& w, TutorialTargetVisitor visitor, void* context);
bool Teleporters(const World& w, TutorialTargetVisitor visitor, void* context);
bool AirBosses(const World& w, TutorialTargetVisitor visitor, void* context);
bool SnakeBosses(const World& w, TutorialTargetVisitor visitor, void* context);
bool GroundBosses(const World& w, TutorialTargetVisitor visitor, void* context);
} // namespace tutorial_kinds

// Each gives the item indicator every active object of its kind in pool order.
namespace indicator_kinds {
void EnemyAircraft(const World& w, IndicatorTargetVisitor visit, void* context);
void Helicopters(const World& w, IndicatorTargetVisitor visit, void* context);
void CarrierDeck(const World& w, IndicatorTargetVisitor visit, void* context);
void Rogues(const World& w, IndicatorTargetVisitor visit, void* context);
void GroundBosses(const World& w, IndicatorTargetVisitor visit, void* context);
void SnakeBosses(const World& w, IndicatorTargetVisitor visit, void* context);
void AirBosses(const World& w, IndicatorTargetVisitor visit, void* context);
void GroundUnits(const World& w, IndicatorTargetVisitor visit, void* context);
void Goodies(const World& w, IndicatorTargetVisitor visit, void* context);
} // namespace indicator_kinds

// The drone of one slot of a kind, and the slot counts of the kinds that
// are no linked pool.
namespace drone_kinds {
bool EnemyAircraftObject(const World& w, uint32_t slot, DroneSourceObject* out);
bool HelicopterObject(const World& w, uint32_t slot, DroneSourceObject* out);
bool RogueObject(const World& w, uint32_t slot, DroneSourceObject* out);
bool TeleporterObject(const World& w, uint32_t slot, DroneSourceObject* out);
bool GoodyObject(const World& w, uint32_t slot, DroneSourceObject* out);
bool GroundUnitObject(const World& w, uint32_t slot, DroneSourceObject* out);
bool AirBarrierObject(const World& w, uint32_t slot, DroneSourceObject* out);
bool SnakeBossObject(const World& w, uint32_t slot, DroneSourceObject* out);
bool GroundBossObject(const World& w, uint32_t slot, DroneSourceObject* out);
uint32_t CarrierCount(const World& w);
bool CarrierObject(const World& w, uint32_t slot, DroneSourceObject* out);
uint32_t AmbientEmitterCount(const World& w);
bool AmbientEmitterObject(const World& w, uint32_t slot, DroneSourceObject* out);
} // namespace drone_kinds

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
void SearchEnemyAircraft(World& w, uint16_t target, double now);
void SearchHelicopters(World& w, uint16_t target, double now);
void SearchAirBarriers(World& w, uint16_t target, double now);
void SearchAirBosses(World& w, uint16_t target, double now);
void SearchSnakeBosses(World& w, uint16_t target, double now);
void SearchGroundBosses(World& w, uint16_t target, double now);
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
