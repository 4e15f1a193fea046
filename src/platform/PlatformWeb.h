// Opening a web address in the user's browser.
//
// Only http and https addresses are opened: the scheme is checked (either
// case), a host part must follow "//", and the address must be printable
// ASCII without blanks, at most 2048 characters. Anything else is refused with
// a log line and never reaches another program.
//
// The address goes to `xdg-open` as one argument through posix_spawnp: no
// shell ever reads it. The browser's start is not waited for; the child is
// reaped in the background.
#pragma once

namespace platform {

// Status of a refused address (the old platform's "bad parameter").
constexpr int kWebAddressRefused = -50;
constexpr int kMaxWebAddressLength = 2048;

// Starts a program from its argument vector (arguments[0] is the program,
// null-terminated); returns 0 or an errno value.
using SpawnFunction = int (*)(const char* const* arguments);

bool IsOpenableWebAddress(const char* address);

// 0 when the browser was started; kWebAddressRefused or the spawn's error otherwise.
int OpenWebAddress(const char* address);

// Test seam: replaces the spawn (nullptr restores posix_spawnp).
void SetSpawnFunction(SpawnFunction spawn);

} // namespace platform
