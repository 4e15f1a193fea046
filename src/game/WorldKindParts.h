// The kinds' adaptors that the rows of WorldKinds.cpp name, grouped by the
// pass they serve and kept beside the code of that pass: the radar's walks
// (WorldRadarSources.cpp, with the tutorial prompts'), the item indicator's (IndicatorTargets.cpp), the
// drones' slots (WorldDroneSources.cpp), the
// mega bomb's strikes (MegaBomb.cpp) and the mega ball's searches and
// strikes (MegaBall.cpp). A new kind puts its own adaptors in its own file
// and names them in its row.
#pragma once

#include <cstdint>

#include "OverlayServices.h"
#include "Radar.h"
#include "TutorialPrompts.h"

struct World;
struct DroneSourceObject;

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
