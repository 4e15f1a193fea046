// The program's menu bar, reduced to what it does here: key equivalents that
// send commands.
//
// The interface file "Interface" is built into the program: its menu bars
// "MenuBar" and "MenuBarClassic" hold About ('abou'), Preferences ('pref',
// Ctrl+,), Hide ('hide', Ctrl+H) and Quit ('quit', Ctrl+Q). Once a menu bar is
// installed, a key press with Ctrl (or the system key) that matches an item's
// key equivalent reaches the application handler as a process-command event
// with the item's command ID instead of as a key press (PlatformWindow.h).
// The menu manager attributes report the Aqua layout. Main thread only.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint32_t kMenuAttributesSelector = 0x6D656E75; // 'menu'
constexpr int32_t kMenuAquaLayout = 2;

struct InterfaceFile;

// Null when there is no interface file of that name.
InterfaceFile* OpenInterfaceFile(const char* name);
void CloseInterfaceFile(InterfaceFile* file);
// False when the file has no menu bar of that name.
bool InstallMenuBar(InterfaceFile* file, const char* menuBarName);
// The menu manager attributes; false when they cannot be read.
bool GetMenuAttributes(int32_t& attributes);
bool IsMenuBarInstalled();

// The command of the installed menu item whose key equivalent is `key` (a
// lower-case ASCII letter or punctuation); false when there is none.
bool MenuCommandForKey(char key, uint32_t& commandID);
// False when no installed item sends `commandID`.
bool HasMenuCommand(uint32_t commandID);
// Takes the key equivalent away from the item that sends `commandID`.
bool ClearMenuCommandKey(uint32_t commandID);
// Forgets the installed menu bar (tests).
void RemoveMenuBar();

} // namespace platform
