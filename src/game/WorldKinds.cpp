#include "WorldKinds.h"

#include <array>

#include "CarrierLanding.h"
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

// The table, in the order of the world step. The draw ranks leave room
// between neighbours for a kind drawn between them.
constexpr WorldKind kKinds[] = {
    // Moved by the step itself before the pools (the edge turn and the
    // clamp to the map go with it); drawn under or over the air layer.
    {.name = "player aircraft",
     .pool = PoolOf<kPlayerAircraft>,
     .shown = HasObjects<kPlayerAircraft>,
     .glows = {DrawLayer::Player, 10, "player aircraft glows", false, Glows<kPlayerAircraft>},
     .bodies = {DrawLayer::Player, 11, "player aircraft", false, Bodies<kPlayerAircraft>}},
    {.name = "enemy aircraft",
     .pool = PoolOf<kEnemyAircraft>,
     .stepPhase = StepPhase::BeforePrompts,
     .step = Update<kEnemyAircraft>,
     .shown = HasObjects<kEnemyAircraft>,
     .glows = {DrawLayer::Air, 70, "enemy aircraft glows", true, Glows<kEnemyAircraft>},
     .bodies = {DrawLayer::Air, 71, "enemy aircraft", true, Bodies<kEnemyAircraft>},
     .areaRank = 10,
     .bombStrike = mega_bomb_kinds::EnemyAircraft,
     .ballTarget = kMegaBallEnemyAircraft,
     .ballSearch = mega_ball_kinds::SearchEnemyAircraft,
     .ballStrike = mega_ball_kinds::StrikeEnemyAircraft,
     .radarFamily = kRadarEnemyAircraft,
     .radarVisit = radar_kinds::EnemyAircraft,
     .indicatorSource = kEnemyAircraftTargets,
     .indicatorVisit = indicator_kinds::EnemyAircraft,
     .droneType = soundSourceEnemyAircraft,
     .droneCount = SlotCount<kEnemyAircraft>,
     .droneObject = drone_kinds::EnemyAircraftObject},
    {.name = "helicopters",
     .pool = PoolOf<kHelicopters>,
     .stepPhase = StepPhase::BeforePrompts,
     .step = Update<kHelicopters>,
     .shown = HasObjects<kHelicopters>,
     .glows = {DrawLayer::Air, 60, "helicopter glows", false, Glows<kHelicopters>},
     .bodies = {DrawLayer::Air, 61, "helicopters", false, Bodies<kHelicopters>},
     .areaRank = 20,
     .bombStrike = mega_bomb_kinds::Helicopters,
     .ballTarget = kMegaBallHelicopter,
     .ballSearch = mega_ball_kinds::SearchHelicopters,
     .ballStrike = mega_ball_kinds::StrikeHelicopter,
     .radarFamily = kRadarHelicopters,
     .radarVisit = radar_kinds::Helicopters,
     .indicatorSource = kEnemyHelicopterTargets,
     .indicatorVisit = indicator_kinds::Helicopters,
     .droneType = soundSourceEnemyHelicopter,
     .droneCount = SlotCount<kHelicopters>,
     .droneObject = drone_kinds::HelicopterObject},
    {.name = "goodies",
     .pool = PoolOf<kGoodies>,
     .stepPhase = StepPhase::BeforePrompts,
     .step = Update<kGoodies>,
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
     .droneObject = drone_kinds::GoodyObject},
    // Clouds drift over everything that flies.
    {.name = "clouds",
     .pool = PoolOf<kClouds>,
     .stepPhase = StepPhase::BeforePrompts,
     .step = Update<kClouds>,
     .shown = HasObjects<kClouds>,
     .bodies = {DrawLayer::OverAir, 40, "clouds", false, Bodies<kClouds>}},
    {.name = "doodads",
     .pool = PoolOf<kDoodads>,
     .stepPhase = StepPhase::BeforePrompts,
     .step = Update<kDoodads>,
     .shown = HasObjects<kDoodads>,
     .bodies = {DrawLayer::Ground, 10, "doodads", false, Bodies<kDoodads>}},
    // Teleporters stand over the low distortions and under everything airborne.
    {.name = "teleporters",
     .pool = PoolOf<kTeleporters>,
     .stepPhase = StepPhase::BeforePrompts,
     .step = Update<kTeleporters>,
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
     .stepPhase = StepPhase::AfterPrompts,
     .step = Update<kParticles>,
     .shown = HasObjects<kParticles>,
     .bodies = {DrawLayer::OverAir, 30, "particles", false, DrawParticlePool}},
    {.name = "projectiles",
     .pool = PoolOf<kProjectiles>,
     .stepPhase = StepPhase::AfterPrompts,
     .step = Update<kProjectiles>,
     .shown = ProjectilesShown,
     .bodies = {DrawLayer::Air, 50, "projectile glows and projectiles", true, Bodies<kProjectiles>}},
    {.name = "debris",
     .pool = PoolOf<kDebris>,
     .stepPhase = StepPhase::AfterPrompts,
     .step = Update<kDebris>,
     .shown = HasObjects<kDebris>,
     .glows = {DrawLayer::OverAir, 20, "debris glows", true, Glows<kDebris>},
     .bodies = {DrawLayer::OverAir, 21, "debris", true, Bodies<kDebris>}},
    // The map's decorations and particle emitters; the ground's drawing
    // draws the decorations with the map's layers.
    {.name = "extra layer",
     .pool = PoolOf<kExtraLayer>,
     .stepPhase = StepPhase::AfterPrompts,
     .step = Update<kExtraLayer>},
    {.name = "particle layer",
     .pool = PoolOf<kParticleLayer>,
     .stepPhase = StepPhase::AfterPrompts,
     .step = Update<kParticleLayer>},
    // The searchlight beams glow over everything that flies.
    {.name = "ground units",
     .pool = PoolOf<kGroundUnits>,
     .stepPhase = StepPhase::AfterPrompts,
     .step = StepGroundUnits,
     .shown = HasObjects<kGroundUnits>,
     .glows = {DrawLayer::OverAir, 10, "ground unit glows", false, Glows<kGroundUnits>},
     .bodies = {DrawLayer::Ground, 20, "ground units", false, Bodies<kGroundUnits>},
     .radarFamily = kRadarGroundUnits,
     .radarVisit = radar_kinds::GroundUnits,
     .indicatorSource = kGroundUnitTargets,
     .indicatorVisit = indicator_kinds::GroundUnits,
     .droneType = soundSourceGroundUnit,
     .droneCount = SlotCount<kGroundUnits>,
     .droneObject = drone_kinds::GroundUnitObject},
    // Air barriers draw their own glow within their bodies.
    {.name = "air barriers",
     .pool = PoolOf<kAirBarriers>,
     .stepPhase = StepPhase::AfterPrompts,
     .step = StepAirBarriers,
     .shown = HasObjects<kAirBarriers>,
     .bodies = {DrawLayer::Air, 30, "air barriers", true, Bodies<kAirBarriers>},
     .areaRank = 30,
     .bombStrike = mega_bomb_kinds::AirBarriers,
     .ballTarget = kMegaBallAirBarrier,
     .ballSearch = mega_ball_kinds::SearchAirBarriers,
     .ballStrike = mega_ball_kinds::StrikeAirBarrier,
     .radarFamily = kRadarAirBarriers,
     .radarVisit = radar_kinds::AirBarriers,
     .droneType = soundSourceAirBarrier,
     .droneCount = SlotCount<kAirBarriers>,
     .droneObject = drone_kinds::AirBarrierObject},
    {.name = "map barriers",
     .pool = PoolOf<kMapBarriers>,
     .stepPhase = StepPhase::AfterPrompts,
     .step = Update<kMapBarriers>,
     .shown = HasObjects<kMapBarriers>,
     .bodies = {DrawLayer::Ground, 40, "map barriers", true, Bodies<kMapBarriers>},
     .radarFamily = kRadarMapBarriers,
     .radarVisit = radar_kinds::MapBarriers},
    {.name = "rogues",
     .pool = PoolOf<kRogues>,
     .stepPhase = StepPhase::AfterPrompts,
     .step = Update<kRogues>,
     .shown = HasObjects<kRogues>,
     .glows = {DrawLayer::Air, 80, "rogue glows", false, Glows<kRogues>},
     .bodies = {DrawLayer::Air, 81, "rogues", false, Bodies<kRogues>},
     .radarFamily = kRadarRogues,
     .radarVisit = radar_kinds::Rogues,
     .indicatorSource = kEnemyRogueTargets,
     .indicatorVisit = indicator_kinds::Rogues,
     .droneType = soundSourceRogue,
     .droneCount = SlotCount<kRogues>,
     .droneObject = drone_kinds::RogueObject},
    // The bosses follow the ground families. The air bosses carry no drone.
    {.name = "air bosses",
     .pool = PoolOf<kAirBosses>,
     .stepPhase = StepPhase::AfterPrompts,
     .step = Update<kAirBosses>,
     .shown = HasObjects<kAirBosses>,
     .glows = {DrawLayer::Air, 20, "air boss glows", false, Glows<kAirBosses>},
     .bodies = {DrawLayer::Air, 21, "air bosses", false, Bodies<kAirBosses>},
     .areaRank = 40,
     .bombStrike = mega_bomb_kinds::AirBosses,
     .ballTarget = kMegaBallAirBoss,
     .ballSearch = mega_ball_kinds::SearchAirBosses,
     .ballStrike = mega_ball_kinds::StrikeAirBoss,
     .ballCircle = mega_ball_kinds::AirBossCircle,
     .radarFamily = kRadarAirBosses,
     .radarVisit = radar_kinds::AirBosses,
     .tutorialFamily = kTutorialTargetAirBosses,
     .tutorialVisit = tutorial_kinds::AirBosses,
     .indicatorSource = kBossTargets,
     .indicatorVisit = indicator_kinds::AirBosses},
    // Every searchlight beam lies beneath every ground boss.
    {.name = "ground bosses",
     .pool = PoolOf<kGroundBosses>,
     .stepPhase = StepPhase::AfterPrompts,
     .step = StepGroundBosses,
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
     .radarFamily = kRadarGroundBosses,
     .radarVisit = radar_kinds::GroundBosses,
     .tutorialFamily = kTutorialTargetGroundBosses,
     .tutorialVisit = tutorial_kinds::GroundBosses,
     .indicatorSource = kGroundBossTargets,
     .indicatorVisit = indicator_kinds::GroundBosses,
     .droneType = soundSourceGroundBoss,
     .droneCount = SlotCount<kGroundBosses>,
     .droneObject = drone_kinds::GroundBossObject},
    {.name = "snake bosses",
     .pool = PoolOf<kSnakeBosses>,
     .stepPhase = StepPhase::AfterPrompts,
     .step = StepSnakeBosses,
     .shown = HasObjects<kSnakeBosses>,
     .glows = {DrawLayer::Air, 10, "snake boss glows", false, Glows<kSnakeBosses>},
     .bodies = {DrawLayer::Air, 11, "snake bosses", false, Bodies<kSnakeBosses>},
     .areaRank = 50,
     .bombStrike = mega_bomb_kinds::SnakeBosses,
     .ballTarget = kMegaBallSnakeBoss,
     .ballSearch = mega_ball_kinds::SearchSnakeBosses,
     .ballStrike = mega_ball_kinds::StrikeSnakeBoss,
     .ballCircle = mega_ball_kinds::SnakeBossCircle,
     .radarFamily = kRadarSnakeBosses,
     .radarVisit = radar_kinds::SnakeBosses,
     .indicatorSource = kSnakeBossTargets,
     .indicatorVisit = indicator_kinds::SnakeBosses,
     .droneType = soundSourceSnakeBoss,
     .droneCount = SlotCount<kSnakeBosses>,
     .droneObject = drone_kinds::SnakeBossObject},
    // The carrier sails over the low distortions.
    {.name = "carrier",
     .pool = PoolOf<kCarrier>,
     .stepPhase = StepPhase::AfterPrompts,
     .step = StepCarrier,
     .shown = CarrierShown,
     .bodies = {DrawLayer::Surface, 10, "carrier", false, Bodies<kCarrier>},
     .radarFamily = kRadarCarrier,
     .radarVisit = radar_kinds::CarrierDeck,
     .indicatorSource = kCarrierTargets,
     .indicatorVisit = indicator_kinds::CarrierDeck,
     .droneType = soundSourceCarrier,
     .droneCount = drone_kinds::CarrierCount,
     .droneObject = drone_kinds::CarrierObject},
    // The map's ambient sound emitters: heard, never stepped or drawn here.
    {.name = "ambient sounds",
     .pool = PoolOf<kAmbientSounds>,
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

constexpr size_t CountAreaKinds()
{
    size_t count = 0;
    for (const WorldKind& kind : kKinds)
        count += kind.areaRank != 0 ? 1 : 0;
    return count;
}

constexpr std::array<const WorldKind*, CountAreaKinds()> SortAreaKinds()
{
    std::array<const WorldKind*, CountAreaKinds()> kinds{};
    size_t count = 0;
    for (const WorldKind& kind : kKinds)
        if (kind.areaRank != 0)
        {
            size_t at = count++;
            while (at > 0 && kind.areaRank < kinds[at - 1]->areaRank)
            {
                kinds[at] = kinds[at - 1];
                at--;
            }
            kinds[at] = &kind;
        }
    return kinds;
}

constexpr auto kDrawings = SortDrawings();
constexpr auto kAreaKinds = SortAreaKinds();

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
