// The stored form of one saved game: a 'GAME' record of 10600 bytes that
// captures a running game between two levels (its scenario, pilot, settings,
// progress, every aircraft of the player's fleet, the goodies held, the cheat
// settings and six per-game statistics), closed by a CRC-32 check value.
//
// Numbers are 32-bit words and floats in the byte order of the writer; texts,
// cheat bytes and spare words are never converted. The one field table below
// serves the reader, the writer, the byte-order conversion and the data
// builder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "RecordLayout.h"
#include "VersionedRecordHeader.h"

// One aircraft of the fleet (316 bytes).
struct SavedGameAircraftEntry
{
    uint32_t active;
    uint32_t aircraftID; // the aircraft's 'SHIP' record, 99999999 in an empty entry
    uint32_t destroyed;
    float shield;
    float fuel;
    uint32_t primaryLevel;
    uint32_t secondaryLevel;
    uint32_t tertiaryLevel;
    uint32_t primaryTriggerMode;
    uint32_t secondaryTriggerMode;
    uint32_t tertiaryTriggerMode;
    uint32_t owned;
    uint32_t sold;
    float extraFuel;
    float extraShield;
    uint8_t spare[256];
};
static_assert(sizeof(SavedGameAircraftEntry) == 316);
static_assert(offsetof(SavedGameAircraftEntry, extraShield) == 56);
static_assert(offsetof(SavedGameAircraftEntry, spare) == 60);

struct SavedGamePropertiesResource
{
    uint32_t header[8];
    char scenarioFileName[256];
    char scenarioName[256];
    uint32_t scenarioFingerprint;
    char pilotName[256];
    uint32_t saveDate[6]; // year, month, day, hour, minute, second (local time)
    uint32_t gameType;
    uint32_t difficulty;
    uint32_t levelIndex;
    uint32_t score;
    float gameTime;
    uint32_t aircraftCount;
    SavedGameAircraftEntry aircraft[30];
    uint8_t anyCheat;
    uint8_t cheatValues[13];
    uint8_t spareBytes[2];
    uint32_t money;
    uint32_t controlledAircraftIndex;
    uint32_t goodyIDs[16];
    uint32_t goodyCounts[16];
    uint32_t gameStatistics[6];
    uint32_t spareWords[22];
    uint32_t checkValue;
};
static_assert(sizeof(SavedGamePropertiesResource) == 10600);
static_assert(offsetof(SavedGamePropertiesResource, scenarioFingerprint) == 544);
static_assert(offsetof(SavedGamePropertiesResource, pilotName) == 548);
static_assert(offsetof(SavedGamePropertiesResource, saveDate) == 804);
static_assert(offsetof(SavedGamePropertiesResource, gameType) == 828);
static_assert(offsetof(SavedGamePropertiesResource, gameTime) == 844);
static_assert(offsetof(SavedGamePropertiesResource, aircraft) == 852);
static_assert(offsetof(SavedGamePropertiesResource, anyCheat) == 10332);
static_assert(offsetof(SavedGamePropertiesResource, money) == 10348);
static_assert(offsetof(SavedGamePropertiesResource, goodyIDs) == 10356);
static_assert(offsetof(SavedGamePropertiesResource, gameStatistics) == 10484);
static_assert(offsetof(SavedGamePropertiesResource, checkValue) == 10596);

namespace SavedGameLayout {

constexpr uint32_t kType = FourCharCode("GAME");
constexpr uint32_t kRecordSize = sizeof(SavedGamePropertiesResource);
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kAutoSaveID = 9999;
constexpr uint32_t kFirstNamedID = 10000;
constexpr uint32_t kLastReadID = 11000;
constexpr uint32_t kCapacity = 1000;
constexpr const char* kAutoSaveDescription = "Auto saved game";
constexpr uint32_t kMaxAircraft = 30;
constexpr uint32_t kGoodySlots = 16;
constexpr uint32_t kCheatValues = 13;
constexpr uint32_t kStatistics = 6;
constexpr uint32_t kMaxLevelIndex = 48;
// The check value covers the content between the header and itself.
constexpr uint32_t kCheckedStart = VersionedRecordHeader::kSize;
constexpr uint32_t kCheckedEnd = offsetof(SavedGamePropertiesResource, checkValue);

namespace detail {
using ResourceLayout::LayoutField;
constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;
using R = SavedGamePropertiesResource;
using E = SavedGameAircraftEntry;
constexpr size_t kFieldCount = 6 + 2 * kMaxAircraft + 7;

using RecordLayout::Field;
using RecordLayout::Words;

consteval std::array<LayoutField, kFieldCount> MakeFields()
{
    std::array<LayoutField, kFieldCount> t{};
    size_t n = 0;
    t[n++] = RECORD_ARRAY(R, header, kNumber);
    t[n++] = RECORD_FIELD(R, scenarioFileName, kBytes);
    t[n++] = RECORD_FIELD(R, scenarioName, kBytes);
    t[n++] = RECORD_FIELD(R, scenarioFingerprint, kNumber);
    t[n++] = RECORD_FIELD(R, pilotName, kBytes);
    // saveDate to aircraftCount: twelve words back to back.
    t[n++] = Words(offsetof(R, saveDate), offsetof(R, aircraft));
    // Each aircraft entry: fifteen numbers, then its spare bytes.
    for (size_t e = 0; e < kMaxAircraft; e++)
    {
        const size_t base = offsetof(R, aircraft) + e * sizeof(E);
        t[n++] = Words(base, base + offsetof(E, spare));
        t[n++] = Field(base + offsetof(E, spare), sizeof(E::spare), kBytes);
    }
    // The cheat flag, the 13 cheat bytes and their two spare bytes.
    t[n++] = Field(offsetof(R, anyCheat), 1, kBytes, offsetof(R, money) - offsetof(R, anyCheat));
    t[n++] = Words(offsetof(R, money), offsetof(R, goodyIDs));
    t[n++] = RECORD_ARRAY(R, goodyIDs, kNumber);
    t[n++] = RECORD_ARRAY(R, goodyCounts, kNumber);
    t[n++] = RECORD_ARRAY(R, gameStatistics, kNumber);
    t[n++] = RECORD_ARRAY(R, spareWords, kBytes);
    t[n++] = RECORD_FIELD(R, checkValue, kNumber);
    return t;
}
} // namespace detail

// Every field of the record, the versioned header first.
inline constexpr auto kFields = detail::MakeFields();
static_assert(RecordLayout::Fits(kFields, sizeof(SavedGamePropertiesResource)));
static_assert(kFields.back().End() == sizeof(SavedGamePropertiesResource));
// The record's own fields, which the reading pattern converts after the header.
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields = std::span(kFields).subspan(1);

// A fresh record: the header, every ID none and every other value 0, the
// save date as given.
void MakeFreshRecord(SavedGamePropertiesResource* record, const uint32_t date[6]);

// The check value of a record held in the host's order: the CRC-32 of the
// checked bytes as they lie in a big-endian file, so that a game saved on a
// host of either byte order checks the same on every host.
uint32_t CheckValue(const SavedGamePropertiesResource& record);
// The same bytes taken in little-endian form (what a little-endian host
// computes over its own memory); accepted as well when a record is checked.
uint32_t LittleEndianCheckValue(const SavedGamePropertiesResource& record);

} // namespace SavedGameLayout
