// A retrace procedure of the display-mode library: a caller's procedure with
// its reference value, run once per retrace (or at a fixed rate) by a task of
// the display it belongs to. Objects come from the library's allocation like
// displays (MODisplay.h); they are freed through DisposeVerticalRetraceProcedure.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Modeloom.h"

class RetraceProc
{
public:
    RetraceProc(MODisplay* display, MORetraceProcedure procedure, int32_t refCon)
        : procedure(procedure), refCon(refCon), display(display)
    {
    }
    RetraceProc(const RetraceProc&) = delete;
    RetraceProc& operator=(const RetraceProc&) = delete;

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* memory) noexcept;

    // Calls the procedure with its reference value when there is one.
    virtual void RetraceFunction();
    virtual ~RetraceProc();

    MORetraceProcedure procedure;
    int32_t refCon;
    MODisplay* display;
};
