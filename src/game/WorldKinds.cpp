#include "WorldKinds.h"

#include <array>
#include <bit>

#include "CarrierLanding.h"
#include "Collisions.h"
#include "LevelScript.h"
#include "SoundLoops.h"
#include "World.h"
#include "WorldEffects.h"
#include "WorldKindParts.h"

namespace {

// A pool's address in `w`, reached the same way for a const world and a
// changing one; each names the pool once for every part of its row.
constexpr auto kPlayerAircraft = [](auto& w) { return &w.playerAircraftList; };
constexpr auto kEnemyAircraft = [](auto& w) { return &w.enemyAircraftList; };
constexpr auto kHelicopters = [](auto& w) { return &w.enemyHelicopterList; };
constexpr auto kGoodies = [](auto& w) { return &w.goodies; };
constexpr auto kClouds = [](auto& w) { return &w.clouds; };
constexpr auto kDoodads = [](auto& w) { return w.effects.doodads; };
constexpr auto kTeleporters = [](auto& w) { return &w.teleporterList; };
constexpr auto kParticles = [](auto& w) { return w.effects.particles; };
constexpr auto kProjectiles = [](auto& w) { return w.effects.projectiles; };
constexpr auto kDebris = [](auto& w) { return w.effects.debris; };
constexpr auto kExtraLayer = [](auto& w) { return &w.layers.extraLayer; };
constexpr auto kParticleLayer = [](auto& w) { return &w.layers.particleLayer; };
constexpr auto kGroundUnits = [](auto& w) { return &w.groundUnitList; };
constexpr auto kAirBarriers = [](auto& w) { return &w.airBarrierList; };
constexpr auto kMapBarriers = [](auto& w) { return &w.mapBarrierList; };
constexpr auto kRogues = [](auto& w) { return &w.enemyRogueList; };
constexpr auto kAirBosses = [](auto& w) { return &w.bossList; };
constexpr auto kGroundBosses = [](auto& w) { return &w.groundBossList; };
constexpr auto kSnakeBosses = [](auto& w) { return &w.snakeBossList; };
constexpr auto kCarrier = [](auto& w) { return &w.carrier; };
constexpr auto kAmbientSounds = [](auto& w) { return &w.layers.ambientSoundLayer; };

template <auto Of>
const void* PoolOf(const World& w)
{
    return Of(w);
}

template <auto Of>
void Update(World& w)
{
    Of(w)->Update();
}

// The linked list a pool is, whatever its own class adds.
template <class T>
const LinkedObjectList<T>& LinkedList(const LinkedObjectList<T>& list)
{
    return list;
}

// Makes a linked pool ready unless it is; true when it is ready.
template <auto Of>
bool Prepare(World& w)
{
    auto* pool = Of(w);
    return LinkedList(*pool).initialized || pool->Initialize();
}

// A pool that reads the player's aircraft and throws the world's effects is
// lent both.
template <auto Of>
void LendPlayerAndEffects(World& w)
{
    Of(w)->playerAircraftList = &w.playerAircraftList;
    Of(w)->effects = &w.effects;
}

// The world's making lends a pool whose objects draw the world's generator,
// and a map's layer that animates or emits the world's clock; the clouds
// drift by both.
template <auto Of>
void LendGenerator(World& w)
{
    Of(w)->random = &w.random;
}

template <auto Of>
void LendClock(World& w)
{
    Of(w)->videoTimer = &w.timer;
}

void LendCloudsClock(World& w)
{
    w.clouds.random.lent = &w.random;
    w.clouds.videoTimer = &w.timer;
}

// A pool of craft that fly in the collision field steers by its flight field.
template <auto Of>
void LendFlightField(World& w, const EnemyFlightField& field)
{
    Of(w)->field = field;
}

// A new game clears a pool (the effects' pools are lent, maybe none).
template <auto Of>
void Clear(World& w)
{
    if (auto* pool = Of(w); pool != nullptr)
        pool->Clear();
}

// Whether a linked pool has anything live to draw.
template <auto Of>
bool HasObjects(const World& w)
{
    const auto* pool = Of(w);
    return pool != nullptr && pool->initialized && pool->numberObjects > 0;
}

// A linked pool's slot count, while the pool is ready.
template <auto Of>
uint32_t SlotCount(const World& w)
{
    const auto* pool = Of(w);
    return pool->initialized ? pool->numberAllocated : 0;
}

template <auto Of>
void Glows(const World& w)
{
    Of(w)->DrawGlow(w.viewTransform);
}

template <auto Of>
void Bodies(const World& w)
{
    Of(w)->Draw(w.viewTransform);
}

// The controlled aircraft, which the ground families aim at.
PlayerAircraft* Controlled(World& w)
{
    return w.playerAircraftList.controlledAircraft;
}

// The ground units aim at where the controlled aircraft is now.
void StepGroundUnits(World& w)
{
    if (PlayerAircraft* aircraft = Controlled(w))
        w.groundUnitList.SetPlayerTarget(aircraft->x, aircraft->y, aircraft->GetVelocityX(), aircraft->GetVelocityY());
    w.groundUnitList.Update();
}

// So do the air barriers.
void StepAirBarriers(World& w)
{
    if (PlayerAircraft* aircraft = Controlled(w))
        w.airBarrierList.SetTargets(aircraft->x, aircraft->y, aircraft->GetVelocityX(), aircraft->GetVelocityY());
    w.airBarrierList.Update();
}

// The ground bosses aim at the controlled aircraft's position with a target
// velocity of 0, then step.
void StepGroundBosses(World& w)
{
    const PlayerAircraft* aircraft = Controlled(w);
    GroundBossList& pool = w.groundBossList;
    for (GroundBossList::Slot* slot = pool.firstObject; slot != nullptr; slot = slot->nextInList)
        if (aircraft != nullptr)
        {
            slot->targetX = aircraft->x;
            slot->targetY = aircraft->y;
            slot->targetVelocityX = slot->targetVelocityY = 0.0;
        }
    pool.Update();
}

void StepSnakeBosses(World& w)
{
    const PlayerAircraft* player = Controlled(w);
    w.snakeBossList.UpdateWithPlayer(player != nullptr, player != nullptr ? player->x : 0.0,
                                     player != nullptr ? player->y : 0.0);
}

// The carrier takes landings until the warp point opens; the enemies read
// its presence through a flag of their own kind.
void StepCarrier(World& w)
{
    AllowCarrierLandings(w.carrier, w.step.gameLevelMode < LevelWarpPointReady);
    w.carrier.Update();
    w.carrier.RefreshPresence();
}

bool CarrierShown(const World& w)
{
    return w.carrier.active != 0;
}

// The projectiles' pool counts its shots itself.
bool ProjectilesShown(const World& w)
{
    const ProjectileList* projectiles = w.effects.projectiles;
    return projectiles->initialized != 0 && projectiles->Count() > 0;
}

void DrawParticlePool(const World& w)
{
    w.effects.particles->DrawParticles(w.viewTransform);
}

// The families each kind enters the collision field as. The tentacles of the
// ground and snake bosses enter as one family, each entry naming its owner;
// the ground bosses' row holds it. The carrier enters its deck for the
// field's picture; no pass meets it there.
constexpr KindCollision kEnemyAircraftCollisions[] = {
    {.family = kCollisionEnemyAircraft,
     .shotMeets = collision_kinds::ShotEnemyAircraft,
     .shipMeets = collision_kinds::ShipEnemyAircraft}};
constexpr KindCollision kHelicopterCollisions[] = {
    {.family = kCollisionHelicopter,
     .shotMeets = collision_kinds::ShotHelicopter,
     .shipMeets = collision_kinds::ShipHelicopter}};
// Goodies, teleporters and air barriers take the ship whatever its state.
constexpr KindCollision kGoodyCollisions[] = {
    {.family = kCollisionGoody,
     .shotMeets = collision_kinds::ShotGoody,
     .shipAlways = true,
     .shipMeets = collision_kinds::ShipGoody}};
constexpr KindCollision kTeleporterCollisions[] = {
    {.family = kCollisionTeleporter,
     .shotMeets = collision_kinds::ShotTeleporter,
     .shipAlways = true,
     .shipMeets = collision_kinds::ShipTeleporter}};
constexpr KindCollision kProjectileCollisions[] = {
    {.family = kCollisionEnemyProjectile, .shipMeets = collision_kinds::ShipEnemyProjectile}};
constexpr KindCollision kGroundUnitCollisions[] = {
    {.family = kCollisionGroundUnit,
     .shotMeets = collision_kinds::ShotGroundUnit,
     .bombMeets = collision_kinds::BombGroundUnit},
    {.family = kCollisionFlak, .shipMeets = collision_kinds::ShipFlak}};
constexpr KindCollision kAirBarrierCollisions[] = {
    {.family = kCollisionAirBarrier,
     .shotMeets = collision_kinds::ShotAirBarrier,
     .shipAlways = true,
     .shipMeets = collision_kinds::ShipAirBarrier}};
// The map barriers block the controlled and the enemy aircraft.
constexpr KindCollision kMapBarrierCollisions[] = {
    {.family = kCollisionMapBarrier,
     .shotMeets = collision_kinds::ShotMapBarrier,
     .shipBlocked = collision_kinds::ShipBlockedByMapBarrier,
     .craftBlocked = collision_kinds::CraftBlockedByMapBarrier}};
constexpr KindCollision kRogueCollisions[] = {
    {.family = kCollisionRogue, .shotMeets = collision_kinds::ShotRogue, .shipMeets = collision_kinds::ShipRogue},
    {.family = kCollisionParachute, .shotMeets = collision_kinds::ShotParachute}};
constexpr KindCollision kAirBossCollisions[] = {
    {.family = kCollisionBoss, .shotMeets = collision_kinds::ShotAirBoss, .shipMeets = collision_kinds::ShipAirBoss}};
constexpr KindCollision kGroundBossCollisions[] = {
    {.family = kCollisionGroundBoss,
     .shotMeets = collision_kinds::ShotGroundBoss,
     .bombMeets = collision_kinds::BombGroundBoss},
    {.family = kCollisionTentacle,
     .shotMeets = collision_kinds::ShotTentacle,
     .shipMeets = collision_kinds::ShipTentacle}};
constexpr KindCollision kSnakeBossCollisions[] = {
    {.family = kCollisionSnakeBoss,
     .shotMeets = collision_kinds::ShotSnakeBoss,
     .shipMeets = collision_kinds::ShipSnakeBoss}};
constexpr KindCollision kCarrierCollisions[] = {{.family = kCollisionCarrier}};

// The table, in the order of the world step. The draw ranks leave room
// between neighbours for a kind drawn between them.
constexpr WorldKind kKinds[] = {
    // Moved by the step itself before the pools (the edge turn and the
    // clamp to the map go with it); drawn under or over the air layer.
    {.name = "player aircraft",
     .pool = PoolOf<kPlayerAircraft>,
     .lendClock = LendGenerator<kPlayerAircraft>,
     .lend = lend_kinds::PlayerAircraft,
     .wire = {120, wire_kinds::PlayerAircraft},
     .reset = {200, reset_kinds::PlayerAircraft},
     .shown = HasObjects<kPlayerAircraft>,
     .glows = {DrawLayer::Player, 10, "player aircraft glows", false, Glows<kPlayerAircraft>},
     .bodies = {DrawLayer::Player, 11, "player aircraft", false, Bodies<kPlayerAircraft>}},
    {.name = "enemy aircraft",
     .pool = PoolOf<kEnemyAircraft>,
     .lendClock = LendGenerator<kEnemyAircraft>,
     .lend = LendPlayerAndEffects<kEnemyAircraft>,
     .wire = {130, wire_kinds::EnemyAircraft},
     .prepare = {40, Prepare<kEnemyAircraft>},
     .reset = {60, reset_kinds::EnemyAircraft},
     .empty = {10, empty_kinds::EnemyAircraft},
     .flightClear = {30, empty_kinds::EnemyAircraft},
     .flightField = LendFlightField<kEnemyAircraft>,
     .stepPhase = StepPhase::BeforePrompts,
     .step = Update<kEnemyAircraft>,
     .collisions = kEnemyAircraftCollisions,
     .shown = HasObjects<kEnemyAircraft>,
     .glows = {DrawLayer::Air, 70, "enemy aircraft glows", true, Glows<kEnemyAircraft>},
     .bodies = {DrawLayer::Air, 71, "enemy aircraft", true, Bodies<kEnemyAircraft>},
     .areaRank = 10,
     .bombStrike = mega_bomb_kinds::EnemyAircraft,
     .ballTarget = kMegaBallEnemyAircraft,
     .ballSearch = mega_ball_kinds::SearchEnemyAircraft,
     .ballStrike = mega_ball_kinds::StrikeEnemyAircraft,
     .missileSearch = {10, missile_kinds::EnemyAircraft},
     .radarFamily = kRadarEnemyAircraft,
     .radarVisit = radar_kinds::EnemyAircraft,
     .indicatorSource = kEnemyAircraftTargets,
     .indicatorVisit = indicator_kinds::EnemyAircraft,
     .droneType = soundSourceEnemyAircraft,
     .droneCount = SlotCount<kEnemyAircraft>,
     .droneObject = drone_kinds::EnemyAircraftObject,
     .script = script_kinds::EnemyAircraft},
    {.name = "helicopters",
     .pool = PoolOf<kHelicopters>,
     .lendClock = LendGenerator<kHelicopters>,
     .lend = LendPlayerAndEffects<kHelicopters>,
     .wire = {140, wire_kinds::Helicopters},
     .prepare = {50, Prepare<kHelicopters>},
     .reset = {70, reset_kinds::Helicopters},
     .empty = {20, empty_kinds::Helicopters},
     .flightClear = {40, empty_kinds::Helicopters},
     .flightField = LendFlightField<kHelicopters>,
     .stepPhase = StepPhase::BeforePrompts,
     .step = Update<kHelicopters>,
     .collisions = kHelicopterCollisions,
     .shown = HasObjects<kHelicopters>,
     .glows = {DrawLayer::Air, 60, "helicopter glows", false, Glows<kHelicopters>},
     .bodies = {DrawLayer::Air, 61, "helicopters", false, Bodies<kHelicopters>},
     .areaRank = 20,
     .bombStrike = mega_bomb_kinds::Helicopters,
     .ballTarget = kMegaBallHelicopter,
     .ballSearch = mega_ball_kinds::SearchHelicopters,
     .ballStrike = mega_ball_kinds::StrikeHelicopter,
     .missileSearch = {20, missile_kinds::Helicopters},
     .radarFamily = kRadarHelicopters,
     .radarVisit = radar_kinds::Helicopters,
     .indicatorSource = kEnemyHelicopterTargets,
     .indicatorVisit = indicator_kinds::Helicopters,
     .droneType = soundSourceEnemyHelicopter,
     .droneCount = SlotCount<kHelicopters>,
     .droneObject = drone_kinds::HelicopterObject,
     .script = script_kinds::Helicopters},
    {.name = "goodies",
     .pool = PoolOf<kGoodies>,
     .lend = LendPlayerAndEffects<kGoodies>,
     .wire = {40, wire_kinds::Goodies},
     .reset = {140, Clear<kGoodies>},
     .empty = {70, empty_kinds::Goodies},
     .start = {20, start_kinds::Goodies},
     .stepPhase = StepPhase::BeforePrompts,
     .step = Update<kGoodies>,
     .collisions = kGoodyCollisions,
     .shown = HasObjects<kGoodies>,
     .glows = {DrawLayer::Air, 40, "goody glows", false, Glows<kGoodies>},
     .bodies = {DrawLayer::Air, 41, "goodies", false, Bodies<kGoodies>},
     .radarFamily = kRadarGoodies,
     .radarVisit = radar_kinds::Goodies,
     .tutorialFamily = kTutorialTargetGoodies,
     .tutorialVisit = tutorial_kinds::Goodies,
     .indicatorSource = kGoodyTargets,
     .indicatorVisit = indicator_kinds::Goodies,
     .droneType = soundSourceGoody,
     .droneCount = SlotCount<kGoodies>,
     .droneObject = drone_kinds::GoodyObject,
     .script = script_kinds::Goodies},
    // Clouds drift over everything that flies.
    {.name = "clouds",
     .pool = PoolOf<kClouds>,
     .lendClock = LendCloudsClock,
     .wire = {100, wire_kinds::Clouds},
     .reset = {130, Clear<kClouds>},
     .empty = {80, empty_kinds::Clouds},
     .start = {30, start_kinds::Clouds},
     .stepPhase = StepPhase::BeforePrompts,
     .step = Update<kClouds>,
     .shown = HasObjects<kClouds>,
     .bodies = {DrawLayer::OverAir, 40, "clouds", false, Bodies<kClouds>}},
    {.name = "doodads",
     .pool = PoolOf<kDoodads>,
     .wire = {110, wire_kinds::Doodads},
     .reset = {10, Clear<kDoodads>},
     .empty = {110, empty_kinds::Doodads},
     .stepPhase = StepPhase::BeforePrompts,
     .step = Update<kDoodads>,
     .shown = HasObjects<kDoodads>,
     .bodies = {DrawLayer::Ground, 10, "doodads", false, Bodies<kDoodads>}},
    // Teleporters stand over the low distortions and under everything airborne.
    {.name = "teleporters",
     .pool = PoolOf<kTeleporters>,
     .lend = LendPlayerAndEffects<kTeleporters>,
     .wire = {50, wire_kinds::Teleporters},
     .reset = {120, Clear<kTeleporters>},
     .empty = {120, empty_kinds::Teleporters},
     .start = {40, start_kinds::Teleporters},
     .stepPhase = StepPhase::BeforePrompts,
     .step = Update<kTeleporters>,
     .collisions = kTeleporterCollisions,
     .shown = HasObjects<kTeleporters>,
     .glows = {DrawLayer::Surface, 20, "teleporter glows", false, Glows<kTeleporters>},
     .bodies = {DrawLayer::Surface, 21, "teleporters", false, Bodies<kTeleporters>},
     .radarFamily = kRadarTeleporters,
     .radarVisit = radar_kinds::Teleporters,
     .tutorialFamily = kTutorialTargetTeleporters,
     .tutorialVisit = tutorial_kinds::Teleporters,
     .droneType = soundSourceTeleporter,
     .droneCount = SlotCount<kTeleporters>,
     .droneObject = drone_kinds::TeleporterObject},
    {.name = "particles",
     .pool = PoolOf<kParticles>,
     .wire = {10, wire_kinds::Particles},
     .reset = {170, Clear<kParticles>},
     .empty = {170, empty_kinds::Particles},
     .resume = {30, Update<kParticles>},
     .flightClear = {20, empty_kinds::Particles},
     .stepPhase = StepPhase::AfterPrompts,
     .step = Update<kParticles>,
     .shown = HasObjects<kParticles>,
     .bodies = {DrawLayer::OverAir, 30, "particles", false, DrawParticlePool}},
    {.name = "projectiles",
     .pool = PoolOf<kProjectiles>,
     .wire = {20, wire_kinds::Projectiles},
     .reset = {150, reset_kinds::Projectiles},
     .empty = {150, empty_kinds::Projectiles},
     .resume = {10, empty_kinds::Projectiles},
     .flightClear = {10, flight_kinds::Projectiles},
     .stepPhase = StepPhase::AfterPrompts,
     .step = Update<kProjectiles>,
     .collisions = kProjectileCollisions,
     .shown = ProjectilesShown,
     .bodies = {DrawLayer::Air, 50, "projectile glows and projectiles", true, Bodies<kProjectiles>}},
    {.name = "debris",
     .pool = PoolOf<kDebris>,
     .lend = lend_kinds::Debris,
     .wire = {30, wire_kinds::Debris},
     .reset = {160, Clear<kDebris>},
     .empty = {160, empty_kinds::Debris},
     .resume = {20, empty_kinds::Debris},
     .stepPhase = StepPhase::AfterPrompts,
     .step = Update<kDebris>,
     .shown = HasObjects<kDebris>,
     .glows = {DrawLayer::OverAir, 20, "debris glows", true, Glows<kDebris>},
     .bodies = {DrawLayer::OverAir, 21, "debris", true, Bodies<kDebris>}},
    // The map's decorations and particle emitters; the ground's drawing
    // draws the decorations with the map's layers.
    {.name = "extra layer",
     .pool = PoolOf<kExtraLayer>,
     .lendClock = LendClock<kExtraLayer>,
     .reset = {180, reset_kinds::ExtraLayer},
     .stepPhase = StepPhase::AfterPrompts,
     .step = Update<kExtraLayer>},
    {.name = "particle layer",
     .pool = PoolOf<kParticleLayer>,
     .lendClock = LendClock<kParticleLayer>,
     .lend = lend_kinds::ParticleLayer,
     .wire = {190, wire_kinds::ParticleLayer},
     .reset = {190, reset_kinds::ParticleLayer},
     .stepPhase = StepPhase::AfterPrompts,
     .step = Update<kParticleLayer>},
    // The searchlight beams glow over everything that flies.
    {.name = "ground units",
     .pool = PoolOf<kGroundUnits>,
     .lendClock = LendGenerator<kGroundUnits>,
     .lend = lend_kinds::GroundUnits,
     .wire = {160, wire_kinds::GroundUnits},
     .prepare = {60, Prepare<kGroundUnits>},
     .reset = {100, reset_kinds::GroundUnits},
     .empty = {30, empty_kinds::GroundUnits},
     .wake = {20, start_kinds::WakeGroundUnits},
     .stepPhase = StepPhase::AfterPrompts,
     .step = StepGroundUnits,
     .collisions = kGroundUnitCollisions,
     .shown = HasObjects<kGroundUnits>,
     .glows = {DrawLayer::OverAir, 10, "ground unit glows", false, Glows<kGroundUnits>},
     .bodies = {DrawLayer::Ground, 20, "ground units", false, Bodies<kGroundUnits>},
     .radarFamily = kRadarGroundUnits,
     .radarVisit = radar_kinds::GroundUnits,
     .indicatorSource = kGroundUnitTargets,
     .indicatorVisit = indicator_kinds::GroundUnits,
     .droneType = soundSourceGroundUnit,
     .droneCount = SlotCount<kGroundUnits>,
     .droneObject = drone_kinds::GroundUnitObject,
     .script = script_kinds::GroundUnits},
    // Air barriers draw their own glow within their bodies, first of the air
    // layer.
    {.name = "air barriers",
     .pool = PoolOf<kAirBarriers>,
     .lendClock = LendGenerator<kAirBarriers>,
     .lend = lend_kinds::AirBarriers,
     .wire = {170, wire_kinds::AirBarriers},
     .prepare = {70, Prepare<kAirBarriers>},
     .reset = {90, reset_kinds::AirBarriers},
     .empty = {100, empty_kinds::AirBarriers},
     .wake = {10, start_kinds::WakeAirBarriers},
     .stepPhase = StepPhase::AfterPrompts,
     .step = StepAirBarriers,
     .collisions = kAirBarrierCollisions,
     .shown = HasObjects<kAirBarriers>,
     .bodies = {DrawLayer::Air, 10, "air barriers", true, Bodies<kAirBarriers>},
     .areaRank = 30,
     .bombStrike = mega_bomb_kinds::AirBarriers,
     .ballTarget = kMegaBallAirBarrier,
     .ballSearch = mega_ball_kinds::SearchAirBarriers,
     .ballStrike = mega_ball_kinds::StrikeAirBarrier,
     .missileSearch = {70, missile_kinds::AirBarriers},
     .radarFamily = kRadarAirBarriers,
     .radarVisit = radar_kinds::AirBarriers,
     .droneType = soundSourceAirBarrier,
     .droneCount = SlotCount<kAirBarriers>,
     .droneObject = drone_kinds::AirBarrierObject},
    {.name = "map barriers",
     .pool = PoolOf<kMapBarriers>,
     .lend = lend_kinds::MapBarriers,
     .wire = {180, wire_kinds::MapBarriers},
     .prepare = {80, Prepare<kMapBarriers>},
     .reset = {110, reset_kinds::MapBarriers},
     .empty = {90, empty_kinds::MapBarriers},
     .stepPhase = StepPhase::AfterPrompts,
     .step = Update<kMapBarriers>,
     .collisions = kMapBarrierCollisions,
     .shown = HasObjects<kMapBarriers>,
     .bodies = {DrawLayer::Ground, 40, "map barriers", true, Bodies<kMapBarriers>},
     .radarFamily = kRadarMapBarriers,
     .radarVisit = radar_kinds::MapBarriers},
    {.name = "rogues",
     .pool = PoolOf<kRogues>,
     .lendClock = LendGenerator<kRogues>,
     .lend = LendPlayerAndEffects<kRogues>,
     .wire = {60, wire_kinds::Rogues},
     .reset = {80, Clear<kRogues>},
     .empty = {40, empty_kinds::Rogues},
     .flightField = LendFlightField<kRogues>,
     .stepPhase = StepPhase::AfterPrompts,
     .step = Update<kRogues>,
     .collisions = kRogueCollisions,
     .shown = HasObjects<kRogues>,
     .glows = {DrawLayer::Air, 80, "rogue glows", false, Glows<kRogues>},
     .bodies = {DrawLayer::Air, 81, "rogues", false, Bodies<kRogues>},
     .missileSearch = {30, missile_kinds::Rogues},
     .radarFamily = kRadarRogues,
     .radarVisit = radar_kinds::Rogues,
     .indicatorSource = kEnemyRogueTargets,
     .indicatorVisit = indicator_kinds::Rogues,
     .droneType = soundSourceRogue,
     .droneCount = SlotCount<kRogues>,
     .droneObject = drone_kinds::RogueObject,
     .script = script_kinds::Rogues},
    // The bosses follow the ground families. The air bosses carry no drone.
    {.name = "air bosses",
     .pool = PoolOf<kAirBosses>,
     .lendClock = LendGenerator<kAirBosses>,
     .lend = LendPlayerAndEffects<kAirBosses>,
     .wire = {70, wire_kinds::AirBosses},
     .prepare = {10, Prepare<kAirBosses>},
     .reset = {30, Clear<kAirBosses>},
     .empty = {130, empty_kinds::AirBosses},
     .stepPhase = StepPhase::AfterPrompts,
     .step = Update<kAirBosses>,
     .collisions = kAirBossCollisions,
     .shown = HasObjects<kAirBosses>,
     .glows = {DrawLayer::Air, 30, "air boss glows", false, Glows<kAirBosses>},
     .bodies = {DrawLayer::Air, 31, "air bosses", false, Bodies<kAirBosses>},
     .areaRank = 40,
     .bombStrike = mega_bomb_kinds::AirBosses,
     .ballTarget = kMegaBallAirBoss,
     .ballSearch = mega_ball_kinds::SearchAirBosses,
     .ballStrike = mega_ball_kinds::StrikeAirBoss,
     .ballCircle = mega_ball_kinds::AirBossCircle,
     .missileSearch = {40, missile_kinds::AirBosses},
     .radarFamily = kRadarAirBosses,
     .radarVisit = radar_kinds::AirBosses,
     .tutorialFamily = kTutorialTargetAirBosses,
     .tutorialVisit = tutorial_kinds::AirBosses,
     .indicatorSource = kBossTargets,
     .indicatorVisit = indicator_kinds::AirBosses,
     .script = script_kinds::AirBosses},
    // Every searchlight beam lies beneath every ground boss.
    {.name = "ground bosses",
     .pool = PoolOf<kGroundBosses>,
     .lendClock = LendGenerator<kGroundBosses>,
     .lend = lend_kinds::GroundBosses,
     .wire = {80, wire_kinds::GroundBosses},
     .prepare = {20, Prepare<kGroundBosses>},
     .reset = {40, Clear<kGroundBosses>},
     .empty = {140, empty_kinds::GroundBosses},
     .stepPhase = StepPhase::AfterPrompts,
     .step = StepGroundBosses,
     .collisions = kGroundBossCollisions,
     .shown = HasObjects<kGroundBosses>,
     .glows = {DrawLayer::Ground, 30, "ground boss glows", false, Glows<kGroundBosses>},
     .bodies = {DrawLayer::Ground, 31, "ground bosses", false, Bodies<kGroundBosses>},
     .areaRank = 60,
     .bombStrike = mega_bomb_kinds::GroundBosses,
     .ballTarget = kMegaBallGroundBoss,
     .ballSearch = mega_ball_kinds::SearchGroundBosses,
     .ballStrike = mega_ball_kinds::StrikeGroundBoss,
     .ballGone = mega_ball_kinds::GroundBossGone,
     .ballCircle = mega_ball_kinds::GroundBossCircle,
     .missileSearch = {50, missile_kinds::GroundBosses},
     .radarFamily = kRadarGroundBosses,
     .radarVisit = radar_kinds::GroundBosses,
     .tutorialFamily = kTutorialTargetGroundBosses,
     .tutorialVisit = tutorial_kinds::GroundBosses,
     .indicatorSource = kGroundBossTargets,
     .indicatorVisit = indicator_kinds::GroundBosses,
     .droneType = soundSourceGroundBoss,
     .droneCount = SlotCount<kGroundBosses>,
     .droneObject = drone_kinds::GroundBossObject,
     .script = script_kinds::GroundBosses},
    {.name = "snake bosses",
     .pool = PoolOf<kSnakeBosses>,
     .lendClock = LendGenerator<kSnakeBosses>,
     .lend = lend_kinds::SnakeBosses,
     .wire = {150, wire_kinds::SnakeBosses},
     .prepare = {30, Prepare<kSnakeBosses>},
     .reset = {50, Clear<kSnakeBosses>},
     .empty = {50, empty_kinds::SnakeBosses},
     .stepPhase = StepPhase::AfterPrompts,
     .step = StepSnakeBosses,
     .collisions = kSnakeBossCollisions,
     .shown = HasObjects<kSnakeBosses>,
     .glows = {DrawLayer::Air, 20, "snake boss glows", false, Glows<kSnakeBosses>},
     .bodies = {DrawLayer::Air, 21, "snake bosses", false, Bodies<kSnakeBosses>},
     .areaRank = 50,
     .bombStrike = mega_bomb_kinds::SnakeBosses,
     .ballTarget = kMegaBallSnakeBoss,
     .ballSearch = mega_ball_kinds::SearchSnakeBosses,
     .ballStrike = mega_ball_kinds::StrikeSnakeBoss,
     .ballCircle = mega_ball_kinds::SnakeBossCircle,
     .missileSearch = {60, missile_kinds::SnakeBosses},
     .radarFamily = kRadarSnakeBosses,
     .radarVisit = radar_kinds::SnakeBosses,
     .tutorialFamily = kTutorialTargetSnakeBosses,
     .tutorialVisit = tutorial_kinds::SnakeBosses,
     .indicatorSource = kSnakeBossTargets,
     .indicatorVisit = indicator_kinds::SnakeBosses,
     .droneType = soundSourceSnakeBoss,
     .droneCount = SlotCount<kSnakeBosses>,
     .droneObject = drone_kinds::SnakeBossObject,
     .script = script_kinds::SnakeBosses},
    // The carrier sails over the low distortions.
    {.name = "carrier",
     .pool = PoolOf<kCarrier>,
     .lendClock = LendGenerator<kCarrier>,
     .lend = lend_kinds::Carrier,
     .wire = {90, wire_kinds::Carrier},
     .reset = {20, reset_kinds::Carrier},
     .empty = {60, empty_kinds::Carrier},
     .start = {10, start_kinds::Carrier},
     .stepPhase = StepPhase::AfterPrompts,
     .step = StepCarrier,
     .collisions = kCarrierCollisions,
     .enemyShotMeets = collision_kinds::EnemyShotCarrier,
     .shown = CarrierShown,
     .bodies = {DrawLayer::Surface, 10, "carrier", false, Bodies<kCarrier>},
     .radarFamily = kRadarCarrier,
     .radarVisit = radar_kinds::CarrierDeck,
     .indicatorSource = kCarrierTargets,
     .indicatorVisit = indicator_kinds::CarrierDeck,
     .droneType = soundSourceCarrier,
     .droneCount = drone_kinds::CarrierCount,
     .droneObject = drone_kinds::CarrierObject,
     .script = script_kinds::Carrier},
    // The map's ambient sound emitters: heard, never stepped or drawn here.
    {.name = "ambient sounds",
     .pool = PoolOf<kAmbientSounds>,
     .lendClock = LendClock<kAmbientSounds>,
     .droneType = soundSourceAmbient,
     .droneCount = drone_kinds::AmbientEmitterCount,
     .droneObject = drone_kinds::AmbientEmitterObject},
};

constexpr size_t kKindCount = std::size(kKinds);

constexpr bool DrawnBefore(const KindDrawing& a, const KindDrawing& b)
{
    return a.item->layer != b.item->layer ? a.item->layer < b.item->layer : a.item->rank < b.item->rank;
}

constexpr size_t CountDrawings()
{
    size_t count = 0;
    for (const WorldKind& kind : kKinds)
        count += (kind.glows.layer != DrawLayer::None ? 1 : 0) + (kind.bodies.layer != DrawLayer::None ? 1 : 0);
    return count;
}

// Every drawing of the table, sorted by layer and rank (a stable insertion
// sort, worked out by the compiler).
constexpr std::array<KindDrawing, CountDrawings()> SortDrawings()
{
    std::array<KindDrawing, CountDrawings()> drawings{};
    size_t count = 0;
    for (const WorldKind& kind : kKinds)
        for (const KindDrawItem* item : {&kind.glows, &kind.bodies})
            if (item->layer != DrawLayer::None)
            {
                size_t at = count++;
                const KindDrawing drawing{&kind, item};
                while (at > 0 && DrawnBefore(drawing, drawings[at - 1]))
                {
                    drawings[at] = drawings[at - 1];
                    at--;
                }
                drawings[at] = drawing;
            }
    return drawings;
}

// The kinds a pass gives a rank (`RankOf` of the row; 0: none), sorted by
// it (a stable insertion sort, worked out by the compiler).
template <auto RankOf>
constexpr size_t CountRanked()
{
    size_t count = 0;
    for (const WorldKind& kind : kKinds)
        count += RankOf(kind) != 0 ? 1 : 0;
    return count;
}

template <auto RankOf>
constexpr std::array<const WorldKind*, CountRanked<RankOf>()> SortRanked()
{
    std::array<const WorldKind*, CountRanked<RankOf>()> kinds{};
    size_t count = 0;
    for (const WorldKind& kind : kKinds)
        if (RankOf(kind) != 0)
        {
            size_t at = count++;
            while (at > 0 && RankOf(kind) < RankOf(*kinds[at - 1]))
            {
                kinds[at] = kinds[at - 1];
                at--;
            }
            kinds[at] = &kind;
        }
    return kinds;
}

constexpr auto kDrawings = SortDrawings();
constexpr auto kAreaKinds = SortRanked<[](const WorldKind& kind) { return kind.areaRank; }>();
constexpr auto kPrepareKinds = SortRanked<[](const WorldKind& kind) { return kind.prepare.rank; }>();
constexpr auto kResetKinds = SortRanked<[](const WorldKind& kind) { return kind.reset.rank; }>();
constexpr auto kEmptyKinds = SortRanked<[](const WorldKind& kind) { return kind.empty.rank; }>();
constexpr auto kWireKinds = SortRanked<[](const WorldKind& kind) { return kind.wire.rank; }>();
constexpr auto kResumeKinds = SortRanked<[](const WorldKind& kind) { return kind.resume.rank; }>();
constexpr auto kFlightClearKinds = SortRanked<[](const WorldKind& kind) { return kind.flightClear.rank; }>();
constexpr auto kStartKinds = SortRanked<[](const WorldKind& kind) { return kind.start.rank; }>();
constexpr auto kWakeKinds = SortRanked<[](const WorldKind& kind) { return kind.wake.rank; }>();
constexpr auto kMissileKinds = SortRanked<[](const WorldKind& kind) { return kind.missileSearch.rank; }>();

// A collision family's place in the lookup: the carrier's (no bit) first,
// then one place per bit; past the end for a value of several bits.
constexpr size_t kCollisionSlots = 17;
constexpr size_t CollisionSlot(uint16_t family)
{
    if (family == 0)
        return 0;
    if ((family & (family - 1)) != 0)
        return kCollisionSlots;
    return static_cast<size_t>(std::countr_zero(family)) + 1;
}

constexpr std::array<const KindCollision*, kCollisionSlots> CollisionLookup()
{
    std::array<const KindCollision*, kCollisionSlots> lookup{};
    for (const WorldKind& kind : kKinds)
        for (const KindCollision& collision : kind.collisions)
            if (CollisionSlot(collision.family) < kCollisionSlots)
                lookup[CollisionSlot(collision.family)] = &collision;
    return lookup;
}

constexpr auto kCollisionLookup = CollisionLookup();

} // namespace

std::span<const WorldKind> WorldKinds()
{
    return {kKinds, kKindCount};
}

std::span<const KindDrawing> WorldKindDrawings()
{
    return kDrawings;
}

std::span<const WorldKind* const> WorldKindsByAreaRank()
{
    return kAreaKinds;
}

const WorldKind* KindOfBallTarget(MegaBallTarget target)
{
    for (const WorldKind& kind : kKinds)
        if (kind.ballTarget == target && target != kMegaBallNoTarget)
            return &kind;
    return nullptr;
}

std::span<const WorldKind* const> WorldKindsByPrepareRank()
{
    return kPrepareKinds;
}

std::span<const WorldKind* const> WorldKindsByResetRank()
{
    return kResetKinds;
}

std::span<const WorldKind* const> WorldKindsByEmptyRank()
{
    return kEmptyKinds;
}

std::span<const WorldKind* const> WorldKindsByWireRank()
{
    return kWireKinds;
}

std::span<const WorldKind* const> WorldKindsByResumeRank()
{
    return kResumeKinds;
}

std::span<const WorldKind* const> WorldKindsByFlightClearRank()
{
    return kFlightClearKinds;
}

std::span<const WorldKind* const> WorldKindsByStartRank()
{
    return kStartKinds;
}

std::span<const WorldKind* const> WorldKindsByWakeRank()
{
    return kWakeKinds;
}

std::span<const WorldKind* const> WorldKindsByMissileRank()
{
    return kMissileKinds;
}

const KindCollision* KindCollisionOf(uint16_t family)
{
    const size_t slot = CollisionSlot(family);
    return slot < kCollisionSlots ? kCollisionLookup[slot] : nullptr;
}
