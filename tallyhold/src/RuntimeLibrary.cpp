/*
 * Opens a shared library through dlopen and, when that fails, puts the loader's message into
 * `reason`, which must not be null.
 */
#include "RuntimeLibrary.h"

#include <dlfcn.h>

namespace tallyhold {

void* OpenRuntimeLibrary(const char* soname, std::string* reason)
{
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        *reason = why != nullptr ? why : std::string(soname) + ": cannot be opened";
    }
    return handle;
}

} // namespace tallyhold
