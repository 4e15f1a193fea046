// What an enemy aircraft reads of the layers above it and of families built
// beside it, handed down by the pool (EnemyAircraftList), which the start-up
// and the game fill in before the aircraft fly:
//   - the world's read-only table (WorldTables.h): the difficulty and
//     complexity conversions and the level stage;
//   - the collision field's rectangles and its registration of a unit (the
//     field belongs to the game loop).
// An entry left empty means the service is not there: a conversion leaves the
// value as it is, and an unset field neither clamps nor steers back.
// Beside them, the aircraft's own weapon decision and the placement it hands
// its weapons.
#pragma once

#include <cstdint>

// A rectangle of the field, limits included.
struct EnemyFieldRectangle
{
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool Contains(double x, double y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
};

struct EnemyFlightField
{
    bool set = false;
    // The map bounds.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Outside it an aircraft turns back; inside it a returning one flies on
    // as before; returning and fleeing aircraft aim into the centring one.
    EnemyFieldRectangle steerBack, reentry, centring;
    double centreX = 0, centreY = 0;
    // The sector grid: a coordinate's cell is trunc((c - origin) x scale + 128) & 0x7f.
    double gridOriginX = 0, gridOriginY = 0, gridScale = 1.0 / 128.0;
    // Registers a unit for this world step in the sectors its square covers.
    void (*addLargeUnit)(void* owner, double x, double y, double radius, uint16_t unitIndex, uint32_t kindBits) =
        nullptr;
    void* owner = nullptr;
};

// Where a weapon fires from and at.
struct EnemyWeaponAim
{
    double x = 0, y = 0, velocityX = 0, velocityY = 0, bearing = 0, altitude = 0;
    double targetX = 0, targetY = 0, targetVelocityX = 0, targetVelocityY = 0;
};

// The primary weapon's decision at one step: a weapon at rest starts only
// strictly inside the awareness distance, a firing one keeps firing up to and
// including it and stops beyond it.
enum class EnemyWeaponDecision
{
    kRest,
    kStart,
    kKeepFiring,
    kStop
};

inline EnemyWeaponDecision DecidePrimaryWeapon(bool firing, double distanceSquared, double awarenessSquared)
{
    if (!firing)
        return distanceSquared < awarenessSquared ? EnemyWeaponDecision::kStart : EnemyWeaponDecision::kRest;
    return distanceSquared <= awarenessSquared ? EnemyWeaponDecision::kKeepFiring : EnemyWeaponDecision::kStop;
}
