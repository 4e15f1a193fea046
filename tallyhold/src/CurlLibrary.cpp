/*
 * Gives transfers a process-wide table of HTTP client functions, found at run time on the first
 * call to Curl. Under the Loader's mutex, Curl has LoadCurlEntryPoints resolve the names and then
 * runs the client's global set-up through the new table. Only when both succeed do callers get the
 * table; otherwise they get null, until a reload.
 */
#include "CurlLibrary.h"

#include "RuntimeLibrary.h"
#include "TYOutput.h"

#include <dlfcn.h>

#include <mutex>

namespace tallyhold {

namespace {

struct Loader {
    std::mutex mutex;
    std::string soname = kCurlSoname;
    bool tried = false;
    bool loaded = false;
    CurlEntryPoints table;
};

// Never destroyed: a transfer may still run on a worker while the process's
// globals are torn down.
Loader& TheLoader()
{
    static auto* loader = new Loader();
    return *loader;
}

} // namespace

bool LoadCurlEntryPoints(const char* soname, CurlEntryPoints* table, std::string* reason)
{
    void* handle = OpenRuntimeLibrary(soname, reason);
    if (handle == nullptr)
        return false;
    // A library lacking a single name is refused whole: the caller's table is written only after
    // the last look-up succeeds.
    CurlEntryPoints found;
#define TALLYHOLD_CURL_LOOK_UP(name)                                                                                   \
    found.name = reinterpret_cast<decltype(&::curl_##name)>(dlsym(handle, "curl_" #name));                             \
    if (found.name == nullptr) {                                                                                       \
        *reason = std::string(soname) + " has no curl_" #name;                                                         \
        return false;                                                                                                  \
    }
    TALLYHOLD_CURL_ENTRY_POINTS(TALLYHOLD_CURL_LOOK_UP)
#undef TALLYHOLD_CURL_LOOK_UP
    *table = found;
    return true;
}

const CurlEntryPoints* Curl()
{
    Loader& loader = TheLoader();
    std::lock_guard<std::mutex> lock(loader.mutex);
    if (!loader.tried) {
        // Set before the attempt, so a failure is neither retried nor printed again by later
        // callers.
        loader.tried = true;
        std::string reason;
        if (!LoadCurlEntryPoints(loader.soname.c_str(), &loader.table, &reason)) {
            PrintNotice(("Tallyhold cannot load the HTTP client (" + reason + "); online scores are off.").c_str());
        } else if (loader.table.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            PrintNotice("Tallyhold cannot set up the HTTP client; online scores are off.");
        } else {
            loader.loaded = true;
        }
    }
    // When only the set-up failed the table is filled, yet loaded is still false and the caller
    // gets null.
    return loader.loaded ? &loader.table : nullptr;
}

void ReloadCurlForTesting(const char* soname)
{
    Loader& loader = TheLoader();
    std::lock_guard<std::mutex> lock(loader.mutex);
    loader.soname = soname;
    loader.tried = false;
    loader.loaded = false;
    // The table is emptied in place, so a transfer still holding the pointer would call null
    // functions. The next successful load runs global_init again.
    loader.table = CurlEntryPoints();
}

} // namespace tallyhold
