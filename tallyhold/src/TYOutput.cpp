#include "TYOutput.h"

#include <cstdio>
#include <mutex>

namespace tallyhold {

namespace {

struct Output
{
    std::mutex mutex;
    TYDiagnosticHook hook = nullptr;
    void* context = nullptr;
};

Output& TheOutput()
{
    static Output output;
    return output;
}

// The hook runs under the lock, so that a replaced hook is never called once
// SetDiagnosticHook has returned (its owner may be gone by then).
void Emit(const char* line, int forTheUser)
{
    Output& output = TheOutput();
    std::lock_guard<std::mutex> lock(output.mutex);
    if (output.hook != nullptr) {
        output.hook(line, forTheUser, output.context);
        return;
    }
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

void PrintLine(const char* line)
{
    Emit(line, 0);
}

void PrintNotice(const char* line)
{
    Emit(line, 1);
}

void SetDiagnosticHook(TYDiagnosticHook hook, void* context)
{
    Output& output = TheOutput();
    std::lock_guard<std::mutex> lock(output.mutex);
    output.hook = hook;
    output.context = context;
}

} // namespace tallyhold
