// The scenario check record: one 'QVOK' record (ID 1000) in every scenario
// file that says whether the scenario may be played and which of eight
// scenario types it belongs to, and repeats the scenario's file name, title
// and creation date.
//
// Scenario discovery asks IsScenarioPlayable of each candidate file; the
// properties step of a scenario load reads the record into the manager.
//
// One instance, the global `gameCheckManager`, reached through
// `GameCheckManager::gameCheckManager`. The manager keeps its record in the
// host's byte order.
#pragma once

#include <array>
#include <cstdint>

#include "RecordLayout.h"
#include "Scenario.h"

class General;
class MResourceFile;
class UserInfo;

// The 848-byte 'QVOK' record. Every number is an unsigned 32-bit word in the
// file's byte order; the two names are NUL-terminated bytes.
struct GameCheckRecord
{
    uint32_t header[8]; // the versioned record header
    char fileName[256];
    char title[256];
    uint32_t spare;
    uint32_t playable;
    uint32_t typeFlagsFirst[4]; // scenario types 1 to 4
    uint32_t creation[6];       // year, month, day, hour, minute, second
    uint32_t typeFlagsLast[4];  // scenario types 5 to 8
    uint32_t reserved[60];
};
static_assert(sizeof(GameCheckRecord) == 848);
static_assert(offsetof(GameCheckRecord, spare) == 544);
static_assert(offsetof(GameCheckRecord, creation) == 568);
static_assert(offsetof(GameCheckRecord, reserved) == 608);

namespace GameCheckLayout {
constexpr uint32_t kType = FourCharCode("QVOK");
constexpr uint32_t kResourceID = 1000;
constexpr const char* kDescription = "Scenario File Check";
constexpr uint32_t kRecordSize = sizeof(GameCheckRecord);
constexpr uint32_t kFileNameOffset = offsetof(GameCheckRecord, fileName);
constexpr uint32_t kTitleOffset = offsetof(GameCheckRecord, title);
constexpr uint32_t kNameSize = sizeof(GameCheckRecord::fileName);
constexpr uint32_t kSpareOffset = offsetof(GameCheckRecord, spare);
constexpr uint32_t kPlayableOffset = offsetof(GameCheckRecord, playable);
constexpr uint32_t kCreationOffset = offsetof(GameCheckRecord, creation);
constexpr uint32_t kReservedOffset = offsetof(GameCheckRecord, reserved);
constexpr uint32_t kReservedWords = 60;
constexpr uint32_t kNumberTypes = 8;

// Offset of the flag word of scenario type 1 to 8 (types 1-4 before the
// creation date, types 5-8 after it).
constexpr uint32_t TypeFlagOffset(uint32_t type)
{
    return type <= 4 ? offsetof(GameCheckRecord, typeFlagsFirst) + 4 * (type - 1)
                     : offsetof(GameCheckRecord, typeFlagsLast) + 4 * (type - 5);
}

// Every field of the record.
inline constexpr ResourceLayout::LayoutField kRecordFields[] = {
    RECORD_ARRAY(GameCheckRecord, header, ResourceLayout::kSwapAlways),
    RECORD_FIELD(GameCheckRecord, fileName, ResourceLayout::kText),
    RECORD_FIELD(GameCheckRecord, title, ResourceLayout::kText),
    RECORD_FIELD(GameCheckRecord, spare, ResourceLayout::kSwapAlways),
    RECORD_FIELD(GameCheckRecord, playable, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(GameCheckRecord, typeFlagsFirst, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(GameCheckRecord, creation, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(GameCheckRecord, typeFlagsLast, ResourceLayout::kSwapAlways),
    RECORD_ARRAY(GameCheckRecord, reserved, ResourceLayout::kSwapAlways),
};
static_assert(RecordLayout::Fits(kRecordFields, sizeof(GameCheckRecord)));

// The numeric words between the names and the reserved tail, as the manager
// converts its own record.
inline constexpr std::span<const ResourceLayout::LayoutField> kNumericFields(kRecordFields + 3, 5);
} // namespace GameCheckLayout

class GameCheckManager
{
public:
    // 1 to 8 name the scenario types; 0 means none.
    using GameCheckScenarioType = uint32_t;
    static constexpr GameCheckScenarioType kDefaultType = 4;

    static GameCheckManager* gameCheckManager;

    GameCheckManager();
    ~GameCheckManager();
    GameCheckManager(const GameCheckManager&) = delete;
    GameCheckManager& operator=(const GameCheckManager&) = delete;

    // Binds the settings and pilots the shell hands in (both required) and the
    // scenario singleton, and fills the default record.
    bool Initialize(General* settings, UserInfo* pilots);
    // Loads the check record of the open scenario file into the manager.
    bool ReadGameCheckPropertiesResource(MResourceFile* file);
    // Reads the check record of any open scenario file without changing the
    // manager: whether it is playable, and its type through `type` when given.
    bool IsScenarioPlayable(MResourceFile* file, GameCheckScenarioType* type);
    // Writes the manager's record (host order) into a file opened for writing,
    // with the playable flag and the type of the manager and the names of the
    // scenario; afterwards the manager is not playable and its type is the
    // one written (0 for none).
    bool SaveGameCheckPropertiesResource(MResourceFile* file);
    // Converts the manager's numeric words between the file's and the host's order.
    bool FlipNecessaryBytes();
    // Terminates both name fields.
    bool ValidateGameCheckProperties();

    // Fills `record` (kRecordSize bytes) in the host's order: the header, the
    // two names (cut to 255 characters), playable 0/1, the flag of `type`
    // (none for a type outside 1 to 8), the creation date and the zero tail.
    // The data builder writes its demo scenario's record with it.
    static void FillRecord(uint8_t* record, const char* fileName, const char* title, bool playable,
                           GameCheckScenarioType type, const Scenario::ScenarioDate& created);
    // The first type whose flag word holds 1, in the order 1 to 8; 0 when none.
    static GameCheckScenarioType FirstSetType(const uint8_t* record);

    General* general = nullptr;
    UserInfo* userInfo = nullptr;
    Scenario* scenario = nullptr;
    int32_t initialized = 0;
    int32_t playable = 0;
    GameCheckScenarioType scenarioType = kDefaultType;
    uint8_t record[GameCheckLayout::kRecordSize] = {};

private:
    uint32_t Word(uint32_t offset) const;
    void SetWord(uint32_t offset, uint32_t value);
    // Fills empty name fields from the scenario and replaces ones that differ.
    void MatchNamesToScenario();
};

extern GameCheckManager gameCheckManager;
