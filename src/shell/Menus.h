// The menu bar and the Hide command's key equivalent.
#pragma once

// Installs the menu bar of the interface file "Interface".
bool InitializeMenus();
// Takes Ctrl+H away from the Hide command unless the game runs in a window.
bool DisableHideCommand();
