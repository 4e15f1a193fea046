#include "PlatformFolders.h"

#include <climits>
#include <unistd.h>

namespace platform {

namespace {
std::string& ApplicationFolderOverride()
{
    static std::string folder;
    return folder;
}
} // namespace

std::string ApplicationFolder()
{
    if (!ApplicationFolderOverride().empty())
        return ApplicationFolderOverride();
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return std::string();
    buffer[length] = '\0';
    std::string path(buffer, static_cast<size_t>(length));
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    if (slash == 0)
        return std::string("/");
    return path.substr(0, slash);
}

void SetApplicationFolderOverride(const std::string& folder)
{
    ApplicationFolderOverride() = folder;
}

} // namespace platform
