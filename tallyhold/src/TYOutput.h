// Diagnostics of the score library: single lines, written whole even when the
// worker thread and the caller print at once, on standard output unless the
// program has set a hook (TYSetDiagnosticHook) that takes them instead.
#pragma once

#include "Tallyhold.h"

namespace tallyhold {

// A trace of the library's work.
void PrintLine(const char* line);
// A line that tells the user something to act on.
void PrintNotice(const char* line);

void SetDiagnosticHook(TYDiagnosticHook hook, void* context);

} // namespace tallyhold
