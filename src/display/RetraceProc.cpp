/*
 * Runs a caller's procedure and allocates its holder with malloc, so a failed allocation yields
 * null instead of throwing.
 */
#include "RetraceProc.h"

#include <cstdlib>

void* RetraceProc::operator new(std::size_t size) noexcept
{
    return std::malloc(size);
}

void RetraceProc::operator delete(void* memory) noexcept
{
    std::free(memory);
}

void RetraceProc::RetraceFunction()
{
    if (procedure != nullptr)
        procedure(refCon);
}

RetraceProc::~RetraceProc()
{
    procedure = nullptr;
}
