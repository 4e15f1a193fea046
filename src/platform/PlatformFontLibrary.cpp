/*
 * Opens the font library once for the whole process and hands out a table of its functions.
 * FontLibrary makes the single attempt under a lock and keeps either the filled table or the
 * reason for the failure; later calls answer from that result.
 */
#include "PlatformFontLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {

namespace {

struct Loader
{
    std::mutex mutex;
    bool tried = false;
    FontEntryPoints table;
    bool loaded = false;
    std::string failure;
};

// Never destroyed: a window may close its font after the end of main.
Loader& TheLoader()
{
    static auto* loader = new Loader();
    return *loader;
}

} // namespace

// The major version comes from the header compiled against, so the function types in the table fit
// the library opened.
std::string FontLibrarySoname()
{
    return "libSDL2_ttf-" + std::to_string(SDL_TTF_MAJOR_VERSION) + ".0.so.0";
}

bool LoadFontEntryPoints(const char* soname, FontEntryPoints* table, std::string* reason)
{
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr)
    {
        // dlerror gives its message once and may give null, so it is read once into a variable.
        const char* why = dlerror();
        *reason = why != nullptr ? why : std::string(soname) + ": cannot be opened";
        return false;
    }
    FontEntryPoints found;
// Looks up one function and stops at the first that is missing, closing the library again. The
// table's pointers lead into the library, so on success the handle stays open.
#define ORVEX_FONT_LOOK_UP(name)                                                                                       \
    found.name = reinterpret_cast<decltype(&::TTF_##name)>(dlsym(handle, "TTF_" #name));                               \
    if (found.name == nullptr)                                                                                         \
    {                                                                                                                  \
        *reason = std::string(soname) + " has no TTF_" #name;                                                          \
        dlclose(handle);                                                                                               \
        return false;                                                                                                  \
    }
    // Filled in a local copy, so the caller's table is untouched unless every name was found.
    ORVEX_FONT_ENTRY_POINTS(ORVEX_FONT_LOOK_UP)
#undef ORVEX_FONT_LOOK_UP
    *table = found;
    return true;
}

const FontEntryPoints* FontLibrary()
{
    Loader& loader = TheLoader();
    std::lock_guard<std::mutex> lock(loader.mutex);
    if (!loader.tried)
    {
        // Set whatever the outcome, so a missing library is not searched for at each call.
        loader.tried = true;
        loader.loaded = LoadFontEntryPoints(FontLibrarySoname().c_str(), &loader.table, &loader.failure);
    }
    return loader.loaded ? &loader.table : nullptr;
}

const std::string& FontLibraryFailureSoFar()
{
    Loader& loader = TheLoader();
    std::lock_guard<std::mutex> lock(loader.mutex);
    return loader.failure;
}

} // namespace platform
