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

#include "ResourceContainerLayout.h"
#include "Scenario.h"

class General;
class MResourceFile;
class UserInfo;

// Layout of the 848-byte 'QVOK' record. Every number is an unsigned 32-bit
// word in the file's byte order; the two names are NUL-terminated bytes.
namespace GameCheckLayout {
constexpr uint32_t kType = FourCharCode("QVOK");
constexpr uint32_t kResourceID = 1000;
constexpr const char* kDescription = "Scenario File Check";
constexpr uint32_t kRecordSize = 848;
constexpr uint32_t kFileNameOffset = 32;
constexpr uint32_t kTitleOffset = 288;
constexpr uint32_t kNameSize = 256;
constexpr uint32_t kSpareOffset = 544;
constexpr uint32_t kPlayableOffset = 548;
constexpr uint32_t kCreationOffset = 568; // year, month, day, hour, minute, second
constexpr uint32_t kReservedOffset = 608;
constexpr uint32_t kReservedWords = 60;
constexpr uint32_t kNumberTypes = 8;
// The numeric words between the names and the reserved tail: 544 to 607.
constexpr uint32_t kNumericWords = 16;
static_assert(kReservedOffset + 4 * kReservedWords == kRecordSize);
static_assert(kSpareOffset + 4 * kNumericWords == kReservedOffset);

// Offset of the flag word of scenario type 1 to 8 (types 1-4 before the
// creation date, types 5-8 after it).
constexpr uint32_t TypeFlagOffset(uint32_t type)
{
    return type <= 4 ? 552 + 4 * (type - 1) : 592 + 4 * (type - 5);
}

// The sixteen numeric words, as the manager converts its own record.
constexpr std::array<ResourceLayout::LayoutField, kNumericWords> MakeNumericFields()
{
    std::array<ResourceLayout::LayoutField, kNumericWords> fields{};
    for (uint32_t i = 0; i < kNumericWords; i++)
        fields[i] = {static_cast<uint16_t>(kSpareOffset + 4 * i), 4, ResourceLayout::kSwapAlways};
    return fields;
}
inline constexpr auto kNumericFields = MakeNumericFields();

// Every word of the record: the versioned header, the numeric words and the
// reserved tail (the names are bytes and never converted).
constexpr uint32_t kRecordWordCount = 8 + kNumericWords + kReservedWords;
constexpr std::array<ResourceLayout::LayoutField, kRecordWordCount> MakeRecordFields()
{
    std::array<ResourceLayout::LayoutField, kRecordWordCount> fields{};
    uint32_t n = 0;
    for (uint32_t i = 0; i < 8; i++)
        fields[n++] = {static_cast<uint16_t>(4 * i), 4, ResourceLayout::kSwapAlways};
    for (uint32_t i = 0; i < kNumericWords + kReservedWords; i++)
        fields[n++] = {static_cast<uint16_t>(kSpareOffset + 4 * i), 4, ResourceLayout::kSwapAlways};
    return fields;
}
inline constexpr auto kRecordFields = MakeRecordFields();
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
