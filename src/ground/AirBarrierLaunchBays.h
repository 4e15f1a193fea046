// The four launch bays of an air barrier: each sends out an enemy aircraft of
// its record every launch interval, after a warning (a tenth of the interval)
// in which the aircraft's image fades in over the bay. The bays sit on the
// barrier's body point and turn with its heading; a bay waits while the
// enemy aircraft pool is full.
#pragma once

#include <cstdint>

#include "ViewTransform.h"

class AirBarrier;
class SpriteImage;

class AirBarrierLaunchBays
{
public:
    static constexpr uint32_t kBays = 4;

    struct Bay
    {
        double warningStart = 0, launchTime = 0;
        SpriteImage* aircraftImage = nullptr;
        double x = 0, y = 0, heading = 0;
        double warningFade = 1;
    };

    // The bays of the barrier's newly loaded record: the first launch of a
    // used bay between one and two intervals from `now`.
    void Start(AirBarrier& barrier, double now);
    // One step: launches what is due and fades the warnings in.
    void Update(const AirBarrier& barrier, double now);
    // The warnings' aircraft images over their bays.
    void DrawWarnings(const AirBarrier& barrier, const ViewTransform& view) const;

    Bay bays[kBays];
    double warningLength = 0;

private:
    // The bay's place and heading on the barrier as it stands.
    static void Place(Bay& bay, const AirBarrier& barrier, uint32_t i);
};
