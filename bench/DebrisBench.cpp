// The debris pool under full load and the start of explosions, counting heap
// allocations: neither a world step nor a start may allocate.
//
// DebrisUpdate: one world step of DebrisList::Update with 499 live pieces
// (all the pool hands out) that spin, drift with drag and trail particles.
// Reports the median step time of the repetitions and allocations per step.
//
// ExplosionStart: ExplosionManager::StartExplosion of a record with three
// particle clusters and two debris clusters into emptied pools. Reports the
// median time of a start and allocations per start.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "CountedAllocations.h"
#include "DebrisList.h"
#include "DebrisManager.h"
#include "ExplosionManager.h"
#include "InterleavedRatio.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "RandomNumber.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "SpriteRecordBuilder.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

constexpr uint32_t kSheetID = 20000;

// The world's clock, the sheet, managers and pools with one particle kind, one
// debris kind and one explosion; false when any cannot be set up.
bool SetUpWorld()
{
    static bool ready = false;
    static bool good = false;
    if (ready)
        return good;
    ready = true;
    trigonometry.Initialize();
    world.timer.ResetTiming(videoTimerFixedStep);
    spriteManager.Initialize();
    const std::vector<uint8_t> sheet = SpriteRecordBuilder(ResourceLayout::HostByteOrder())
                                           .Format(SpriteRecord::kRGBA)
                                           .Size(64, 16)
                                           .Grid(4, 1)
                                           .Frames(0, 3)
                                           .FrameRate(12)
                                           .Fill({200, 200, 200, 255})
                                           .Build();
    // The explosions (handed the world's effects) and the pieces start their
    // particles and pieces in the world's pools.
    world.effects.debris->effects = &world.effects;
    // The records they start from, through a table of the benchmark's own.
    static WorldTables tables;
    tables.records.debris = &debrisManager;
    tables.records.particles = &particleManager;
    tables.records.explosions = &explosionManager;
    explosionManager.tables = world.effects.debris->tables = &tables;
    debrisManager.tables = world.effects.particles->tables = &tables;
    if (!spriteManager.InitializeNewSpriteFromData(sheet.data(), static_cast<uint32_t>(sheet.size()), kSheetID) ||
        !particleManager.Initialize() || !world.effects.particles->InitializeParticles() || !debrisManager.Initialize() ||
        !world.effects.debris->Initialize() || !explosionManager.Initialize())
        return false;
    particleManager.CreateNewDefaultParticle(MString("trail"));
    particleManager.GetParticle(0)->imageID = kSheetID;
    debrisManager.CreateNewDefaultDebris(MString("shard"));
    DebrisPropertiesResource& d = *debrisManager.GetDebris(0);
    d.imageID = kSheetID;
    d.lifetime = 1e6f, d.gravity = 1e-3f, d.elevationMin = d.elevationMax = 80;  // they stay aloft for the run
    d.spins = 1, d.spinRateMin = 90, d.spinRateMax = 360, d.useDrag = 1, d.drag = 0.1f;
    d.flightParticleUsed = 1, d.flightParticleID = 1000, d.flightParticleRate = 5;
    debrisManager.UpdateExternalReferences();
    explosionManager.CreateNewDefaultExplosion(MString("blast"));
    ExplosionPropertiesResource& e = *explosionManager.GetExplosion(0);
    for (uint32_t n = 0; n < 3; n++)
        e.particleID[n] = 1000, e.particleCount[n] = 20;
    for (uint32_t n = 0; n < 2; n++)
        e.debrisID[n] = 1000, e.debrisCount[n] = 8;
    explosionManager.UpdateExternalReferences();
    good = true;
    return good;
}

void EmptyPools()
{
    ParticleList& particles = *world.effects.particles;
    for (Particle* p = particles.GetFirstLinkedObject(); p != nullptr; p = particles.GetNextLinkedObject())
        p->objectActive = false;
    particles.Update();
    DebrisList& debris = *world.effects.debris;
    for (Debris* p = debris.GetFirstLinkedObject(); p != nullptr; p = debris.GetNextLinkedObject())
        p->objectActive = false;
    debris.Update();
}

void DebrisUpdate(benchmark::State& state)
{
    if (!SetUpWorld())
    {
        state.SkipWithError("the world could not be set up");
        return;
    }
    EmptyPools();
    world.random.Seed(1);
    world.effects.debris->StartDebrisCluster(0, nullptr, DebrisList::kCapacity, 512, 384, 1000, 0, 0);
    constexpr int kStepsPerRound = 100;
    std::vector<double> stepMs;
    uint64_t allocations = 0, steps = 0;
    for (auto _ : state)
    {
        const uint64_t before = allocationCount.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kStepsPerRound; i++)
        {
            world.timer.TimeFrame();
            world.effects.debris->Update();
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
        steps += kStepsPerRound;
        stepMs.push_back(ms / kStepsPerRound);
        // The trail particles are not what is measured: the particle pool is emptied between rounds.
        ParticleList& particles = *world.effects.particles;
        for (Particle* p = particles.GetFirstLinkedObject(); p != nullptr; p = particles.GetNextLinkedObject())
            p->objectActive = false;
        particles.Update();
    }
    if (world.effects.debris->numberObjects != DebrisList::kCapacity - 1)
        state.SkipWithError("pieces ended during the run");
    state.counters["live"] = world.effects.debris->numberObjects;
    state.counters["median_ms_per_step"] = bench::Median(stepMs);
    state.counters["allocations_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(DebrisUpdate)->Iterations(30)->Unit(benchmark::kMillisecond);

void ExplosionStart(benchmark::State& state)
{
    if (!SetUpWorld())
    {
        state.SkipWithError("the world could not be set up");
        return;
    }
    std::vector<double> startUs;
    uint64_t allocations = 0, starts = 0;
    for (auto _ : state)
    {
        EmptyPools();
        const uint64_t before = allocationCount.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        explosionManager.StartExplosion(&world.effects, 0, nullptr, 512, 384, 20, 0, 0, 0);
        const auto end = std::chrono::steady_clock::now();
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
        startUs.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        starts++;
    }
    state.counters["median_us_per_start"] = bench::Median(startUs);
    state.counters["allocations_per_start"] = static_cast<double>(allocations) / static_cast<double>(starts);
}
BENCHMARK(ExplosionStart)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
