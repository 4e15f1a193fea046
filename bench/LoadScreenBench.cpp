// The demo scenario's load as the load screen runs it, at 1280 x 1024 under
// the software renderer: the 32 loading steps, each followed by the screen's
// own frame (one step a frame, as the screen runs them), while every record a
// step reads reports to the screen's progress callback, and the map step asks
// for a redraw after each layer it sets up: the screen is redrawn when a
// display refresh has passed since its last frame.
//
// The goal is a screen redrawn at most once per display refresh: the frames
// drawn within the steps, against the refreshes the load's time spans
// (its seconds times the refresh rate, plus the one a load starts in). The
// screen looks the same from one record to the next, so a frame more than
// that is work the player never sees. Beside it, the load's time against the
// same load with no load screen drawn at all (no world lent to the callback,
// no frame after a step): the floor of a load, which the screen's frames add
// to. Each load starts from the scenario unloaded; the two alternate, seven
// rounds each, and the figures are medians. Every load ends with glFinish,
// so the clock stops when the last frame is drawn.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "DemoWorld.h"
#include "FramePacer.h"
#include "GameLoop.h"
#include "GameGlobals.h"
#include "GLBuffer.h"
#include "GLTestContext.h"
#include "InterleavedRatio.h"
#include "LoadScreen.h"
#include "MFile.h"
#include "PlatformFolders.h"
#include "ScenarioDiscovery.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
constexpr int kRounds = 7;

struct LoadFigures
{
    bool loaded = false;
    uint32_t records = 0;        // progress callbacks
    uint32_t recordFrames = 0;   // frames drawn within the steps (records, layers)
    uint32_t stepFrames = 0;     // frames after the steps
};

// One whole load of the demo scenario from its file, with the load screen
// drawn (`screen`) or not drawn at all.
LoadFigures LoadScenario(bool screen)
{
    LoadFigures figures;
    ModeLoop loop;
    LendLoadScreenWorld(screen ? &loop : nullptr, screen ? &world : nullptr);
    platform::SetApplicationFolderOverride(std::filesystem::current_path().string());
    const uint32_t framesBefore = loadScreenFramesDrawn, recordsBefore = loadScreenItemCounter;
    bool ok = FindAllScenarios() && StartScenarioLoad(scenarioDefaultIndex);
    for (int32_t step = 0; ok && step < kNumberScenarioLoadSteps; step++)
    {
        const uint32_t before = loadScreenFramesDrawn;
        ReadScenarioItem(world, step);
        figures.recordFrames += loadScreenFramesDrawn - before;
        if (screen)
        {
            LoadScreenDraw(loop, world);
            ++figures.stepFrames;
        }
    }
    ok = ok && EndScenarioLoad();
    glFinish();
    platform::SetApplicationFolderOverride("");
    MFile::currentEndianness = MFile::hostEndianness;
    figures.records = loadScreenItemCounter - recordsBefore;
    figures.loaded = ok && particleManager.ResourceCount() != 0 &&
                     loadScreenFramesDrawn - framesBefore == figures.recordFrames + figures.stepFrames;
    LendLoadScreenWorld(&demo_world::ProgramLoop(), &world);
    return figures;
}

void BM_DemoScenarioLoad(benchmark::State& state)
{
    if (!GLTestContext::Acquire(kWidth, kHeight, true) || !demo_world::Load(true))
    {
        state.SkipWithError("no GL context or the demo scenario could not be loaded");
        return;
    }
    // The display, dialogs and background as the start-up sets them for this size.
    if (!demo_world::UseMenuDisplay(kWidth, kHeight))
    {
        state.SkipWithError("the dialogs could not be set up");
        return;
    }
    demo_world::UseWholeDrawingBuffer(kWidth, kHeight);
    const uint32_t hertz = glBuffer.displayRefreshRate != 0 ? glBuffer.displayRefreshRate
                                                            : FramePacer::kDefaultRefreshRate;
    bool complete = true;
    std::vector<double> drawnPerRefresh, records, recordFrames;
    LoadFigures last;
    const bench::TimedSide withScreen{[&] {
                                          last = LoadScenario(true);
                                          complete = complete && last.loaded;
                                      },
                                      [] { demo_world::Unload(); }};
    const bench::TimedSide bare{[&] { complete = LoadScenario(false).loaded && complete; },
                                [] { demo_world::Unload(); }};
    demo_world::Unload();
    // The warm-up pair, then the rounds, the order swapped every round.
    bench::TimeOnce(withScreen);
    bench::TimeOnce(bare);
    std::vector<double> screenTimes, bareTimes, ratios;
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round)
        {
            double s = 0, b = 0;
            if (round % 2 == 0)
                s = bench::TimeOnce(withScreen), b = bench::TimeOnce(bare);
            else
                b = bench::TimeOnce(bare), s = bench::TimeOnce(withScreen);
            screenTimes.push_back(s);
            bareTimes.push_back(b);
            ratios.push_back(b > 0 ? s / b : 0);
            // The refreshes the load spans: a frame in each is the most the player can see.
            const double refreshes = s * hertz + 1.0;
            drawnPerRefresh.push_back(last.recordFrames / refreshes);
            records.push_back(last.records);
            recordFrames.push_back(last.recordFrames);
        }
    // The program's own state again for whatever runs next in this process.
    demo_world::Load(true);
    glBuffer.initialized = 0;
    if (!complete)
    {
        state.SkipWithError("a load of the demo scenario failed");
        return;
    }
    const double screenSeconds = bench::Median(screenTimes), bareSeconds = bench::Median(bareTimes);
    const double perRefresh = bench::Median(drawnPerRefresh);
    state.counters["load_ms"] = screenSeconds * 1e3;
    state.counters["load_without_screen_ms"] = bareSeconds * 1e3;
    state.counters["records"] = bench::Median(records);
    state.counters["record_frames"] = bench::Median(recordFrames);
    std::printf("demo scenario load with the load screen: %.0f ms, without it: %.0f ms, median ratio %.2f; %.0f "
                "records, %.0f frames drawn within the steps and %d after them; refresh %u Hz, renderer threads "
                "%s\n",
                screenSeconds * 1e3, bareSeconds * 1e3, bench::Median(ratios), bench::Median(records),
                bench::Median(recordFrames), kNumberScenarioLoadSteps, hertz,
                std::getenv("LP_NUM_THREADS") != nullptr ? std::getenv("LP_NUM_THREADS") : "default");
    std::printf("load screen frames within the steps per display refresh: %.2f (goal <= 1.00: %s)\n", perRefresh,
                perRefresh <= 1.0 ? "met" : "missed");
}
BENCHMARK(BM_DemoScenarioLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A visible window when there is a display to show it on.
    setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") != nullptr ? "x11" : "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
