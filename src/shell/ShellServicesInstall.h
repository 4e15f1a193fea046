// Fills the table of shell services that the mode loop and the screens use.
#pragma once

void InstallShellServices();
