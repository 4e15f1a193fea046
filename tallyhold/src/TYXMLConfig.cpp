/*
 * Parses the configuration text into a document tree, fills a table of scoreboards from it and
 * answers lookups by position, name or id. Each read replaces both the tree and the table, so
 * pointers handed out from either end with it. Game and server values are looked up in the tree at
 * every call; before a successful read they come back as null, zero or the defaults. The printed
 * tree is also what gets measured and written out.
 */
#include "TYXMLConfig.h"

#include "TYOutput.h"
#include "TYScoreFields.h"

#include <tinyxml2.h>

#include <cstring>

namespace tallyhold {

namespace {

// Transfer timeouts outside this range are taken for typing errors.
constexpr double kShortestTimeout = 0.1;
constexpr double kLongestTimeout = 600.0;

// Leaves the caller's value alone when the attribute is missing, not a number or out of range:
// 0.05 and 900 keep the default, while 0.1 and 600 are still taken. A NaN fails the comparisons
// and is dropped too.
void ReadTimeout(const tinyxml2::XMLElement* server, const char* name, double& value)
{
    double seconds = 0.0;
    if (server->QueryDoubleAttribute(name, &seconds) == tinyxml2::XML_SUCCESS && seconds >= kShortestTimeout &&
        seconds <= kLongestTimeout) {
        value = seconds;
    }
}

} // namespace

TYXMLConfig::TYXMLConfig() = default;
TYXMLConfig::~TYXMLConfig() = default;

int32_t TYXMLConfig::readXML(const char* text)
{
    // A null text gets length 0, which the other overload refuses as a parse failure.
    return readXML(text, text != nullptr ? std::strlen(text) : 0);
}

int32_t TYXMLConfig::readXML(const char* text, size_t length)
{
    if (document) {
        PrintLine("Tallyhold reinitializing existing config");
    }
    // Emptied before parsing, so a failed read leaves no boards of the previous configuration
    // behind.
    scoreboards.clear();
    document = std::make_unique<tinyxml2::XMLDocument>();
    if (text == nullptr || length == 0 || document->Parse(text, length) != tinyxml2::XML_SUCCESS) {
        PrintLine("Tallyhold configuration did not parse");
        // An emptied document has no root and no first child, so the getters find nothing and
        // printedText returns an empty string.
        document->Clear();
        return TY_XML_PARSE_FAILED;
    }

    // The configuration is printed into the persistent store and read from
    // there at the next start: one without any element, or one that does not
    // read back as printed (text beside the root element), would lose the
    // identity kept beside it. Both are refused.
    const tinyxml2::XMLElement* root = document->RootElement();
    tinyxml2::XMLPrinter printer;
    document->Print(&printer);
    tinyxml2::XMLDocument printed;
    if (root == nullptr || printed.Parse(printer.CStr()) != tinyxml2::XML_SUCCESS) {
        PrintLine("Tallyhold configuration would not read back from the store");
        document->Clear();
        return TY_XML_PARSE_FAILED;
    }
    // A document without a game or a scoreboards element is an empty
    // configuration: no boards.
    const tinyxml2::XMLElement* game = root->FirstChildElement("game");
    const tinyxml2::XMLElement* boards = game != nullptr ? game->FirstChildElement("scoreboards") : nullptr;
    if (boards == nullptr) {
        return TY_SUCCESS;
    }
    // Each child element counts as a board, whatever its tag is called; the same holds for the
    // fields inside it.
    for (const tinyxml2::XMLElement* board = boards->FirstChildElement(); board != nullptr;
         board = board->NextSiblingElement()) {
        _tyscoreboard& entry = scoreboards.emplace_back();
        // Clears the text slots, so a field type the board does not list reads as an empty name.
        std::memset(&entry, 0, sizeof entry);
        entry.id = board->IntAttribute("id", 0);
        CopyText(entry.name, sizeof entry.name, board->Attribute("name"));
        for (const tinyxml2::XMLElement* field = board->FirstChildElement(); field != nullptr;
             field = field->NextSiblingElement()) {
            const char* type = field->Attribute("type");
            if (type == nullptr) {
                continue;
            }
            // A type that matches no row of the table is passed over without an error.
            for (const ScoreFieldInfo& info : kScoreFields) {
                if (std::strcmp(type, info.typeName) == 0) {
                    // A later field of the same type replaces the earlier one.
                    CopyText(entry.*info.slot, sizeof(entry.*info.slot), field->Attribute("name"));
                    break;
                }
            }
        }
    }
    return TY_SUCCESS;
}

std::string TYXMLConfig::printedText() const
{
    if (!document || document->FirstChild() == nullptr) {
        return std::string();
    }
    tinyxml2::XMLPrinter printer;
    document->Print(&printer);
    // CStrSize counts the closing zero byte, which must not become part of the string.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

int32_t TYXMLConfig::XMLSize() const
{
    return static_cast<int32_t>(printedText().size());
}

// The destination needs XMLSize() + 1 bytes. An empty configuration still writes one byte, the
// zero.
void TYXMLConfig::writeXML(char* destination) const
{
    std::string text = printedText();
    std::memcpy(destination, text.c_str(), text.size() + 1);
}

const _tyscoreboard* TYXMLConfig::getIndexedScoreboard(int32_t index) const
{
    // Negative values must be caught before the cast to size_t, which would turn -1 into a huge
    // index.
    if (index < 0 || index >= getNumberOfScoreboards()) {
        return nullptr;
    }
    return &scoreboards[static_cast<size_t>(index)];
}

const _tyscoreboard* TYXMLConfig::getNamedScoreboard(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    // Names are compared exactly, case included; of two boards with the same name the earlier in
    // the document is found.
    for (const _tyscoreboard& board : scoreboards) {
        if (std::strcmp(board.name, name) == 0) {
            return &board;
        }
    }
    return nullptr;
}

const _tyscoreboard* TYXMLConfig::getScoreboard(int32_t id) const
{
    // The first match wins here as well. A board without a readable id was stored with 0, so
    // asking for 0 can find it.
    for (const _tyscoreboard& board : scoreboards) {
        if (board.id == id) {
            return &board;
        }
    }
    return nullptr;
}

// The game values come from the root's first child element, whatever its name;
// the configuration puts its game element there.
const tinyxml2::XMLElement* TYXMLConfig::gameElement() const
{
    const tinyxml2::XMLElement* root = document ? document->RootElement() : nullptr;
    return root != nullptr ? root->FirstChildElement() : nullptr;
}

const char* TYXMLConfig::getGameName() const
{
    const tinyxml2::XMLElement* game = gameElement();
    return game != nullptr ? game->Attribute("name") : nullptr;
}

int32_t TYXMLConfig::getGameID() const
{
    const tinyxml2::XMLElement* game = gameElement();
    return game != nullptr ? game->IntAttribute("id", 0) : 0;
}

const char* TYXMLConfig::getBaseServerURL() const
{
    const tinyxml2::XMLElement* game = gameElement();
    const tinyxml2::XMLElement* server = game != nullptr ? game->FirstChildElement("server") : nullptr;
    const char* text = server != nullptr ? server->GetText() : nullptr;
    // An empty text counts as no address, so callers have only null to test for.
    return text != nullptr && *text != '\0' ? text : nullptr;
}

ServerSettings TYXMLConfig::getServerSettings() const
{
    ServerSettings settings;
    const tinyxml2::XMLElement* game = gameElement();
    const tinyxml2::XMLElement* server = game != nullptr ? game->FirstChildElement("server") : nullptr;
    if (server == nullptr) {
        return settings;
    }
    ReadTimeout(server, "timeout", settings.timeoutSeconds);
    ReadTimeout(server, "connecttimeout", settings.connectTimeoutSeconds);
    // Attribute with a second argument returns null unless the value matches exactly:
    // plainhttp="yes" leaves plain HTTP refused.
    settings.allowPlainHTTP = server->Attribute("plainhttp", "allow") != nullptr;
    return settings;
}

} // namespace tallyhold
