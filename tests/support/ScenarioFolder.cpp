/*
 * Builds scenario container files and writes them into a temporary application folder, which stays
 * the application folder override for the object's life. Writing a Content goes through Builder,
 * which adds the two texts and, when asked for, the record from CheckRecord and a level
 * progression. The result goes to the other Write, which also takes a builder a test made itself.
 */
#include "ScenarioFolder.h"

#include <cstring>

#include "GameCheckManager.h"
#include "GameLevelRecords.h"
#include "MFile.h"
#include "PlatformFolders.h"
#include "ResourceManager.h"
#include "ScenarioDiscovery.h"

ScenarioFolder::ScenarioFolder()
{
    scenarios = root.MakeFolder(std::string(kScenarioDataFolderName) + "/" + kScenarioFolderName);
    platform::SetApplicationFolderOverride(root.Path());
}

ScenarioFolder::~ScenarioFolder()
{
    platform::SetApplicationFolderOverride("");
}

std::vector<uint8_t> ScenarioFolder::CheckRecord(const Content& content, const std::string& fileName)
{
    std::vector<uint8_t> record(GameCheckLayout::kRecordSize);
    GameCheckManager::FillRecord(record.data(), fileName.c_str(), content.title.c_str(), false, 0,
                                 Scenario::ScenarioDate{2020, 2, 3, 4, 5, 6});
    // This word and the type flags are written in host order, so they must go in before the fields
    // are flipped.
    const uint32_t playable = content.playableWord;
    std::memcpy(record.data() + GameCheckLayout::kPlayableOffset, &playable, 4);
    for (uint32_t type : content.types)
    {
        const uint32_t one = 1;
        std::memcpy(record.data() + GameCheckLayout::TypeFlagOffset(type), &one, 4);
    }
    // The flip runs with the file's byte order as the current one; the earlier value goes back
    // because this static outlives the call.
    const int32_t saved = MFile::currentEndianness;
    MFile::currentEndianness = content.byteOrder;
    ResourceManager::FlipRecordFields(record.data(), GameCheckLayout::kRecordSize, GameCheckLayout::kRecordFields);
    MFile::currentEndianness = saved;
    // Cut only after the flip, which is given the full record size. A length above that size pads
    // the record with zeros instead.
    if (content.checkRecordLength != 0)
        record.resize(content.checkRecordLength);
    return record;
}

ContainerBuilder ScenarioFolder::Builder(const Content& content, const std::string& fileName)
{
    ContainerBuilder builder(content.byteOrder);
    auto text = [](const std::string& value) {
        std::vector<uint8_t> bytes(value.begin(), value.end());
        // Texts are stored with an ending zero, so "ab" takes 3 bytes.
        bytes.push_back(0);
        return bytes;
    };
    builder.Add(FourCharCode("TEXT"), 1000, text(content.title));
    builder.Add(FourCharCode("TEXT"), 1001, text(content.author));
    if (content.withCheckRecord)
        builder.Add(GameCheckLayout::kType, GameCheckLayout::kResourceID, CheckRecord(content, fileName));
    // A count of 0 still adds a progression record; only a negative one leaves it out.
    if (content.levelCount >= 0)
    {
        GameLevelProgressionResource progression;
        // The defaults fill the whole record first, so that only the level count differs from
        // them.
        GameLevelLayout::MakeDefaultProgression(&progression);
        progression.levelCount = static_cast<uint32_t>(content.levelCount);
        std::vector<uint8_t> levels(sizeof(progression));
        GameLevelLayout::StoreProgression(progression, content.byteOrder, levels.data());
        builder.Add(GameLevelLayout::kProgressionType, GameLevelLayout::kProgressionID, levels);
    }
    return builder;
}

bool ScenarioFolder::Write(const std::string& fileName, const Content& content)
{
    return Write(fileName, Builder(content, fileName));
}

bool ScenarioFolder::Write(const std::string& fileName, const ContainerBuilder& builder)
{
    return builder.WriteTo(scenarios + "/" + fileName);
}
