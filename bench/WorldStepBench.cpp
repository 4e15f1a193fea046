// The world step of the demo scenario's first level, headless, with the
// pools the world has filled to capacity: 9,999 live particles (all the pool
// hands out), 250 projectiles and as many enemy aircraft as the level lets fly
// at once (the other enemy families have no objects yet), the player's
// aircraft flying under steady controls.
//
// WorldStep: 100 world steps (UpdateGameObjects) per repetition; the pools are
// refilled, untimed, between repetitions. Goal: under 0.5 ms per step against
// the step's 10 ms budget of real time, with no heap allocation. Reports the
// median step time (wall and thread processor time), its ratio to 0.5 ms and
// to 10 ms, the live objects, and allocations per step (counted by the
// replaced operator new of CountedAllocations.h).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "CountedAllocations.h"
#include "EnemyAircraftList.h"
#include "EnemyAircraftManager.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameInitialize.h"
#include "InterleavedRatio.h"
#include "MFile.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "PlatformFolders.h"
#include "PlayerAircraftList.h"
#include "ProjectileList.h"
#include "ProjectileManager.h"
#include "RandomNumber.h"
#include "ScenarioDiscovery.h"
#include "ScenarioLoading.h"
#include "VideoTimer.h"

namespace {

constexpr double kGoalMs = 0.5;
constexpr double kBudgetMs = 10.0;

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void SteadyControls(WorldControls* keyboard, WorldControls*)
{
    keyboard->turn = (worldStepsRun / 300) % 2 == 0 ? 0.5 : -0.5;
    keyboard->thrust = 1.0;
}

// The demo scenario loaded, a new game on level 1 and its world built.
bool BuildWorld()
{
    static bool built = false;
    if (built)
        return true;
    if (!std::filesystem::is_directory("Orvex Saltra Data") || !InitializeGlobals())
        return false;
    platform::SetApplicationFolderOverride(std::filesystem::current_path().string());
    if (!FindAllScenarios() || !StartScenarioLoad(scenarioDefaultIndex))
        return false;
    for (int32_t step = 0; step < kNumberScenarioLoadSteps; step++)
        ReadScenarioItem(step);
    if (!EndScenarioLoad())
        return false;
    platform::SetApplicationFolderOverride("");
    MFile::currentEndianness = MFile::hostEndianness;
    if (particleManager.ResourceCount() == 0 || projectileManager.ResourceCount() == 0)
        return false;
    // Kinds that stay live through a whole run, so that the pools stay full.
    ParticlePropertiesResource& particle = *particleManager.GetParticle(0);
    particle.lifetimeMin = particle.lifetimeMax = 1e6f;
    ProjectilePropertiesResource& projectile = *projectileManager.GetProjectile(0);
    projectile.bulletLifetime = projectile.missileLifetime = projectile.beamLifetime = 1e6f;
    worldControlsSource = &SteadyControls;
    worldStartClock = 1000.0;
    worldRandomSeed = 1;
    if (!BeginNewGame(0) || !InitializeGameMode() || playerAircraftList.controlledAircraft == nullptr)
        return false;
    built = true;
    return true;
}

uint32_t LiveProjectiles()
{
    uint32_t live = 0;
    for (uint16_t slot = 0; slot < projectileList.Count(); ++slot)
        live += projectileList[slot].active ? 1 : 0;
    return live;
}

// Tops the particle and projectile pools up around the aircraft.
void FillPools()
{
    const PlayerAircraft* aircraft = playerAircraftList.controlledAircraft;
    const double x = aircraft->x, y = aircraft->y;
    int guard = 0;
    while (particleList.numberObjects < ParticleList::kCapacity - 1 && guard++ < 20000)
        particleList.StartParticleCluster(0, 1, x + RandomNumber::Range(800) - 400, y + RandomNumber::Range(600) - 300,
                                          0, 0, 0);
    guard = 0;
    while (LiveProjectiles() < ProjectileList::kCapacity && guard++ < 1000)
        projectileList.StartProjectile(0, x + RandomNumber::Range(400) - 200, y + RandomNumber::Range(400) - 200,
                                       RandomNumber::Angle(), 0, 1, 0, 0, nullptr,
                                       Projectile::kProjectileOwnerPlayer, false, 0);
    // The demo's enemy kinds in turn, in the player's awareness.
    guard = 0;
    const uint32_t kinds = enemyAircraftManager.ResourceCount();
    while (kinds > 0 && enemyAircraftList.numberObjects < enemyAircraftList.activeLimit && guard++ < 200)
        enemyAircraftList.StartEnemyAircraft(static_cast<uint32_t>(guard) % kinds, x + RandomNumber::Range(600) - 300,
                                             y + RandomNumber::Range(600) - 300, RandomNumber::Angle(), 32, nullptr,
                                             nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, true, nullptr);
}

void WorldStep(benchmark::State& state)
{
    if (!BuildWorld())
    {
        state.SkipWithError("the demo scenario's first level could not be built");
        return;
    }
    constexpr int kStepsPerRound = 100;
    std::vector<double> stepMs, stepCpuMs;
    uint64_t allocations = 0, steps = 0;
    double particles = 0, projectiles = 0, enemies = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        FillPools();
        particles += particleList.numberObjects;
        projectiles += LiveProjectiles();
        enemies += enemyAircraftList.numberObjects;
        state.ResumeTiming();
        const uint64_t before = allocationCount.load(std::memory_order_relaxed);
        const double cpuStart = ThreadSeconds();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kStepsPerRound; i++)
            UpdateGameObjects();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const double cpuMs = (ThreadSeconds() - cpuStart) * 1000.0;
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
        steps += kStepsPerRound;
        stepMs.push_back(ms / kStepsPerRound);
        stepCpuMs.push_back(cpuMs / kStepsPerRound);
    }
    const double rounds = static_cast<double>(stepMs.size());
    state.counters["particles_at_start"] = particles / rounds;
    state.counters["projectiles_at_start"] = projectiles / rounds;
    state.counters["enemy_aircraft_at_start"] = enemies / rounds;
    state.counters["median_ms_per_step"] = bench::Median(stepMs);
    state.counters["ratio_to_0.5ms_goal"] = bench::Median(stepMs) / kGoalMs;
    state.counters["ratio_to_10ms_budget"] = bench::Median(stepMs) / kBudgetMs;
    state.counters["median_cpu_ms_per_step"] = bench::Median(stepCpuMs);
    state.counters["cpu_ratio_to_0.5ms_goal"] = bench::Median(stepCpuMs) / kGoalMs;
    state.counters["allocations_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(WorldStep)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
