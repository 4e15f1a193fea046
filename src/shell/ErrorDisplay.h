// The fatal error window of start-up.
//
// DisplayError shows the message in a modal window with an OK button and
// returns once the user has pressed OK; where no window can be shown the
// message goes to standard error (PlatformMessageBox.h) and start-up goes on
// with its shutdown steps just the same.
#pragma once

#include <cstdint>

#include "PlatformWindow.h"

// True once the user has closed the window; false when it could not be made.
bool DisplayError(const char* message);

// Ends the window on its OK command ('ok  '); every other event is left to the platform.
int32_t ErrorEventHandler(void* call, const platform::InputEvent& event, void* userData);
