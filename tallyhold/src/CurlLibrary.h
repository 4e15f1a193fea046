// libcurl's entry points, opened at run time rather than linked.
//
// Linking libcurl would map it and the two dozen libraries it needs before the
// program's main() and put them all in the global symbol scope that every
// later symbol look-up searches (the OpenGL driver makes many). A program
// that never speaks to the score server pays nothing: the library is opened
// with dlopen(RTLD_LAZY | RTLD_LOCAL) the first time a transfer needs it.
//
// Contract:
// - Curl() opens the library (kCurlSoname) once, looks up every entry point
//   of the table, runs its global set-up, and gives the table; null when the
//   library or an entry point is missing. The reason is printed once, as one
//   line, by the first caller that finds it missing; every transfer then fails
//   as it does when the network is down, and the program goes on.
// - Safe to call from any thread; callers that find it loaded pay one lock.
// - The library stays loaded until the process ends.
#pragma once

#include <curl/curl.h>

#include <string>

namespace tallyhold {

// The soname of the runtime that libcurl's development package pulls in.
inline constexpr const char* kCurlSoname = "libcurl.so.4";

// Every libcurl function the transfers call. The members drop the "curl_"
// prefix: curl.h defines function-like macros under some of the full names.
#define TALLYHOLD_CURL_ENTRY_POINTS(X)                                                                                 \
    X(global_init)                                                                                                     \
    X(easy_init)                                                                                                       \
    X(easy_cleanup)                                                                                                    \
    X(easy_setopt)                                                                                                     \
    X(easy_getinfo)                                                                                                    \
    X(easy_strerror)                                                                                                   \
    X(multi_init)                                                                                                      \
    X(multi_cleanup)                                                                                                   \
    X(multi_add_handle)                                                                                                \
    X(multi_remove_handle)                                                                                             \
    X(multi_perform)                                                                                                   \
    X(multi_info_read)                                                                                                 \
    X(multi_poll)                                                                                                      \
    X(slist_append)                                                                                                    \
    X(slist_free_all)

struct CurlEntryPoints {
#define TALLYHOLD_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
    TALLYHOLD_CURL_ENTRY_POINTS(TALLYHOLD_CURL_MEMBER)
#undef TALLYHOLD_CURL_MEMBER
};

const CurlEntryPoints* Curl();

// Opens `soname` and fills `table`; false, with the library or the entry
// point that is missing in `reason`, when it cannot. Prints nothing and runs
// no set-up; what it opened stays loaded.
bool LoadCurlEntryPoints(const char* soname, CurlEntryPoints* table, std::string* reason);

// Tests only: forgets the loaded table so that the next Curl() opens `soname`
// (and prints its reason again when that fails). Call it while no transfer
// runs.
void ReloadCurlForTesting(const char* soname);

} // namespace tallyhold
