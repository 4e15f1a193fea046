// A context's configuration: the XML document naming the game, the score
// server and the scoreboards with the fields a score on each carries. The
// scoreboard table is built once when the text is parsed; the game values are
// read from the document on demand.
#pragma once

#include "Tallyhold.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}

namespace tallyhold {

// How the transfers of a context reach the server; read from the "server"
// element's attributes, each with its default when absent or out of range.
struct ServerSettings {
    double timeoutSeconds = 30.0;
    double connectTimeoutSeconds = 10.0;
    // A plain http:// server address is refused unless the configuration
    // allows it (plainhttp="allow"): a loopback test server, never a real one.
    bool allowPlainHTTP = false;
};

class TYXMLConfig {
public:
    TYXMLConfig();
    ~TYXMLConfig();
    TYXMLConfig(const TYXMLConfig&) = delete;
    TYXMLConfig& operator=(const TYXMLConfig&) = delete;

    // 0, or TY_XML_PARSE_FAILED (the object then holds an empty configuration).
    int32_t readXML(const char* text);
    int32_t readXML(const char* text, size_t length);
    // Writes XMLSize() bytes of printed document and a zero byte.
    void writeXML(char* destination) const;
    int32_t XMLSize() const;

    int32_t getNumberOfScoreboards() const { return static_cast<int32_t>(scoreboards.size()); }
    const _tyscoreboard* getIndexedScoreboard(int32_t index) const;
    const _tyscoreboard* getNamedScoreboard(const char* name) const;
    const _tyscoreboard* getScoreboard(int32_t id) const;

    const char* getGameName() const;
    int32_t getGameID() const;
    const char* getBaseServerURL() const;
    ServerSettings getServerSettings() const;
    // The document as TinyXML prints it (four blanks per level); empty without one.
    std::string printedText() const;

private:
    const tinyxml2::XMLElement* gameElement() const;

    std::unique_ptr<tinyxml2::XMLDocument> document;
    std::vector<_tyscoreboard> scoreboards;
};

} // namespace tallyhold
