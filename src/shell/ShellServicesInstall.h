// Fills the table of shell services that the mode loop and the screens use.
#pragma once

void InstallShellServices();
// The entries of the settings screens (volumes, detail settings, control
// sets, devices); part of InstallShellServices.
void InstallSettingsServices();
