// libcrypto's SHA-1, opened at run time rather than linked.
//
// The library binds its three thousand calls at load: linked, it would cost
// every start of a program that uses the score library, though only a score
// submission hashes anything. It is opened with dlopen(RTLD_LAZY |
// RTLD_LOCAL) the first time a digest is made.
//
// Contract:
// - Crypto() opens the library (CryptoSoname()) once, looks up every entry
//   point of the table and gives the table; null when the library or an entry
//   point is missing. The reason is printed once, as one line, by the first
//   caller that finds it missing; every digest is then empty and no score is
//   submitted, and the program goes on.
// - Safe to call from any thread; callers that find it loaded pay one lock.
// - The library stays loaded until the process ends.
#pragma once

#include <openssl/evp.h>

#include <string>

namespace tallyhold {

// The soname of the header's major version ("libcrypto.so.3").
std::string CryptoSoname();

#define TALLYHOLD_CRYPTO_ENTRY_POINTS(X)                                                                               \
    X(Digest)                                                                                                          \
    X(sha1)

struct CryptoEntryPoints {
#define TALLYHOLD_CRYPTO_MEMBER(name) decltype(&::EVP_##name) name = nullptr;
    TALLYHOLD_CRYPTO_ENTRY_POINTS(TALLYHOLD_CRYPTO_MEMBER)
#undef TALLYHOLD_CRYPTO_MEMBER
};

const CryptoEntryPoints* Crypto();

// Opens `soname` and fills `table`; false, with the library or the entry
// point that is missing in `reason`, when it cannot. Prints nothing; what it
// opened stays loaded.
bool LoadCryptoEntryPoints(const char* soname, CryptoEntryPoints* table, std::string* reason);

// Tests only: forgets the loaded table so that the next Crypto() opens
// `soname` (and prints its reason again when that fails).
void ReloadCryptoForTesting(const char* soname);

} // namespace tallyhold
