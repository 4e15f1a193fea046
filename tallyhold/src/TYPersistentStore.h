// The persistent store: a context's identity and configuration as one byte
// block the game keeps in the pilot's record. Numbers are big-endian whatever
// the host. The header's one field table is walked by the writer and the reader.
//
//   size (4)  18 + length of the configuration text; 18 without one
//   version (4)  1
//   userID (4)
//   userToken (6)
//   the configuration text and a zero byte, only when size > 18
#pragma once

#include "TYProtocol.h"

#include <cstddef>
#include <cstdint>

namespace tallyhold {

struct StoreField {
    const char* name;
    uint32_t offset;
    uint32_t size;
    bool isNumber;  // a big-endian 32-bit word; otherwise raw bytes
};

enum StoreFieldIndex { kStoreSizeField, kStoreVersionField, kStoreUserIDField, kStoreTokenField };

inline constexpr StoreField kStoreFields[] = {
    {"size", 0, 4, true},
    {"version", 4, 4, true},
    {"userID", 8, 4, true},
    {"userToken", 12, kUserTokenLength, false},
};

inline constexpr uint32_t kStoreHeaderSize = 18;
inline constexpr uint32_t kStoreVersion = 1;
// A configuration is a few kilobytes; a size word beyond this is damage.
inline constexpr uint32_t kMaximumStoreSize = 1 << 20;

static_assert(kStoreFields[kStoreTokenField].offset + kStoreFields[kStoreTokenField].size == kStoreHeaderSize,
              "the store header ends where the configuration text starts");
static_assert(kStoreFields[kStoreSizeField].offset == 0 && kStoreFields[kStoreVersionField].offset == 4 &&
                  kStoreFields[kStoreUserIDField].offset == 8 && kStoreFields[kStoreTokenField].offset == 12,
              "store header layout");

struct StoreContents {
    int32_t userID = 0;
    UserToken token = {};
    const char* configuration = nullptr;  // inside the store; none for an identity-only store
    size_t configurationLength = 0;
};

// Checks a store of `available` bytes against its size word: 0, or
// TY_OTHER_FAILURE with a log line.
int32_t DecodePersistentStore(const unsigned char* store, size_t available, StoreContents& contents);
// How many bytes a store handed over without its length may be read: what its
// size word says it holds (the zero byte after the text included).
size_t StoreBytesToRead(const unsigned char* store);
// Writes the header and, when the text is not empty, the text and its zero
// byte; returns the size word.
uint32_t EncodePersistentStore(unsigned char* destination, int32_t userID, const UserToken& token,
                               const std::string& configuration);

} // namespace tallyhold
