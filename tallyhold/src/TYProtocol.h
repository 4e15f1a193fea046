// The score server's three pages: the requests a context sends and the rules
// that turn a reply into a result code. The builders run on the caller's
// thread before a transfer is handed to the worker; the reply rules run on the
// caller's thread in the poll that collects the transfer.
#pragma once

#include "HTTPTransfer.h"
#include "TYXMLConfig.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tinyxml2 {
class XMLDocument;
}

namespace tallyhold {

inline constexpr const char* kIdentifyPage = "authenticate.php";
inline constexpr const char* kSubmitPage = "submit.php";
inline constexpr const char* kRetrievePage = "retrieve.php";

// The token the server hands out at identification, with a zero byte after it.
constexpr size_t kUserTokenLength = 6;
using UserToken = char[kUserTokenLength + 1];

void AddIdentifyFields(HTTPTransfer& transfer, const char* userName, const char* password, const char* email,
                       int32_t autoCreate);
// The fields of a submission and its hash; false (nothing added) when the
// configuration has no board of that id.
bool AddSubmitFields(HTTPTransfer& transfer, const TYXMLConfig& config, int32_t scoreboardID, int32_t userID,
                     const UserToken& token, const _tyscorerecord& record);
void AddRetrieveRangeFields(HTTPTransfer& transfer, int32_t gameID, int32_t scoreboardID, int32_t start,
                            int32_t length);
void AddRetrieveUserFields(HTTPTransfer& transfer, int32_t gameID, int32_t scoreboardID, int32_t userID,
                           int32_t length);

// What the hash of a submission covers: the values sent, run together, then
// the token's bytes up to its first zero byte.
std::string SubmitHashInput(const TYXMLConfig& config, const _tyscoreboard& board, int32_t scoreboardID,
                            int32_t userID, const UserToken& token, const _tyscorerecord& record);

// TY_DONE with the new identity, or TY_IDENTIFY_REFUSED / TY_OTHER_FAILURE with
// the identity left as it was.
int32_t InterpretIdentifyReply(const char* reply, size_t length, int32_t& userID, UserToken& token);
int32_t InterpretSubmitReply(const char* reply, size_t length);

// Where a retrieve puts its rows: at most `capacity` records.
struct ScoreDumpOutput {
    _tyscorerecord* records = nullptr;
    int32_t capacity = 0;
    int32_t* count = nullptr;
    int32_t* total = nullptr;
};

// A retrieve reply: TY_DONE, TY_REFUSED, TY_BOARD_EMPTY, TY_NO_USER_SCORE,
// TY_XML_PARSE_FAILED, or TY_VALUE_OUT_OF_RANGE when a value is a number
// beyond its field (nothing is written then). The parsed document replaces `document`.
int32_t InterpretScoreDump(const char* reply, size_t length, const TYXMLConfig* config, const ScoreDumpOutput& out,
                           std::unique_ptr<tinyxml2::XMLDocument>& document);

// What the server said when it refused a request, for the player: the text
// of the root's "error" element of an XML reply, otherwise the reply itself;
// printable characters only (the others become blanks, runs of blanks one),
// trimmed, at most kMaximumReasonLength bytes. Empty when there is none.
constexpr size_t kMaximumReasonLength = 160;
std::string ReplyReason(const char* reply, size_t length);

// The same for an identification reply: only what stands before its first
// carriage return, as an accepted reply carries the user's token after it.
std::string IdentifyReplyReason(const char* reply, size_t length);

// False when a carried float of the record is infinite or not a number: the
// server could not rank it.
bool SubmittedValuesFit(const _tyscoreboard& board, const _tyscorerecord& record);

// The host name of a server address ("https://host:port/path/" gives
// "host"): letters, digits, dots and dashes; empty when the address holds
// anything else there.
std::string ServerHost(const char* address);

} // namespace tallyhold
