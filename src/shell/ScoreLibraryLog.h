// The score library's diagnostics in the game's trace log. The library writes
// its lines on standard output unless told otherwise; the game sends them to
// the trace log as the library wrote them, and keeps on standard output only
// the lines a player can act on (online scores are off because the HTTP
// client library cannot be loaded).
#pragma once

// From the time the trace log is open...
void RouteScoreLibraryDiagnostics();
// ...until before it is closed: no line reaches the log after this returns.
void StopRoutingScoreLibraryDiagnostics();
