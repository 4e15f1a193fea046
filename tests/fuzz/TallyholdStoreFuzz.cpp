// The score library's persistent store: any bytes are refused or decoded
// within their length, and a decoded store writes back the same identity.
#include "TYPersistentStore.h"
#include "TYXMLConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tallyhold;
    StoreContents contents;
    if (DecodePersistentStore(data, size, contents) != TY_SUCCESS) {
        return 0;
    }
    // What the exported reader would look at never lies beyond a valid store.
    if (StoreBytesToRead(data) > size) {
        __builtin_trap();
    }
    TYXMLConfig config;
    std::string text;
    if (contents.configuration != nullptr) {
        if (config.readXML(contents.configuration, contents.configurationLength) != TY_SUCCESS) {
            return 0;
        }
        text = config.printedText();
    }
    std::vector<unsigned char> written(kStoreHeaderSize + text.size() + 1);
    uint32_t writtenSize = EncodePersistentStore(written.data(), contents.userID, contents.token, text);
    StoreContents again;
    if (DecodePersistentStore(written.data(), writtenSize == kStoreHeaderSize ? kStoreHeaderSize : written.size(),
                              again) != TY_SUCCESS ||
        again.userID != contents.userID || std::memcmp(again.token, contents.token, sizeof again.token) != 0) {
        __builtin_trap();
    }
    return 0;
}
