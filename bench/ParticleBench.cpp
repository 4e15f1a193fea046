// The particle pool under full load: 9,999 live particles (all the pool hands
// out) of a kind that uses every per-step feature (steering, drag,
// turbulence, spin, frames, colour, fade and size curves).
//
// ParticleUpdate: one world step of ParticleList::Update. Goal: under 0.3 ms
// per step, with no heap allocation. Reports the median step time of the
// repetitions, its ratio to the 0.3 ms budget, and allocations per step.
//
// ParticleDraw/0 (one quad per Particle::Draw) and /1 (ParticleList::DrawParticles,
// in batches): frames drawn with every particle on screen against frames
// that only clear and swap, in the same context and window, under whatever GL
// the machine has (llvmpipe here). The two are timed in alternation, and the
// median of the rounds' ratios is reported (bench::Interleave).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "CountedAllocations.h"
#include "InterleavedRatio.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "PlatformGLContext.h"
#include "RandomNumber.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "SpriteRecordBuilder.h"
#include "ViewTransform.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "World.h"
#include "WorldTables.h"

namespace {

constexpr double kBudgetMs = 0.3;
constexpr uint32_t kSheetID = 20000;

// The world's particle pool, which the benchmark fills.
ParticleList& Pool()
{
    return *world.effects.particles;
}

// Seconds of processor time this thread has used: the machine is shared, so
// the wall clock also counts the time other programs held the core.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The world's clock, the sprite, particle manager and pool, with one busy kind and
// the pool filled. False when any of them cannot be set up.
bool FillPool(double screenWidth, double screenHeight)
{
    static bool ready = false;
    if (!ready)
    {
        trigonometry.Initialize();
        world.timer.ResetTiming(videoTimerFixedStep);
        spriteManager.Initialize();
        const std::vector<uint8_t> sheet = SpriteRecordBuilder(ResourceLayout::HostByteOrder())
                                               .Format(SpriteRecord::kRGBA)
                                               .Size(64, 16)
                                               .Grid(4, 1)
                                               .Frames(0, 3)
                                               .FrameRate(12)
                                               .Fill({255, 255, 255, 128})
                                               .Build();
        // The pool's kinds, through a table of the benchmark's own.
        static WorldTables tables;
        tables.records.particles = &particleManager;
        Pool().tables = &tables;
        if (!spriteManager.InitializeNewSpriteFromData(sheet.data(), static_cast<uint32_t>(sheet.size()), kSheetID) ||
            !particleManager.Initialize() || !Pool().InitializeParticles())
            return false;
        Pool().probeStep = 31;
        Pool().advanceStep = 32;
        particleManager.CreateNewDefaultParticle(MString("busy"));
        ParticlePropertiesResource& r = *particleManager.GetParticle(0);
        r.imageID = kSheetID;
        r.lifetimeMin = r.lifetimeMax = 1e6f;  // they stay live for the whole run
        r.speedMin = 5, r.speedMax = 20, r.endSpeedMin = r.endSpeedMax = 1;
        r.useDrag = 1, r.drag = 0.5f, r.useTurbulence = 1, r.turbulencePeriod = 0.05f;
        r.turbulenceSpeedMin = 5, r.turbulenceSpeedMax = 10;
        r.spins = 1, r.additive = 1, r.endRedMin = r.endRedMax = 0.2f;
        r.colorCurve = 3, r.fadeCurve = 5, r.sizeCurve = 6, r.endScale = 0.5f;
        ready = true;
    }
    for (Particle* p = Pool().GetFirstLinkedObject(); p != nullptr; p = Pool().GetNextLinkedObject())
        p->objectActive = false;
    Pool().Update();
    world.random.Seed(1);
    // Spread over the screen: one cluster per row of a grid.
    const int rows = 99;
    for (int row = 0; row < rows; row++)
        for (int column = 0; column < 101; column++)
            Pool().StartParticleCluster(0, 1, screenWidth * (column + 0.5) / 101, screenHeight * (row + 0.5) / rows,
                                              0, 0, 0);
    return Pool().numberObjects == ParticleList::kCapacity - 1;
}

void ParticleUpdate(benchmark::State& state)
{
    if (!FillPool(1024, 768))
    {
        state.SkipWithError("the particle pool could not be set up and filled");
        return;
    }
    constexpr int kStepsPerRound = 100;
    std::vector<double> stepMs, stepCpuMs;
    uint64_t allocations = 0, steps = 0;
    for (auto _ : state)
    {
        const uint64_t before = allocationCount.load(std::memory_order_relaxed);
        const double cpuStart = ThreadSeconds();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kStepsPerRound; i++)
        {
            world.timer.TimeFrame();
            Pool().Update();
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const double cpuMs = (ThreadSeconds() - cpuStart) * 1000.0;
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
        steps += kStepsPerRound;
        stepMs.push_back(ms / kStepsPerRound);
        stepCpuMs.push_back(cpuMs / kStepsPerRound);
    }
    if (Pool().numberObjects != ParticleList::kCapacity - 1)
        state.SkipWithError("particles ended during the run");
    state.counters["live"] = Pool().numberObjects;
    state.counters["median_ms_per_step"] = bench::Median(stepMs);
    state.counters["ratio_to_0.3ms"] = bench::Median(stepMs) / kBudgetMs;
    state.counters["median_cpu_ms_per_step"] = bench::Median(stepCpuMs);
    state.counters["cpu_ratio_to_0.3ms"] = bench::Median(stepCpuMs) / kBudgetMs;
    state.counters["allocations_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(ParticleUpdate)->Iterations(30)->Unit(benchmark::kMillisecond);

void ParticleDraw(benchmark::State& state)
{
    static platform::PlatformGLContext context;
    if (!context.IsCreated())
    {
        platform::GLContextRequest request;
        request.width = 1024;
        request.height = 768;
        request.hidden = true;
        if (!context.Create(request))
        {
            state.SkipWithError("no OpenGL context");
            return;
        }
        context.SetSwapInterval(0);
    }
    if (!FillPool(1024, 768))
    {
        state.SkipWithError("the particle pool could not be set up and filled");
        return;
    }
    glViewport(0, 0, 1024, 768);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1024, 0, 768, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The whole surface, the world's origin at the screen's.
    ViewTransform view;
    view.SetVisibleArea(1024, 768);
    world.timer.TimeFrame();
    Pool().Update();

    // The clock of each side stops once the frames are finished (glFinish).
    constexpr int kFrames = 10;
    auto frames = [&](bool withParticles) {
        for (int i = 0; i < kFrames; i++)
        {
            glClear(GL_COLOR_BUFFER_BIT);
            if (withParticles)
            {
                glEnable(GL_TEXTURE_2D);
                glEnable(GL_BLEND);
                if (state.range(0) == 0)
                    Pool().Draw(view);
                else
                    Pool().DrawParticles(view);
            }
            context.Swap();
        }
        glFinish();
    };
    bench::RatioFigures figures;
    for (auto _ : state)
        figures = bench::Interleave({[&] { frames(true); }}, {[&] { frames(false); }}, 7);
    state.counters["particles_fps"] = kFrames / figures.measuredMedian;
    state.counters["clear_swap_fps"] = kFrames / figures.baselineMedian;
    state.counters["time_ratio"] = figures.medianRatio;
}
BENCHMARK(ParticleDraw)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
