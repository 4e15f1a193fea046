// Diagnostics of the score library: single lines on standard output, written
// whole even when the worker thread and the caller print at once.
#pragma once

namespace tallyhold {

void PrintLine(const char* line);

} // namespace tallyhold
