// A target whose set-up fails would return at once for every input: its run
// over the seeds would pass while testing nothing. Every step of a target's
// set-up goes through FUZZ_REQUIRE instead, which stops the run on stderr.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

[[noreturn]] inline void SetUpFailed(const char* file, int line, const char* step)
{
    std::fprintf(stderr, "%s:%d: the fuzz target's set-up failed: %s\n", file, line, step);
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzz

// Aborts the run, naming the step, unless `condition` holds.
#define FUZZ_REQUIRE(condition)                                                                                        \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            ::fuzz::SetUpFailed(__FILE__, __LINE__, #condition);                                                       \
    } while (false)
