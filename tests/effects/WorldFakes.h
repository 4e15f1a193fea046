// Stand-ins for the world the overlay effects are handed at start-up: a
// controlled aircraft that records what it is told, a particle pool that
// records the particles started, and object pools of test objects for the
// item indicator. Each is reset by its constructor; one of each at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "OverlayServices.h"

class VideoTimer;

struct FakeAircraft
{
    FakeAircraft();
    ~FakeAircraft();

    bool present = false;
    double x = 0.0, y = 0.0;
    struct Invincibility
    {
        double seconds;
        bool force;
        double at; // game clock of the call
    };
    std::vector<Invincibility> invincibilities;
    // The clock of the world it flies in, which the calls are timed by.
    const VideoTimer* clock = nullptr;
    int32_t groundTarget = -1; // -1: never written

    const ControlledAircraftOperations operations;
};

struct FakeParticles
{
    FakeParticles();
    ~FakeParticles();

    struct Started
    {
        int32_t kind;
        int32_t count; // 1 for a single particle
        double x, y;
        double velocityX, velocityY;
    };
    std::vector<Started> started;
    // Particles started of a kind (clusters counted by their size).
    int Count(int32_t kind) const;

    const ParticleOperations operations;
};

struct FakePools
{
    FakePools();
    ~FakePools();

    std::vector<IndicatorTarget> pools[kIndicatorTargetSourceCount];
    const IndicatorTargetSources sources;
};
