#include "TYOutput.h"

#include <cstdio>
#include <mutex>

namespace tallyhold {

void PrintLine(const char* line)
{
    static std::mutex outputMutex;
    std::lock_guard<std::mutex> lock(outputMutex);
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace tallyhold
