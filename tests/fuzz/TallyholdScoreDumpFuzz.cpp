// The score lists of a retrieve: any reply gives a known code and never more
// rows than the caller's array holds (the array is exactly that long, so the
// sanitizer sees any write past it); a reply that is not a whole list writes
// no row and no total.
#include "FuzzSetUp.h"
#include "TYProtocol.h"
#include "TYXMLConfig.h"

#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const char* const kConfiguration =
    "<r><game id=\"7\"><server>http://127.0.0.1:1/</server><scoreboards>"
    "<b id=\"3\" name=\"x\"><f type=\"integer\" name=\"a\"/><f type=\"integer2\" name=\"b\"/>"
    "<f type=\"float\" name=\"c\"/></b>"
    "<b id=\"4\" name=\"y\"><f type=\"timestamp\" name=\"t\"/><f type=\"gametime\" name=\"g\"/>"
    "<f type=\"text\" name=\"u\"/><f type=\"text2\" name=\"v\"/><f type=\"float2\" name=\"w\"/></b>"
    "</scoreboards></game></r>";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tallyhold;
    static TYXMLConfig config;
    [[maybe_unused]] static const bool ready = [] {
        FUZZ_REQUIRE(config.readXML(kConfiguration) == TY_SUCCESS);
        return true;
    }();
    if (size == 0) {
        return 0;
    }
    // The first byte chooses how many rows the caller asked for.
    int32_t capacity = data[0] % 24;
    std::vector<char> reply(data + 1, data + size);
    auto records = std::make_unique<_tyscorerecord[]>(static_cast<size_t>(capacity));
    // Bytes no row the library writes can leave behind (its rows start zeroed).
    constexpr unsigned char kUntouched = 0xA5;
    const size_t recordBytes = sizeof(_tyscorerecord) * static_cast<size_t>(capacity);
    std::memset(records.get(), kUntouched, recordBytes);
    int32_t count = -1;
    int32_t total = -1;
    ScoreDumpOutput out{records.get(), capacity, &count, &total};
    std::unique_ptr<tinyxml2::XMLDocument> document;
    int32_t result = InterpretScoreDump(reply.data(), reply.size(), &config, out, document);
    if (count < 0 || count > capacity) {
        __builtin_trap();
    }
    if (result == TY_DONE) {
        return 0;
    }
    if (result != TY_REFUSED && result != TY_BOARD_EMPTY && result != TY_NO_USER_SCORE &&
        result != TY_XML_PARSE_FAILED && result != TY_VALUE_OUT_OF_RANGE) {
        __builtin_trap();
    }
    if (count != 0 || total != -1) {
        __builtin_trap();
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(records.get());
    for (size_t i = 0; i < recordBytes; ++i) {
        if (bytes[i] != kUntouched) {
            __builtin_trap();
        }
    }
    return 0;
}
