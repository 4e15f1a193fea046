// Processor use of the game at rest: the program is started on the demo data,
// left for its start-up fade to end, and then watched for 10 seconds on a
// static screen. The figure is the share of one core it used over those
// seconds (user and system time from /proc/<pid>/stat), with the number of
// times a second it went to sleep and woke up (voluntary context switches).
// The goal is under 5 % of a core.
//
// Run it under an X server (xvfb-run -a) to measure the window the player
// sees; without one it uses SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TempFolder.h"

namespace {

constexpr double kSettleSeconds = 4.0;
constexpr double kWatchSeconds = 10.0;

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

void BM_IdleAfterStartupFade(benchmark::State& state)
{
    TempFolder config;
    // A first run writes the preferences, so the display dialog stays shut.
    const pid_t first = Start({"--smoke-test"}, config.Path());
    waitpid(first, nullptr, 0);
    for (auto _ : state)
    {
        const pid_t game = Start({}, config.Path());
        std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
        const double before = ProcessorSeconds(game);
        const long switchesBefore = VoluntarySwitches(game);
        std::this_thread::sleep_for(std::chrono::duration<double>(kWatchSeconds));
        const double after = ProcessorSeconds(game);
        const long switchesAfter = VoluntarySwitches(game);
        Stop(game);
        if (before < 0.0 || after < 0.0)
        {
            state.SkipWithError("the game did not keep running");
            break;
        }
        const double share = (after - before) / kWatchSeconds;
        state.SetIterationTime(after - before);
        state.counters["core_percent"] = share * 100.0;
        state.counters["wakeups_per_s"] = double(switchesAfter - switchesBefore) / kWatchSeconds;
        std::printf("Idle after the start-up fade: %.1f %% of a core over %.0f s, %.0f wake-ups a second (goal "
                    "under 5 %%)\n",
                    share * 100.0, kWatchSeconds, double(switchesAfter - switchesBefore) / kWatchSeconds);
    }
}
BENCHMARK(BM_IdleAfterStartupFade)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
