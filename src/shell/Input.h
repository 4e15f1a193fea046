// Keyboard and joystick input.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that input is not there yet.
#pragma once

bool InitializeInput();
bool ShutdownInput();
// Makes the current pilot's control sets the active ones.
bool InstallGameControlSets();
