// Facts about the machine for the trace log header.
//
// Read from uname(2), sysinfo(2) and /proc/cpuinfo. Each fact carries its own
// "known" flag: a fact that cannot be read is simply left out of the log.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct SystemFacts
{
    bool haveComputerModel = false;
    std::string computerModel;      // machine hardware name and product name
    bool haveProcessor = false;
    std::string processorName;      // "model name" of /proc/cpuinfo
    bool haveProcessorSpeed = false;
    int64_t processorHertz = 0;
    bool haveMemory = false;
    uint64_t physicalMemoryBytes = 0;
    uint64_t logicalMemoryBytes = 0; // physical memory plus swap
    bool haveSystemVersion = false;
    uint32_t systemVersion = 0;     // kernel release packed as 0x00MMmmpp
    std::string systemName;         // e.g. "Linux 6.1.0"
};

SystemFacts ReadSystemFacts();

// Tells the system the user is active, so that the display does not blank
// during play: SDL's screen saver is kept off while a video driver is up.
void ReportUserActivity();

} // namespace platform
