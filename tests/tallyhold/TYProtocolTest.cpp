/*
 * Pins down the text exchanged with the score server by building requests and interpreting replies
 * in memory. Requests are collected in an HTTPTransfer and compared as exact text, including field
 * order, escaping and the SHA-1 hash over unescaped values and the user's token. Replies go as
 * plain strings to interpreting functions that return a code and fill the caller's outputs, so the
 * tests also check what a failure leaves untouched. One shared configuration supplies boards 3, 4
 * and 5, whose carried fields decide what is sent and how the children of a score entry are read.
 */
#include "HTTPTransfer.h"
#include "TYProtocol.h"
#include "TYScoreFields.h"
#include "TYXMLConfig.h"

#include "TallyholdTestSupport.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace tallyhold;

namespace {

// SHA-1 gives 20 bytes, so 40 hex digits and a terminating zero need 41 characters; the conversion
// to std::string relies on that zero.
std::string Hash(const std::string& input)
{
    char out[41];
    GenerateHashArgument(out, input.data(), static_cast<int32_t>(input.size()));
    return out;
}

// The configuration is parsed once, on first use, and then shared, so a test must not change it. A
// failed parse is remembered and reported again on each call.
TYXMLConfig& Config()
{
    static TYXMLConfig config;
    static bool ready = config.readXML(TestConfiguration("http://127.0.0.1:1/").c_str()) == TY_SUCCESS;
    EXPECT_TRUE(ready);
    return config;
}

// Zeroing comes first so that fields not set here, such as username, are empty. The texts hold
// blanks, an ampersand and a percent sign so that the escaped body and the raw hash input differ.
_tyscorerecord Record()
{
    _tyscorerecord record;
    std::memset(&record, 0, sizeof record);
    record.gametime = 95;
    std::strcpy(record.text, "Harbour & Docks");
    std::strcpy(record.text2, "100% clear");
    record.integer = 1234567890123LL;
    record.integer2 = 5;
    record.float1 = 12.5;
    record.float2 = -0.25;
    return record;
}

} // namespace

TEST(TYProtocolTest, HashIsLowercaseHexOfSha1)
{
    EXPECT_EQ(Hash(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Hash("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(TYProtocolTest, ParametersAreJoinedAndEachPartEscaped)
{
    // A length of 0 takes the value up to its terminating zero; a positive length takes that many
    // bytes, so abcdef with length 3 is sent as abc below. The joined text is 9 + 1 + 14 = 24
    // characters.
    HTTPTransfer numbers;
    numbers.AddParameter("gameID", "12", 0);
    numbers.AddParameter("scoreboardID", "3", 1);
    EXPECT_EQ(numbers.GetParameters(), "gameID=12&scoreboardID=3");
    EXPECT_EQ(numbers.GetParametersLength(), 24);
    EXPECT_EQ(numbers.GetBody(), numbers.GetParameters());

    struct Case {
        const char* name;
        const char* value;
        int32_t length;
        const char* sent;
    };
    // Letters, digits and - . _ ~ pass unchanged; the other bytes become a percent sign and two
    // uppercase hex digits. Escaping works on bytes, so an accented letter of two UTF-8 bytes
    // gives two escapes. A blank becomes %20, not a plus sign, and names are escaped like values.
    const Case cases[] = {
        {"name", "a b", 0, "name=a%20b"},
        {"name", "&=+%?#", 0, "name=%26%3D%2B%25%3F%23"},
        {"name", "\xc3\xa9t\xc3\xa9", 0, "name=%C3%A9t%C3%A9"},
        {"odd name", "-._~09AZaz", 0, "odd%20name=-._~09AZaz"},
        {"cut", "abcdef", 3, "cut=abc"},
        {"empty", "", 0, "empty="},
    };
    for (const Case& c : cases) {
        HTTPTransfer transfer;
        transfer.AddParameter(c.name, c.value, c.length);
        EXPECT_EQ(transfer.GetParameters(), c.sent) << c.value;
        EXPECT_EQ(transfer.GetBody(), c.sent) << c.value;
    }
}

TEST(TYProtocolTest, PasswordTravelsInTheBodyOnly)
{
    HTTPTransfer transfer;
    AddIdentifyFields(transfer, "ace pilot", "s3cret&more", "ace@example.org", 1);
    // GetParameters leaves the password out, while GetBody keeps it in its place after the
    // username. Without a password, as in the test above, the two are equal.
    EXPECT_EQ(transfer.GetParameters(), "username=ace%20pilot&email=ace%40example.org&autocreate=1");
    EXPECT_EQ(transfer.GetBody(), "username=ace%20pilot&password=s3cret%26more&email=ace%40example.org&autocreate=1");

    HTTPTransfer noCreate;
    // An autocreate of 0 drops the field altogether instead of sending 0.
    AddIdentifyFields(noCreate, "a", "b", "c", 0);
    EXPECT_EQ(noCreate.GetBody(), "username=a&password=b&email=c");
}

TEST(TYProtocolTest, ReceivedBytesKeepAZeroAfterThem)
{
    HTTPTransfer transfer;
    int32_t length = -1;
    // Before any data arrives the pointer is null and the length is set to 0, so a caller must
    // check before reading.
    EXPECT_EQ(transfer.GetReceivedData(&length), nullptr);
    EXPECT_EQ(length, 0);
    // Three appends make 64 + 64 + 10 = 138 bytes. The zero at index 138 lies outside the reported
    // length.
    std::string block(64, 'x');
    transfer.AppendData(block.data(), 64);
    transfer.AppendData(block.data(), 64);
    transfer.AppendData("0123456789", 10);
    const char* data = transfer.GetReceivedData(&length);
    ASSERT_EQ(length, 138);
    EXPECT_EQ(data[137], '9');
    EXPECT_EQ(data[138], '\0');
}

TEST(TYProtocolTest, SubmissionSendsTheBoardsFieldsAndTheirHash)
{
    UserToken token = "tK9zQ2";
    HTTPTransfer transfer;
    ASSERT_TRUE(AddSubmitFields(transfer, Config(), 3, 0, token, Record()));
    // Board 3 carries integer, integer2 and float1. The hash input is game 7, board 3 and user 0
    // run together as 730, then the values as formatted for sending, then the token, without
    // separators. A different order or number of decimals would change the hash.
    EXPECT_EQ(transfer.GetBody(), "gameID=7&scoreboardID=3&userID=0&score=1234567890123&score2=5&fscore=12.500000&hash=" +
                                      Hash("730" "1234567890123" "5" "12.500000" "tK9zQ2"));

    HTTPTransfer everything;
    ASSERT_TRUE(AddSubmitFields(everything, Config(), 4, 42, token, Record()));
    // The input starts with 7442 for game 7, board 4 and user 42. The body escapes the two texts,
    // but the hash takes them unescaped. The record's timestamp is not among the fields sent.
    EXPECT_EQ(everything.GetBody(),
              "gameID=7&scoreboardID=4&userID=42&gameTime=95&gameArea=Harbour%20%26%20Docks&gameText=100%25%20clear"
              "&score=1234567890123&score2=5&fscore=12.500000&fscore2=-0.250000&hash=" +
                  Hash("7442" "95" "Harbour & Docks" "100% clear" "1234567890123" "5" "12.500000" "-0.250000" "tK9zQ2"));
}

TEST(TYProtocolTest, HashTakesTheTokenUpToItsFirstZeroByte)
{
    // Board 5 sends only integer, so the input is game 7, board 5 and user 9, then the score, then
    // ab; cde after the zero does not count.
    UserToken token = {'a', 'b', '\0', 'c', 'd', 'e', '\0'};
    _tyscorerecord record = Record();
    EXPECT_EQ(SubmitHashInput(Config(), *Config().getScoreboard(5), 5, 9, token, record), "759" "1234567890123" "ab");
}

TEST(TYProtocolTest, TextsFillingTheirFieldAreSentCut)
{
    _tyscorerecord record = Record();
    std::memset(record.text, 'A', sizeof record.text);  // no terminating zero
    // With no zero in the field, the formatter must stop by itself, here after 63 characters.
    EXPECT_EQ(FormatScoreValue(record, kScoreFields[2]), std::string(63, 'A'));
}

TEST(TYProtocolTest, SubmissionToAnUnknownBoardAddsNothing)
{
    UserToken token = "abcdef";
    HTTPTransfer transfer;
    // The false return leaves the body empty, without even the game ID, so no partial submission
    // is left behind.
    EXPECT_FALSE(AddSubmitFields(transfer, Config(), 99, 1, token, Record()));
    EXPECT_EQ(transfer.GetBody(), "");
}

TEST(TYProtocolTest, RetrieveFieldsInOrder)
{
    HTTPTransfer range;
    AddRetrieveRangeFields(range, 7, 3, 21, 20);
    EXPECT_EQ(range.GetBody(), "gameID=7&scoreboardID=3&start=21&length=20");
    HTTPTransfer user;
    AddRetrieveUserFields(user, 7, 3, -1, 20);
    EXPECT_EQ(user.GetBody(), "gameID=7&scoreboardID=3&userID=-1&length=20");
}

TEST(TYProtocolTest, IdentificationReplies)
{
    struct Case {
        std::string reply;
        int32_t expected;
        int32_t userID;
        std::string token;
    };
    const std::string cr = "\r";
    // The first byte is the status and the second is skipped whatever it is, so 0x42 means status
    // 0 and user 42, not a hexadecimal number. Digits run up to the carriage return, six token
    // bytes follow, and anything after them is ignored. The user must lie between 1 and
    // 2147483647. An empty reply or an HTML page counts as refused, not as too short.
    const Case cases[] = {
        {"0x42" + cr + "ABCDEF", TY_DONE, 42, "ABCDEF"},
        {"0 2147483647" + cr + "zzzzzz trailing", TY_DONE, 2147483647, "zzzzzz"},
        {"1 name taken", TY_IDENTIFY_REFUSED, 11, "keepme"},
        {"", TY_IDENTIFY_REFUSED, 11, "keepme"},
        {"<html>", TY_IDENTIFY_REFUSED, 11, "keepme"},
        {"0 42" + cr + "AB", TY_OTHER_FAILURE, 11, "keepme"},           // under nine bytes
        {"0 4242" + cr + "ABC", TY_OTHER_FAILURE, 11, "keepme"},        // token cut short
        {"0 4x2" + cr + "ABCDEF", TY_OTHER_FAILURE, 11, "keepme"},      // not digits
        {"0 " + cr + "ABCDEFGH", TY_OTHER_FAILURE, 11, "keepme"},       // no digits
        {"0 123456789", TY_OTHER_FAILURE, 11, "keepme"},                // no carriage return
        {"0 2147483648" + cr + "ABCDEF", TY_OTHER_FAILURE, 11, "keepme"},  // beyond 32 bits
        {"0 0" + cr + "ABCDEF", TY_OTHER_FAILURE, 11, "keepme"},           // no user
        {"0 0000" + cr + "ABCDEF", TY_OTHER_FAILURE, 11, "keepme"},        // no user, padded
    };
    for (const Case& c : cases) {
        // The starting values 11 and keepme show that a failing reply changes neither output, even
        // when its user ID was readable and just the token was cut short.
        int32_t userID = 11;
        UserToken token = "keepme";
        EXPECT_EQ(InterpretIdentifyReply(c.reply.data(), c.reply.size(), userID, token), c.expected) << c.reply;
        EXPECT_EQ(userID, c.userID) << c.reply;
        EXPECT_EQ(std::string(token), c.token) << c.reply;
    }
}

TEST(TYProtocolTest, SubmissionReplies)
{
    // Status 0 in the first byte means success, with or without text after it; no data at all
    // counts as a refusal.
    EXPECT_EQ(InterpretSubmitReply("0", 1), TY_DONE);
    EXPECT_EQ(InterpretSubmitReply("0 thanks", 8), TY_DONE);
    EXPECT_EQ(InterpretSubmitReply("4 hash refused", 14), TY_REFUSED);
    EXPECT_EQ(InterpretSubmitReply(nullptr, 0), TY_REFUSED);
}

namespace {

// Holds what the interpreter reported, the rows it was given, and whether the row behind them kept
// its fill bytes.
struct DumpResult {
    int32_t code;
    int32_t count;
    int32_t total;
    std::vector<_tyscorerecord> records;
    bool guardIntact;
};

DumpResult Dump(const std::string& reply, int32_t capacity)
{
    DumpResult result;
    // Starting at -1 tells an output that was never written from one set to 0: a failure sets
    // count to 0 but leaves total at -1.
    result.count = -1;
    result.total = -1;
    // One record more than asked for, which must stay untouched.
    result.records.resize(static_cast<size_t>(capacity) + 1);
    // A non-zero fill shows which rows were written, and that fields missing from a filled row are
    // cleared.
    std::memset(result.records.data(), 0x5A, result.records.size() * sizeof(_tyscorerecord));
    // The capacity passed on leaves out the extra row, so a write to that row is an overrun.
    ScoreDumpOutput out{result.records.data(), capacity, &result.count, &result.total};
    std::unique_ptr<tinyxml2::XMLDocument> document;
    result.code = InterpretScoreDump(reply.data(), reply.size(), &Config(), out, document);
    const unsigned char* guard = reinterpret_cast<const unsigned char*>(&result.records.back());
    result.guardIntact = true;
    // Checked byte by byte so that an overrun into part of the row is seen too. The row is then
    // dropped, leaving exactly capacity records.
    for (size_t i = 0; i < sizeof(_tyscorerecord); ++i) {
        result.guardIntact = result.guardIntact && guard[i] == 0x5A;
    }
    result.records.pop_back();
    return result;
}

// The total need not match the number of entries. Entries are inserted as they are, so the caller
// must escape their text.
std::string ListOf(int32_t board, const std::string& entries, int total = 2)
{
    return "<scores><board boardid=\"" + std::to_string(board) + "\"><scorelist total=\"" + std::to_string(total) +
           "\">" + entries + "</scorelist></board></scores>";
}

} // namespace

TEST(TYProtocolTest, ScoreListFillsTheCarriedFieldsInOrder)
{
    // Children are matched to the board's fields by position, not by element name: a, b and c fill
    // integer, integer2 and float1, and no field is left for the fourth. The second entry ends
    // after two children, so its float1 is 0.
    DumpResult result = Dump(ListOf(3,
                                    "<s userid=\"17\" username=\"Vega\" rank=\"1\"><a>900</a><b>3</b><c>4.75</c>"
                                    "<d>ignored</d></s>"
                                    "<s userid=\"18\" username=\"Ro &amp; Co\" rank=\"2\"><a>800</a><b/></s>",
                                    45),
                             20);
    ASSERT_EQ(result.code, TY_DONE);
    EXPECT_EQ(result.count, 2);
    // The total comes from the attribute, while count is the number of rows filled.
    EXPECT_EQ(result.total, 45);
    EXPECT_EQ(result.records[0].userid, 17);
    EXPECT_STREQ(result.records[0].username, "Vega");
    EXPECT_EQ(result.records[0].rank, 1);
    EXPECT_EQ(result.records[0].integer, 900);
    EXPECT_EQ(result.records[0].integer2, 3);
    EXPECT_DOUBLE_EQ(result.records[0].float1, 4.75);
    // Board 3 does not carry these two, yet they read as zero and empty although the row started
    // out as 0x5A bytes.
    EXPECT_EQ(result.records[0].gametime, 0);
    EXPECT_STREQ(result.records[0].text, "");
    EXPECT_STREQ(result.records[1].username, "Ro & Co");
    EXPECT_EQ(result.records[1].integer2, 0);  // a child without text
    EXPECT_DOUBLE_EQ(result.records[1].float1, 0.0);
    // The rows after the last entry are not touched.
    EXPECT_EQ(static_cast<unsigned char>(result.records[2].username[0]), 0x5A);
    EXPECT_TRUE(result.guardIntact);
}

TEST(TYProtocolTest, ScoreListOfEveryFieldKind)
{
    std::string longName(40, 'n');
    // Board 4 takes eight children: timestamp, gametime, text, text2, integer, integer2, float1
    // and float2; the ninth is ignored. Texts that are too long are cut, the 40-character name to
    // 31 and the 80-character text to 63, and are not a failure as numbers out of range are.
    DumpResult result = Dump(ListOf(4, "<s userid=\"1\" username=\"" + longName + "\" rank=\"7\"><v>1700000000123</v>"
                                       "<v>-61</v><v>" + std::string(80, 't') + "</v><v>Second</v><v>99</v>"
                                       "<v>-9223372036854775808</v><v>1e3</v><v>0.5</v><v>data is not read</v></s>"),
                             1);
    ASSERT_EQ(result.code, TY_DONE);
    const _tyscorerecord& r = result.records[0];
    EXPECT_EQ(std::string(r.username), longName.substr(0, 31));
    EXPECT_EQ(r.timestamp, 1700000000123LL);
    EXPECT_EQ(r.gametime, -61);
    EXPECT_EQ(std::string(r.text), std::string(63, 't'));
    EXPECT_STREQ(r.text2, "Second");
    EXPECT_EQ(r.integer, 99);
    EXPECT_EQ(r.integer2, INT64_MIN);
    EXPECT_DOUBLE_EQ(r.float1, 1000.0);
    EXPECT_DOUBLE_EQ(r.float2, 0.5);
    EXPECT_TRUE(result.guardIntact);
}

TEST(TYProtocolTest, ScoreListNeverFillsMoreRowsThanAsked)
{
    std::string entries;
    for (int rank = 1; rank <= 30; ++rank) {
        entries += "<s userid=\"1\" username=\"u\" rank=\"" + std::to_string(rank) + "\"><v>1</v></s>";
    }
    // Surplus entries are dropped and the reply still succeeds, with total staying 30. For
    // capacity 0 the guard is the sole row, so one write would show.
    for (int32_t capacity : {0, 1, 20}) {
        DumpResult result = Dump(ListOf(3, entries, 30), capacity);
        EXPECT_EQ(result.code, TY_DONE);
        EXPECT_EQ(result.count, capacity);
        EXPECT_EQ(result.total, 30);
        EXPECT_TRUE(result.guardIntact) << capacity;
    }
}

TEST(TYProtocolTest, ScoreListFailures)
{
    struct Case {
        const char* what;
        std::string reply;
        int32_t expected;
        bool totalWritten;
    };
    // An error element outranks the board: code 4 is reported although that reply also names board
    // 3. Codes 5 and 4 have results of their own; code 1 or a missing code means refused. Bad
    // numbers in total, userid or rank count as a parse failure, while bad field values give the
    // out-of-range result. A list without entries is a success.
    const Case cases[] = {
        {"error code 5", "<scores><error code=\"5\"/></scores>", TY_BOARD_EMPTY, false},
        {"error code 4", "<scores><error code=\"4\"/><board boardid=\"3\"/></scores>", TY_NO_USER_SCORE, false},
        {"other error code", "<scores><error code=\"1\"/></scores>", TY_REFUSED, false},
        {"error without code", "<scores><error/></scores>", TY_REFUSED, false},
        {"leading blank", " <scores/>", TY_REFUSED, false},
        {"empty", "", TY_REFUSED, false},
        {"does not parse", "<scores><board boardid=\"3\">", TY_XML_PARSE_FAILED, false},
        {"html", "<!DOCTYPE html><html><body>busy</body></html>", TY_REFUSED, false},
        {"unknown board", ListOf(42, "<s><v>1</v></s>"), TY_REFUSED, false},
        {"no board", "<scores><scorelist total=\"3\"/></scores>", TY_REFUSED, false},
        {"no score list", "<scores><board boardid=\"3\"/></scores>", TY_REFUSED, false},
        {"empty list", ListOf(3, "", 0), TY_DONE, true},
        {"a negative total", ListOf(3, "<s userid=\"1\" rank=\"1\"/>", -3), TY_XML_PARSE_FAILED, false},
        {"a 20-digit user id", ListOf(3, "<s userid=\"18446744073709551615\" rank=\"1\"/>"), TY_XML_PARSE_FAILED,
         false},
        {"a user id past 32 bits", ListOf(3, "<s userid=\"2147483648\" rank=\"1\"/>"), TY_XML_PARSE_FAILED, false},
        {"a negative rank in a later entry",
         ListOf(3, "<s userid=\"1\" rank=\"1\"/><s userid=\"2\" rank=\"-1\"/>"), TY_XML_PARSE_FAILED, false},
        // Board 3 carries integer, integer2 and float; board 4 timestamp and gametime first.
        {"a score past 64 bits", ListOf(3, "<s userid=\"1\" rank=\"1\"><v>9223372036854775808</v></s>"),
         TY_VALUE_OUT_OF_RANGE, false},
        {"a negative second score past 64 bits in a later entry",
         ListOf(3, "<s userid=\"1\" rank=\"1\"><v>1</v><v>2</v></s>"
                   "<s userid=\"2\" rank=\"2\"><v>1</v><v>-9223372036854775809</v></s>"),
         TY_VALUE_OUT_OF_RANGE, false},
        {"a float beyond a double", ListOf(3, "<s userid=\"1\" rank=\"1\"><v>1</v><v>2</v><v>1e999</v></s>"),
         TY_VALUE_OUT_OF_RANGE, false},
        {"a float that is not a number", ListOf(3, "<s userid=\"1\" rank=\"1\"><v>1</v><v>2</v><v>nan</v></s>"),
         TY_VALUE_OUT_OF_RANGE, false},
        {"an infinite float", ListOf(3, "<s userid=\"1\" rank=\"1\"><v>1</v><v>2</v><v>-inf</v></s>"),
         TY_VALUE_OUT_OF_RANGE, false},
        {"a game time past 32 bits", ListOf(4, "<s userid=\"1\" rank=\"1\"><v>0</v><v>2147483648</v></s>"),
         TY_VALUE_OUT_OF_RANGE, false},
    };
    for (const Case& c : cases) {
        DumpResult result = Dump(c.reply, 5);
        EXPECT_EQ(result.code, c.expected) << c.what;
        // Where a later entry is bad, the good ones before it are not counted either, so a caller
        // going by count sees no partial list.
        EXPECT_EQ(result.count, 0) << c.what;
        // Comparing with -1 also covers the reply whose total is -3: had that number been stored,
        // it would show here as written.
        EXPECT_EQ(result.total != -1, c.totalWritten) << c.what;
        EXPECT_TRUE(result.guardIntact) << c.what;
    }
}

TEST(TYProtocolTest, DecimalTextsToNumbers)
{
    struct Case {
        const char* text;
        int64_t wide;
        int32_t narrow;
    };
    // Leading blanks are skipped, reading stops at the first character that is not a digit, and
    // text without a number gives 0. Values that are too large stop at the end of the type, so
    // 5000000000 fits 64 bits but becomes 2147483647 in 32. The score list refuses such values
    // instead of clamping them.
    const Case cases[] = {
        {"42", 42, 42},
        {"-7", -7, -7},
        {"  15 apples", 15, 15},
        {"", 0, 0},
        {"x9", 0, 0},
        {"5000000000", 5000000000LL, INT32_MAX},
        {"-5000000000", -5000000000LL, INT32_MIN},
        {"99999999999999999999999", INT64_MAX, INT32_MAX},
    };
    for (const Case& c : cases) {
        // Starting at 1 shows that text without digits stores a 0 and does not just leave the
        // variable alone.
        int64_t wide = 1;
        int32_t narrow = 1;
        InterpretTimestamp(&wide, c.text);
        InterpretTimeField(&narrow, c.text);
        EXPECT_EQ(wide, c.wide) << c.text;
        EXPECT_EQ(narrow, c.narrow) << c.text;
    }
}

// The server's words of a refusal, as a player is shown them.
TEST(ReplyReasonTest, TheRefusalsTextIsPrintableTrimmedAndShort)
{
    struct Case {
        const char* what;
        std::string reply;
        std::string reason;
    };
    // Line ends, tabs and bytes beyond ASCII become blanks, runs of blanks shrink to one, and the
    // ends are trimmed. The two bytes of the accented letter and the blank after them therefore
    // leave a single blank. Markup yields just the text of an error element, so a web page or
    // broken XML gives an empty reason.
    const Case cases[] = {
        {"a short text reply", "4 hash refused", "4 hash refused"},
        {"line ends and tabs become single blanks", " 1\tunknown\r\n  board \n", "1 unknown board"},
        {"bytes beyond ASCII become blanks", "1 caf\xc3\xa9 closed", "1 caf closed"},
        {"an error element's text", "<scores><error code=\"1\">Board closed</error></scores>", "Board closed"},
        {"an error element without text", "<scores><error code=\"1\"/></scores>", ""},
        {"a web page says nothing", "<!DOCTYPE html><html><body>Busy</body></html>", ""},
        {"markup that does not parse", "<scores><error>", ""},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tallyhold::ReplyReason(c.reply.data(), c.reply.size()), c.reason) << c.what;
    }
    const std::string longReply(1000, 'x');
    EXPECT_EQ(tallyhold::ReplyReason(longReply.data(), longReply.size()).size(), tallyhold::kMaximumReasonLength);
    // A null pointer gives an empty reason even when the length claims bytes.
    EXPECT_EQ(tallyhold::ReplyReason(nullptr, 5), "");
}

// The values at the ends of each field's range still fit; only what lies past
// them is refused.
TEST(TYProtocolTest, ScoreListValuesAtTheEndsOfTheirRangesAreKept)
{
    // 9223372036854775807 is one below the score that ScoreListFailures sees refused. 1e-320 is
    // under the smallest normal double, where strtod may report a range error although the result
    // is usable, so such a report alone must not count as overflow.
    DumpResult result = Dump(ListOf(4, "<s userid=\"1\" rank=\"1\"><v>-9223372036854775808</v><v>-2147483648</v>"
                                       "<v>a</v><v>b</v><v>9223372036854775807</v><v>x</v><v>1e308</v><v>1e-320</v></s>"),
                             1);
    ASSERT_EQ(result.code, TY_DONE);
    ASSERT_EQ(result.count, 1);
    const _tyscorerecord& r = result.records[0];
    EXPECT_EQ(r.timestamp, INT64_MIN);
    EXPECT_EQ(r.gametime, INT32_MIN);
    EXPECT_EQ(r.integer, INT64_MAX);
    EXPECT_EQ(r.integer2, 0);  // not a number: 0, as ever
    EXPECT_DOUBLE_EQ(r.float1, 1e308);
    EXPECT_GT(r.float2, 0.0);  // a tiny float is no overflow
}

// A submission's floats must be numbers the server can rank.
TEST(TYProtocolTest, OnlyFiniteFloatsOfTheBoardAreSubmitted)
{
    const _tyscoreboard* both = Config().getScoreboard(4);
    const _tyscoreboard* pointsOnly = Config().getScoreboard(5);
    ASSERT_NE(both, nullptr);
    ASSERT_NE(pointsOnly, nullptr);
    _tyscorerecord record = Record();
    EXPECT_TRUE(SubmittedValuesFit(*both, record));
    // NaN needs covering besides the infinities because it compares false with any limit. Board 4
    // carries float2 and fails on all three values, while board 5 carries just integer.
    for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        record = Record();
        record.float2 = bad;
        EXPECT_FALSE(SubmittedValuesFit(*both, record)) << bad;
        // A board that does not carry the float does not send it.
        EXPECT_TRUE(SubmittedValuesFit(*pointsOnly, record)) << bad;
    }
    record = Record();
    // The largest finite double passes, so the check is for finiteness and not for some smaller
    // limit.
    record.float1 = std::numeric_limits<double>::max();
    EXPECT_TRUE(SubmittedValuesFit(*both, record));
}

// An identification reply carries the user's token after its carriage
// return: a refusal's reason never shows it.
TEST(ReplyReasonTest, AnIdentificationReplyLosesItsTokenField)
{
    // The reason ends at the first carriage return. ReplyReason would turn that character into a
    // blank and show the token behind it, as in 2 name taken QWERTY. The cut does not depend on
    // the status or on a complete token, so malformed replies with status 0 are covered too.
    const std::pair<std::string, std::string> cases[] = {
        {"2 name taken\rQWERTY", "2 name taken"},
        {"0 4x2\rABCDEF", "0 4x2"},
        {"0 42\rAB", "0 42"},
        {"\rTOKENS", ""},
        {"3 wrong password", "3 wrong password"},
        {"", ""},
    };
    for (const auto& [reply, reason] : cases) {
        EXPECT_EQ(tallyhold::IdentifyReplyReason(reply.data(), reply.size()), reason) << reply;
    }
    EXPECT_EQ(tallyhold::IdentifyReplyReason(nullptr, 4), "");
}

TEST(ServerHostTest, TheHostIsTakenFromTheAddress)
{
    // Scheme, port and path are dropped, and an address without a scheme is still read as a host.
    // A user part before the host, or an underscore in it, gives an empty result, so a caller must
    // be ready for an empty host.
    const std::pair<const char*, const char*> cases[] = {
        {"https://scores.example.org/orvex/", "scores.example.org"},
        {"http://127.0.0.1:8080/scores/", "127.0.0.1"},
        {"scores.example.org", "scores.example.org"},
        {"https://user@host/", ""},
        {"https://bad_host/", ""},
        {"", ""},
    };
    for (const auto& [address, host] : cases) {
        EXPECT_EQ(tallyhold::ServerHost(address), host) << address;
    }
    EXPECT_EQ(tallyhold::ServerHost(nullptr), "");
}
