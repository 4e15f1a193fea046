/*
 * Keeps one menu bar in process-wide state: a working copy of the item table and a flag that says
 * whether it counts. Installing fills the copy from the defaults, lookups and key changes then
 * work on that copy, and removal clears it. Until a bar is installed, the lookups find nothing.
 */
#include "PlatformMenus.h"

#include "PlatformWindow.h"

#include <cstring>

struct platform::InterfaceFile
{
    const char* name;
};

namespace platform {

namespace {

struct MenuItem
{
    uint32_t commandID;
    // Zero means the item has no key equivalent.
    char key;
};

constexpr int kItemCount = 4;
const MenuItem kDefaultItems[kItemCount] = {
    {FourCharCode("abou"), 0},
    {FourCharCode("pref"), ','},
    {FourCharCode("hide"), 'h'},
    {FourCharCode("quit"), 'q'},
};

InterfaceFile interfaceFile = {"Interface"};
MenuItem installedItems[kItemCount] = {};
bool menuBarInstalled = false;

} // namespace

InterfaceFile* OpenInterfaceFile(const char* name)
{
    if (name == nullptr || std::strcmp(name, interfaceFile.name) != 0)
        return nullptr;
    // Every successful open gives this same static object, so closing it frees nothing.
    return &interfaceFile;
}

void CloseInterfaceFile(InterfaceFile* file)
{
    (void)file;
}

bool InstallMenuBar(InterfaceFile* file, const char* menuBarName)
{
    if (file == nullptr || menuBarName == nullptr)
        return false;
    if (std::strcmp(menuBarName, "MenuBar") != 0 && std::strcmp(menuBarName, "MenuBarClassic") != 0)
        return false;
    // Installing again restores keys taken away by ClearMenuCommandKey.
    std::memcpy(installedItems, kDefaultItems, sizeof(installedItems));
    menuBarInstalled = true;
    return true;
}

bool GetMenuAttributes(int32_t& attributes)
{
    attributes = kMenuAquaLayout;
    return true;
}

bool IsMenuBarInstalled()
{
    return menuBarInstalled;
}

bool MenuCommandForKey(char key, uint32_t& commandID)
{
    // Zero must be refused here, or it would match the first item without a key, 'abou'.
    if (!menuBarInstalled || key == 0)
        return false;
    for (const MenuItem& item : installedItems)
    {
        // The comparison is exact, so 'Q' does not find 'q'. Without a match commandID stays
        // untouched.
        if (item.key == key)
        {
            commandID = item.commandID;
            return true;
        }
    }
    return false;
}

bool HasMenuCommand(uint32_t commandID)
{
    if (!menuBarInstalled)
        return false;
    for (const MenuItem& item : installedItems)
        if (item.commandID == commandID)
            return true;
    return false;
}

bool ClearMenuCommandKey(uint32_t commandID)
{
    if (!menuBarInstalled)
        return false;
    for (MenuItem& item : installedItems)
    {
        if (item.commandID == commandID)
        {
            // The item itself stays, so HasMenuCommand still finds its command.
            item.key = 0;
            return true;
        }
    }
    return false;
}

void RemoveMenuBar()
{
    menuBarInstalled = false;
    std::memset(installedItems, 0, sizeof(installedItems));
}

} // namespace platform
