/*
 * Gathers facts about the machine from system calls and small text files under /proc and /sys, and
 * keeps SDL's screen saver off during play. ReadSystemFacts asks its sources one after another and
 * sets a fact's flag only once its source has answered, so one failure does not cost the other
 * facts. The two file helpers open, read and close their file within one call, and no state is
 * shared.
 */
#include "PlatformSystem.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

namespace platform {

namespace {

// Value of the first "key : value" line of /proc/cpuinfo whose key starts with `key`.
bool ReadCpuInfoField(const char* key, std::string& value)
{
    FILE* file = std::fopen("/proc/cpuinfo", "r");
    if (file == nullptr)
        return false;
    char line[512];
    bool found = false;
    // Only the start of the line is compared, and the search stops at the first match with a
    // colon, so on a machine with several processors the first one listed answers. `value` is
    // untouched when nothing is found.
    size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof(line), file) != nullptr)
    {
        if (std::strncmp(line, key, keyLength) != 0)
            continue;
        const char* colon = std::strchr(line, ':');
        if (colon == nullptr)
            continue;
        const char* start = colon + 1;
        while (*start == ' ' || *start == '\t')
            ++start;
        value.assign(start);
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        found = true;
        break;
    }
    std::fclose(file);
    return found;
}

// An empty result stands for a file that cannot be opened as well as for a blank first line.
std::string ReadFirstLine(const char* path)
{
    FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return std::string();
    char line[256];
    std::string result;
    if (std::fgets(line, sizeof(line), file) != nullptr)
    {
        result.assign(line);
        while (!result.empty() && (result.back() == '\n' || result.back() == ' '))
            result.pop_back();
    }
    std::fclose(file);
    return result;
}

} // namespace

SystemFacts ReadSystemFacts()
{
    SystemFacts facts;
    struct utsname names;
    if (uname(&names) == 0)
    {
        unsigned major = 0, minor = 0, patch = 0;
        // sscanf stops at the first part that does not fit, and the parts after it stay 0.
        // "6.1.0-13" gives 6, 1 and 0, packed below as 0x060100; the masks keep a large part from
        // spilling into its neighbour.
        std::sscanf(names.release, "%u.%u.%u", &major, &minor, &patch);
        facts.haveSystemVersion = true;
        facts.systemVersion = ((major & 0xFFu) << 16) | ((minor & 0xFFu) << 8) | (patch & 0xFFu);
        facts.systemName = std::string(names.sysname) + " " + names.release;
        std::string product = ReadFirstLine("/sys/class/dmi/id/product_name");
        facts.computerModel = names.machine;
        if (!product.empty())
            facts.computerModel += " (" + product + ")";
        facts.haveComputerModel = true;
    }
    facts.haveProcessor = ReadCpuInfoField("model name", facts.processorName);
    std::string mhz;
    if (ReadCpuInfoField("cpu MHz", mhz))
    {
        // strtod gives 0 for text that is no number, which leaves the speed unknown. "2400.000"
        // becomes 2400000000 Hz.
        double value = std::strtod(mhz.c_str(), nullptr);
        if (value > 0.0)
        {
            facts.haveProcessorSpeed = true;
            facts.processorHertz = static_cast<int64_t>(value * 1000000.0);
        }
    }
    struct sysinfo info;
    if (sysinfo(&info) == 0)
    {
        facts.haveMemory = true;
        // sysinfo counts memory in blocks of mem_unit bytes. The counts are widened to 64 bits
        // before the multiplication, so that it cannot overflow a 32-bit long.
        uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
        facts.physicalMemoryBytes = static_cast<uint64_t>(info.totalram) * unit;
        facts.logicalMemoryBytes = facts.physicalMemoryBytes + static_cast<uint64_t>(info.totalswap) * unit;
    }
    return facts;
}

void ReportUserActivity()
{
    // Does nothing while video is down or the screen saver is already off, so it can be called
    // again and again.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_IsScreenSaverEnabled() == SDL_TRUE)
        SDL_DisableScreenSaver();
}

} // namespace platform
