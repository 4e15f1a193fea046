// The pilots screen (PilotsScreenMode, dialog 17000): the up to four pilots
// as radio buttons (controls 5 to 8, the current one on), choosing the
// current pilot, creating a pilot (name 12, create 13) and retiring the
// selected one (14). Done (0) keeps the changes and goes on with the mode the
// main screen saved; cancel (1) reads the pilots back from the preferences.
//
// A new pilot can get an online identity (switch 22, e-mail 19, password 21,
// masked): the score library identifies the pilot with the score server
// while the progress overlay is up, and the identity it writes is kept in the
// pilot's record. When that fails no pilot is made and an alert says so. The
// overlay has no button: a server that does not answer holds it until the
// transfer's time limit.
//
// The pilots are reached through the shell's services (ShellServices.h).
#pragma once

#include <cstdint>

struct World;
struct ModeLoop;

void PilotsScreenStart(ModeLoop& loop, World& w);
void PilotsScreen(ModeLoop& loop, World& w);
// Writes the pilots into the preferences.
void PilotsScreenEnd();
// Fills the slot controls and the new-name field.
void PilotsScreenSetInfo();
void PilotsScreenCreatePilot(ModeLoop& loop, World& w);
// Called by the mode loop while the progress overlay raised here is up.
void PilotsScreenPollProgress(ModeLoop& loop, World& w);
void PilotsScreenFinishPilotCreation(ModeLoop& loop, World& w, bool online);
void PilotsScreenRetirePilot();
// Stores the camera's picture as the selected pilot's (the first pilot's when
// no slot is on) and refreshes the slots. Refused, with nothing stored, when
// the camera has no picture (none there, or not capturing), when there is no
// such pilot, or when the thumbnails cannot keep it. The screen offers no
// control for it.
bool PilotsScreenTakePicture();

// Test seam: the score configuration text used in place of the file in the
// application's resources ("orvexsaltra.xml"); nullptr restores the file.
void PilotsScreenSetConfigurationOverride(const char* configuration);

