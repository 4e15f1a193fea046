// A kind of world object that is not the game's own, written only here: the
// beacons, which drift at a constant velocity, take the player's shots, mark
// each meeting with the controlled aircraft and show on the radar. They come with a record
// family of their own (the beacon records of a scenario file), read by a load
// step of their own and placed by the level build. Adding them
// (AddBeaconKind) proves that a new kind needs no edit of the game's sources.
// Free of any test framework.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "KindPool.h"
#include "PlatformFolders.h"
#include "Radar.h"

class MResourceFile;
struct WorldKind;
struct RecordFamily;
struct World;
struct WorldTables;

// The stored beacon record: five 32-bit signed words in the file's byte
// order, 20 bytes.
namespace beacon_layout {
constexpr uint32_t kType = FourCharCode("BCON");
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1099;
constexpr size_t kRecordSize = 20;
// The level the beacon stands in, 1 the first; 0: every level.
constexpr size_t kLevelOffset = 0;
// Where it starts, in world units from where the controlled aircraft starts.
constexpr size_t kOffsetXOffset = 4;
constexpr size_t kOffsetYOffset = 8;
// Its velocity, in world units per second.
constexpr size_t kVelocityXOffset = 12;
constexpr size_t kVelocityYOffset = 16;
} // namespace beacon_layout

struct BeaconRecord
{
    uint32_t id = 0;
    int32_t level = 0;
    int32_t offsetX = 0, offsetY = 0;
    int32_t velocityX = 0, velocityY = 0;
};

// The beacon records of the scenario loaded.
class BeaconManager
{
public:
    static constexpr size_t kCapacity = 32;

    // Reads every beacon record of `file`, calling `progress` for each one
    // read; a record shorter than its layout is refused with a log line.
    void Read(MResourceFile* file, void (*progress)(uint32_t number, uint32_t resourceID, bool read));
    bool DeleteResources(uint32_t firstID, uint32_t lastID);
    const BeaconRecord* Find(uint32_t id) const;

    std::array<BeaconRecord, kCapacity> records{};
    size_t count = 0;
    // Set by the start-up through the family's row.
    bool initialized = false;
    const WorldTables* tables = nullptr;
};
extern BeaconManager beaconManager;

struct Beacon
{
    bool active = false;
    uint32_t recordID = 0;
    double x = 0.0, y = 0.0;
    double velocityX = 0.0, velocityY = 0.0;
    uint32_t shipMeetings = 0;
    uint32_t shotMeetings = 0;
};

// The world's beacons: a fixed number of slots, made with the world.
class BeaconPool : public KindPool
{
public:
    static constexpr size_t kCapacity = 16;
    static constexpr double kRadius = 24.0;

    void Clear()
    {
        slots.fill(Beacon{});
        framesDrawn = 0;
    }
    size_t Live() const;
    // The live beacon made from record `id`; none.
    Beacon* FromRecord(uint32_t id);

    std::array<Beacon, kCapacity> slots{};
    // Frames the beacons were drawn in.
    mutable uint32_t framesDrawn = 0;
};

// The beacons' collision family: a bit above the 16 the game's own families
// use.
constexpr uint32_t kCollisionBeacon = 1u << 20;
// Where the beacons are drawn: in the air layer, between the goodies and the
// projectiles.
constexpr uint8_t kBeaconDrawRank = 45;
// Where the beacons come in a radar update (after the teleporters, before
// the helicopters), and their blip: the warp point's, which the radar shows
// of its own only once a level's warp-out is ready.
constexpr uint8_t kBeaconRadarRank = 45;
constexpr int16_t kBeaconBlip = Radar::kBlipWarpPoint;

// The pool of `w`; none in a world made before the kind was added.
BeaconPool* Beacons(World& w);
const BeaconPool* Beacons(const World& w);

extern const WorldKind beaconKind;
extern const RecordFamily beaconFamily;

// Adds the kind and its record family, once per process, before the start-up
// and before any world that is to hold beacons is made.
void AddBeaconKind();
