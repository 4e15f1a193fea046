/*
 * Builds the form fields of the score server's requests and turns its replies into result codes,
 * identities, score rows and short texts for the player. Submission, its hash and the score list
 * reader all walk kScoreFields and skip what the board does not carry, so values are matched by
 * position and the table's order must stay the same for all of them. Replies are checked before
 * results are stored: an identity is written only once the reply has passed in full, and a score
 * list is walked once for ranges and again to fill the records. The functions keep no state of
 * their own between calls.
 */
#include "TYProtocol.h"

#include "CryptoLibrary.h"
#include "TYOutput.h"
#include "TYScoreFields.h"

#include <tinyxml2.h>

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tallyhold {

namespace {

std::string Decimal(int32_t value)
{
    // The longest value, -2147483648, takes 11 characters and a zero byte.
    char text[16];
    std::snprintf(text, sizeof text, "%" PRId32, value);
    return text;
}

void AddNumber(HTTPTransfer& transfer, const char* name, int32_t value)
{
    std::string text = Decimal(value);
    transfer.AddParameter(name, text.c_str(), 0);
}

// A count, user id or rank of a score list: 0 when absent or not a number (as
// ever), false when it is a number outside 0 to INT32_MAX.
bool ListNumber(const tinyxml2::XMLElement* element, const char* name, int32_t* out)
{
    *out = 0;
    const char* text = element->Attribute(name);
    if (text == nullptr) {
        return true;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // No digits were read, so "abc" leaves 0 and passes, while "12abc" counts as 12.
    if (end == text) {
        return true;
    }
    // The wide type lets 3000000000 be seen as too large for 32 bits instead of being cut to some
    // other number.
    if (errno == ERANGE || value < 0 || value > INT32_MAX) {
        return false;
    }
    *out = static_cast<int32_t>(value);
    return true;
}

// A carried value of a score list: true unless it is a number its field
// cannot hold (past 64 or 32 bits, or a float that is infinite or not a
// number), which would otherwise be stored saturated. Texts that are no
// number read as 0, as ever.
bool ListValueFits(const ScoreFieldInfo& field, const char* text)
{
    if (text == nullptr) {
        return true;
    }
    errno = 0;
    char* end = nullptr;
    switch (field.kind) {
    case ScoreValueKind::Int64:
        std::strtoll(text, &end, 10);
        // A text without digits passes here because StoreScoreValue turns it into 0.
        return end == text || errno != ERANGE;
    case ScoreValueKind::Int32: {
        const long long value = std::strtoll(text, &end, 10);
        return end == text || (errno != ERANGE && value >= INT32_MIN && value <= INT32_MAX);
    }
    case ScoreValueKind::Double: {
        const double value = std::strtod(text, &end);
        // strtod gives infinity for "1e999" and also accepts words such as "inf" and "nan"; these
        // are refused, while a text it cannot read passes.
        return end == text || std::isfinite(value);
    }
    // Texts are cut to their field when stored, so no length is refused.
    case ScoreValueKind::Text:
    case ScoreValueKind::None:
        break;
    }
    return true;
}

// Every carried value of every entry, read in the order the rows take them.
bool ListValuesFit(const tinyxml2::XMLElement* list, const _tyscoreboard& board)
{
    // The values carry no checked name; position alone ties them to fields. On a board with only
    // timestamp and integer, the first child is the timestamp and the second the integer. This
    // walk must stay in step with the one in InterpretScoreDump, or a value would be checked
    // against one field and stored in another.
    for (const tinyxml2::XMLElement* entry = list->FirstChildElement(); entry != nullptr;
         entry = entry->NextSiblingElement()) {
        const tinyxml2::XMLElement* value = entry->FirstChildElement();
        for (const ScoreFieldInfo& field : kScoreFields) {
            // An entry may hold fewer values than the board carries; the missing ones at the end
            // are not an error.
            if (value == nullptr) {
                break;
            }
            if (field.kind == ScoreValueKind::None || !BoardCarries(board, field)) {
                // The value is not moved on here, since a field the board lacks has no element in
                // the entry.
                continue;
            }
            if (!ListValueFits(field, value->GetText())) {
                return false;
            }
            value = value->NextSiblingElement();
        }
    }
    return true;
}

} // namespace

// Only doubles that a submission would send are looked at: an integer field has no bit pattern
// that is not a number, and a double the board does not carry stays out of the request.
bool SubmittedValuesFit(const _tyscoreboard& board, const _tyscorerecord& record)
{
    for (const ScoreFieldInfo& field : kScoreFields) {
        if (field.submitName == nullptr || field.kind != ScoreValueKind::Double || !BoardCarries(board, field)) {
            continue;
        }
        double value = 0;
        // The field is reached by byte offset, and copying it out avoids reading the record
        // through a pointer of another type.
        std::memcpy(&value, reinterpret_cast<const char*>(&record) + field.recordOffset, sizeof value);
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

void AddIdentifyFields(HTTPTransfer& transfer, const char* userName, const char* password, const char* email,
                       int32_t autoCreate)
{
    transfer.AddParameter("username", userName, 0);
    transfer.AddParameter("password", password, 0, true);
    transfer.AddParameter("email", email, 0);
    // Zero leaves the field out altogether instead of sending a 0.
    if (autoCreate != 0) {
        transfer.AddParameter("autocreate", "1", 0);
    }
}

// Uses the same field test and the same FormatScoreValue as AddSubmitFields, so the hash covers
// the very texts that are sent; a change to one must be made in the other. There are no
// separators: game 7, board 3, user 42, a score of 1500 and the token "abcdef" give
// "73421500abcdef".
std::string SubmitHashInput(const TYXMLConfig& config, const _tyscoreboard& board, int32_t scoreboardID,
                            int32_t userID, const UserToken& token, const _tyscorerecord& record)
{
    std::string input = Decimal(config.getGameID()) + Decimal(scoreboardID) + Decimal(userID);
    for (const ScoreFieldInfo& field : kScoreFields) {
        if (field.submitName != nullptr && BoardCarries(board, field)) {
            input += FormatScoreValue(record, field);
        }
    }
    // The bound keeps the read within the six token bytes even if none of them is zero.
    input.append(token, strnlen(token, kUserTokenLength));
    return input;
}

bool AddSubmitFields(HTTPTransfer& transfer, const TYXMLConfig& config, int32_t scoreboardID, int32_t userID,
                     const UserToken& token, const _tyscorerecord& record)
{
    // The board is looked up before the first field is added, because it decides which score
    // fields belong in the request.
    const _tyscoreboard* board = config.getScoreboard(scoreboardID);
    if (board == nullptr) {
        PrintLine("Tallyhold has no scoreboard of that id; nothing submitted");
        return false;
    }
    AddNumber(transfer, "gameID", config.getGameID());
    AddNumber(transfer, "scoreboardID", scoreboardID);
    AddNumber(transfer, "userID", userID);
    for (const ScoreFieldInfo& field : kScoreFields) {
        if (field.submitName != nullptr && BoardCarries(*board, field)) {
            std::string value = FormatScoreValue(record, field);
            transfer.AddParameter(field.submitName, value.c_str(), static_cast<int32_t>(value.size()));
        }
    }
    std::string input = SubmitHashInput(config, *board, scoreboardID, userID, token, record);
    // Room for the 40 hex digits of a SHA-1 digest and the zero byte.
    char hash[41];
    GenerateHashArgument(hash, input.data(), static_cast<int32_t>(input.size()));
    // GenerateHashArgument reports failure only through an empty text. The transfer already holds
    // the other fields by now, so after false it must not be sent.
    if (hash[0] == '\0') {
        PrintLine("Tallyhold could not hash the score; nothing submitted");
        return false;
    }
    transfer.AddParameter("hash", hash, 0);
    return true;
}

// The range goes out as given; start and length are not checked here.
void AddRetrieveRangeFields(HTTPTransfer& transfer, int32_t gameID, int32_t scoreboardID, int32_t start,
                            int32_t length)
{
    AddNumber(transfer, "gameID", gameID);
    AddNumber(transfer, "scoreboardID", scoreboardID);
    AddNumber(transfer, "start", start);
    AddNumber(transfer, "length", length);
}

// Differs from the range request in naming a user where that one names a start.
void AddRetrieveUserFields(HTTPTransfer& transfer, int32_t gameID, int32_t scoreboardID, int32_t userID,
                           int32_t length)
{
    AddNumber(transfer, "gameID", gameID);
    AddNumber(transfer, "scoreboardID", scoreboardID);
    AddNumber(transfer, "userID", userID);
    AddNumber(transfer, "length", length);
}

// Reads the reply by position. In "0 42" followed by a carriage return and "abcdef", the digits
// start at index 2, the return stands at index 4, and 11 - 4 - 1 leaves exactly the six token
// bytes. Bytes after the token are ignored.
int32_t InterpretIdentifyReply(const char* reply, size_t length, int32_t& userID, UserToken& token)
{
    if (reply == nullptr || length == 0 || reply[0] != '0') {
        return TY_IDENTIFY_REFUSED;
    }
    // "0", one byte not read, the id's digits, a carriage return, six token bytes.
    if (length < 9) {
        PrintLine("Tallyhold identification reply too short");
        return TY_OTHER_FAILURE;
    }
    // Wider than the id it collects: the range is tested after each digit, so the value is at most
    // INT32_MAX before the next multiplication and cannot overflow 64 bits.
    int64_t id = 0;
    size_t position = 2;
    size_t digits = 0;
    while (position < length && reply[position] >= '0' && reply[position] <= '9') {
        id = id * 10 + (reply[position] - '0');
        if (id > INT32_MAX) {
            PrintLine("Tallyhold identification reply holds an id out of range");
            return TY_OTHER_FAILURE;
        }
        ++position;
        ++digits;
    }
    // The order matters: position must be known to lie inside the reply before the byte is read,
    // and that also keeps the unsigned subtraction from wrapping.
    if (digits == 0 || position >= length || reply[position] != '\r' ||
        length - position - 1 < kUserTokenLength) {
        PrintLine("Tallyhold identification reply malformed");
        return TY_OTHER_FAILURE;
    }
    // The server hands out ids from 1; 0 is the context's "no user", and
    // taking it would leave the context unidentified after a success.
    if (id == 0) {
        PrintLine("Tallyhold identification reply holds no user id");
        return TY_OTHER_FAILURE;
    }
    // The caller's identity is touched only from here on, after the last check that can fail.
    userID = static_cast<int32_t>(id);
    std::memcpy(token, reply + position + 1, kUserTokenLength);
    token[kUserTokenLength] = '\0';
    return TY_DONE;
}

int32_t InterpretSubmitReply(const char* reply, size_t length)
{
    // The first byte alone decides; an empty reply counts as refused.
    return reply != nullptr && length > 0 && reply[0] == '0' ? TY_DONE : TY_REFUSED;
}

// Works in stages: parse, look for a server error, find the board in the configuration, check the
// numbers of the whole list, then fill the records. The board named in the reply, not the one
// asked for, decides how the values are read.
int32_t InterpretScoreDump(const char* reply, size_t length, const TYXMLConfig* config, const ScoreDumpOutput& out,
                           std::unique_ptr<tinyxml2::XMLDocument>& document)
{
    // Replaced before anything is checked, so pointers into the former document are invalid
    // afterwards even when the reply is refused.
    document = std::make_unique<tinyxml2::XMLDocument>();
    // Zeroed first so that a failed call reports no rows; the total is left alone until the list
    // has passed its checks.
    if (out.count != nullptr) {
        *out.count = 0;
    }
    if (reply == nullptr || length == 0 || reply[0] != '<') {
        PrintLine("Tallyhold score list reply is not XML");
        return TY_REFUSED;
    }
    if (document->Parse(reply, length) != tinyxml2::XML_SUCCESS) {
        PrintLine("Tallyhold score list did not parse");
        return TY_XML_PARSE_FAILED;
    }
    const tinyxml2::XMLElement* root = document->RootElement();
    if (root == nullptr) {
        return TY_REFUSED;
    }
    // An error element settles the result before the board is looked for, so such a reply needs no
    // board.
    if (const tinyxml2::XMLElement* error = root->FirstChildElement("error")) {
        // A missing or unreadable code reads as 0 and ends up in the default case.
        switch (error->IntAttribute("code", 0)) {
        case 4:
            return TY_NO_USER_SCORE;
        case 5:
            return TY_BOARD_EMPTY;
        default:
            return TY_REFUSED;
        }
    }
    const tinyxml2::XMLElement* boardElement = root->FirstChildElement("board");
    const _tyscoreboard* board =
        boardElement != nullptr && config != nullptr ? config->getScoreboard(boardElement->IntAttribute("boardid", 0))
                                                     : nullptr;
    const tinyxml2::XMLElement* list = boardElement != nullptr ? boardElement->FirstChildElement("scorelist") : nullptr;
    if (board == nullptr || list == nullptr) {
        PrintLine("Tallyhold score list names no configured board");
        return TY_REFUSED;
    }
    // Every count, id and rank must be a number the caller's fields hold;
    // one out of range refuses the whole list before anything is written.
    int32_t total = 0;
    // This pass covers entries beyond the caller's capacity too, so one bad number far down
    // refuses a list whose first rows are good.
    bool numbersFit = ListNumber(list, "total", &total);
    for (const tinyxml2::XMLElement* entry = list->FirstChildElement(); entry != nullptr && numbersFit;
         entry = entry->NextSiblingElement()) {
        int32_t unused = 0;
        numbersFit = ListNumber(entry, "userid", &unused) && ListNumber(entry, "rank", &unused);
    }
    if (!numbersFit) {
        PrintLine("Tallyhold score list holds a number out of range");
        return TY_XML_PARSE_FAILED;
    }
    if (!ListValuesFit(list, *board)) {
        PrintLine("Tallyhold score list holds a score value beyond its field");
        return TY_VALUE_OUT_OF_RANGE;
    }
    if (out.total != nullptr) {
        *out.total = total;
    }
    int32_t count = 0;
    // With a capacity of 10 and a list of 25 entries, 10 records are filled, while the total still
    // gives the number the server stated.
    for (const tinyxml2::XMLElement* entry = list->FirstChildElement(); entry != nullptr && count < out.capacity;
         entry = entry->NextSiblingElement()) {
        if (out.records == nullptr) {
            break;
        }
        _tyscorerecord& record = out.records[count];
        // Fields the board does not carry, and values missing from the entry, then read as zero or
        // as empty texts.
        std::memset(&record, 0, sizeof record);
        // The result can be ignored, as the same attribute passed in the first pass.
        ListNumber(entry, "userid", &record.userid);
        ListNumber(entry, "rank", &record.rank);
        CopyText(record.username, sizeof record.username, entry->Attribute("username"));
        const tinyxml2::XMLElement* value = entry->FirstChildElement();
        for (const ScoreFieldInfo& field : kScoreFields) {
            if (value == nullptr) {
                break;
            }
            if (field.kind == ScoreValueKind::None || !BoardCarries(*board, field)) {
                continue;
            }
            const char* text = value->GetText();
            // An empty element has no text; its field stays zero, but the walk still moves on so
            // that later values keep their places.
            if (text != nullptr) {
                StoreScoreValue(record, field, text);
            }
            value = value->NextSiblingElement();
        }
        ++count;
        if (out.count != nullptr) {
            *out.count = count;
        }
    }
    return TY_DONE;
}

// For an XML reply only the error text is kept, so markup does not reach the player. The text is
// then cleaned byte by byte; bytes of 0x7F and above count as unprintable, so each run of
// non-ASCII characters turns into one blank.
std::string ReplyReason(const char* reply, size_t length)
{
    if (reply == nullptr || length == 0) {
        return std::string();
    }
    std::string raw(reply, length);
    if (reply[0] == '<') {
        tinyxml2::XMLDocument document;
        const tinyxml2::XMLElement* root =
            document.Parse(reply, length) == tinyxml2::XML_SUCCESS ? document.RootElement() : nullptr;
        const tinyxml2::XMLElement* error = root != nullptr ? root->FirstChildElement("error") : nullptr;
        const char* text = error != nullptr ? error->GetText() : nullptr;
        // Markup without an error text (a web page, a cut list) says nothing a player can use.
        raw = text != nullptr ? text : "";
    }
    std::string reason;
    for (char c : raw) {
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool printable = byte >= 0x20 && byte < 0x7F;
        if (!printable || c == ' ') {
            // A blank is added only after a visible character, which drops leading blanks and
            // joins runs: a tab and two spaces between words become one space.
            if (!reason.empty() && reason.back() != ' ') {
                reason += ' ';
            }
        } else {
            reason += c;
        }
        // At most one character is added per turn, so stopping here keeps the limit exact.
        // Trimming afterwards can only shorten the text.
        if (reason.size() >= kMaximumReasonLength) {
            break;
        }
    }
    while (!reason.empty() && reason.back() == ' ') {
        reason.pop_back();
    }
    return reason;
}

std::string IdentifyReplyReason(const char* reply, size_t length)
{
    const void* carriageReturn = reply != nullptr ? std::memchr(reply, '\r', length) : nullptr;
    if (carriageReturn != nullptr) {
        // Cutting the length before the text is built keeps the token out of the message. Without
        // a carriage return the whole reply is used.
        length = static_cast<size_t>(static_cast<const char*>(carriageReturn) - reply);
    }
    return ReplyReason(reply, length);
}

std::string ServerHost(const char* address)
{
    if (address == nullptr) {
        return std::string();
    }
    std::string host(address);
    const size_t scheme = host.find("://");
    if (scheme != std::string::npos) {
        host.erase(0, scheme + 3);
    }
    const size_t end = host.find_first_of(":/?#");
    if (end != std::string::npos) {
        host.erase(end);
    }
    for (char c : host) {
        // One odd character empties the whole result: "user@host" gives nothing, not "host". The
        // cast is needed because isalnum is undefined for negative values.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') {
            return std::string();
        }
    }
    return host;
}

} // namespace tallyhold

// Writes the SHA-1 digest as lowercase hex with a zero byte, so the output must hold 41 bytes. An
// empty input is allowed and is hashed like any other.
extern "C" void GenerateHashArgument(char* output, const void* bytes, int32_t length)
{
    if (output == nullptr) {
        return;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    const tallyhold::CryptoEntryPoints* crypto = tallyhold::Crypto();
    // The tests run from left to right: a negative length is caught before it becomes a huge
    // size_t, and a missing crypto library before its entry points are used.
    if (length < 0 || (bytes == nullptr && length > 0) || crypto == nullptr ||
        crypto->Digest(bytes, static_cast<size_t>(length), digest, &digestLength, crypto->sha1(), nullptr) != 1) {
        output[0] = '\0';
        return;
    }
    static const char* const kHex = "0123456789abcdef";
    for (unsigned int i = 0; i < digestLength; ++i) {
        // The high half of the byte comes first, so 0xA7 becomes "a7".
        output[2 * i] = kHex[digest[i] >> 4];
        output[2 * i + 1] = kHex[digest[i] & 15];
    }
    output[2 * digestLength] = '\0';
}
