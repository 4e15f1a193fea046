// An application folder of its own with "Orvex Saltra Data/Scenarios" in it,
// made the program's application folder for the life of the object, and the
// scenario files tests put there: containers with titles and a scenario check
// record built through the engine's own record layout, in either byte order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ContainerBuilder.h"
#include "TempFolder.h"

class ScenarioFolder
{
public:
    ScenarioFolder();
    ~ScenarioFolder();
    ScenarioFolder(const ScenarioFolder&) = delete;
    ScenarioFolder& operator=(const ScenarioFolder&) = delete;

    // What goes into one scenario file.
    struct Content
    {
        std::string title = "Test Scenario";
        std::string author = "Test Author";
        bool withCheckRecord = true;
        uint32_t playableWord = 1;
        // Scenario types whose flag word holds 1.
        std::vector<uint32_t> types = {1};
        // Bytes of the check record kept (0: the whole record).
        uint32_t checkRecordLength = 0;
        // Level count of a level progression record; none when negative.
        int64_t levelCount = -1;
        int byteOrder = 0; // ResourceLayout::kBigEndian
    };

    // The check record as a file of `byteOrder` stores it.
    static std::vector<uint8_t> CheckRecord(const Content& content, const std::string& fileName);
    // A builder holding the titles, the check record and the level progression record.
    static ContainerBuilder Builder(const Content& content, const std::string& fileName);
    // Writes a scenario file into "Scenarios"; false when it cannot be written.
    bool Write(const std::string& fileName, const Content& content);
    bool Write(const std::string& fileName, const ContainerBuilder& builder);

    const std::string& ScenariosPath() const { return scenarios; }
    const std::string& ApplicationPath() const { return root.Path(); }

private:
    TempFolder root;
    std::string scenarios;
};
