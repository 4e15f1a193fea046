/*
 * Carries the beacon records of a scenario file into a world and keeps them moving there. Read
 * fills the one global table. Start copies the records that fit the level into the slots of the
 * world's pool, and from then on Step moves those slots and enters them in the collision field
 * under their slot number. ShotMeets and ShipMeets take such a number to find the slot again. The
 * two constant rows near the end hand these functions to the world and to the loading code, and
 * AddBeaconKind registers both rows.
 */
#include "Beacons.h"

#include <cstring>
#include <memory>

#include "Collisions.h"
#include "GameLevel.h"
#include "LoadScreen.h"
#include "Logger.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "PlayerAircraft.h"
#include "Radar.h"
#include "RecordFamilies.h"
#include "ScenarioLoading.h"
#include "World.h"
#include "WorldKinds.h"

BeaconManager beaconManager;

namespace {

// Goes through memcpy because the offset into the raw bytes need not be aligned for a 32-bit read.
// The length isn't checked here: the caller must make sure that four bytes follow the offset.
int32_t Word(const uint8_t* data, size_t offset)
{
    uint32_t word = 0;
    std::memcpy(&word, data + offset, 4);
    return static_cast<int32_t>(MFile::Flip4Bytes(word));
}

} // namespace

// Appends to the table without resetting the count, so records read before stay until
// DeleteResources takes them out. IDs are tried in ascending order and gaps in the numbering are
// skipped.
void BeaconManager::Read(MResourceFile* file, void (*progress)(uint32_t, uint32_t, bool))
{
    for (uint32_t id = beacon_layout::kFirstID; id <= beacon_layout::kLastID; ++id)
    {
        if (!file->ResourceExists(beacon_layout::kType, static_cast<int32_t>(id)))
            continue;
        std::unique_ptr<MResource> resource(file->GetResource(beacon_layout::kType, static_cast<int32_t>(id)));
        const uint8_t* data = resource != nullptr ? resource->GetResourceDataPointer() : nullptr;
        // The length must be known before Word runs, since the last word covers bytes 16 to 19 of
        // the record.
        if (data == nullptr || resource->GetResourceLength() < beacon_layout::kRecordSize)
        {
            LOG_FORMAT("The beacon record %u is too short; it is left out.", id);
            continue;
        }
        // The ID range allows 100 records but the table holds 32, so the highest IDs are the ones
        // that lose out.
        if (count >= kCapacity)
        {
            LOG_FORMAT("There is no room for the beacon record %u; it is left out.", id);
            continue;
        }
        records[count++] = {id,
                            Word(data, beacon_layout::kLevelOffset),
                            Word(data, beacon_layout::kOffsetXOffset),
                            Word(data, beacon_layout::kOffsetYOffset),
                            Word(data, beacon_layout::kVelocityXOffset),
                            Word(data, beacon_layout::kVelocityYOffset)};
        // Reports the number of records in the table so far, and only for a record that was
        // stored.
        if (progress != nullptr)
            progress(static_cast<uint32_t>(count), id, true);
    }
}

// Closes the gaps in place and keeps the order: with 1000, 1001 and 1002 stored, deleting 1001 to
// 1001 moves 1002 to index 1 and leaves a count of 2. Both ends of the range are included, and the
// result is true even if nothing matched.
bool BeaconManager::DeleteResources(uint32_t firstID, uint32_t lastID)
{
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
        if (records[i].id < firstID || records[i].id > lastID)
            records[kept++] = records[i];
    count = kept;
    return true;
}

// The pointer leads into the table itself, so after a DeleteResources it may show another record.
const BeaconRecord* BeaconManager::Find(uint32_t id) const
{
    for (size_t i = 0; i < count; ++i)
        if (records[i].id == id)
            return &records[i];
    return nullptr;
}

size_t BeaconPool::Live() const
{
    size_t live = 0;
    for (const Beacon& beacon : slots)
        live += beacon.active ? 1 : 0;
    return live;
}

Beacon* BeaconPool::FromRecord(uint32_t id)
{
    for (Beacon& beacon : slots)
        if (beacon.active && beacon.recordID == id)
            return &beacon;
    return nullptr;
}

namespace {

std::unique_ptr<KindPool> MakeBeacons()
{
    return std::make_unique<BeaconPool>();
}

void Clear(World& w)
{
    if (BeaconPool* pool = Beacons(w); pool != nullptr)
        pool->Clear();
}

// The level's beacons from the records of its level (and of every level),
// around where the controlled aircraft starts.
void Start(World& w, const GameLevel&)
{
    BeaconPool* pool = Beacons(w);
    if (pool == nullptr)
        return;
    // The level index counts from 0 and the records count levels from 1, so index 0 takes the
    // records marked 1 as well as those marked 0.
    const int32_t level = w.control.levelIndex + 1;
    const PlayerAircraft* ship = w.playerAircraftList.controlledAircraft;
    // Without a controlled aircraft the offsets count from the world's origin. With one at x 500,
    // an offset of -40 puts the beacon at 460.
    const double originX = ship != nullptr ? ship->x : 0.0, originY = ship != nullptr ? ship->y : 0.0;
    // Advances only for a record that fits the level, so the slots fill from 0 without gaps and a
    // seventeenth fitting record is dropped silently. Slots beyond the last one filled are not
    // touched; emptying them is Clear's work.
    size_t slot = 0;
    for (size_t i = 0; i < beaconManager.count && slot < BeaconPool::kCapacity; ++i)
    {
        const BeaconRecord& record = beaconManager.records[i];
        if (record.level != 0 && record.level != level)
            continue;
        Beacon& beacon = pool->slots[slot++];
        // Sets the meeting counters of an earlier beacon in this slot back to zero.
        beacon = Beacon{};
        beacon.active = true;
        beacon.recordID = record.id;
        beacon.x = originX + record.offsetX;
        beacon.y = originY + record.offsetY;
        beacon.velocityX = record.velocityX;
        beacon.velocityY = record.velocityY;
    }
}

// Drifts by the world's step and enters the collision field.
void Step(World& w)
{
    BeaconPool* pool = Beacons(w);
    if (pool == nullptr)
        return;
    const double dt = w.timer.FrameDuration();
    for (size_t slot = 0; slot < BeaconPool::kCapacity; ++slot)
    {
        Beacon& beacon = pool->slots[slot];
        if (!beacon.active)
            continue;
        beacon.x += beacon.velocityX * dt;
        beacon.y += beacon.velocityY * dt;
        // Entered after the move, so that the field holds this step's position. The slot number
        // goes along as the index that the meeting functions receive.
        w.field.AddLargeUnit(beacon.x, beacon.y, BeaconPool::kRadius, static_cast<uint16_t>(slot), kCollisionBeacon);
    }
}

// Only counts the meeting; neither the beacon nor the projectile changes. The index is checked
// against the capacity before it reaches the array.
void ShotMeets(World& w, Projectile&, uint16_t index)
{
    if (BeaconPool* pool = Beacons(w); pool != nullptr && index < BeaconPool::kCapacity)
        pool->slots[index].shotMeetings++;
}

void ShipMeets(World& w, PlayerAircraft&, double, double, uint16_t index)
{
    if (BeaconPool* pool = Beacons(w); pool != nullptr && index < BeaconPool::kCapacity)
        pool->slots[index].shipMeetings++;
}

bool Shown(const World& w)
{
    const BeaconPool* pool = Beacons(w);
    return pool != nullptr && pool->Live() > 0;
}

void RadarPoints(const World& w, RadarObjectVisitor visitor, void* context)
{
    const BeaconPool* pool = Beacons(w);
    if (pool == nullptr)
        return;
    for (const Beacon& beacon : pool->slots)
        if (beacon.active)
        {
            RadarObject object;
            object.x = beacon.x;
            object.y = beacon.y;
            visitor(context, object);
        }
}

// Puts nothing on the screen but counts the call. The counter is mutable because the world is
// const here.
void Draw(const World& w)
{
    if (const BeaconPool* pool = Beacons(w); pool != nullptr)
        pool->framesDrawn++;
}

constexpr KindCollision kBeaconCollisions[] = {
    {.family = kCollisionBeacon, .shotMeets = ShotMeets, .shipAlways = true, .shipMeets = ShipMeets}};

constexpr RecordDeletion kBeaconDeletions[] = {
    {"Deleting beacon resources.",
     [](uint32_t first, uint32_t last) { return beaconManager.DeleteResources(first, last); },
     beacon_layout::kFirstID,
     beacon_layout::kLastID},
};

} // namespace

BeaconPool* Beacons(World& w)
{
    return AddedKindPoolOf<BeaconPool>(w, MakeBeacons);
}

const BeaconPool* Beacons(const World& w)
{
    return AddedKindPoolOf<BeaconPool>(w, MakeBeacons);
}

// With constinit the row is filled in before any dynamic initialization runs, so start-up code can
// use it at any time. Its lambdas capture nothing, which lets them serve as plain function
// pointers.
constinit const WorldKind beaconKind = {
    .name = "beacons",
    .pool = [](const World& w) -> const void* { return Beacons(w); },
    .makePool = MakeBeacons,
    .reset = {200, Clear},
    .empty = {200, Clear},
    .start = {200, Start},
    .stepPhase = StepPhase::BeforePrompts,
    .step = Step,
    .collisions = kBeaconCollisions,
    .shown = Shown,
    .bodies = {DrawLayer::Air, kBeaconDrawRank, "beacons", false, Draw},
    .radar = {kBeaconRadarRank, RadarBlipShape::Point, kBeaconBlip},
    .radarVisit = RadarPoints,
};

constinit const RecordFamily beaconFamily = {
    .name = "beacons",
    .initializeRank = 1,
    .initialize = [] { beaconManager.initialized = true; },
    .install = [](WorldTables& tables) { beaconManager.tables = &tables; },
    .read =
        [](World&) {
            // Records that Read leaves out do not fail the load step; they only show in the log.
            beaconManager.Read(&scenarioResourceFile, LoadScreenCallback);
            return true;
        },
    .loadText = "beacon records read...",
    .deletions = kBeaconDeletions,
};

void AddBeaconKind()
{
    // A function-local static is initialized once, even with several threads calling, so further
    // calls add no second row.
    static const bool added = [] {
        AddWorldKind(beaconKind);
        return AddRecordFamily(beaconFamily);
    }();
    (void)added;
}
