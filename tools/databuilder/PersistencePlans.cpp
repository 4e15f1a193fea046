// The demo scenario's aircraft plan, and the sample saved games and score
// files the tests and the fuzz seeds are made from.
#include <filesystem>
#include <system_error>

#include "AircraftProgressionRecord.h"
#include "DataBuilder.h"
#include "MFile.h"
#include "PersistenceFixtures.h"
#include "PlayerAircraftRecord.h"
#include "ResourceContainerLayout.h"

namespace {

// Turns a record into the bytes a container stores. The words are swapped only when the wanted
// order differs from the host's, so one host-order record serves both the big-endian and the
// little-endian file. The buffer is exactly sizeof(Record) because Write gets a bare pointer
// without a length.
template <class Record, class Fields>
std::vector<uint8_t> StoredBytes(const Record& record, const Fields& fields, int byteOrder)
{
    std::vector<uint8_t> bytes(sizeof(Record));
    RecordLayout::Write(record, fields, byteOrder != ResourceLayout::HostByteOrder(), bytes.data());
    return bytes;
}

} // namespace

void DataBuilder::BuildAircraftProgression(std::vector<Record>& records)
{
    using namespace AircraftProgressionLayout;
    // The Kestrel from the start; the Bison once the player reaches the
    // second level or 15000 points; the Wisp only as a replacement when every
    // aircraft has been lost.
    AircraftProgressionPropertiesResource plan;
    // Must come first: plan is declared without an initialiser, and the lines below set only some
    // of its fields.
    MakeDefaultProgression(&plan);
    const uint32_t ships[3] = {PlayerAircraftLayout::kFirstID, PlayerAircraftLayout::kFirstID + 1,
                               PlayerAircraftLayout::kFirstID + 2};
    for (uint32_t k = 0; k < 3; k++)
    {
        plan.entryUsed[k] = 1;
        plan.entryShipID[k] = ships[k];
    }
    plan.fromLevelEnabled[1] = 1;
    plan.fromLevel[1] = 2;
    plan.fromScoreEnabled[1] = 1;
    plan.fromScore[1] = 15000;
    plan.reserveOnly[2] = 1;
    plan.fromScore[2] = 15000;
    plan.fromLevel[2] = 2;
    plan.availableFromStart[2] = 1;
    // Has to agree with the loop above, which fills rows 0 to 2.
    plan.entryCount = 3;
    records.push_back({kType, kResourceID, kDescription, StoredBytes(plan, kFields, MFile::kBigEndian)});
}

// Writes four containers, games and scores in each byte order, and stops at the first one that
// fails; files finished before that stay on disk.
bool DataBuilder::BuildPersistenceFixtures(const std::filesystem::path& applicationFolder)
{
    using namespace PersistenceFixtures;
    // With an error code passed, create_directories reports failure here instead of throwing, and
    // a folder that already exists is no error. The check waits until the path is built, so both
    // failures share one message.
    std::error_code error;
    const std::filesystem::path folder = applicationFolder / kFolderName;
    std::filesystem::create_directories(folder, error);
    FSRef reference{std::filesystem::absolute(folder).string()};
    MPath path;
    if (error || !path.InitializePathFromDirectoryFSRef(&reference))
        return Fail("The fixtures folder " + folder.string() + " could not be made.");
    for (const int order : {MFile::kBigEndian, MFile::kLittleEndian})
    {
        const bool big = order == MFile::kBigEndian;
        std::vector<Record> games;
        for (const SavedGameFixture& game : SavedGames())
            games.push_back({SavedGameLayout::kType, game.id, game.description,
                             StoredBytes(game.record, SavedGameLayout::kFields, order)});
        if (!WriteContainer(FileName("games", big).c_str(), games, &path, order))
            return false;

        std::vector<Record> scores;
        for (const ScoreFixture& table : ScoreTables())
        {
            scores.push_back({ScoreTableLayout::kType, table.id, table.description,
                              StoredBytes(table.record, ScoreTableLayout::kFields, order)});
            // A table is followed by its pictures. Only the header of a picture has words to swap,
            // the RGB bytes being equal in both orders, so PictureRecord takes the swap flag
            // itself instead of going through StoredBytes.
            for (const ScoreTableEntry& entry : table.record.entries)
                if (entry.pictureID != ScoreTableLayout::kNone)
                    scores.push_back({kThumbnailType, entry.pictureID, "Thumbnail Image",
                                      PictureRecord(entry.pictureID, order != ResourceLayout::HostByteOrder())});
        }
        if (!WriteContainer(FileName("scores", big).c_str(), scores, &path, order))
            return false;
    }
    return true;
}
