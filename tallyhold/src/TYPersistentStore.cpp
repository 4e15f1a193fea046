/*
 * Packs a user's identity and configuration text into one block of bytes and unpacks it again.
 * Both directions take their offsets from the same field table, so the decoder finds what the
 * encoder wrote. For a block whose length is not known, StoreBytesToRead reads the size word and
 * gives a count that fits the decoder's available argument. Decoding copies the identity out but
 * leaves the text in place, so the configuration pointer is good only while the block lives
 * unchanged.
 */
#include "TYPersistentStore.h"

#include "TYOutput.h"

#include <cstring>

namespace tallyhold {

namespace {

uint32_t ReadNumber(const unsigned char* store, const StoreField& field)
{
    // Going byte by byte needs no alignment; widening before the shift keeps a first byte of 0x80
    // or more out of the sign bit of an int.
    const unsigned char* p = store + field.offset;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void WriteNumber(unsigned char* store, const StoreField& field, uint32_t value)
{
    unsigned char* p = store + field.offset;
    p[0] = static_cast<unsigned char>(value >> 24);
    p[1] = static_cast<unsigned char>(value >> 16);
    p[2] = static_cast<unsigned char>(value >> 8);
    p[3] = static_cast<unsigned char>(value);
}

} // namespace

size_t StoreBytesToRead(const unsigned char* store)
{
    uint32_t size = ReadNumber(store, kStoreFields[kStoreSizeField]);
    if (size <= kStoreHeaderSize || size > kMaximumStoreSize) {
        // Only the header is read; the decoder refuses what it does not accept.
        return kStoreHeaderSize;
    }
    // The size word leaves out the text's zero byte: a text of 5 gives size 23, and 24 bytes to
    // read.
    return size_t(size) + 1;
}

int32_t DecodePersistentStore(const unsigned char* store, size_t available, StoreContents& contents)
{
    if (store == nullptr || available < kStoreHeaderSize) {
        PrintLine("Tallyhold data blob too short");
        return TY_OTHER_FAILURE;
    }
    if (ReadNumber(store, kStoreFields[kStoreVersionField]) != kStoreVersion) {
        PrintLine("Tallyhold data blob unknown version");
        return TY_OTHER_FAILURE;
    }
    uint32_t size = ReadNumber(store, kStoreFields[kStoreSizeField]);
    if (size < kStoreHeaderSize || size > kMaximumStoreSize) {
        PrintLine("Tallyhold data blob size out of range");
        return TY_OTHER_FAILURE;
    }
    // The identity is stored before the text is checked, so contents counts only when TY_SUCCESS
    // comes back.
    contents.userID = static_cast<int32_t>(ReadNumber(store, kStoreFields[kStoreUserIDField]));
    std::memcpy(contents.token, store + kStoreFields[kStoreTokenField].offset, kUserTokenLength);
    contents.token[kUserTokenLength] = '\0';
    contents.configuration = nullptr;
    contents.configurationLength = 0;
    if (size == kStoreHeaderSize) {
        return TY_SUCCESS;  // the identity alone
    }
    // The text and its zero byte must lie within the store, and the text must
    // be exactly as long as the size word says.
    size_t textLength = size - kStoreHeaderSize;
    // The length test must stand first, as it makes store[size] readable.
    if (available < size_t(size) + 1 || store[size] != '\0' ||
        std::memchr(store + kStoreHeaderSize, 0, textLength) != nullptr) {
        PrintLine("Tallyhold data blob configuration does not end where its size says");
        return TY_OTHER_FAILURE;
    }
    contents.configuration = reinterpret_cast<const char*>(store + kStoreHeaderSize);
    contents.configurationLength = textLength;
    return TY_SUCCESS;
}

// The destination needs 18 bytes without a text, otherwise one more than the returned size.
uint32_t EncodePersistentStore(unsigned char* destination, int32_t userID, const UserToken& token,
                               const std::string& configuration)
{
    uint32_t size = kStoreHeaderSize + static_cast<uint32_t>(configuration.size());
    WriteNumber(destination, kStoreFields[kStoreSizeField], size);
    WriteNumber(destination, kStoreFields[kStoreVersionField], kStoreVersion);
    WriteNumber(destination, kStoreFields[kStoreUserIDField], static_cast<uint32_t>(userID));
    std::memcpy(destination + kStoreFields[kStoreTokenField].offset, token, kUserTokenLength);
    if (!configuration.empty()) {
        std::memcpy(destination + kStoreHeaderSize, configuration.c_str(), configuration.size() + 1);
    }
    return size;
}

} // namespace tallyhold
