/*
 * Feeds small XML texts to TYXMLConfig and checks what can be read back: the game's values, the
 * boards with their field slots, the server settings and the printed form. Most tests build a
 * document, call readXML and then query the same object, because the getters answer from the last
 * text read. Refused texts must leave an empty configuration, not the previous one. The last two
 * tests go further, one through the public context functions and one through the configuration
 * file shipped with the game.
 */
#include "TYXMLConfig.h"

#include "TallyholdTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using tallyhold::TYXMLConfig;

namespace {

// Wraps field elements in an otherwise fixed document with one game and one board, so a case
// differs from the next only in its fields.
std::string OneBoard(const std::string& fields)
{
    return "<root><game name=\"G\" id=\"9\"><server>http://127.0.0.1:1/</server><scoreboards>"
           "<b id=\"3\" name=\"B\">" + fields + "</b></scoreboards></game></root>";
}

// The configured field slots that are not empty, as "type=name" texts.
std::vector<std::string> CarriedFields(const _tyscoreboard& board)
{
    // The result follows this table's order, not the document's, so expected lists must be written
    // in the same order. The type called float lives in the member float1.
    const std::pair<const char*, const char*> slots[] = {
        {"timestamp", board.timestamp}, {"gametime", board.gametime}, {"text", board.text},
        {"text2", board.text2},         {"integer", board.integer},   {"integer2", board.integer2},
        {"float", board.float1},        {"float2", board.float2},     {"data", board.data}};
    std::vector<std::string> carried;
    for (const auto& slot : slots) {
        if (slot.second[0] != '\0') {
            carried.push_back(std::string(slot.first) + "=" + slot.second);
        }
    }
    return carried;
}

} // namespace

// Type names match exactly, and a field with an unknown type, no type or no name fills nothing and
// does not make the read fail. When two fields share a type the later one wins, so the two text
// fields give only text=second.
TEST(TYXMLConfigTest, FieldTypesFillTheirSlotsOnly)
{
    struct Case {
        const char* fields;
        std::vector<std::string> carried;
    };
    const Case cases[] = {
        {"<f type=\"integer\" name=\"P\"/><f type=\"integer2\" name=\"L\"/><f type=\"float\" name=\"S\"/>",
         {"integer=P", "integer2=L", "float=S"}},
        {"<f type=\"Integer\" name=\"P\"/>", {}},                                        // case matters
        {"<f type=\"text\" name=\"first\"/><f type=\"text\" name=\"second\"/>", {"text=second"}},
        {"<f type=\"bogus\" name=\"x\"/><f name=\"untyped\"/><!-- note --><f type=\"data\" name=\"D\"/>",
         {"data=D"}},
        {"<f type=\"timestamp\"/>", {}},                                                 // no name: nothing carried
    };
    for (const Case& c : cases) {
        TYXMLConfig config;
        ASSERT_EQ(config.readXML(OneBoard(c.fields).c_str()), TY_SUCCESS) << c.fields;
        // Must hold before the next line dereferences board 0.
        ASSERT_EQ(config.getNumberOfScoreboards(), 1);
        EXPECT_EQ(CarriedFields(*config.getIndexedScoreboard(0)), c.carried) << c.fields;
    }
}

// Overlong names are shortened without an error: 200 characters become 127 and 100 become 63, each
// still ended by a null.
TEST(TYXMLConfigTest, LongNamesAreCutToTheirSlots)
{
    std::string boardName(200, 'b');
    std::string fieldName(100, 'f');
    TYXMLConfig config;
    ASSERT_EQ(config.readXML(("<r><game id=\"1\"><scoreboards><b id=\"3\" name=\"" + boardName +
                              "\"><f type=\"text\" name=\"" + fieldName + "\"/></b></scoreboards></game></r>")
                                 .c_str()),
              TY_SUCCESS);
    const _tyscoreboard* board = config.getIndexedScoreboard(0);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(std::string(board->name), boardName.substr(0, 127));
    EXPECT_EQ(std::string(board->text), fieldName.substr(0, 63));
}

// Missing parts are not an error: the read succeeds and the getters report no boards and no
// server. The last document shows that an empty server element counts as no address, giving null
// and not an empty string.
TEST(TYXMLConfigTest, MissingElementsGiveAnEmptyConfiguration)
{
    const char* documents[] = {
        "<root/>",
        "<root><other/></root>",
        "<root><game id=\"4\"/></root>",
        "<root><game id=\"4\"><server/><scoreboards/></game></root>",
    };
    for (const char* document : documents) {
        TYXMLConfig config;
        ASSERT_EQ(config.readXML(document), TY_SUCCESS) << document;
        EXPECT_EQ(config.getNumberOfScoreboards(), 0) << document;
        EXPECT_EQ(config.getIndexedScoreboard(0), nullptr) << document;
        EXPECT_EQ(config.getBaseServerURL(), nullptr) << document;
    }
}

TEST(TYXMLConfigTest, TextThatDoesNotParseLeavesNothing)
{
    TYXMLConfig config;
    // Loads a full configuration first, so the zeros and nulls below prove that the failed read
    // cleared it.
    ASSERT_EQ(config.readXML(TestConfiguration("http://127.0.0.1:1/").c_str()), TY_SUCCESS);
    EXPECT_EQ(config.readXML("<root><game"), TY_XML_PARSE_FAILED);
    EXPECT_EQ(config.getNumberOfScoreboards(), 0);
    EXPECT_EQ(config.getGameID(), 0);
    EXPECT_EQ(config.getBaseServerURL(), nullptr);
    EXPECT_EQ(config.getGameName(), nullptr);
    EXPECT_EQ(config.XMLSize(), 0);
}

// Text without any element, or with text beside the root element, parses,
// but printed into the persistent store it would not read back (losing the
// identity kept beside it): it is refused.
TEST(TYXMLConfigTest, TextWithoutAnElementIsRefused)
{
    for (const char* text : {"just words", "<!-- a comment only -->", "\"\" name=\"a\"/></b>",
                             "<root><game id=\"4\"/></root> and text after the root"}) {
        TYXMLConfig config;
        EXPECT_EQ(config.readXML(text), TY_XML_PARSE_FAILED) << text;
        EXPECT_EQ(config.XMLSize(), 0) << text;
    }
}

// Board elements may have any tag name, and boards sharing an id are both kept. With ids 3, 8 and
// 3, looking up id 3 gives the first board, while the other is reachable only by index 2 or by its
// name. Indexes follow document order.
TEST(TYXMLConfigTest, LooksUpBoardsByIndexIdAndName)
{
    TYXMLConfig config;
    ASSERT_EQ(config.readXML("<r><game id=\"2\"><scoreboards><a id=\"3\" name=\"first\"/><b id=\"8\" name=\"x\"/>"
                             "<c id=\"3\" name=\"second\"/></scoreboards></game></r>"),
              TY_SUCCESS);
    ASSERT_EQ(config.getNumberOfScoreboards(), 3);
    EXPECT_STREQ(config.getScoreboard(3)->name, "first");  // the first of a shared id
    EXPECT_EQ(config.getScoreboard(99), nullptr);
    EXPECT_EQ(config.getNamedScoreboard("x")->id, 8);
    EXPECT_EQ(config.getNamedScoreboard("X"), nullptr);
    // Both ends of the range: with three boards the valid indexes are 0 to 2.
    EXPECT_EQ(config.getIndexedScoreboard(-1), nullptr);
    EXPECT_EQ(config.getIndexedScoreboard(3), nullptr);
    EXPECT_STREQ(config.getIndexedScoreboard(2)->name, "second");
}

// The root here is called tallyhold and elsewhere root or r, so the game is found by its place
// below the root, whatever the root's name.
TEST(TYXMLConfigTest, GameValuesComeFromTheFirstChildElement)
{
    TYXMLConfig config;
    ASSERT_EQ(config.readXML(TestConfiguration("https://scores.example/orvex/").c_str()), TY_SUCCESS);
    EXPECT_EQ(config.getGameID(), kTestGameID);
    EXPECT_STREQ(config.getGameName(), "Orvex Saltra");
    EXPECT_STREQ(config.getBaseServerURL(), "https://scores.example/orvex/");
    EXPECT_EQ(config.getNumberOfScoreboards(), 3);
}

TEST(TYXMLConfigTest, PrintedSizeFillsItsBufferExactly)
{
    TYXMLConfig config;
    ASSERT_EQ(config.readXML("<r><game id=\"2\"><scoreboards><a id=\"3\"/></scoreboards></game></r>"), TY_SUCCESS);
    int32_t size = config.XMLSize();
    // Two spare bytes marked with #: the first must receive the terminator and the second must
    // stay untouched. XMLSize therefore leaves the terminator out, and a caller of writeXML has to
    // provide one byte more than it reports.
    std::vector<char> buffer(static_cast<size_t>(size) + 2, '#');
    config.writeXML(buffer.data());
    EXPECT_EQ(buffer[static_cast<size_t>(size)], '\0');
    EXPECT_EQ(buffer[static_cast<size_t>(size) + 1], '#');
    // The input had no line breaks, so the size has to be that of the indented print and not that
    // of the text read.
    EXPECT_EQ(std::string(buffer.data()),
              "<r>\n    <game id=\"2\">\n        <scoreboards>\n            <a id=\"3\"/>\n"
              "        </scoreboards>\n    </game>\n</r>\n");
}

// A setting is taken only when it is a number in range. Missing, zero, negative, far too large and
// non-numeric values leave the defaults of 30 and 10 seconds, and the read still succeeds.
TEST(TYXMLConfigTest, ServerSettingsKeepTheirDefaultsUnlessValid)
{
    struct Case {
        const char* attributes;
        double timeout;
        double connectTimeout;
    };
    const Case cases[] = {
        {"", 30.0, 10.0},
        {" timeout=\"2.5\" connecttimeout=\"1\"", 2.5, 1.0},
        {" timeout=\"0\" connecttimeout=\"-4\"", 30.0, 10.0},
        {" timeout=\"100000\" connecttimeout=\"soon\"", 30.0, 10.0},
    };
    for (const Case& c : cases) {
        TYXMLConfig config;
        // The attribute texts begin with a space because they are joined directly to the tag name.
        std::string text = std::string("<r><game><server") + c.attributes + ">http://h/</server></game></r>";
        ASSERT_EQ(config.readXML(text.c_str()), TY_SUCCESS) << text;
        tallyhold::ServerSettings settings = config.getServerSettings();
        EXPECT_DOUBLE_EQ(settings.timeoutSeconds, c.timeout) << text;
        EXPECT_DOUBLE_EQ(settings.connectTimeoutSeconds, c.connectTimeout) << text;
    }
}

// Follows one context from no configuration to configured without a user. Before configuring, the
// number getters return the error code itself, so a caller must not take their result for an id or
// a count.
TEST(TYXMLConfigTest, ContextReportsItsConfigurationState)
{
    TYContextHandle handle = TYInitializeContext(nullptr);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(TYIsContextInitialized(handle), TY_NO_CONFIGURATION);
    EXPECT_EQ(TYGetGameID(handle), TY_NO_CONFIGURATION);
    EXPECT_EQ(TYGetScoreboardCount(handle), TY_NO_CONFIGURATION);
    EXPECT_EQ(TYGetScoreboardByIndex(handle, 0), nullptr);

    EXPECT_EQ(TYConfigureScoring(handle, TestConfiguration("http://127.0.0.1:1/").c_str()), TY_SUCCESS);
    EXPECT_EQ(TYIsContextInitialized(handle), TY_NO_USER);
    EXPECT_EQ(TYGetGameID(handle), kTestGameID);
    EXPECT_EQ(TYGetScoreboardCount(handle), 3);
    ASSERT_NE(TYGetScoreboardByIndex(handle, 2), nullptr);
    EXPECT_EQ(TYGetScoreboardByIndex(handle, 2)->id, 5);
    EXPECT_EQ(TYGetScoreboardByIndex(handle, 3), nullptr);
    EXPECT_EQ(TYGetScoreboardByIndex(handle, -1), nullptr);

    // The failed text replaces the good configuration with an empty one: the count falls from 3 to
    // 0 and the game id to 0, yet the context does not go back to TY_NO_CONFIGURATION.
    std::string output = LibraryOutput([&] { EXPECT_EQ(TYConfigureScoring(handle, "not xml"), TY_XML_PARSE_FAILED); });
    EXPECT_NE(output.find("Tallyhold configuration did not parse"), std::string::npos);
    EXPECT_EQ(TYIsContextInitialized(handle), TY_NO_USER);  // an empty configuration is still one
    EXPECT_EQ(TYGetScoreboardCount(handle), 0);
    EXPECT_EQ(TYGetGameID(handle), 0);
    EXPECT_EQ(TYDestroyContext(handle), TY_SUCCESS);
}

// The configuration the game ships beside itself (tests run in the build tree).
TEST(TYXMLConfigTest, ShippedConfigurationHoldsTheBoardsOfEveryGameTypeAndDifficulty)
{
    std::FILE* file = std::fopen("Resources/orvexsaltra.xml", "rb");
    ASSERT_NE(file, nullptr);
    std::string text;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        // The buffer has no terminator, so only the bytes actually read are appended.
        text.append(buffer, got);
    }
    std::fclose(file);

    TYXMLConfig config;
    ASSERT_EQ(config.readXML(text.c_str()), TY_SUCCESS);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(std::string(config.getBaseServerURL()).rfind("https://", 0), 0u);
    ASSERT_EQ(config.getNumberOfScoreboards(), 20);
    // Ids 3 to 22 are 20 different ids; with the count of 20 above, this leaves no room for a
    // duplicate or a stray board.
    for (int32_t id = 3; id <= 22; ++id) {
        const _tyscoreboard* board = config.getScoreboard(id);
        ASSERT_NE(board, nullptr) << id;
        EXPECT_EQ(CarriedFields(*board),
                  (std::vector<std::string>{"integer=Points", "integer2=Level", "float=Points per second"}))
            << id;
    }
    EXPECT_STREQ(config.getScoreboard(17)->name, "timed score Diabolical");
}
