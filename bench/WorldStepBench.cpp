// The world step of the demo scenario's first level, headless, at three loads
// with the particle pool full (9,999 live particles, all the pool hands out)
// and the projectile pool full (250), around the player's aircraft flying
// under steady controls:
//   1x:  6 enemy aircraft and 31 pieces of debris;
//   4x:  25 enemy aircraft and 125 pieces of debris;
//   16x: 100 enemy aircraft and 499 pieces of debris (the debris pool's all).
//
// Each round runs 100 world steps (UpdateGameObjects); the pools are refilled,
// untimed, between rounds, and the three loads take turns round by round so
// that drifts of the machine fall on each alike. Goals: the 16x step under
// 0.5 ms (the step's budget of real time is 10 ms), the time per live object
// flat from 1x to 16x (at most 1.5x), and no heap allocation in a step.
// Prints the median step time (elapsed and thread processor time) and the
// time per live object of each load, then one line per goal.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "CountedAllocations.h"
#include "DebrisList.h"
#include "DemoWorld.h"
#include "EnemyAircraftList.h"
#include "Game.h"
#include "GameControl.h"
#include "InterleavedRatio.h"
#include "ParticleList.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

constexpr double kGoalMs = 0.5;
constexpr double kFlatnessGoal = 1.5;
constexpr int kStepsPerRound = 100;
constexpr int kRounds = 15;

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Load
{
    const char* name;
    uint32_t enemies, debris;
    std::vector<double> stepMs, stepCpuMs, objects;
};

uint32_t LiveObjects()
{
    return world.effects.particles->numberObjects + demo_world::LiveProjectiles() +
           world.enemyAircraftList.numberObjects + world.effects.debris->numberObjects;
}

// One round at a load: a fresh level (the same seed every time), the pools
// filled, then the timed steps.
bool Round(Load& load, uint64_t& allocations, uint64_t& steps)
{
    if (!demo_world::StartLevel(7))
        return false;
    demo_world::FillPools(load.enemies, load.debris);
    load.objects.push_back(LiveObjects());
    const uint64_t before = allocationCount.load(std::memory_order_relaxed);
    const double cpuStart = ThreadSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kStepsPerRound; i++)
        UpdateGameObjects(world);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double cpuMs = (ThreadSeconds() - cpuStart) * 1000.0;
    allocations += allocationCount.load(std::memory_order_relaxed) - before;
    steps += kStepsPerRound;
    load.stepMs.push_back(ms / kStepsPerRound);
    load.stepCpuMs.push_back(cpuMs / kStepsPerRound);
    return true;
}

void WorldStep(benchmark::State& state)
{
    if (!demo_world::Load())
    {
        state.SkipWithError("the demo scenario could not be loaded");
        return;
    }
    Load loads[] = {{"1x", 6, 31, {}, {}, {}}, {"4x", 25, 125, {}, {}, {}}, {"16x", 100, 499, {}, {}, {}}};
    uint64_t allocations = 0, steps = 0;
    for (auto _ : state)
        for (int round = 0; round < kRounds; round++)
            for (int k = 0; k < 3; k++)
            {
                // The order of the loads turns from round to round.
                Load& load = loads[(k + round) % 3];
                if (!Round(load, allocations, steps))
                {
                    state.SkipWithError("the demo scenario's first level could not be built");
                    return;
                }
            }
    double perObject[3] = {};
    for (int k = 0; k < 3; k++)
    {
        Load& load = loads[k];
        const double ms = bench::Median(load.stepMs);
        const double objects = bench::Median(load.objects);
        perObject[k] = objects > 0 ? ms * 1e6 / objects : 0;
        std::printf("world step %-3s: %7.0f live objects, %.3f ms a step (%.3f ms processor), %.1f ns an object\n",
                    load.name, objects, ms, bench::Median(load.stepCpuMs), perObject[k]);
        state.counters[std::string("ms_per_step_") + load.name] = ms;
        state.counters[std::string("ns_per_object_") + load.name] = perObject[k];
    }
    const double sixteen = bench::Median(loads[2].stepMs);
    const double flatness = perObject[0] > 0 ? perObject[2] / perObject[0] : 0;
    const double allocationsPerStep = steps > 0 ? static_cast<double>(allocations) / static_cast<double>(steps) : 0;
    state.counters["flatness_16x_to_1x"] = flatness;
    state.counters["allocations_per_step"] = allocationsPerStep;
    std::printf("world step 16x: %.3f ms (goal <= %.1f ms: %s)\n", sixteen, kGoalMs,
                sixteen <= kGoalMs ? "met" : "missed");
    std::printf("world step time per object 16x / 1x: %.2f (goal <= %.2f: %s)\n", flatness, kFlatnessGoal,
                flatness <= kFlatnessGoal ? "met" : "missed");
    std::printf("world step allocations per step: %.3f (goal 0: %s)\n", allocationsPerStep,
                allocationsPerStep == 0 ? "met" : "missed");
}
BENCHMARK(WorldStep)->Iterations(1)->Unit(benchmark::kMillisecond);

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
