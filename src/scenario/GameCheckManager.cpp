/*
 * Holds one 848-byte check record in the host's byte order and moves it between the manager and a
 * resource of a scenario file. Initialize comes first: it binds the singletons and fills a default
 * record, and reading, querying and saving stop early without it. Reading overwrites the held
 * record, flips its numbers and fits its names to the scenario, while the playable query works on
 * a local copy and leaves the manager alone. Saving goes the other way: the flag members and the
 * scenario's names are put into the record before it becomes a resource.
 */
#include "GameCheckManager.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Logger.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "ResourceManager.h"
#include "SingletonLookup.h"
#include "VersionedRecordHeader.h"

GameCheckManager* GameCheckManager::gameCheckManager = nullptr;
GameCheckManager gameCheckManager;

// The instance slot, the last member, has named this one the program's
// manager by the time the body runs.
GameCheckManager::GameCheckManager()
{
    playable = 0;
    scenarioType = kDefaultType;
    initialized = 0;
}

GameCheckManager::~GameCheckManager()
{
    initialized = 0;
}

namespace {

using namespace GameCheckLayout;

uint32_t LoadWord(const uint8_t* data, uint32_t offset)
{
    // The words lie in a plain byte buffer, so they are copied out rather than read through a cast
    // pointer, which would need suitable alignment.
    uint32_t value = 0;
    std::memcpy(&value, data + offset, sizeof(value));
    return value;
}

void StoreWord(uint8_t* data, uint32_t offset, uint32_t value)
{
    std::memcpy(data + offset, &value, sizeof(value));
}

// Copies at most 255 characters of `text` into a 256-byte name field.
void StoreName(uint8_t* field, const char* text)
{
    // Clearing the whole field first supplies the terminator after a 255-character copy and
    // removes the rest of a longer earlier name. A null text leaves the field empty.
    std::memset(field, 0, kNameSize);
    if (text != nullptr)
        std::strncpy(reinterpret_cast<char*>(field), text, kNameSize - 1);
}

bool NameEquals(const uint8_t* field, const MString& text)
{
    // At most 256 bytes are compared, so a field without a terminator is not read past its end.
    return std::strncmp(reinterpret_cast<const char*>(field), text.Data(), kNameSize) == 0;
}

} // namespace

uint32_t GameCheckManager::Word(uint32_t offset) const
{
    return LoadWord(record, offset);
}

void GameCheckManager::SetWord(uint32_t offset, uint32_t value)
{
    StoreWord(record, offset, value);
}

void GameCheckManager::FillRecord(uint8_t* data, const char* fileName, const char* title, bool isPlayable,
                                  GameCheckScenarioType type, const Scenario::ScenarioDate& created)
{
    std::memset(data, 0, kRecordSize);
    VersionedRecordHeader::Make(kType).Write(data, false);
    StoreName(data + kFileNameOffset, fileName);
    StoreName(data + kTitleOffset, title);
    StoreWord(data, kPlayableOffset, isPlayable ? 1 : 0);
    // The range test guards the offset arithmetic as well: type 0 would give offset 548, the
    // playable word, and type 9 would give 608, the start of the reserved tail.
    if (type >= 1 && type <= kNumberTypes)
        StoreWord(data, TypeFlagOffset(type), 1);
    // The array follows the record's order, so the year lands at offset 568 and the second at 588,
    // each widened from 16 to 32 bits.
    const uint16_t date[6] = {created.year, created.month, created.day, created.hour, created.minute, created.second};
    for (uint32_t i = 0; i < 6; i++)
        StoreWord(data, kCreationOffset + 4 * i, date[i]);
}

GameCheckManager::GameCheckScenarioType GameCheckManager::FirstSetType(const uint8_t* data)
{
    // The words must already be in the host's order. Only an exact 1 counts, and the lowest type
    // wins: with flags 3 and 6 both set the answer is 3.
    for (GameCheckScenarioType type = 1; type <= kNumberTypes; type++)
        if (LoadWord(data, TypeFlagOffset(type)) == 1)
            return type;
    return 0;
}

bool GameCheckManager::Initialize(General* settings, UserInfo* pilots)
{
    TRACE_FUNCTION();
    // Cleared before the bindings, so a repeated call that fails leaves the manager refusing work
    // instead of running on old pointers.
    initialized = 0;
    if (!ObtainSingleton(general, settings, "The General singleton pointer could not be obtained.") ||
        !ObtainSingleton(userInfo, pilots, "The UserInfo singleton pointer could not be obtained.") ||
        !ObtainSingleton(scenario, Scenario::scenario, "The Scenario singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    // Both names start empty, which lets MatchNamesToScenario fill them later without treating
    // them as a mismatch.
    FillRecord(record, nullptr, nullptr, false, kDefaultType, Scenario::CurrentLocalDate());
    playable = 0;
    initialized = 1;
    return true;
}

bool GameCheckManager::FlipNecessaryBytes()
{
    // The span covers the spare word, the playable word, the type flags and the date; the header
    // and the reserved tail keep their stored order. Run it once per loaded record, because a
    // second pass would swap the words back.
    ResourceManager::FlipRecordFields(record, kRecordSize, kNumericFields);
    return true;
}

bool GameCheckManager::ValidateGameCheckProperties()
{
    // A name read from a file may fill all 256 bytes. Zeroing the last byte makes the string
    // comparisons and copies that follow end inside the field.
    record[kFileNameOffset + kNameSize - 1] = 0;
    record[kTitleOffset + kNameSize - 1] = 0;
    return true;
}

void GameCheckManager::MatchNamesToScenario()
{
    uint8_t* fileNameField = record + kFileNameOffset;
    uint8_t* titleField = record + kTitleOffset;
    // Empty fields are filled before the comparison, so a missing name alone does not reset the
    // type. If either name then still differs, both are replaced and the type returns to 4.
    if (fileNameField[0] == 0)
        StoreName(fileNameField, scenario->fileName.Data());
    if (titleField[0] == 0)
        StoreName(titleField, scenario->name.Data());
    if (!NameEquals(fileNameField, scenario->fileName) || !NameEquals(titleField, scenario->name))
    {
        scenarioType = kDefaultType;
        StoreName(fileNameField, scenario->fileName.Data());
        StoreName(titleField, scenario->name.Data());
    }
}

bool GameCheckManager::ReadGameCheckPropertiesResource(MResourceFile* file)
{
    TRACE_FUNCTION();
    // A false answer from the helper is the one that stops the call; true lets it go on.
    if (!ResourceManager::RefuseBeforeSetUp(initialized, "GameCheckManager"))
    {
        TRACE_FAILURE();
        return false;
    }
    MResource* resource = nullptr;
    // With no file or no such resource the record already held is kept. It still goes through the
    // steps below, and the call returns true.
    if (file != nullptr && file->ResourceExists(kType, kResourceID))
        resource = file->GetResource(kType, kResourceID);
    if (resource != nullptr)
    {
        if (resource->GetResourceDataPointer() != nullptr)
        {
            // An older, shorter record is zero-extended, never read past.
            const uint32_t length = resource->GetResourceLength();
            if (length < kRecordSize)
                LOG_FORMAT("The game check resource is %u bytes long; the rest is taken as zero.", length);
            std::memset(record, 0, kRecordSize);
            std::memcpy(record, resource->GetResourceDataPointer(), std::min(length, kRecordSize));
            // Only a record just read from the file is in the file's order; the
            // one already held is in the host's.
            FlipNecessaryBytes();
        }
        // The object from GetResource is deleted here, as in IsScenarioPlayable, so the bytes have
        // to be copied out before this point.
        delete resource;
    }
    ValidateGameCheckProperties();
    playable = (Word(kPlayableOffset) == 1) ? 1 : 0;
    // The stored type is not taken over: a loaded scenario is of type 4.
    for (GameCheckScenarioType type = 1; type <= kNumberTypes; type++)
        SetWord(TypeFlagOffset(type), type == kDefaultType ? 1 : 0);
    scenarioType = kDefaultType;
    MatchNamesToScenario();
    return true;
}

bool GameCheckManager::IsScenarioPlayable(MResourceFile* file, GameCheckScenarioType* type)
{
    TRACE_FUNCTION();
    if (!ResourceManager::RefuseBeforeSetUp(initialized, "GameCheckManager"))
    {
        TRACE_FAILURE();
        return false;
    }
    // Shared exit for a file without a usable record: it logs the reason and gives type 4 to a
    // caller that asked for one.
    auto refuse = [&](const char* reason) {
        LOG_MESSAGE(reason);
        if (type != nullptr)
            *type = kDefaultType;
        return false;
    };
    if (file == nullptr || !file->ResourceExists(kType, kResourceID))
        return refuse("Scenario IS NOT playable because the resource does not exist.");
    MResource* resource = file->GetResource(kType, kResourceID);
    if (resource == nullptr)
        return refuse("Scenario IS NOT playable because the resource is null.");
    uint8_t* data = resource->GetResourceDataPointer();
    const uint32_t length = resource->GetResourceLength();
    if (data == nullptr || length == 0)
    {
        delete resource;
        return refuse("Scenario IS NOT playable because there is no saved resource.");
    }
    // Every word is read from a whole record: a shorter one is zero-extended.
    if (length < kRecordSize)
        LOG_FORMAT("The game check resource is %u bytes long; the rest is taken as zero.", length);
    GameCheckRecord check;
    std::memset(&check, 0, sizeof(check));
    std::memcpy(&check, data, std::min(length, kRecordSize));
    delete resource;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&check);
    // The copy is in the file's order throughout, so the full field table is used here, header and
    // tail included.
    ResourceManager::FlipRecordFields(bytes, kRecordSize, kFields);
    // A record cut off at 500 bytes has zero in the playable word at 548 and in the flags, so it
    // is not playable and its type becomes 4.
    const bool result = LoadWord(bytes, kPlayableOffset) == 1;
    LOG_MESSAGE(result ? "Scenario IS playable." : "Scenario IS NOT playable.");
    GameCheckScenarioType found = FirstSetType(bytes);
    if (found == 0)
        found = kDefaultType;
    if (type != nullptr)
        *type = found;
    return result;
}

bool GameCheckManager::SaveGameCheckPropertiesResource(MResourceFile* file)
{
    TRACE_FUNCTION();
    if (!ResourceManager::RefuseBeforeSetUp(initialized, "GameCheckManager"))
    {
        TRACE_FAILURE();
        return false;
    }
    // The members decide what is written, whatever the record held before. A scenarioType outside
    // 1 to 8 clears all eight flags.
    SetWord(kPlayableOffset, playable != 0 ? 1 : 0);
    for (GameCheckScenarioType type = 1; type <= kNumberTypes; type++)
        SetWord(TypeFlagOffset(type), type == scenarioType ? 1 : 0);
    MatchNamesToScenario();
    MResource* resource = new (std::nothrow) MResource;
    if (resource == nullptr)
    {
        LOG_MESSAGE("Could not create a new game check resource.");
        TRACE_FAILURE();
        return false;
    }
    // The record must be complete by now, names included, since its bytes are handed over here.
    if (!resource->CreateResource(kType, kResourceID, kDescription, kRecordSize, record))
    {
        LOG_MESSAGE("Could not create the resource data for the game check.");
        delete resource;
        TRACE_FAILURE();
        return false;
    }
    if (file == nullptr || !file->AddNewResource(resource))
    {
        LOG_MESSAGE("Could not add the game check resource to the resource file.");
        delete resource;
        TRACE_FAILURE();
        return false;
    }
    // This method deletes its resource object on success too, just as on the failure paths after
    // its creation.
    delete resource;
    // A later save writes "not playable" unless the flag is set again first.
    playable = 0;
    // Taken from the written flags because MatchNamesToScenario may have reset the member after
    // they were set.
    scenarioType = FirstSetType(record);
    return true;
}
