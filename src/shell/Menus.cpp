/*
 * Installs the menu bar and takes the Hide command's key away, both through calls to the platform
 * layer.
 */
#include "Menus.h"

#include "DisplayControl.h"
#include "Logger.h"
#include "PlatformMenus.h"
#include "PlatformWindow.h"

bool InitializeMenus()
{
    TRACE_FUNCTION();
    platform::InterfaceFile* interfaceFile = platform::OpenInterfaceFile("Interface");
    bool installed = false;
    if (interfaceFile != nullptr)
    {
        int32_t attributes = 0;
        if (!platform::GetMenuAttributes(attributes))
        {
            LOG_MESSAGE("The menu manager attribute could not be obtained successfully.");
        }
        else
        {
            // The attribute word picks the resource: with the kMenuAquaLayout bit set "MenuBar" is
            // installed, otherwise "MenuBarClassic".
            const char* menuBar = (attributes & platform::kMenuAquaLayout) != 0 ? "MenuBar" : "MenuBarClassic";
            if (!platform::InstallMenuBar(interfaceFile, menuBar))
            {
                LOG_MESSAGE("The menu bar could not be installed successfully.");
            }
            else
            {
                LOG_MESSAGE("The menu bar was installed successfully.");
                LOG_MESSAGE("The menus were installed successfully.");
                installed = true;
            }
        }
        // Reached whether or not the installation worked, so an interface file that was opened is
        // closed on each path.
        platform::CloseInterfaceFile(interfaceFile);
    }
    if (!installed)
    {
        LOG_MESSAGE("The menus were not installed successfully.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool DisableHideCommand()
{
    TRACE_FUNCTION();
    // In a window the key stays and that counts as success; without a display control the key is
    // cleared as for full screen.
    if (DisplayControl::displayControl != nullptr && DisplayControl::displayControl->runInWindow != 0)
        return true;
    if (!platform::ClearMenuCommandKey(platform::FourCharCode("hide")))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}
