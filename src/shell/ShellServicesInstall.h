// Fills the table of shell services that the mode loop and the screens use.
#pragma once

struct World;

// `w`: the program's world, whose game control reads the level stage.
void InstallShellServices(World& w);
// The entries of the settings screens (volumes, detail settings, control
// sets, devices); part of InstallShellServices.
void InstallSettingsServices();
