// The stored form of one high score table: a 'SCOR' record of 7160 bytes,
// the table of one scenario, game type and difficulty with its 20 ranked
// entries, best first.
//
// Numbers are 32-bit words and floats in the writer's byte order; names and
// spare words are never converted. The one field table below serves the
// reader, the writer, the byte-order conversion and the data builder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "RecordLayout.h"
#include "VersionedRecordHeader.h"

struct ScoreTableEntry
{
    char pilotName[64];
    uint32_t score;
    uint32_t levelIndex;
    float gameTime;
    uint32_t entryDate[6]; // year, month, day, hour, minute, second (local time)
    uint32_t pictureID;    // the entry's 'THUM' picture, 99999999 for none
    uint32_t spare[31];
};
static_assert(sizeof(ScoreTableEntry) == 228);
static_assert(offsetof(ScoreTableEntry, pictureID) == 100);

struct ScoreTablePropertiesResource
{
    uint32_t header[8];
    char scenarioFileName[256];
    char scenarioName[256];
    uint32_t gameType;
    uint32_t difficulty;
    ScoreTableEntry entries[20];
    uint32_t spare[512];
};
static_assert(sizeof(ScoreTablePropertiesResource) == 7160);
static_assert(offsetof(ScoreTablePropertiesResource, gameType) == 544);
static_assert(offsetof(ScoreTablePropertiesResource, entries) == 552);
static_assert(offsetof(ScoreTablePropertiesResource, spare) == 5112);

namespace ScoreTableLayout {

constexpr uint32_t kType = FourCharCode("SCOR");
constexpr uint32_t kRecordSize = sizeof(ScoreTablePropertiesResource);
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1100;
constexpr uint32_t kCapacity = 100;
constexpr uint32_t kEntries = 20;
// A rank past the last entry: the result does not qualify.
constexpr uint32_t kNoRank = kEntries;
constexpr uint32_t kFirstPictureID = 20000;
constexpr uint32_t kLastPictureID = 20999;
// A table read from a file of the other byte order keeps the pictures of its first entries only.
constexpr uint32_t kForeignPictureEntries = 5;

namespace detail {
using ResourceLayout::LayoutField;
constexpr uint8_t kNumber = ResourceLayout::kSwapAlways;
constexpr uint8_t kBytes = ResourceLayout::kText;
using R = ScoreTablePropertiesResource;
using E = ScoreTableEntry;
constexpr size_t kFieldCount = 4 + 3 * kEntries + 1;

using RecordLayout::Field;
using RecordLayout::Words;

consteval std::array<LayoutField, kFieldCount> MakeFields()
{
    std::array<LayoutField, kFieldCount> t{};
    size_t n = 0;
    t[n++] = RECORD_ARRAY(R, header, kNumber);
    t[n++] = RECORD_FIELD(R, scenarioFileName, kBytes);
    t[n++] = RECORD_FIELD(R, scenarioName, kBytes);
    t[n++] = Words(offsetof(R, gameType), offsetof(R, entries));
    // Each entry: its name, ten numbers (score to pictureID), its spare words.
    for (size_t e = 0; e < kEntries; e++)
    {
        const size_t base = offsetof(R, entries) + e * sizeof(E);
        t[n++] = Field(base + offsetof(E, pilotName), sizeof(E::pilotName), kBytes);
        t[n++] = Words(base + offsetof(E, score), base + offsetof(E, spare));
        t[n++] = Field(base + offsetof(E, spare), 4, kBytes, sizeof(E::spare) / 4);
    }
    t[n++] = RECORD_ARRAY(R, spare, kBytes);
    return t;
}
} // namespace detail

// Every field of the record, the versioned header first.
inline constexpr auto kFields = detail::MakeFields();
static_assert(RecordLayout::Fits(kFields, sizeof(ScoreTablePropertiesResource)));
static_assert(kFields.back().End() == sizeof(ScoreTablePropertiesResource));
// The record's own fields, which the reading pattern converts after the header.
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields = std::span(kFields).subspan(1);

} // namespace ScoreTableLayout
