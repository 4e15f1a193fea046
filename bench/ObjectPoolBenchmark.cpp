// The object pool under the load of a world step: a pool of 10,000 small objects
// with 1,000 live, a tenth of them ending in every step and as many started again,
// for 1,000 steps. Reports heap allocations per step (the goal is none) and the
// time of one step.
#include "LinkedObjectList.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "CountedAllocations.h"
#include "InterleavedRatio.h"

namespace {

constexpr uint16_t kCapacity = 10000;
constexpr int kLive = 1000;
constexpr int kLifetime = 10; // steps: a tenth of the live objects end in each step
constexpr int kSteps = 1000;
bool goalMissed = false;

struct Spark
{
    Spark() { ResetFields(); }
    void ResetFields()
    {
        objectActive = false;
        x = y = 0.0f;
        dx = dy = 0.0f;
        life = 0;
    }
    void Start(int steps)
    {
        dx = 0.5f;
        dy = -0.25f;
        life = steps;
        objectActive = true;
    }
    void Update()
    {
        x += dx;
        y += dy;
        if (--life <= 0)
            objectActive = false;
    }

    bool objectActive;
    float x, y, dx, dy;
    int life;
};

void EmptyPool(LinkedObjectList<Spark>& pool)
{
    for (uint16_t i = 0; i < pool.numberAllocated; ++i)
        pool.GetObject(i)->objectActive = false;
    pool.Update();
}

void WorldStep(benchmark::State& state)
{
    LinkedObjectList<Spark> pool;
    const uint64_t beforeSetUp = allocationCount.load(std::memory_order_relaxed);
    if (!pool.Allocate(kCapacity) || !pool.Initialize())
    {
        state.SkipWithError("the pool could not be set up");
        return;
    }
    // The pool's one allocation must be seen, or a count of 0 below would mean nothing.
    if (allocationCount.load(std::memory_order_relaxed) == beforeSetUp)
    {
        state.SkipWithError("heap allocations are not being counted");
        return;
    }
    pool.probeStep = static_cast<uint16_t>(state.range(0));
    pool.advanceStep = static_cast<uint16_t>(state.range(1));

    uint64_t allocations = 0;
    uint64_t steps = 0;
    uint64_t refused = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        EmptyPool(pool);
        // Staggered lifetimes, so that the same share ends in every step.
        for (int i = 0; i < kLive; ++i)
            if (Spark* spark = pool.AppendNewObject())
                spark->Start(1 + i % kLifetime);
        state.ResumeTiming();

        const uint64_t allocationsBefore = allocationCount.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        for (int step = 0; step < kSteps; ++step)
        {
            while (pool.numberObjects < kLive)
            {
                Spark* spark = pool.AppendNewObject();
                if (spark == nullptr)
                {
                    ++refused;
                    break;
                }
                spark->Start(kLifetime);
            }
            pool.Update();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += allocationCount.load(std::memory_order_relaxed) - allocationsBefore;
        steps += kSteps;
        benchmark::DoNotOptimize(pool.firstObject);
    }
    state.counters["allocations_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["us_per_step"] = seconds * 1e6 / static_cast<double>(steps);
    state.counters["refused_starts"] = static_cast<double>(refused);
    state.SetItemsProcessed(static_cast<int64_t>(steps));
}

// Steps 1/1 as most pools run; 31/32 as the particle pool runs.
BENCHMARK(WorldStep)->Args({1, 1})->Args({31, 32})->Unit(benchmark::kMillisecond);

// A full pool asked for more: every slot a start can reach is live (capacity -
// 1 objects), and each start is refused. The refusal must not cost a walk over
// the slots (a scan of the 10,000 slots took about 16 us). Baseline: the same
// starts on a pool of one slot, live, which its count refuses before looking
// at any slot: the floor of a refusal. Goal: a refused start within 2x of it,
// judged by the median ratio of 101 interleaved rounds and printed with their
// spread; the program exits non-zero when it is missed.
void FullPool(benchmark::State& state)
{
    LinkedObjectList<Spark> pool, single;
    if (!pool.Allocate(kCapacity) || !pool.Initialize() || !single.Allocate(1) || !single.Initialize())
    {
        state.SkipWithError("the pools could not be set up");
        goalMissed = true;
        return;
    }
    pool.probeStep = static_cast<uint16_t>(state.range(0));
    pool.advanceStep = static_cast<uint16_t>(state.range(1));
    for (uint16_t start = 0; start < pool.probeStep; ++start)
    {
        pool.nextSlot = start;
        while (Spark* spark = pool.AppendNewObject())
            spark->Start(1 << 30);
    }
    if (Spark* spark = single.AppendNewObject())
        spark->Start(1 << 30);
    if (pool.numberObjects != kCapacity - 1 || single.numberObjects != 1)
    {
        state.SkipWithError("the pools could not be filled");
        goalMissed = true;
        return;
    }
    constexpr int kStarts = 100000;
    uint64_t refused = 0;
    const auto starts = [&refused](LinkedObjectList<Spark>& list) {
        return bench::TimedSide{[&refused, &list] {
            for (int i = 0; i < kStarts; ++i)
            {
                list.nextSlot = static_cast<uint16_t>(i % (kCapacity - 1));
                refused += list.AppendNewObject() == nullptr;
                benchmark::ClobberMemory();
            }
        }};
    };
    bench::RatioFigures figures;
    for (auto _ : state)
        figures = bench::Interleave(starts(pool), starts(single), 101);
    const double nsPerRefusal = figures.measuredMedian * 1e9 / kStarts;
    state.counters["ns_per_refused_start"] = nsPerRefusal;
    state.counters["ns_per_count_refusal"] = figures.baselineMedian * 1e9 / kStarts;
    state.counters["full_to_count_ratio"] = figures.medianRatio;
    state.counters["refused_starts"] = static_cast<double>(refused);
    std::printf("full pool (steps %d/%d): %.1f ns a refused start, %.1f ns refused by the count, median ratio "
                "%.2f (goal <= 2.00: %s)\n",
                static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), nsPerRefusal,
                figures.baselineMedian * 1e9 / kStarts, figures.medianRatio,
                figures.medianRatio <= 2.0 ? "met" : "missed");
    bench::PrintSpread(figures);
    goalMissed = goalMissed || figures.medianRatio > 2.0;
}
BENCHMARK(FullPool)->Args({1, 1})->Args({31, 32})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return goalMissed ? 1 : 0;
}
