/*
 * Opens the digest library on the first call to Crypto and gives out one process-wide table of its
 * functions. Crypto holds the Loader's mutex while LoadCryptoEntryPoints opens the library and
 * resolves the names. The outcome, good or bad, is remembered, so later calls only read it.
 */
#include "CryptoLibrary.h"

#include "RuntimeLibrary.h"
#include "TYOutput.h"

#include <openssl/opensslv.h>

#include <dlfcn.h>

#include <mutex>

namespace tallyhold {

namespace {

// The mutex guards the other fields; tried set with loaded clear means a failure that is not
// attempted again.
struct Loader {
    std::mutex mutex;
    std::string soname = CryptoSoname();
    bool tried = false;
    bool loaded = false;
    CryptoEntryPoints table;
};

// Never destroyed: a digest may be made while the program ends.
Loader& TheLoader()
{
    static auto* loader = new Loader();
    return *loader;
}

} // namespace

std::string CryptoSoname()
{
    return "libcrypto.so." + std::to_string(OPENSSL_VERSION_MAJOR);
}

bool LoadCryptoEntryPoints(const char* soname, CryptoEntryPoints* table, std::string* reason)
{
    void* handle = OpenRuntimeLibrary(soname, reason);
    if (handle == nullptr)
        return false;
    // Filled locally and copied out last, so a missing entry point leaves the caller's table
    // untouched.
    CryptoEntryPoints found;
// decltype takes the pointer type from the header without a link-time reference to the function;
// the return inside leaves LoadCryptoEntryPoints at the first missing name.
#define TALLYHOLD_CRYPTO_LOOK_UP(name)                                                                                 \
    found.name = reinterpret_cast<decltype(&::EVP_##name)>(dlsym(handle, "EVP_" #name));                               \
    if (found.name == nullptr) {                                                                                       \
        *reason = std::string(soname) + " has no EVP_" #name;                                                          \
        return false;                                                                                                  \
    }
    TALLYHOLD_CRYPTO_ENTRY_POINTS(TALLYHOLD_CRYPTO_LOOK_UP)
#undef TALLYHOLD_CRYPTO_LOOK_UP
    *table = found;
    return true;
}

const CryptoEntryPoints* Crypto()
{
    Loader& loader = TheLoader();
    std::lock_guard<std::mutex> lock(loader.mutex);
    if (!loader.tried) {
        loader.tried = true;
        std::string reason;
        if (LoadCryptoEntryPoints(loader.soname.c_str(), &loader.table, &reason)) {
            loader.loaded = true;
        } else {
            PrintNotice(("Tallyhold cannot load the digest library (" + reason + "); no score can be submitted.")
                            .c_str());
        }
    }
    return loader.loaded ? &loader.table : nullptr;
}

void ReloadCryptoForTesting(const char* soname)
{
    Loader& loader = TheLoader();
    std::lock_guard<std::mutex> lock(loader.mutex);
    loader.soname = soname;
    loader.tried = false;
    loader.loaded = false;
    // Clears the same object Crypto() hands out, so a pointer obtained earlier sees null entries
    // from here on.
    loader.table = CryptoEntryPoints();
}

} // namespace tallyhold
