// The score library's configuration XML on its own: any text gives a known
// code; a configuration read answers its questions without reading out of
// bounds, prints back into a text of the size it reports, and that text reads
// again into the same boards.
#include "Tallyhold.h"
#include "TYXMLConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tallyhold;
    TYXMLConfig config;
    const int32_t result = config.readXML(reinterpret_cast<const char*>(data), size);
    if (result != TY_SUCCESS && result != TY_XML_PARSE_FAILED)
        __builtin_trap();
    const int32_t boards = config.getNumberOfScoreboards();
    if (result != TY_SUCCESS && boards != 0)
        __builtin_trap();
    for (int32_t i = 0; i < boards; ++i)
    {
        const _tyscoreboard* board = config.getIndexedScoreboard(i);
        if (board == nullptr || strnlen(board->name, sizeof board->name) == sizeof board->name ||
            config.getScoreboard(board->id) == nullptr || config.getNamedScoreboard(board->name) == nullptr)
            __builtin_trap();
    }
    if (config.getIndexedScoreboard(boards) != nullptr || config.getIndexedScoreboard(-1) != nullptr)
        __builtin_trap();
    config.getGameName();
    config.getGameID();
    config.getBaseServerURL();
    const ServerSettings settings = config.getServerSettings();
    if (!(settings.timeoutSeconds > 0) || !(settings.connectTimeoutSeconds > 0))
        __builtin_trap();

    const int32_t printedSize = config.XMLSize();
    std::vector<char> printed(static_cast<size_t>(printedSize) + 1);
    config.writeXML(printed.data());
    if (printed[static_cast<size_t>(printedSize)] != '\0')
        __builtin_trap();
    if (result == TY_SUCCESS && printedSize > 0)
    {
        TYXMLConfig again;
        if (again.readXML(printed.data()) != TY_SUCCESS || again.getNumberOfScoreboards() != boards)
            __builtin_trap();
    }
    return 0;
}
