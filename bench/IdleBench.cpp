// Processor use of the game at rest: the program is started on the demo data,
// left for its start-up fade to end, and then watched for 10 seconds on the
// main menu, whose background moves all the time. The figure is the share of
// one core it used over those seconds (user and system time from
// /proc/<pid>/stat, every thread of the renderer included), with the number
// of times a second its main thread went to sleep and woke up (voluntary
// context switches).
//
// Beside it, for comparison, the least a window showing a moving picture
// costs: this program run again as a bare window of the same size, cleared
// and swapped at 60 Hz, watched the same way. The game and the bare window
// take turns, three rounds each; the median of the rounds' ratios is printed.
// A bare window draws no picture, so this is no goal: the goals are the
// frames' own, below.
//
// What one frame of that background costs: the processor time (all threads)
// of the screen's own drawing of it at 1280 x 1024, up to glFinish, against
// the same picture drawn layer by layer (a black clear, the backdrop quad, a
// matrix and a draw per line), the two alternating on the same state of the
// animation; medians of the rounds and their ratio. Then the goal: the
// screen's frame within 1.3x its pixel floor (FragmentFloor.h), a black clear
// and the same numbers of blended and of opaque fragments drawn as the
// cheapest drawing can, up to glFinish, 31 rounds of 10 frames alternating;
// the median of the rounds' ratios of wall time, with their spread and the
// processor time's.
//
// The pause screen (a game of the demo scenario's first level paused) is
// watched the same way, in this process: the program's mode loop runs the
// screen in a shown window of 1280 x 1024, passes paced as the game paces
// them (each pass sleeps until the frame pacer's next frame), each frame
// swapped; beside it the same window cleared and swapped at 60 Hz in this
// process, for comparison. Processor time of the whole process (every
// thread of the renderer) over 10 s each, three rounds, alternating. Then
// the goal: a pass of the mode loop that draws a frame of the pause screen
// (the pacer told to draw), swapped and finished, within 1.3x its pixel
// floor, cleared, swapped and finished alike; 31 rounds of 10 frames
// alternating, judged as the menu's.
//
// The program exits non-zero when a goal is missed.
//
// With IDLE_PICTURES set to a folder, a frame of the pause screen is saved
// there as paused.png.
//
// Run it under an X server (xvfb-run -a) to measure the window the player
// sees; without one it uses SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <ctime>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BackgroundDisplay.h"
#include "BackgroundReference.h"
#include "DemoWorld.h"
#include "FragmentFloor.h"
#include "FramePacer.h"
#include "GLCanvas.h"
#include "GLBuffer.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameLoop.h"
#include "InterleavedRatio.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "PlatformClock.h"
#include "PlatformGLContext.h"
#include "RandomNumber.h"
#include "ScreenProtocol.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "TempFolder.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

constexpr double kSettleSeconds = 4.0;
constexpr double kWatchSeconds = 10.0;

constexpr int kIdleRounds = 3;
constexpr int kBareWidth = 1280, kBareHeight = 1024;

// A menu or pause frame against its pixel floor.
constexpr double kFrameGoal = 1.3;
constexpr int kFloorRounds = 31;
constexpr int kFloorFrames = 10;
bool goalMissed = false;

using fragment_floor::Fragments;
fragment_floor::FloorDrawing floorDrawing;
fragment_floor::Count screenCounts[kFloorFrames], floorCounts[kFloorFrames];
Fragments screenFragments[kFloorFrames] = {};

// `frame` (which draws a screen's frame and finishes it) against the floor of
// the fragments it wrote, frame by frame: a black clear, the floor, and
// `finish` (the same ending as the frame's). Prints the figures and judges
// the goal; false when it is missed.
bool FrameAgainstFloor(const char* name, const std::function<void()>& frame, const std::function<void()>& finish,
                       int width, int height)
{
    if (floorDrawing.texture == 0)
    {
        if (!fragment_floor::queryCalls.Load())
        {
            std::printf("%s: the context counts no fragments (goal <= %.2f: missed)\n", name, kFrameGoal);
            return false;
        }
        floorDrawing.Make(width, height);
    }
    int misses = 0, lost = 0;
    Fragments counted;
    const bench::TimedSide screen{[&frame] {
                                      for (int i = 0; i < kFloorFrames; ++i)
                                      {
                                          fragment_floor::Begin(&screenCounts[i]);
                                          frame();
                                          fragment_floor::End();
                                      }
                                  },
                                  [&counted, &lost] {
                                      for (int i = 0; i < kFloorFrames; ++i)
                                      {
                                          screenFragments[i] = screenCounts[i].Read();
                                          lost += screenCounts[i].overflowed;
                                          counted.blended += screenFragments[i].blended;
                                          counted.opaque += screenFragments[i].opaque;
                                      }
                                  }};
    // The floor in pixels over the whole window, the screen's own state
    // given back after it.
    const bench::TimedSide floor{[&finish, width, height] {
                                     for (int i = 0; i < kFloorFrames; ++i)
                                     {
                                         glPushAttrib(GL_ALL_ATTRIB_BITS);
                                         glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
                                         glMatrixMode(GL_PROJECTION);
                                         glPushMatrix();
                                         glLoadIdentity();
                                         glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
                                         glMatrixMode(GL_MODELVIEW);
                                         glPushMatrix();
                                         glViewport(0, 0, width, height);
                                         glDisable(GL_SCISSOR_TEST);
                                         glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
                                         glClear(GL_COLOR_BUFFER_BIT);
                                         fragment_floor::Begin(&floorCounts[i]);
                                         floorDrawing.Draw(screenFragments[i]);
                                         fragment_floor::End();
                                         glMatrixMode(GL_MODELVIEW);
                                         glPopMatrix();
                                         glMatrixMode(GL_PROJECTION);
                                         glPopMatrix();
                                         glMatrixMode(GL_MODELVIEW);
                                         glPopClientAttrib();
                                         glPopAttrib();
                                         finish();
                                     }
                                 },
                                 [&misses, &lost] {
                                     for (int i = 0; i < kFloorFrames; ++i)
                                     {
                                         misses += !(floorCounts[i].Read() == screenFragments[i]);
                                         lost += floorCounts[i].overflowed;
                                     }
                                 }};
    const bench::RatioFigures figures = bench::Interleave(screen, floor, kFloorRounds);
    const double framesCounted = static_cast<double>((kFloorRounds + 1) * kFloorFrames);
    std::printf("%s: frame %.2f ms, its floor %.2f ms; %.2f screens of fragments a frame, %.0f %% of them opaque; "
                "%d floor frames of %.0f wrote other counts than the frame's, %d counts lost the blend state\n",
                name, 1e3 * figures.measuredMedian / kFloorFrames, 1e3 * figures.baselineMedian / kFloorFrames,
                static_cast<double>(counted.Total()) / framesCounted / (static_cast<double>(width) * height),
                counted.Total() > 0 ? 100.0 * static_cast<double>(counted.opaque) / static_cast<double>(counted.Total())
                                    : 0.0,
                misses, framesCounted, lost);
    bench::PrintSpread(figures);
    const bool met = figures.medianRatio <= kFrameGoal && misses == 0 && lost == 0 && counted.Total() > 0;
    std::printf("%s, renderer threads %s: frame / floor median ratio %.2f, processor time %.2f (goal <= %.2f: %s)\n",
                name, std::getenv("LP_NUM_THREADS") != nullptr ? std::getenv("LP_NUM_THREADS") : "default",
                figures.medianRatio, figures.processorMedianRatio, kFrameGoal, met ? "met" : "missed");
    std::fflush(stdout);
    return met;
}

// The baseline's own process: a shown window cleared and swapped at 60 Hz
// until it is stopped.
int RunBareWindow()
{
    platform::PlatformGLContext::KeepDriverLoaded();
    platform::PlatformGLContext context;
    platform::GLContextRequest request;
    request.width = kBareWidth;
    request.height = kBareHeight;
    request.title = "bare window";
    if (!context.Create(request) || !context.Attach())
        return 1;
    context.SetSwapInterval(1);
    const double period = 1.0 / 60.0;
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0;; ++frame)
    {
        glClearColor(0.1f * float(frame % 10), 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        context.Swap();
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(period));
        std::this_thread::sleep_until(next);
    }
}

pid_t StartBareWindow()
{
    const pid_t child = fork();
    if (child == 0)
    {
        if (std::getenv("DISPLAY") == nullptr)
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        char self[] = "/proc/self/exe";
        char flag[] = "--bare-window";
        char* argv[] = {self, flag, nullptr};
        execv(self, argv);
        _exit(127);
    }
    return child;
}

pid_t Start(const std::vector<std::string>& arguments, const std::string& configFolder)
{
    const pid_t child = fork();
    if (child == 0)
    {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        if (std::getenv("DISPLAY") == nullptr)
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(ORVEX_PROGRAM_PATH)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(ORVEX_PROGRAM_PATH, argv.data());
        _exit(127);
    }
    return child;
}

// Processor seconds (user + system) of a running process; negative when gone.
double ProcessorSeconds(pid_t process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which may hold blanks, start past its ')'.
    const size_t end = text.rfind(')');
    if (end == std::string::npos)
        return -1.0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    // State is field 3; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index)
    {
        if (index == 14)
            user = std::stoull(field);
        else if (index == 15)
            system = std::stoull(field);
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

long VoluntarySwitches(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

void Stop(pid_t process)
{
    kill(process, SIGTERM);
    for (int i = 0; i < 40; ++i)
    {
        if (waitpid(process, nullptr, WNOHANG) == process)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
}

struct Watched
{
    double share = -1.0;  // of one core
    double wakeups = 0.0; // a second
};

// Starts a process, lets it settle, and watches it.
Watched Watch(const std::function<pid_t()>& start)
{
    const pid_t process = start();
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    const double before = ProcessorSeconds(process);
    const long switchesBefore = VoluntarySwitches(process);
    std::this_thread::sleep_for(std::chrono::duration<double>(kWatchSeconds));
    const double after = ProcessorSeconds(process);
    const long switchesAfter = VoluntarySwitches(process);
    Stop(process);
    if (before < 0.0 || after < 0.0)
        return {};
    return {(after - before) / kWatchSeconds, double(switchesAfter - switchesBefore) / kWatchSeconds};
}

void BM_IdleAfterStartupFade(benchmark::State& state)
{
    TempFolder config;
    // A first run writes the preferences, so the display dialog stays shut.
    const pid_t first = Start({"--smoke-test"}, config.Path());
    waitpid(first, nullptr, 0);
    const auto game = [&config] { return Start({}, config.Path()); };
    for (auto _ : state)
    {
        std::vector<double> gameShares, bareShares, ratios, gameWakeups, bareWakeups;
        for (int round = 0; round < kIdleRounds; ++round)
        {
            Watched g, b;
            if (round % 2 == 0)
                g = Watch(game), b = Watch(StartBareWindow);
            else
                b = Watch(StartBareWindow), g = Watch(game);
            if (g.share < 0.0 || b.share <= 0.0)
            {
                state.SkipWithError("the game or the bare window did not keep running");
                return;
            }
            gameShares.push_back(g.share);
            bareShares.push_back(b.share);
            ratios.push_back(g.share / b.share);
            gameWakeups.push_back(g.wakeups);
            bareWakeups.push_back(b.wakeups);
        }
        const double share = bench::Median(gameShares), bare = bench::Median(bareShares);
        const double ratio = bench::Median(ratios);
        state.SetIterationTime(share * kWatchSeconds);
        state.counters["core_percent"] = share * 100.0;
        state.counters["bare_window_core_percent"] = bare * 100.0;
        state.counters["ratio_to_bare_window"] = ratio;
        state.counters["wakeups_per_s"] = bench::Median(gameWakeups);
        std::printf("Main menu after the start-up fade: %.1f %% of a core, %.0f wake-ups a second; bare 60 Hz "
                    "window: %.1f %%, %.0f wake-ups a second; median ratio %.2f (for comparison, no goal)\n",
                    share * 100.0, bench::Median(gameWakeups), bare * 100.0, bench::Median(bareWakeups), ratio);
    }
}
BENCHMARK(BM_IdleAfterStartupFade)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Processor seconds of this process over kWatchSeconds of `pass`, called
// until then; `pass` returns the time it may run again, slept until.
double WatchInProcess(const std::function<double()>& pass)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWatchSeconds);
    const double before = ProcessSeconds();
    while (std::chrono::steady_clock::now() < end)
    {
        const double due = pass();
        const double wait = due - std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        if (wait > 0.0)
            std::this_thread::sleep_for(std::chrono::duration<double>(std::min(wait, 0.1)));
    }
    return (ProcessSeconds() - before) / kWatchSeconds;
}

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A frame benchmark that cannot run: its goal is missed.
void SkipFrameGoal(benchmark::State& state, const char* reason)
{
    state.SkipWithError(reason);
    std::printf("%s (goal <= %.2f: missed)\n", reason, kFrameGoal);
    goalMissed = true;
}

void BM_PausedGame(benchmark::State& state)
{
    ModeLoop loop;
    constexpr int kWidth = kBareWidth, kHeight = kBareHeight;
    if (!GLTestContext::Acquire(kWidth, kHeight, true) || !demo_world::Load(true))
    {
        SkipFrameGoal(state, "no GL context or the demo scenario could not be loaded");
        return;
    }
    // The display, dialogs and background as the start-up sets them for this size.
    if (!demo_world::UseMenuDisplay(kWidth, kHeight) || !demo_world::StartLevel(5, 0))
    {
        SkipFrameGoal(state, "the dialogs or the demo scenario's first level could not be set up");
        return;
    }
    demo_world::UseWholeDrawingBuffer(kWidth, kHeight);
    for (int i = 0; i < 60; ++i)
        UpdateGameObjects(world);
    // The game is running and the player pauses it.
    loop.currentMode = GameScreenMode;
    loop.requestedMode = PausedScreenMode;
    loop.framePacer.Reset();
    // A pass of the game's loop: the frame the mode loop drew (if the pacer
    // let it) shown, and the next pass due when the pacer says.
    long drawn = 0;
    const auto paused = [&drawn, &loop] {
        const double drawnBefore = loop.framePacer.NextFrameTime();
        GameLoop(loop, world);
        if (loop.framePacer.NextFrameTime() != drawnBefore)
        {
            GLTestContext::Swap();
            ++drawn;
        }
        // The pacer's clock is the platform's: the wait is taken from it.
        return SteadySeconds() + std::max(0.0, loop.framePacer.NextFrameTime() - platform::CurrentSeconds());
    };
    int frame = 0;
    double nextBare = 0.0;
    const auto bare = [&frame, &nextBare] {
        glClearColor(0.1f * float(frame++ % 10), 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        GLTestContext::Swap();
        const double now = SteadySeconds();
        nextBare = std::max(nextBare + 1.0 / 60.0, now);
        return nextBare;
    };
    // Into the pause screen, and its start-up fade over.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::duration<double>(kSettleSeconds / 2.0);
    while (std::chrono::steady_clock::now() < settle)
        paused();
    if (loop.currentMode != PausedScreenMode)
    {
        SkipFrameGoal(state, "the pause screen did not start");
        return;
    }
    // With IDLE_PICTURES set to a folder, the next frame the screen draws is
    // saved there as paused.png (read before its swap).
    if (const char* folder = std::getenv("IDLE_PICTURES"))
    {
        const double drawnBefore = loop.framePacer.NextFrameTime();
        for (int pass = 0; pass < 100 && loop.framePacer.NextFrameTime() == drawnBefore; ++pass)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            GameLoop(loop, world);
        }
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        GLTestContext::Swap();
        const std::string path = std::string(folder) + "/paused.png";
        if (!GLCanvas::WritePNG(path, pixels, kWidth, kHeight))
            std::printf("could not write %s\n", path.c_str());
    }
    for (auto _ : state)
    {
        std::vector<double> screenShares, bareShares, ratios, rates;
        for (int round = 0; round < kIdleRounds; ++round)
        {
            double s = 0.0, b = 0.0;
            nextBare = SteadySeconds();
            const long drawnBefore = drawn;
            if (round % 2 == 0)
                s = WatchInProcess(paused), b = WatchInProcess(bare);
            else
                b = WatchInProcess(bare), s = WatchInProcess(paused);
            rates.push_back(double(drawn - drawnBefore) / kWatchSeconds);
            screenShares.push_back(s);
            bareShares.push_back(b);
            ratios.push_back(b > 0.0 ? s / b : 0.0);
        }
        const double share = bench::Median(screenShares), bareShare = bench::Median(bareShares);
        const double ratio = bench::Median(ratios);
        state.SetIterationTime(share * kWatchSeconds);
        state.counters["core_percent"] = share * 100.0;
        state.counters["bare_window_core_percent"] = bareShare * 100.0;
        state.counters["ratio_to_bare_window"] = ratio;
        const double rate = bench::Median(rates);
        state.counters["frames_per_s"] = rate;
        std::printf("Pause screen of a game: %.1f %% of a core at %.0f frames a second (%.2f ms a frame); bare 60 Hz "
                    "window: %.1f %%; renderer threads %s; median ratio %.2f (for comparison, no goal)\n",
                    share * 100.0, rate, rate > 0.0 ? share / rate * 1e3 : 0.0, bareShare * 100.0,
                    std::getenv("LP_NUM_THREADS") != nullptr ? std::getenv("LP_NUM_THREADS") : "default", ratio);
    }
    // A pass of the mode loop that draws: the pacer forgets the last frame,
    // so the pass draws the screen's next one.
    const auto pauseFrame = [&loop] {
        loop.framePacer.Reset();
        GameLoop(loop, world);
        GLTestContext::Swap();
        glFinish();
    };
    const auto swapAndFinish = [] {
        GLTestContext::Swap();
        glFinish();
    };
    if (!FrameAgainstFloor("Pause screen frame", pauseFrame, swapAndFinish, kWidth, kHeight))
        goalMissed = true;
    if (loop.currentMode != PausedScreenMode)
    {
        std::printf("the pause screen left its mode while measured (goal <= %.2f: missed)\n", kFrameGoal);
        goalMissed = true;
    }
    ResetGameModes(loop);
    glBuffer.initialized = 0;
}
BENCHMARK(BM_PausedGame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MenuBackgroundFrame(benchmark::State& state)
{
    constexpr int kWidth = 1280, kHeight = 1024, kRounds = 41;
    if (!GLTestContext::Acquire(kWidth, kHeight, true))
    {
        SkipFrameGoal(state, GLTestContext::FailureText());
        return;
    }
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, kWidth, 0.0, kHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_SCISSOR_TEST);
    glBuffer.drawableWidth = kWidth;
    glBuffer.drawableHeight = kHeight;
    glBuffer.initialized = 1;
    MPath folder;
    // The pause screen's benchmark, run first in the same process, has the
    // sprite manager made and the demo's sheets read already.
    if ((spriteManager.initialized == 0 && !spriteManager.Initialize()) ||
        !folder.InitializePathToApplicationDirectory(const_cast<char*>("Orvex Saltra Data")))
    {
        SkipFrameGoal(state, "no demo data beside the benchmark");
        return;
    }
    const struct
    {
        const char* file;
        uint32_t first, last;
    } sheets[] = {{"Miscellaneous.orvx", 51001, 51001}, {"Titles.orvx", 52051, 52052}};
    for (const auto& sheet : sheets)
    {
        if (spriteManager.GetSpriteFromResourceID(sheet.first) != nullptr &&
            spriteManager.GetSpriteFromResourceID(sheet.last) != nullptr)
            continue;
        MResourceFile container;
        if (!container.OpenResourceFile(&folder, sheet.file))
        {
            SkipFrameGoal(state, "a demo data file is missing");
            return;
        }
        spriteManager.InitializeNewSprites(&container, sheet.first, sheet.last, nullptr);
        container.CloseResourceFile();
    }
    videoTimer.ResetTiming(videoTimerFixedStep);
    world.viewTransform.visibleAreaLeft = 0.0;
    world.viewTransform.visibleAreaBottom = 0.0;
    world.viewTransform.visibleAreaRight = kWidth;
    world.viewTransform.visibleAreaTop = kHeight;
    world.random.Seed(12345);
    BackgroundDisplay& display = backgroundDisplay;
    // The backdrop runs in the world's particle pool and fills the world's
    // visible area (the whole frame), as the start-up lends them; without
    // the view its area would stay as it was, empty on a first start.
    display.effects = &world.effects;
    display.view = &world.viewTransform;
    if (!display.Initialize(51001, 52051, 52052))
    {
        SkipFrameGoal(state, "the background could not be set up");
        return;
    }
    display.StartBackgroundDisplay(kBackgroundShapeOrvexLines, 1);
    // Three seconds in: every line is out, the title fading in.
    for (int i = 0; i < 300; ++i)
    {
        videoTimer.TimeFrame();
        display.Update();
    }
    const auto timed = [](auto&& draw) {
        const double start = ProcessSeconds();
        draw();
        glFinish();
        return ProcessSeconds() - start;
    };
    const auto screenFrame = [] { ScreenFrameOpening(false); };
    const auto layerByLayer = [&] { DrawBackgroundLayerByLayer(display); };
    for (auto _ : state)
    {
        timed(screenFrame);
        timed(layerByLayer);
        std::vector<double> measured, baseline, ratios;
        for (int round = 0; round < kRounds; ++round)
        {
            double m = 0.0, b = 0.0;
            if (round % 2 == 0)
                m = timed(screenFrame), b = timed(layerByLayer);
            else
                b = timed(layerByLayer), m = timed(screenFrame);
            measured.push_back(m);
            baseline.push_back(b);
            ratios.push_back(b > 0.0 ? m / b : 0.0);
        }
        const double m = bench::Median(measured), b = bench::Median(baseline), ratio = bench::Median(ratios);
        state.SetIterationTime(m);
        state.counters["frame_ms"] = m * 1e3;
        state.counters["layer_by_layer_ms"] = b * 1e3;
        state.counters["ratio"] = ratio;
        std::printf("Menu background frame at %d x %d: %.2f ms of processor time against %.2f ms layer by layer, "
                    "median ratio %.2f; at 60 frames a second %.0f %% of a core against %.0f %%\n",
                    kWidth, kHeight, m * 1e3, b * 1e3, ratio, m * 60.0 * 100.0, b * 60.0 * 100.0);
    }
    const auto menuFrame = [] {
        ScreenFrameOpening(false);
        glFinish();
    };
    if (!FrameAgainstFloor("Menu background frame", menuFrame, [] { glFinish(); }, kWidth, kHeight))
        goalMissed = true;
    glBuffer.initialized = 0;
}
BENCHMARK(BM_MenuBackgroundFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--bare-window")
        return RunBareWindow();
    // This process's own window (the pause screen's) is a shown one when
    // there is a display to show it on.
    setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") != nullptr ? "x11" : "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return goalMissed ? 1 : 0;
}
