/*
 * Builds the data that the score library's tests share and drives its operations to an end.
 * TestConfiguration and TestServerBoards describe the same three boards from the client's and the
 * server's side, so their ids have to stay in step. ConfiguredContext feeds that configuration to
 * a new context, and PollToEnd waits for whatever operation a test then starts on it. MakeStore
 * assembles a persistent store by hand, independently of the library's own writer.
 */
#include "TallyholdTestSupport.h"

#include <chrono>
#include <cstring>
#include <thread>

// The one timeout serves for both attributes and is printed with six decimals, 5.0 as 5.000000.
// Extra attributes need a leading space, as they follow a closing quote.
std::string TestConfiguration(const std::string& serverURL, double timeoutSeconds,
                              const std::string& extraServerAttributes)
{
    return "<tallyhold>\n"
           "  <game name=\"Orvex Saltra\" id=\"" + std::to_string(kTestGameID) + "\">\n"
           "    <server timeout=\"" + std::to_string(timeoutSeconds) + "\" connecttimeout=\"" +
           std::to_string(timeoutSeconds) + "\"" + extraServerAttributes +
           // The loopback test server may speak plain http; no real one may.
           (serverURL.rfind("http://", 0) == 0 ? " plainhttp=\"allow\"" : "") + ">" + serverURL + "</server>\n"
           "    <scoreboards>\n"
           "      <board id=\"3\" name=\"Arcade Easy\">\n"
           "        <field type=\"integer\" name=\"Points\"/>\n"
           "        <field type=\"integer2\" name=\"Level\"/>\n"
           "        <field type=\"float\" name=\"Pace\"/>\n"
           "      </board>\n"
           "      <board id=\"4\" name=\"Everything\">\n"
           "        <field type=\"timestamp\" name=\"When\"/>\n"
           "        <field type=\"gametime\" name=\"Time\"/>\n"
           "        <field type=\"text\" name=\"Area\"/>\n"
           "        <field type=\"text2\" name=\"Remark\"/>\n"
           "        <field type=\"integer\" name=\"Points\"/>\n"
           "        <field type=\"integer2\" name=\"Level\"/>\n"
           "        <field type=\"float\" name=\"Pace\"/>\n"
           "        <field type=\"float2\" name=\"Accuracy\"/>\n"
           "        <field type=\"data\" name=\"Replay\"/>\n"
           "      </board>\n"
           "      <board id=\"5\" name=\"Untouched\">\n"
           "        <field type=\"integer\" name=\"Points\"/>\n"
           "      </board>\n"
           "    </scoreboards>\n"
           "  </game>\n"
           "</tallyhold>\n";
}

std::vector<LoopbackScoreServer::Board> TestServerBoards()
{
    return {
        {3, false, {"score", "score2", "fscore"}},
        {4, true, {"gameTime", "gameArea", "gameText", "score", "score2", "fscore", "fscore2"}},
        {5, false, {"score"}},
    };
}

// The search resumes behind each match, so "aa" counts once in "aaa". The part must not be empty,
// since its length is what moves the search on.
size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Gives up after 30 seconds and then returns TY_RUNNING, so a stuck operation fails the test
// instead of hanging it.
int32_t PollToEnd(TYContextHandle handle)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int32_t result = TYACheckOperation(handle);
    while (result == TY_RUNNING && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        result = TYACheckOperation(handle);
    }
    return result;
}

// Null when no context could be made; otherwise the caller has to destroy the handle.
TYContextHandle ConfiguredContext(const std::string& serverURL, double timeoutSeconds)
{
    TYContextHandle handle = TYInitializeContext(nullptr);
    if (handle != nullptr) {
        TYConfigureScoring(handle, TestConfiguration(serverURL, timeoutSeconds).c_str());
    }
    return handle;
}

std::vector<unsigned char> MakeStore(int32_t userID, const std::string& token, const std::string& configuration,
                                     uint32_t version)
{
    auto put = [](std::vector<unsigned char>& bytes, uint32_t value) {
        // Most significant byte first on any host: 1 becomes 0, 0, 0, 1.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<unsigned char>(value >> shift));
        }
    };
    std::vector<unsigned char> bytes;
    // The 18 bytes are three words of four and a token of six. The terminator is not counted: a
    // text of 100 characters gives a size word of 118 in a store of 119 bytes.
    put(bytes, static_cast<uint32_t>(18 + configuration.size()));
    put(bytes, version);
    put(bytes, static_cast<uint32_t>(userID));
    // The token takes exactly six bytes, cut when longer and filled with zeros when shorter.
    for (size_t i = 0; i < 6; ++i) {
        bytes.push_back(i < token.size() ? static_cast<unsigned char>(token[i]) : 0);
    }
    if (!configuration.empty()) {
        bytes.insert(bytes.end(), configuration.begin(), configuration.end());
        bytes.push_back(0);
    }
    return bytes;
}
