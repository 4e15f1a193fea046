#include <cmath>

#include "CollisionMeetings.h"
#include "KindRow.h"
#include "PoolWalk.h"
#include "RadarPoints.h"
#include "TeleporterList.h"
#include "WorldDroneSources.h"

using namespace kind_row;

namespace {

constexpr auto kTeleporters = [](auto& w) { return &w.teleporterList; };

// Its making ready, clearing and starting.

void Wire(World& w)
{
    w.teleporterList.complexity = &w.tables->conversions;
    w.teleporterList.collisions = &w.field;
    w.teleporterList.tables = w.tables;
    w.teleporterList.Initialize();
}

// Every teleporter of the pool is out of play at once; the pool's update
// then empties the active list.
void EmptyTeleporters(TeleporterList& pool)
{
    for (uint16_t i = 0; i < pool.numberAllocated; ++i)
    {
        Teleporter* teleporter = pool.GetObject(i);
        teleporter->state = Teleporter::kInactive;
        teleporter->objectActive = false;
    }
    pool.Update();
}

void Empty(World& w)
{
    EmptyTeleporters(w.teleporterList);
}

void Start(World& w, const GameLevel& level)
{
    uint32_t number = 0;
    for (uint32_t group = 0; group < level.teleporters.number; ++group)
        for (uint32_t k = 0; k < level.teleporters.groups[group].drawnCount; ++k, ++number)
        {
            double x = 0.0, y = 0.0;
            TeleporterStartPoint(w, number, &x, &y);
            const double heading = w.random.Angle();
            const GameLevel::Group& kind = level.teleporters.groups[group];
            // The group's resource ID is the number the destinations pair teleporters by.
            w.teleporterList.StartTeleporter(kind.resourceIndex, kind.resourceID, x, y, heading, 32.0, nullptr);
        }
}

// What meets it, and the mega specials.

// The teleporter named by an entry when it is in its pool's list and
// active; null otherwise.
Teleporter* LinkedTeleporter(World& w, uint16_t index)
{
    TeleporterList* pool = &w.teleporterList;
    if (!pool->initialized)
        return nullptr;
    Teleporter* teleporter = pool->GetClampedObject(index);
    if (teleporter == nullptr || !TeleporterList::SlotOf(teleporter)->linked || !teleporter->objectActive)
        return nullptr;
    return teleporter;
}

// A bullet or beam of the player's side against a teleporter that can be hit:
// graded on the teleporter's collision radius, the rule called above 0.
void ProjectileMeetsTeleporter(World& w, Projectile& projectile, uint16_t index)
{
    Teleporter* teleporter = LinkedTeleporter(w, index);
    if (teleporter == nullptr ||
        (teleporter->state != Teleporter::kReady && teleporter->state != Teleporter::kHit))
        return;
    const double px = projectile.positionX, py = projectile.positionY;
    const double r2 = teleporter->collisionRadiusSquared;
    if (!meeting::WithinBounds(px, py, teleporter->x, teleporter->y, teleporter->collisionRadius, r2))
        return;
    double ix = 0.0, iy = 0.0;
    const double q = ComputeImpact(teleporter->x, teleporter->y, px, py, projectile.velocityX, projectile.velocityY,
                                   &ix, &iy);
    const double damage = GradedDamage(meeting::Power(projectile), q, r2);
    if (damage > 0.0)
        DamageTeleporter(w, teleporter, damage, ix, iy);
    projectile.Terminate(false);
}

// A random point of the map's bounds, x drawn first.
void MapPoint(RandomGenerator& random, const Collisions& field, double* x, double* y)
{
    *x = field.mapMinX + random.Unit() * (field.mapMaxX - field.mapMinX);
    *y = field.mapMinY + random.Unit() * (field.mapMaxY - field.mapMinY);
}

// Where teleporter `source` sends the ship, which stood at (x, y): another
// teleporter (returned, and the point set to it) or a point (null returned).
Teleporter* TeleportDestination(World& w, const Collisions& field, Teleporter& source, double x, double y, double* toX,
                                double* toY)
{
    TeleporterList& pool = w.teleporterList;
    uint32_t mode = source.properties.destinationMode;
    if (mode == kTeleportRandomMode)
        mode = static_cast<uint32_t>(w.random.Unit() * 5.0) % 5 + 1;
    const uint32_t n = pool.LinkedCount();
    auto at = [&](uint32_t k) {
        TeleporterList::Slot* slot = pool.firstObject;
        for (; slot != nullptr && k > 0; --k)
            slot = slot->nextInList;
        return slot;
    };
    Teleporter* chosen = nullptr;
    switch (mode)
    {
    case kTeleportAnyTeleporter:
        for (int draw = 0; n > 1 && draw < 101 && chosen == nullptr; ++draw)
        {
            Teleporter* candidate = at(static_cast<uint32_t>(n * w.random.Unit()) % n);
            if (candidate != nullptr && candidate != &source)
                chosen = candidate;
        }
        break;
    case kTeleportAtDistance:
    {
        const double angle = w.random.Unit() * 2.0 * meeting::kPi;
        const double d = source.properties.destinationDistance;
        *toX = std::fmin(std::fmax(x + d * std::cos(angle), field.mapMinX), field.mapMaxX);
        *toY = std::fmin(std::fmax(y + d * std::sin(angle), field.mapMinY), field.mapMaxY);
        return nullptr;
    }
    case kTeleportSameNumber:
        if (n > 1)
        {
            Teleporter* collected[16];
            uint32_t k = 0;
            for (TeleporterList::Slot* slot = pool.firstObject; slot != nullptr && k < 16; slot = slot->nextInList)
                if (slot != &source && slot->teleporterNumber == source.teleporterNumber)
                    collected[k++] = slot;
            if (k > 0)
                chosen = collected[static_cast<uint32_t>(k * w.random.Unit()) % k];
        }
        break;
    case kTeleportNextOfNumber:
        if (n > 1)
        {
            TeleporterList::Slot* slot = pool.firstObject;
            while (slot != nullptr && slot != &source)
                slot = slot->nextInList;
            for (slot = slot != nullptr ? slot->nextInList : nullptr; slot != nullptr && chosen == nullptr;
                 slot = slot->nextInList)
                if (slot->teleporterNumber == source.teleporterNumber)
                    chosen = slot;
            // Past the end of the list, from its head again: the source itself may be the one.
            for (slot = pool.firstObject; slot != nullptr && chosen == nullptr; slot = slot->nextInList)
                if (slot == &source || slot->teleporterNumber == source.teleporterNumber)
                    chosen = slot;
        }
        break;
    default:
        // A map point: mode 1, and the modes that name no destination (0, or
        // a redraw of 4) take it too rather than leave the ship unmoved.
        break;
    }
    if (chosen == nullptr)
    {
        MapPoint(w.random, field, toX, toY);
        return nullptr;
    }
    *toX = chosen->x;
    *toY = chosen->y;
    return chosen;
}

// The controlled aircraft within an armed teleporter's capture radius: it is
// taken to the destination the teleporter's record chooses.
void ShipMeetsTeleporter(World& w, PlayerAircraft& ship, const Collisions& field, double x, double y, uint16_t index)
{
    Teleporter* source = LinkedTeleporter(w, index);
    if (source == nullptr || source->state != Teleporter::kReady)
        return;
    const double C = source->captureRadius;
    const double dx = x - source->x, dy = y - source->y;
    if (std::fabs(dx) > C || std::fabs(dy) > C || dx * dx + dy * dy > source->captureRadiusSquared)
        return;
    double toX = 0.0, toY = 0.0;
    if (Teleporter* destination = TeleportDestination(w, field, *source, x, y, &toX, &toY))
        destination->ShipEmerged();
    ship.x = toX;
    ship.y = toY;
    ship.ShipWasTeleported();
    if (source->properties.keepHeading != 1)
    {
        ship.heading = w.random.Unit() * 2.0 * meeting::kPi;
        ship.trackHeading = static_cast<float>(ship.heading);
    }
    w.statistics.Count(kCombatTeleported);
}

void ShotTeleporter(World& w, Projectile& shot, uint16_t index)
{
    ProjectileMeetsTeleporter(w, shot, index);
}

void ShipTeleporter(World& w, PlayerAircraft& ship, double x, double y, uint16_t index)
{
    ShipMeetsTeleporter(w, ship, w.field, x, y, index);
}

constexpr KindCollision kTeleporterCollisions[] = {
    {.family = kCollisionTeleporter,
     .shotMeets = ShotTeleporter,
     .shipAlways = true,
     .shipMeets = ShipTeleporter}};

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

using drone_sources::PlacedObject;
using pool_walk::Walk;
using radar_points::Offer;
using radar_points::Point;

// Active teleporters, whatever their state.
void RadarTeleporters(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.teleporterList, [&](const Teleporter& teleporter) {
        if (teleporter.objectActive)
            Point(visitor, context, teleporter.x, teleporter.y);
        return false;
    });
}

// The teleporters the tutorial may point at: active, ready or hit, in pool
// order, until the visitor has found its teleporter.
bool TutorialTeleporters(const World& w, TutorialTargetVisitor visitor, void* context)
{
    bool found = false;
    Walk(&w.teleporterList, [&](const Teleporter& teleporter) {
        found = teleporter.objectActive &&
                (teleporter.state == Teleporter::kReady || teleporter.state == Teleporter::kHit) &&
                Offer(visitor, context, teleporter.x, teleporter.y, teleporter.collisionRadius);
        return found;
    });
    return found;
}

bool TeleporterObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    return PlacedObject(&w.teleporterList, index, &TeleporterPropertiesResource::droneSoundFlag,
                        &TeleporterPropertiesResource::droneSoundIndex, out);
}

} // namespace

void TeleporterStartPoint(World& w, uint32_t number, double* x, double* y)
{
    // The boss layer places the first twenty teleporters when their slot is
    // on; the others, and those of an empty slot, take a random point.
    if (w.layers.bossLayer.GetBossPlacementLocation(BossLayer::kTeleporter, number, x, y))
        return;
    const Collisions* field = &w.field;
    *x = Uniform(w.random, field->mapMinX + 512, field->mapMaxX - 512);
    *y = Uniform(w.random, field->mapMinY + 512, field->mapMaxY - 512);
}

// Teleporters stand over the low distortions and under everything airborne.
constinit const WorldKind world_kinds::Teleporters = {
    .name = "teleporters",
    .pool = PoolOf<kTeleporters>,
    .lend = LendPlayerAndEffects<kTeleporters>,
    .wire = {50, Wire},
    .reset = {120, Clear<kTeleporters>},
    .empty = {120, Empty},
    .start = {40, Start},
    .stepPhase = StepPhase::BeforePrompts,
    .step = Update<kTeleporters>,
    .collisions = kTeleporterCollisions,
    .shown = HasObjects<kTeleporters>,
    .glows = {DrawLayer::Surface, 20, "teleporter glows", false, Glows<kTeleporters>},
    .bodies = {DrawLayer::Surface, 21, "teleporters", false, Bodies<kTeleporters>},
    .radar = {40, RadarBlipShape::Point, Radar::kBlipTeleporter},
    .radarVisit = RadarTeleporters,
    .prompt = {20, kTutorialTeleporters, kTutorialOwnRadius},
    .tutorialVisit = TutorialTeleporters,
    .droneType = soundSourceTeleporter,
    .droneCount = SlotCount<kTeleporters>,
    .droneObject = TeleporterObject,
};
