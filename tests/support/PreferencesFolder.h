// A temporary folder that stands in for the user's Preferences folder for the
// life of the object (XDG_CONFIG_HOME points at it), with a path set to it.
#pragma once

#include <string>

#include "MPath.h"
#include "TempFolder.h"

class PreferencesFolder
{
public:
    PreferencesFolder();
    PreferencesFolder(const PreferencesFolder&) = delete;
    PreferencesFolder& operator=(const PreferencesFolder&) = delete;

    // The program's folder inside the stand-in Preferences folder.
    std::string Folder() const { return temp.Join("orvex-saltra"); }
    std::string File(const std::string& name) const { return Folder() + "/" + name; }

    TempFolder temp;
    ScopedEnvironment environment;
    MPath path;
};
