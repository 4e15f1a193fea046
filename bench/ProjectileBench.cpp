// The projectile pool under full load: all 250 slots live, a mix of bullets
// (waves, jitter, side acceleration, spin), missiles locked on a target that
// moves (guidance 2), beams and bombs, every one of them living for the
// whole run.
//
// ProjectileUpdate: one world step of ProjectileList::Update. Goal: no heap
// allocation per step, and well under 0.05 ms per step. Reports the median
// step time of the repetitions, its ratio to the 0.05 ms budget, and
// allocations per step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "CountedAllocations.h"
#include "InterleavedRatio.h"
#include "ParticleManager.h"
#include "ProjectileList.h"
#include "ProjectileManager.h"
#include "RandomNumber.h"
#include "ScenarioRecords.h"
#include "SpriteManager.h"
#include "SpriteRecordBuilder.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "WorldTables.h"

namespace {

constexpr double kBudgetMs = 0.05;
constexpr uint32_t kSheetID = 20000;

uint32_t targetAlive = 1;
double targetX = 500, targetY = 400;

// Fills `pool`, the benchmark's own, made ready here.
bool FillPool(ProjectileList& pool)
{
    static WorldTables tables;
    // The clock the steps move, lent to the shots through a table of it alone.
    static EffectPools effects;
    static ProjectileServices services;
    static bool ready = false;
    if (!ready)
    {
        trigonometry.Initialize();
        videoTimer.ResetTiming(videoTimerFixedStep);
        effects.timer = &videoTimer;
        services.effects = &effects;
        spriteManager.Initialize();
        const std::vector<uint8_t> sheet = SpriteRecordBuilder(ResourceLayout::HostByteOrder())
                                               .Format(SpriteRecord::kRGBA)
                                               .Size(64, 16)
                                               .Grid(4, 1)
                                               .Frames(0, 3)
                                               .FrameRate(12)
                                               .Fill({255, 255, 255, 128})
                                               .Build();
        // The shots' kinds, through a table of the benchmark's own.
        tables.records.projectiles = &projectileManager;
        tables.records.particles = &particleManager;
        projectileManager.tables = &tables;
        if (!spriteManager.InitializeNewSpriteFromData(sheet.data(), static_cast<uint32_t>(sheet.size()), kSheetID) ||
            !particleManager.Initialize() || !projectileManager.Initialize())
            return false;
        using Record = ProjectilePropertiesResource;
        for (uint32_t kind = Record::kBullet; kind <= Record::kBomb; kind++)
        {
            projectileManager.CreateNewDefaultProjectile(MString("busy"));
            Record& r = *projectileManager.GetProjectile(kind - 1);
            r.imageID = kSheetID;
            r.projectileType = kind;
            r.bulletLifetime = r.missileLifetime = r.beamLifetime = 1e6f;
            r.bombFallTime = 1e6f;
            r.bulletSideAcceleration = 20, r.forwardWaveAmplitude = 3, r.sideWaveAmplitude = 4;
            r.jitterEnabled = 1, r.jitterAngle = 5, r.jitterInterval = 0.05f, r.spinRate = 90;
            r.missileGuidance = 2, r.missileMinTurnRate = 90, r.missileMaxTurnRate = 270;
            r.animateOverLifetime = 1;
        }
        ready = true;
    }
    pool.tables = &tables;
    if (pool.initialized == 0 && !pool.Initialize(&services))
        return false;
    pool.TerminateAll();
    pool.Draws().Seed(1);
    for (uint16_t i = 0; i < ProjectileList::kCapacity; i++)
    {
        Projectile* shot = nullptr;
        if (!pool.StartProjectile(i % 4, 10.0 * (i % 25), 10.0 * (i / 25), i * 0.1, 20, 1, 0, 0, &shot,
                                  Projectile::kProjectileOwnerPlayer, false, 2.0))
            return false;
        if (shot->projectileType == ProjectilePropertiesResource::kMissile)
            shot->NewTargetAcquired(Projectile::kMissileTargetEnemy, &targetAlive, &targetAlive, &targetX, &targetY,
                                    10);
    }
    return pool.Count() == ProjectileList::kCapacity;
}

void ProjectileUpdate(benchmark::State& state)
{
    const auto pool = std::make_unique<ProjectileList>();
    if (!FillPool(*pool))
    {
        state.SkipWithError("the projectile pool could not be set up and filled");
        return;
    }
    constexpr int kStepsPerRound = 100;
    std::vector<double> stepMs;
    uint64_t allocations = 0, steps = 0;
    for (auto _ : state)
    {
        const uint64_t before = allocationCount.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kStepsPerRound; i++)
        {
            videoTimer.TimeFrame();
            targetX = 500 + 200 * std::sin(videoTimer.clock);
            pool->Update();
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
        steps += kStepsPerRound;
        stepMs.push_back(ms / kStepsPerRound);
    }
    uint32_t live = 0;
    for (uint16_t i = 0; i < pool->Count(); i++)
        live += (*pool)[i].active ? 1 : 0;
    if (live != ProjectileList::kCapacity)
        state.SkipWithError("projectiles ended during the run");
    state.counters["live"] = live;
    state.counters["median_ms_per_step"] = bench::Median(stepMs);
    state.counters["ratio_to_0.05ms"] = bench::Median(stepMs) / kBudgetMs;
    state.counters["allocations_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(ProjectileUpdate)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
