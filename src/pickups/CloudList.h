// The pool of clouds: 100 slots allocated once at start-up. The level start
// starts the level's clouds from 'MOLN' records, the world step updates the
// pool through the list's Update and the draw pass draws it after the
// particles.
//
// The world owns the pool (`World::clouds`).
#pragma once

#include <cstdint>

#include "Cloud.h"
#include "LinkedObjectList.h"
#include "ViewTransform.h"
#include "Trigonometry.h"

class CloudManager;
struct WorldTables;
class Collisions;
class VideoTimer;

class CloudList : public LinkedObjectList<Cloud>
{
public:
    static constexpr uint16_t kCapacity = 100;

    CloudList();
    ~CloudList();
    CloudList(const CloudList&) = delete;
    CloudList& operator=(const CloudList&) = delete;

    // Allocates the slots (once) and prepares every cloud.
    bool Initialize();
    // Starts a cloud of the record at `recordIndex` (a table index of the
    // cloud manager) at (x, y). `started` (may be null) gets the cloud, or
    // null when the pool is full. False (logged) when nothing started.
    bool StartCloud(uint32_t recordIndex, double x, double y, Cloud** started);
    // The same from a record's resource ID.
    bool StartCloudWithResourceID(uint32_t resourceID, double x, double y, Cloud** started);

    int32_t initialized = 0;
    // The world's clock, lent before Initialize to every cloud (lent none,
    // the pool is not made ready).
    const VideoTimer* videoTimer = nullptr;
    CloudManager* cloudManager = nullptr;
    // The world's table the records are read from, set by the start-up before
    // Initialize; without one the pool cannot be made ready.
    const WorldTables* tables = nullptr;
    Trigonometry trigonometry;
    // The world's collision field, set by whoever makes the pool ready before
    // Initialize, which lends it to every object; none: no object is made ready.
    Collisions* collisions = nullptr;
    // The world's generator, lent before Initialize to every cloud (none:
    // each draws from its own).
    LentGenerator random;
};
