// Start-up time and peak memory: from process start to the first pass of the
// event loop on the demo data (SDL's offscreen driver), beside a bare program
// that opens the same kind of window and OpenGL context and swaps once. The
// game's clock stops when it reports its first loop pass ("First event loop
// pass ..." on standard output, printed from the pass itself); the bare
// program's when it reports its swap. Peak memory is each process's largest
// resident size.
//
// The two programs run in turn, the order swapped every round, and the figures
// are medians over the rounds: the goals are start-up within 2.5x the bare
// program and peak memory within 2x. The program exits non-zero when a goal
// is missed.
//
// The bare program is this benchmark run with --minimal-window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "InterleavedRatio.h"
#include "PlatformGLContext.h"
#include "TempFolder.h"

namespace {

constexpr int kRounds = 21;
constexpr char kGameReady[] = "First event loop pass";
constexpr char kBareReady[] = "Swapped once.";
constexpr double kTimeGoal = 2.5, kPeakGoal = 2.0;

bool goalMissed = false;

int MinimalWindow()
{
    platform::GLContextRequest request;
    request.width = 1024;
    request.height = 768;
    platform::PlatformGLContext context;
    if (!context.Create(request))
        return 1;
    context.Swap();
    std::printf("%s\n", kBareReady);
    std::fflush(stdout);
    context.Destroy();
    return 0;
}

struct RunResult
{
    double seconds = -1.0; // until the ready line; negative when it never came
    double readyPeakMiB = 0.0; // largest resident size until the ready line
    double peakMiB = 0.0;      // largest resident size over the whole run
};

// The high-water mark of a running process's resident size, in MiB; 0 when unknown.
double ResidentHighWaterMiB(pid_t process)
{
    const std::string path = "/proc/" + std::to_string(process) + "/status";
    FILE* status = std::fopen(path.c_str(), "r");
    if (status == nullptr)
        return 0.0;
    char line[256];
    long kilobytes = 0;
    while (std::fgets(line, sizeof(line), status) != nullptr)
        if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1)
            break;
    std::fclose(status);
    return static_cast<double>(kilobytes) / 1024.0;
}

// Runs `program` with `arguments` until it exits; times the start until it
// printed a line that begins with `ready`.
RunResult RunUntilReady(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& configFolder, const char* ready)
{
    RunResult result;
    int channel[2];
    if (pipe(channel) != 0)
        return result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        dup2(channel[1], STDOUT_FILENO);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(channel[1]);
    char buffer[256];
    std::string output;
    ssize_t got = 0;
    size_t lineStart = 0;
    while (result.seconds < 0.0 && (got = read(channel[0], buffer, sizeof(buffer))) > 0)
    {
        const auto now = std::chrono::steady_clock::now();
        output.append(buffer, static_cast<size_t>(got));
        for (size_t end = output.find('\n', lineStart); end != std::string::npos;
             lineStart = end + 1, end = output.find('\n', lineStart))
            if (output.compare(lineStart, std::strlen(ready), ready) == 0)
            {
                result.seconds = std::chrono::duration<double>(now - start).count();
                // The program is still running: both print their line and
                // then go on (the game to its next passes, the bare program
                // to its exit), so the mark is read as near the line as a
                // reader can.
                result.readyPeakMiB = ResidentHighWaterMiB(child);
                break;
            }
    }
    // Let the program finish on its own; its shutdown is not timed.
    while (read(channel[0], buffer, sizeof(buffer)) > 0)
    {
    }
    close(channel[0]);
    int status = 0;
    struct rusage usage{};
    wait4(child, &status, 0, &usage);
    result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return result;
}

std::string SelfPath()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return std::string();
    path[length] = '\0';
    return path;
}

using bench::Median;

void BM_StartupToFirstLoopPassAgainstBareProgram(benchmark::State& state)
{
    TempFolder config;
    const std::string self = SelfPath();
    const auto game = [&] { return RunUntilReady(ORVEX_PROGRAM_PATH, {"--smoke-test"}, config.Path(), kGameReady); };
    const auto bare = [&] { return RunUntilReady(self, {"--minimal-window"}, config.Path(), kBareReady); };
    // A first run writes the preferences, as on any later start; both
    // programs' files are then in the page cache.
    game();
    bare();
    bench::PrintLoadAverage("as the rounds start");
    std::vector<double> gameSeconds, bareSeconds, timeRatios, gamePeaks, barePeaks, peakRatios;
    std::vector<double> gameRunPeaks, bareRunPeaks, runPeakRatios;
    int round = 0;
    for (auto _ : state)
    {
        RunResult gameRun, bareRun;
        if (round++ % 2 == 0)
        {
            gameRun = game();
            bareRun = bare();
        }
        else
        {
            bareRun = bare();
            gameRun = game();
        }
        if (gameRun.seconds < 0.0 || bareRun.seconds < 0.0)
        {
            state.SkipWithError("a program did not report that it was ready");
            break;
        }
        state.SetIterationTime(gameRun.seconds);
        gameSeconds.push_back(gameRun.seconds);
        bareSeconds.push_back(bareRun.seconds);
        timeRatios.push_back(gameRun.seconds / bareRun.seconds);
        // A mark that could not be read (the process already gone) is its whole run's peak.
        const double gameReadyPeak = gameRun.readyPeakMiB > 0.0 ? gameRun.readyPeakMiB : gameRun.peakMiB;
        const double bareReadyPeak = bareRun.readyPeakMiB > 0.0 ? bareRun.readyPeakMiB : bareRun.peakMiB;
        gamePeaks.push_back(gameReadyPeak);
        barePeaks.push_back(bareReadyPeak);
        peakRatios.push_back(gameReadyPeak / bareReadyPeak);
        gameRunPeaks.push_back(gameRun.peakMiB);
        bareRunPeaks.push_back(bareRun.peakMiB);
        runPeakRatios.push_back(gameRun.peakMiB / bareRun.peakMiB);
    }
    state.counters["game_ms"] = Median(gameSeconds) * 1000.0;
    state.counters["bare_ms"] = Median(bareSeconds) * 1000.0;
    state.counters["time_ratio"] = Median(timeRatios);
    state.counters["game_peak_MiB"] = Median(gamePeaks);
    state.counters["bare_peak_MiB"] = Median(barePeaks);
    state.counters["peak_ratio"] = Median(peakRatios);
    state.counters["game_run_peak_MiB"] = Median(gameRunPeaks);
    state.counters["run_peak_ratio"] = Median(runPeakRatios);
    bench::PrintLoadAverage("as the rounds end");
    const bool timeMet = !gameSeconds.empty() && Median(timeRatios) <= kTimeGoal;
    const bool peakMet = !gamePeaks.empty() && Median(peakRatios) <= kPeakGoal;
    goalMissed = !timeMet || !peakMet;
    std::printf("Start-up to the first loop pass over %zu interleaved rounds: median %.1f ms, bare program %.1f ms, "
                "median ratio %.2f (goal at most %.2f: %s)\n",
                gameSeconds.size(), Median(gameSeconds) * 1000.0, Median(bareSeconds) * 1000.0, Median(timeRatios),
                kTimeGoal, timeMet ? "met" : "missed");
    std::printf("Peak memory until ready: median %.1f MiB, bare program %.1f MiB, median ratio %.2f (goal at most "
                "%.2f: %s)\n",
                Median(gamePeaks), Median(barePeaks), Median(peakRatios), kPeakGoal, peakMet ? "met" : "missed");
    std::printf("Peak memory over the whole run (the game's includes its frames after the first pass and its "
                "shutdown): median %.1f MiB, bare program %.1f MiB, median ratio %.2f\n",
                Median(gameRunPeaks), Median(bareRunPeaks), Median(runPeakRatios));
}
BENCHMARK(BM_StartupToFirstLoopPassAgainstBareProgram)
    ->UseManualTime()
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--minimal-window") == 0)
        return MinimalWindow();
    benchmark::Initialize(&argc, argv);
    const size_t ran = benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return ran > 0 && goalMissed ? 1 : 0;
}
