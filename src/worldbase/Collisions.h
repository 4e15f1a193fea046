// The collision field: the broad phase of collision detection and the keeper
// of the playing field's geometry.
//
// A fixed grid of 128 x 128 square sectors, 128 world units each, is laid over
// the current map. During a world step every object that can be hit enters
// itself (its family and its pool slot) into each sector its bounding square
// covers; the collision passes then visit only the sectors around the object
// they test. Entries name pool slots, never objects: a reader looks the slot
// up in its family's pool and checks that the object is still live.
//
// The same object carries the map bounds, the field's centre and four nested
// rectangles inside the field's edges that the object families use to stay
// clear of the edges.
//
// Everything is a fixed array inside the object: nothing is allocated, and
// emptying the grid touches only sectors that can hold entries. The world
// owns the field (`World::field`) and lends a pointer to it to every pool
// when the pools are made ready; nothing reaches it through a global.
#pragma once

#include <cstdint>

enum CollisionFamily : uint32_t
{
    kCollisionCarrier = 0x0000,
    kCollisionEnemyAircraft = 0x0002,
    kCollisionRogue = 0x0004,
    kCollisionEnemyProjectile = 0x0008,
    kCollisionGroundUnit = 0x0010,
    kCollisionGoody = 0x0020,
    kCollisionMapBarrier = 0x0040,
    kCollisionTeleporter = 0x0080,
    kCollisionBoss = 0x0100,
    kCollisionFlak = 0x0200,
    kCollisionGroundBoss = 0x0400,
    kCollisionTentacle = 0x0800,
    kCollisionSnakeBoss = 0x1000,
    kCollisionAirBarrier = 0x2000,
    kCollisionHelicopter = 0x4000,
    kCollisionParachute = 0x8000,
};

// A family is one bit of 32 (the carrier's is none); the bits the game's
// own families leave free are for new kinds.
struct CollisionEntry
{
    CollisionEntry* link = nullptr;
    uint32_t family = 0;
    uint16_t index = 0;
};
// The wider family still fits the entry in the link's alignment.
static_assert(sizeof(CollisionEntry) <= 2 * sizeof(CollisionEntry*));

struct CollisionSector
{
    CollisionEntry* firstEntry = nullptr;
    CollisionEntry* lastEntry = nullptr;
    uint32_t count = 0;
};

// One rectangle: minimum x, maximum x, minimum y, maximum y.
struct CollisionZone
{
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

class Collisions
{
public:
    static constexpr double kSectorSize = 128.0;
    static constexpr uint32_t kSectorsPerAxis = 128;
    static constexpr uint32_t kSectorCount = kSectorsPerAxis * kSectorsPerAxis;
    static constexpr uint32_t kMaxEntries = 5000;
    static constexpr double kFieldMargin = 512.0;
    static constexpr double kDefaultMaximumFieldSize = 16384.0;
    static constexpr double kEdgeFadeLength = 512.0;
    static constexpr double kSamplingStep = 12.8;
    // The size of a map barrier's sector arrays.
    static constexpr uint32_t kMaxPrecomputedSectors = 256;

    Collisions();
    ~Collisions();
    Collisions(const Collisions&) = delete;
    Collisions& operator=(const Collisions&) = delete;

    // Clears everything and sets the flag; may be called again.
    bool Initialize();

    void SetCollisionField(double minX, double maxX, double minY, double maxY);
    void AddLargeUnit(double x, double y, double radius, uint16_t index, uint32_t family);
    uint32_t GetPrecomputedSectorCoordinates(float x1, float y1, float x2, float y2, float halfWidth,
                                             uint16_t* columns, uint16_t* rows) const;
    void AddPrecomputedSectorCoordinates(uint32_t count, const uint16_t* columns, const uint16_t* rows,
                                         uint16_t index, uint32_t family);
    void GetEdgeMovementParameters(double x, double y, double heading, double* fraction, double* inverse) const;
    double GetEdgeVelocityFraction(double x, double y) const;
    void MovePointInsideTargetFlightBoundary(double x, double y, double* outX, double* outY) const;
    // Empties every sector that may hold entries; first thing in every world step.
    void ClearSectors();

    // Kept for the families' interface; they have no effect.
    void AddGiantUnit() {}
    void AddMegaUnit() {}
    void Update() {}
    // The sector of a point, nothing entered.
    void AddPointUnit(double x, double y, uint32_t family, uint16_t* column, uint16_t* row) const;
    // Appends one entry to one sector under the same entry limit.
    void AddNewObject(uint16_t column, uint16_t row, uint16_t index, uint32_t family);

    // The sector number of a coordinate on an axis whose field starts at `fieldMin`.
    uint16_t SectorOf(double c, double fieldMin) const;
    const CollisionSector& Sector(uint32_t column, uint32_t row) const { return sectors[column * kSectorsPerAxis + row]; }

    int32_t initialized = 0;
    double inverseSectorSize = 1.0 / kSectorSize;
    CollisionEntry entries[kMaxEntries];
    uint16_t entriesUsed = 0;
    CollisionSector sectors[kSectorCount];
    uint16_t sectorsAcross = 0;
    uint16_t sectorsDown = 0;
    double fieldMinX = 0, fieldMinY = 0, fieldMaxX = 0, fieldMaxY = 0;
    double mapMinX = 0, mapMinY = 0, mapMaxX = 0, mapMaxY = 0;
    double mapWidth = 0, mapHeight = 0;
    double fieldCenterX = 0, fieldCenterY = 0;
    double maximumFieldSize = kDefaultMaximumFieldSize;
    CollisionZone edgeZone, openZone, goodyZone, targetFlightBoundary;

private:
    void Clear();
    void AppendEntry(uint32_t sector, uint16_t index, uint32_t family);

    // Sectors outside the field's block that received an entry in this step,
    // so that emptying reaches them too (at most one per entry).
    uint16_t outsideSectors[kMaxEntries] = {};
    uint16_t outsideSectorCount = 0;
};
