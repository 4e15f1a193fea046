// Start-up time: from process start to the first pass of the event loop on the
// demo data (SDL's offscreen driver), beside a minimal program that opens the
// same kind of window and OpenGL context and swaps once. The ratio of the two
// is what start-up adds to the bare platform.
//
// The minimal program is this benchmark run with --minimal-window.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "PlatformGLContext.h"
#include "TempFolder.h"

namespace {

int MinimalWindow()
{
    platform::GLContextRequest request;
    request.width = 1024;
    request.height = 768;
    platform::PlatformGLContext context;
    if (!context.Create(request))
        return 1;
    context.Swap();
    std::printf("Swapped once.\n");
    std::fflush(stdout);
    context.Destroy();
    return 0;
}

// Runs `program` with `arguments` and returns the seconds until it printed its
// first line; negative when it printed nothing.
double SecondsToFirstLine(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& configFolder)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1.0;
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
    double seconds = -1.0;
    char buffer[256];
    std::string output;
    ssize_t got = 0;
    while ((got = read(channel[0], buffer, sizeof(buffer))) > 0)
    {
        output.append(buffer, static_cast<size_t>(got));
        if (output.find('\n') != std::string::npos)
        {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    }
    // Let the program finish on its own; its shutdown is not timed.
    while (read(channel[0], buffer, sizeof(buffer)) > 0)
    {
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return seconds;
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

void Measure(benchmark::State& state, const std::string& program, const std::vector<std::string>& arguments)
{
    TempFolder config;
    // A first run writes the preferences, as on any later start.
    SecondsToFirstLine(program, arguments, config.Path());
    for (auto _ : state)
    {
        const double seconds = SecondsToFirstLine(program, arguments, config.Path());
        if (seconds < 0.0)
        {
            state.SkipWithError("the program printed nothing");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_StartupToFirstLoopPass(benchmark::State& state)
{
    Measure(state, ORVEX_PROGRAM_PATH, {"--smoke-test"});
}
BENCHMARK(BM_StartupToFirstLoopPass)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_MinimalWindowAndOneSwap(benchmark::State& state)
{
    Measure(state, SelfPath(), {"--minimal-window"});
}
BENCHMARK(BM_MinimalWindowAndOneSwap)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--minimal-window") == 0)
        return MinimalWindow();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
