/*
 * Points XDG_CONFIG_HOME at the temporary folder before the preferences path is set up, and throws
 * when that fails.
 */
#include "PreferencesFolder.h"

#include <stdexcept>

PreferencesFolder::PreferencesFolder() : environment("XDG_CONFIG_HOME", temp.Path())
{
    if (!path.InitializePathToPreferencesDirectory())
        throw std::runtime_error("the stand-in preferences folder could not be set up");
}
