/*
 * Writes a built container into a temporary folder and opens it, with the application folder
 * pointed there only while the path is set and the file opened.
 */
#include "OpenedContainer.h"

#include "PlatformFolders.h"

OpenedContainer::~OpenedContainer()
{
    if (file.IsOpen())
        file.CloseResourceFile();
}

bool OpenedContainer::Open(const ContainerBuilder& builder, const char* name)
{
    if (!builder.WriteTo(folder.Join(name)))
        return false;
    platform::SetApplicationFolderOverride(folder.Path());
    bool ok = path.InitializePathToApplicationDirectory(nullptr) && file.OpenResourceFile(&path, name);
    platform::SetApplicationFolderOverride("");
    return ok;
}
