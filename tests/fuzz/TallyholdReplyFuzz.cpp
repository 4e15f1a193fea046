// The score server's identification and submission replies: any bytes give a
// known code, and a refused reply leaves the identity as it was; the reason
// shown to the player is printable and within its length.
#include "TYProtocol.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tallyhold;
    // The reply as the transfer hands it over: its own buffer, nothing after it.
    std::vector<char> reply(data, data + size);
    int32_t userID = 77;
    UserToken token = "before";
    int32_t result = InterpretIdentifyReply(reply.data(), reply.size(), userID, token);
    if (result == TY_DONE) {
        if (userID < 0 || token[kUserTokenLength] != '\0') {
            __builtin_trap();
        }
    } else if (result != TY_IDENTIFY_REFUSED && result != TY_OTHER_FAILURE) {
        __builtin_trap();
    } else if (userID != 77 || std::strcmp(token, "before") != 0) {
        __builtin_trap();
    }
    result = InterpretSubmitReply(reply.data(), reply.size());
    if (result != TY_DONE && result != TY_REFUSED) {
        __builtin_trap();
    }
    const std::string reason = ReplyReason(reply.data(), reply.size());
    if (reason.size() > kMaximumReasonLength) {
        __builtin_trap();
    }
    for (char c : reason) {
        if (c < 0x20 || c > 0x7E) {
            __builtin_trap();
        }
    }
    return 0;
}
