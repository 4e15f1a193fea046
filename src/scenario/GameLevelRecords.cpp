/*
 * Builds default level and progression records in memory, and converts records between the host's
 * byte order and a stored one. Both makers clear the whole record before setting the fields whose
 * default is not zero, so they can be run on uninitialised storage. Reading a progression starts
 * from such a default and lays the stored bytes over it, while the two store functions pass a
 * host-order record to the layout writer with a swap flag.
 */
#include "GameLevelRecords.h"

#include <algorithm>
#include <cstring>

#include "VersionedRecordHeader.h"

namespace GameLevelLayout {

namespace {

// The array's length is deduced from the argument, so a slot table can change size without its
// fill call changing.
template <size_t N>
void Fill(uint32_t (&words)[N], uint32_t value)
{
    std::fill(std::begin(words), std::end(words), value);
}

template <size_t N>
void Fill(float (&words)[N], float value)
{
    std::fill(std::begin(words), std::end(words), value);
}

} // namespace

void MakeDefaultLevel(GameLevelPropertiesResource* record)
{
    // Must come first: it wipes the header too, and every field not assigned below keeps this
    // zero.
    std::memset(record, 0, sizeof(*record));
    VersionedRecordHeader::Make(kLevelType).Write(record->header, false);
    GameLevelPropertiesResource& r = *record;
    // References need an explicit none in both the ID and the index, because a zero index would
    // point at the first record of a manager.
    r.mapID = kNone;
    r.mapIndex = kNone;
    Fill(r.enemyAircraftID, kNone);
    Fill(r.enemyAircraftIndex, kNone);
    Fill(r.goodyID, kNone);
    Fill(r.goodyIndex, kNone);
    Fill(r.teleporterID, kNone);
    Fill(r.teleporterIndex, kNone);
    Fill(r.cloudID, kNone);
    Fill(r.cloudIndex, kNone);
    r.completionCondition = 3;
    r.componentCount = 6;
    Fill(r.groundBossID, kNone);
    Fill(r.groundBossIndex, kNone);
    Fill(r.rogueID, kNone);
    Fill(r.rogueIndex, kNone);
    Fill(r.bossID, kNone);
    Fill(r.bossIndex, kNone);
    r.carrierID = kNone;
    r.carrierIndex = kNone;
    Fill(r.snakeBossID, kNone);
    Fill(r.snakeBossIndex, kNone);
    r.destructionPercent = 100;
    r.maximumEnemyAircraft = 100;
    Fill(r.reinforcementAircraftID, kNone);
    Fill(r.reinforcementAircraftIndex, kNone);
    r.reinforcementMinimumInterval = 300.0f;
    r.reinforcementMaximumInterval = 600.0f;
    Fill(r.waveAircraftID, kNone);
    Fill(r.waveAircraftIndex, kNone);
    Fill(r.enemyHelicopterID, kNone);
    Fill(r.enemyHelicopterIndex, kNone);
    Fill(r.musicTrackID, kNone);
    r.destructionTargets = 1;
    Fill(r.secondaryAircraftID, kNone);
    Fill(r.secondaryAircraftIndex, kNone);
    r.secondaryAircraftPercent = 50.0f;
    Fill(r.billboardImageID, kNone);
    Fill(r.billboardImageIndex, kNone);
    Fill(r.billboardSoundID, kNone);
    Fill(r.billboardSoundIndex, kNone);
    Fill(r.billboardMinimumTime, 3.0f);
    Fill(r.billboardScale, 100.0f);
    r.weatherOption = 1;
    r.weatherIntensityLevel = 9;
    r.weatherIntensityVariation = 3;
    r.weatherIntensityTime = 5;
    r.weatherImageScaling = 2;
    r.weatherAnimationRate = 4;
    r.briefingAudioID = kNone;
    r.briefingAudioIndex = kNone;
    Fill(r.extraGroundBossID, kNone);
    Fill(r.extraGroundBossIndex, kNone);
    r.maximumEnemyHelicopters = 50;
    Fill(r.reinforcementGoodyID, kNone);
    Fill(r.reinforcementGoodyIndex, kNone);
    r.warpOutAudioID = kNone;
    r.warpOutAudioIndex = kNone;
    r.warpSpawnAudioID = kNone;
    r.warpSpawnAudioIndex = kNone;
}

void MakeDefaultProgression(GameLevelProgressionResource* progression)
{
    std::memset(progression, 0, sizeof(*progression));
    // The default progression carries its type where the version would be.
    VersionedRecordHeader::Make(kProgressionType, kProgressionType).Write(progression->header, false);
    for (GameLevelProgressionEntry& entry : progression->entries)
    {
        entry.gameLevelID = kNone;
        entry.gameLevelIndex = kNone;
    }
}

// Returns false only for null data, leaving `out` untouched; a short or even empty record
// succeeds, with defaults filling the rest.
bool ReadProgression(const uint8_t* data, uint32_t length, bool swap, GameLevelProgressionResource* out)
{
    if (data == nullptr)
        return false;
    // What the stored bytes do not reach reads as the default record: empty
    // entries (a level ID of zero would be a level that no record has).
    GameLevelProgressionResource read;
    MakeDefaultProgression(&read);
    // The defaults go into the stored byte order first, so that the swap after the copy brings
    // stored and default fields back together. Without this step, entries beyond `length` would
    // end up reversed. On a little-endian host a big-endian ID of 1000 (00 00 03 E8) reads as
    // 0xE8030000 until that second swap.
    if (swap)
        ResourceLayout::SwapFields(&read, GameLevelProgressionLayout::kFields, ResourceLayout::kSwapAlways);
    // Bytes beyond the size of the structure are ignored.
    std::memcpy(&read, data, std::min<size_t>(length, sizeof(read)));
    if (swap)
        ResourceLayout::SwapFields(&read, GameLevelProgressionLayout::kFields, ResourceLayout::kSwapAlways);
    // A stored name may fill its whole array, so the last byte is forced to zero to end the
    // string.
    for (GameLevelProgressionEntry& entry : read.entries)
        entry.levelName[sizeof(entry.levelName) - 1] = 0;
    *out = read;
    return true;
}

// `byteOrder` is the order wanted in `data`; fields are swapped only when it differs from the
// host's, and `record` itself stays in host order.
void StoreLevel(const GameLevelPropertiesResource& record, int byteOrder, uint8_t* data)
{
    RecordLayout::Write(record, kFields, byteOrder != ResourceLayout::HostByteOrder(), data);
}

void StoreProgression(const GameLevelProgressionResource& progression, int byteOrder, uint8_t* data)
{
    RecordLayout::Write(progression, GameLevelProgressionLayout::kFields, byteOrder != ResourceLayout::HostByteOrder(), data);
}

} // namespace GameLevelLayout
