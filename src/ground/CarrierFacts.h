// What the ground units know of the world's carrier: whether it is there,
// where it is and which way it heads, its safe zone and its bounding box.
// The world fills it once from its carrier (CarrierFactsOf) and lends it to
// the ground units' lists, which hand it to each unit. The carrier moves while
// the units run, so the facts point at its fields and are read when used.
// Empty facts (the default) are no carrier: no safe zone, no deck.
#pragma once

// What every enemy launch hands the new craft of the carrier: references to
// its presence flag, position and heading, and its safe-zone half size and
// bounding box (the aim rectangle of bombing runs), of the carrier a family
// was lent. All empty without a carrier.
struct CarrierLaunch
{
    bool* present = nullptr;
    double* x = nullptr;
    double* y = nullptr;
    double* heading = nullptr;
    double halfSize = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
};

struct CarrierFacts
{
    bool* present = nullptr;
    double* x = nullptr;
    double* y = nullptr;
    double* heading = nullptr;
    // Below 0 while the carrier has no safe zone.
    const float* safeZoneHalfSize = nullptr;
    const float* boundingRadius = nullptr;
    const float* boxLeft = nullptr;
    const float* boxRight = nullptr;
    const float* boxBottom = nullptr;
    const float* boxTop = nullptr;

    // Filled from a carrier.
    bool Known() const { return present != nullptr; }
    // Whether (px, py) stands in the carrier's safe square; never without a carrier.
    bool InSafeZone(double px, double py) const;
};

CarrierLaunch CarrierLaunchValues(const CarrierFacts& carrier);
