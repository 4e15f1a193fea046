// Cuts the fuzz targets' seed inputs out of the data builder's real files
// (and out of records the engine itself writes, for the preferences records
// the builder does not make), one folder per target:
//
//     fuzz_seedmaker <build folder> <Resources folder> <seeds folder> [target ...]
//
// Every input starts with the control bytes its target reads (see the
// comment at the top of each target).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <GL/gl.h>

#include "AircraftProgressionRecord.h"
#include "BossPropertiesResource.h"
#include "ContainerBuilder.h"
#include "DisplayControl.h"
#include "DisplayInformation.h"
#include "FakeDisplayBackend.h"
#include "GLTestContext.h"
#include "GoodyPropertiesResource.h"
#include "GroundBossPropertiesResource.h"
#include "MFile.h"
#include "MPath.h"
#include "MPreferences.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "PictureResource.h"
#include "PlatformFFmpeg.h"
#include "PlatformMovieEncoder.h"
#include "PlatformPicture.h"
#include "PlatformSong.h"
#include "PlacementLayer.h"
#include "PreferencesFolder.h"
#include "SpriteRecord.h"
#include "TempFolder.h"
#include "Thumbnail.h"
#include "ThumbnailManager.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t kBigEndianControl = 1;  // bit 0 of the container targets' control byte
constexpr size_t kSmallRecord = 16 * 1024;

fs::path seeds;
int written = 0;

void Put(const std::string& target, const std::string& name, const Bytes& bytes)
{
    fs::create_directories(seeds / target);
    FILE* out = std::fopen((seeds / target / name).c_str(), "wb");
    if (out == nullptr)
    {
        std::fprintf(stderr, "fuzz_seedmaker: cannot write %s/%s\n", target.c_str(), name.c_str());
        std::exit(1);
    }
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    ++written;
}

Bytes Prefixed(std::initializer_list<uint8_t> control, const uint8_t* bytes, size_t length)
{
    Bytes out(control);
    out.insert(out.end(), bytes, bytes + length);
    return out;
}

Bytes ReadFile(const fs::path& path)
{
    const std::string text = TempFolder::ReadFile(path.string());
    return Bytes(text.begin(), text.end());
}

struct Record
{
    uint32_t type = 0, id = 0;
    Bytes data;
};

// Every record of a data file, in table order.
std::vector<Record> RecordsOf(const fs::path& file)
{
    std::vector<Record> records;
    MPath folder;
    FSRef reference{file.parent_path().string()};
    MResourceFile container;
    if (!folder.InitializePathFromDirectoryFSRef(&reference) ||
        !container.OpenResourceFile(&folder, file.filename().c_str()))
        return records;
    for (uint32_t i = 0; i < container.GetResourceCount(); ++i)
    {
        std::unique_ptr<MResource> resource(container.GetResourceByIndex(i));
        if (!resource)
            continue;
        const uint8_t* data = resource->GetResourceDataPointer();
        records.push_back({resource->GetResourceType(), resource->GetResourceID(),
                           Bytes(data, data + resource->GetResourceLength())});
    }
    container.CloseResourceFile();
    MFile::currentEndianness = MFile::hostEndianness;
    return records;
}

uint32_t BigEndianWord(const Bytes& bytes, size_t at)
{
    return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) |
           uint32_t(bytes[at + 3]);
}

void PutBigEndianWord(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
}

// Where a boss record keeps what it drops on its death, and how hard it is to kill.
struct GoodyDropFields
{
    size_t flag, slotFlags, ids, indexes, lowest, highest, hitPoints;
};

// A boss record that drops goodies from all four slots in counts far beyond
// the goody pool (the validation bounds them), with one hit point: the
// reproducer of a death that once spun through billions of refused drops.
Bytes WithGoodyDrops(Bytes record, const GoodyDropFields& at)
{
    if (record.size() < at.hitPoints + 8 || record.size() < at.highest + 16)
        return record;
    PutBigEndianWord(record, at.flag, 1);
    for (size_t slot = 0; slot < 4; ++slot)
    {
        PutBigEndianWord(record, at.slotFlags + 4 * slot, 1);
        PutBigEndianWord(record, at.ids + 4 * slot, GoodyLayout::kFirstID);
        PutBigEndianWord(record, at.indexes + 4 * slot, 0);
        PutBigEndianWord(record, at.lowest + 4 * slot, 3700000000u);
        PutBigEndianWord(record, at.highest + 4 * slot, 3700000000u);
    }
    PutBigEndianWord(record, at.hitPoints, 0x3F800000); // 1.0f, both bounds
    PutBigEndianWord(record, at.hitPoints + 4, 0x3F800000);
    return record;
}

// Whole containers: the small data files as they are, and of each large one
// its smallest records packed again in the shipped form.
void ContainerSeeds(const fs::path& data, const std::vector<fs::path>& files)
{
    for (const fs::path& file : files)
    {
        std::string stem = file.stem().string();
        std::replace(stem.begin(), stem.end(), ' ', '-');
        if (fs::file_size(file) <= 64 * 1024)
        {
            const Bytes bytes = ReadFile(file);
            Put("ContainerFuzz", stem, bytes);
            Put("ResourceManagerFuzz", stem, bytes);
            continue;
        }
        std::vector<Record> records = RecordsOf(file);
        std::sort(records.begin(), records.end(),
                  [](const Record& a, const Record& b) { return a.data.size() < b.data.size(); });
        // Large seeds would make every fuzzed input as large: small records only.
        ContainerBuilder builder(ResourceLayout::kBigEndian);
        for (size_t i = 0; i < records.size() && i < 2 && records[i].data.size() <= kSmallRecord; ++i)
            builder.Add(records[i].type, records[i].id, records[i].data);
        if (builder.RecordCount() == 0)
            continue;
        Put("ContainerFuzz", stem + "-smallest", builder.Build());
        Put("ResourceManagerFuzz", stem + "-smallest", builder.Build());
    }
    (void)data;
}

// EffectRecordFuzz: the big-endian control byte, then before each record a
// choice byte (0: a debris record, 1: an explosion record, each at its own size).
void EffectRecordSeeds(const fs::path& scenario)
{
    Bytes all = {kBigEndianControl};
    for (const Record& record : RecordsOf(scenario))
    {
        const bool debris = record.type == FourCharCode("DEBR");
        if (!debris && record.type != FourCharCode("EXPL"))
            continue;
        const uint8_t choice = debris ? 0 : 1;
        const std::string name = std::string(debris ? "debris-" : "explosion-") + std::to_string(record.id);
        Put("EffectRecordFuzz", name, Prefixed({kBigEndianControl, choice}, record.data.data(), record.data.size()));
        all.push_back(choice);
        all.insert(all.end(), record.data.begin(), record.data.end());
    }
    if (all.size() > 1)
        Put("EffectRecordFuzz", "effects-all", all);
}

// ProjectileRecordFuzz: the big-endian control byte, then a length choice
// before each record (0: the record's 464 bytes).
void ProjectileSeeds(const fs::path& scenario)
{
    Bytes all = {kBigEndianControl};
    for (const Record& record : RecordsOf(scenario))
    {
        if (record.type != FourCharCode("PROJ"))
            continue;
        Put("ProjectileRecordFuzz", "projectile-" + std::to_string(record.id),
            Prefixed({kBigEndianControl, 0}, record.data.data(), record.data.size()));
        all.push_back(0);
        all.insert(all.end(), record.data.begin(), record.data.end());
    }
    if (all.size() > 1)
        Put("ProjectileRecordFuzz", "projectiles-all", all);
}

// EmitterRecordFuzz and WeaponRecordFuzz: the big-endian control byte, then a
// length choice before each record (0: the record's own size).
void EmitterAndWeaponSeeds(const fs::path& scenario)
{
    for (const auto& [type, target, stem] : {std::tuple{FourCharCode("EMIT"), "EmitterRecordFuzz", "emitter"},
                                             std::tuple{FourCharCode("WEAP"), "WeaponRecordFuzz", "weapon"}})
    {
        Bytes all = {kBigEndianControl};
        for (const Record& record : RecordsOf(scenario))
        {
            if (record.type != type)
                continue;
            Put(target, std::string(stem) + "-" + std::to_string(record.id),
                Prefixed({kBigEndianControl, 0}, record.data.data(), record.data.size()));
            all.push_back(0);
            all.insert(all.end(), record.data.begin(), record.data.end());
        }
        if (all.size() > 1)
            Put(target, std::string(stem) + "s-all", all);
    }
}

// DialogFuzz: byte 0 odd when the record is in the other byte order than this
// machine's (the builder's files are big-endian). SoundDataFuzz: byte 0 picks
// the reader (1: a stored sound; 2: an effect record, 3: a category record,
// plus 4 when the record is in the other byte order).
void DialogAndSoundSeeds(const fs::path& data)
{
    const bool foreign = MFile::hostEndianness != MFile::kBigEndian;
    for (const Record& record : RecordsOf(data / "Dialogs.orvx"))
        if (record.type == FourCharCode("DLOG"))
            Put("DialogFuzz", "dialog-" + std::to_string(record.id),
                Prefixed({uint8_t(foreign ? 1 : 0)}, record.data.data(), record.data.size()));
    for (const Record& record : RecordsOf(data / "Sounds.orvx"))
        if (record.type == FourCharCode("SDFX"))
            Put("SoundDataFuzz", "sound-" + std::to_string(record.id), Prefixed({1}, record.data.data(), record.data.size()));
    const uint8_t order = foreign ? 4 : 0;
    for (const Record& record : RecordsOf(data / "Scenarios" / "Orvex Saltra.orvx"))
    {
        if (record.type == FourCharCode("SEFF"))
            Put("SoundDataFuzz", "effect-" + std::to_string(record.id),
                Prefixed({uint8_t(2 + order)}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("SCAT"))
            Put("SoundDataFuzz", "category-" + std::to_string(record.id),
                Prefixed({uint8_t(3 + order)}, record.data.data(), record.data.size()));
    }
}

void ScenarioSeeds(const fs::path& scenario)
{
    // ParticleRecordFuzz: the big-endian control byte, then a length choice
    // before each record (0: the current 376 bytes; 100: the older 240 bytes).
    Bytes allParticles = {kBigEndianControl};
    for (const Record& record : RecordsOf(scenario))
    {
        if (record.type != FourCharCode("PART"))
            continue;
        const std::string name = "particle-" + std::to_string(record.id);
        Put("ParticleRecordFuzz", name, Prefixed({kBigEndianControl, 0}, record.data.data(), record.data.size()));
        Put("ParticleRecordFuzz", name + "-older",
            Prefixed({kBigEndianControl, 100}, record.data.data(), std::min<size_t>(record.data.size(), 240)));
        allParticles.push_back(0);
        allParticles.insert(allParticles.end(), record.data.begin(), record.data.end());
    }
    if (allParticles.size() > 1)
        Put("ParticleRecordFuzz", "particles-all", allParticles);
    ProjectileSeeds(scenario);
    EmitterAndWeaponSeeds(scenario);
    for (const Record& record : RecordsOf(scenario))
    {
        const std::string name = "record-" + std::to_string(record.id) + "-" + std::to_string(record.type);
        // Byte 0 clear: the big-endian order.
        Put("ScenarioFileFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
        // The maps and their layers, for the map and layer targets (byte 0:
        // the record as it stands, big-endian).
        const uint8_t bigEndian = kBigEndianControl;
        if (record.type == FourCharCode("BMAP"))
            Put("MapFuzz", name, Prefixed({bigEndian}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("LYRB"))
            Put("BackgroundLayerFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("LYRT"))
            Put("TileLayerFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("LYRW"))
            Put("TypeLayerFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("SHIP")) // byte 0 clear: big-endian, the bytes as they are
            Put("PlayerAircraftRecordFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("EAIR")) // byte 0 clear: big-endian, the bytes as they are
            Put("EnemyAircraftRecordFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("EHEL")) // byte 0 clear: big-endian, the bytes as they are
            Put("EnemyHelicopterRecordFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("EROG")) // byte 0 clear: big-endian, the bytes as they are
            Put("EnemyRogueRecordFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("GOOD")) // byte 0 clear: big-endian, the bytes as they are
            Put("GoodyRecordFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("MOLN")) // byte 0 clear: big-endian, the bytes as they are
            Put("CloudRecordFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("TELE")) // byte 0 clear: big-endian, the bytes as they are
            Put("TeleporterRecordFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("TURR")) // byte 0 clear: big-endian, the bytes as they are
            Put("TurretRecordFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("BOSS")) // byte 0 clear: big-endian, the bytes as they are
        {
            Put("BossRecordFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
            using R = BossPropertiesResource;
            const Bytes drops = WithGoodyDrops(
                record.data, {offsetof(R, goodyFlag), offsetof(R, goodySlotFlag), offsetof(R, goodyID),
                              offsetof(R, goodyIndex), offsetof(R, goodyMinimumCount), offsetof(R, goodyMaximumCount),
                              offsetof(R, minimumHitPoints)});
            Put("BossRecordFuzz", name + "-goody-drops", Prefixed({0}, drops.data(), drops.size()));
        }
        if (record.type == FourCharCode("EBAR")) // byte 0 clear: big-endian, the bytes as they are
            Put("AirBarrierRecordFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("TENT")) // byte 0 clear: big-endian, the bytes as they are
            Put("TentacleRecordFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("CARR")) // byte 0 clear: big-endian, the bytes as they are
            Put("CarrierRecordFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("ESBS")) // byte 0 clear: big-endian, the bytes as they are
            Put("SnakeBossRecordFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("EGBS")) // byte 0 clear: big-endian, the bytes as they are
        {
            Put("GroundBossRecordFuzz", name, Prefixed({0}, record.data.data(), record.data.size()));
            using R = GroundBossPropertiesResource;
            const Bytes drops = WithGoodyDrops(
                record.data, {offsetof(R, goodiesEnabled), offsetof(R, goodyUsed), offsetof(R, goodyID),
                              offsetof(R, goodyIndex), offsetof(R, goodyCountMin), offsetof(R, goodyCountMax),
                              offsetof(R, hitPointsMin)});
            Put("GroundBossRecordFuzz", name + "-goody-drops", Prefixed({0}, drops.data(), drops.size()));
        }
        // Map barriers, big-endian (bit 0): bit 1 clear for the records, set for the layer.
        if (record.type == FourCharCode("MBAR"))
            Put("MapBarrierFuzz", name, Prefixed({bigEndian}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("LYRM"))
            Put("MapBarrierFuzz", name, Prefixed({uint8_t(bigEndian | 2)}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("EGND"))
            Put("GroundUnitFuzz", name, Prefixed({bigEndian}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("LYRG"))
            Put("GroundUnitFuzz", name, Prefixed({uint8_t(bigEndian | 2)}, record.data.data(), record.data.size()));
        if (record.type == BossLayerRecord::kType)
            Put("BossLayerFuzz", name, Prefixed({bigEndian}, record.data.data(), record.data.size()));
        if (record.type == FourCharCode("TEXT"))
        {
            Bytes text = Prefixed({3, 40, 1}, record.data.data(), record.data.size());
            Put("TextBlockFuzz", name, text);
        }
    }
}

// The placement layers as the game writes them when a map lacks them, in
// both byte orders (byte 0: the order in bit 0, the format above it).
void PlacementSeeds()
{
    using namespace PlacementLayerRecord;
    // The fuzz target's format numbers; the point layers have their own target.
    const std::pair<uint8_t, const Format*> formats[] = {{2, &kAirBarrier}, {3, &kMapBarrier}};
    for (const auto& [f, format] : formats)
        for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
        {
            std::unique_ptr<MResource> record(WriteEmpty(*format, 1, "Seed", order));
            if (!record)
                std::exit(1);
            const uint8_t control = uint8_t((f << 1) | (order == ResourceLayout::kBigEndian ? 1 : 0));
            Put("PlacementLayerFuzz", "format-" + std::to_string(f) + "-" + std::to_string(order),
                Prefixed({control}, record->GetResourceDataPointer(), record->GetResourceLength()));
        }
    // An empty boss layer in both orders (byte 0: the order in bit 0).
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        Bytes bytes(BossLayerRecord::kSize);
        BossLayerRecord::Write(BossLayerRecord::Record{}, order, bytes.data());
        Put("BossLayerFuzz", "empty-" + std::to_string(order),
            Prefixed({uint8_t(order == ResourceLayout::kBigEndian ? 1 : 0)}, bytes.data(), bytes.size()));
    }
}

// PointLayerFuzz: the demo scenario's decoration, particle and ambient
// sound layers (byte 0: the format, 0 to 2), and each written empty.
void PointLayerSeeds(const fs::path& scenario)
{
    const uint32_t types[] = {ExtraLayerRecord::kType, ParticleLayerRecord::kType, AmbientSoundLayerRecord::kType};
    for (uint8_t f = 0; f < std::size(types); ++f)
    {
        for (const Record& record : RecordsOf(scenario))
            if (record.type == types[f])
                Put("PointLayerFuzz", "layer-" + std::to_string(f) + "-" + std::to_string(record.id),
                    Prefixed({f}, record.data.data(), record.data.size()));
        for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
        {
            const Bytes empty = f == 0   ? ExtraLayerRecord::Write({}, order)
                                : f == 1 ? ParticleLayerRecord::Write({}, order)
                                         : AmbientSoundLayerRecord::Write({}, order);
            Put("PointLayerFuzz", "empty-" + std::to_string(f) + "-" + std::to_string(order),
                Prefixed({f}, empty.data(), empty.size()));
        }
    }
}

// The smallest sheets of every data file (the fonts, the graphics, the interface).
void SheetSeeds(const std::vector<fs::path>& files)
{
    const uint8_t swap = MFile::hostEndianness != MFile::kBigEndian ? 1 : 0;
    for (const fs::path& file : files)
    {
        std::vector<Record> sheets;
        for (Record& record : RecordsOf(file))
            if (record.type == SpriteRecord::kResourceType)
                sheets.push_back(std::move(record));
        std::sort(sheets.begin(), sheets.end(),
                  [](const Record& a, const Record& b) { return a.data.size() < b.data.size(); });
        for (size_t i = 0; i < sheets.size() && i < 3 && (i == 0 || sheets[i].data.size() <= kSmallRecord); ++i)
        {
            const std::string name = file.stem().string() + "-" + std::to_string(sheets[i].id);
            Put("SpriteRecordFuzz", name, Prefixed({swap}, sheets[i].data.data(), sheets[i].data.size()));
            Put("SpriteSheetFuzz", name, Prefixed({kBigEndianControl}, sheets[i].data.data(), sheets[i].data.size()));
        }
    }
}

// The splash picture cut down to small pictures of its own pixels, in both
// formats; and thumbnails of the same pixels as the engine stores them.
void PictureSeeds(const fs::path& splashFile)
{
    for (const Record& record : RecordsOf(splashFile))
    {
        if (record.type != PictureResource::kResourceType || record.data.size() < PictureResource::kPixelOffset)
            continue;
        const uint32_t width = BigEndianWord(record.data, PictureResource::kWidthOffset);
        for (const auto& [format, perPixel, side] :
             {std::tuple{PictureResource::kFormatRGBA, 4u, 8u}, std::tuple{PictureResource::kFormatRGB, 3u, 5u}})
        {
            Bytes cut(record.data.begin(), record.data.begin() + PictureResource::kPixelOffset);
            PutBigEndianWord(cut, PictureResource::kFormatOffset, format);
            PutBigEndianWord(cut, PictureResource::kWidthOffset, side);
            PutBigEndianWord(cut, PictureResource::kHeightOffset, side);
            for (uint32_t row = 0; row < side; ++row)
                for (uint32_t column = 0; column < side; ++column)
                {
                    const size_t from = PictureResource::kPixelOffset + (size_t(row) * width + column) * 4;
                    if (from + 4 > record.data.size())
                        return;
                    cut.insert(cut.end(), record.data.begin() + long(from), record.data.begin() + long(from + perPixel));
                }
            const std::string name = "splash-" + std::to_string(perPixel) + "-" + std::to_string(side);
            Put("PictureFuzz", name, Prefixed({kBigEndianControl}, cut.data(), cut.size()));
            // The splash screen's container with the cut picture in its place.
            ContainerBuilder container(ResourceLayout::kBigEndian);
            container.Add(record.type, record.id, cut);
            Put("ContainerFuzz", name, container.Build());
            Put("ResourceManagerFuzz", name, container.Build());
        }

        // Thumbnails as the thumbnail manager stores them (a drawing context is needed for their textures).
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!GLTestContext::Acquire(64, 64))
        {
            std::fprintf(stderr, "fuzz_seedmaker: no drawing context for the thumbnail seeds: %s\n",
                         GLTestContext::FailureText());
            std::exit(1);
        }
        ThumbnailManager manager;
        if (!manager.Initialize())
            std::exit(1);
        for (const auto& [format, perPixel, side] : {std::tuple{GL_RGB, 3u, 4u}, std::tuple{GL_RGBA, 4u, 8u}})
        {
            Thumbnail picture;
            if (!picture.Initialize() ||
                !picture.InitializeFromImageData(record.data.data() + PictureResource::kPixelOffset, uint32_t(format),
                                                 side, side, 0, 1, 2, 3, 4, width * 4))
                std::exit(1);
            const uint32_t id = manager.AddThumbnailResource(ThumbnailManager::kNoThumbnail, &picture,
                                                             ThumbnailManager::kFirstThumbnailID);
            const MResource* stored = manager.GetResourceFromResourceID(id);
            if (stored == nullptr)
                std::exit(1);
            const uint8_t* bytes = stored->GetResourceDataPointer();
            // The control byte picks the host's order: the manager stores in it.
            const uint8_t control = MFile::hostEndianness == MFile::kBigEndian ? 1 : 0;
            Put("ThumbnailFuzz", "splash-" + std::to_string(perPixel) + "-" + std::to_string(side),
                Prefixed({control}, bytes, stored->GetResourceLength()));
            picture.CleanUpThumbnail();
        }
    }
}

// The strings file shipped with the program, and its texts as text blocks.
void TextSeeds(const fs::path& resources)
{
    const Bytes strings = ReadFile(resources / "Localizable.strings");
    Put("StringsFileFuzz", "Localizable.strings", strings);
    Put("TextBlockFuzz", "strings-file", Prefixed({2, 60, 0}, strings.data(), strings.size()));
}

// The records the engine keeps in the preferences: the display choice a
// first run saves (whole, and as overlays of its first fields), the
// settings records, the pilots.
void PreferenceSeeds()
{
    PreferencesFolder folder;
    MPreferences store;
    if (!store.Initialize("seed.prefs"))
        std::exit(1);
    MPreferences::preferences = &store;
    {
        FakeDisplayBackend backend;
        backend.AddDisplay(0, 0, 1280, 1024,
                           {FakeDisplayBackend::Mode(1, 1280, 1024, 60, 32), FakeDisplayBackend::Mode(2, 1024, 768, 60, 32),
                            FakeDisplayBackend::Mode(3, 1024, 768, 60, 16)});
        backend.AddDisplay(1280, 0, 1024, 768, {FakeDisplayBackend::Mode(7, 1024, 768, 75, 32)});
        ModeloomFake library(backend);
        DisplayControl control;
        if (!control.Initialize(1024, 768) || !control.CollectDisplayInformation())
            std::exit(1);
        control.selectedDisplay = 0;
        control.selectedMode = 1;
        control.runInWindow = 1;
        control.saveChoice = 1;
        control.chosenGameWidth = 1024;
        control.chosenGameHeight = 768;
        uint32_t length = 0;
        const uint8_t* saved = nullptr;
        if (!control.FinalizeSettings() || !control.SaveDisplayInformation(true) ||
            (saved = store.GetPreferenceResource(kDisplayPreferenceID, &length)) == nullptr)
            std::exit(1);
        Put("DisplayRecordFuzz", "saved", Prefixed({0, 0, 0, 0, 0}, saved, length));
        Put("DisplayRecordFuzz", "saved-head", Prefixed({1, 0, 0, 0, 0}, saved, std::min<uint32_t>(length, 64)));
        const uint32_t at = offsetof(DisplayInformation, displays);
        Put("DisplayRecordFuzz", "saved-display", Prefixed({1, uint8_t(at), uint8_t(at >> 8), 0, 0}, saved + at, 64));
    }
    // Settings: the defaults as a first run saves them, split at the 3000 record's end.
    const Bytes settingsDefaults = [] {
        Bytes audio(52, 0), other(132, 0);
        const uint32_t volumes[4] = {4, 8, 2, 4};
        const uint32_t settings[5] = {2, 0, 0, 0, 0};
        std::memcpy(audio.data(), volumes, sizeof volumes);
        std::memcpy(other.data(), settings, sizeof settings);
        Bytes out = {0, 52, 0, 0, 0};
        out.insert(out.end(), audio.begin(), audio.end());
        out.insert(out.end(), other.begin(), other.end());
        return out;
    }();
    Put("SettingsRecordFuzz", "defaults", settingsDefaults);
    // Pilots: one well-formed pilot overlaid with its name.
    const char name[] = "Pilot";
    Put("PilotRecordFuzz", "overlay-name", Prefixed({1, 0, 0, 0, 0}, reinterpret_cast<const uint8_t*>(name), 5));
    MPreferences::preferences = nullptr;
}

// The saved games and score files: the builder's sample files whole (also
// repeated to a large file), and each of their records alone in its
// container's byte order.
void PersistenceSeeds(const fs::path& fixtures)
{
    const struct
    {
        const char* target;
        const char* kind;
        uint32_t type;
    } kinds[] = {{"SavedGamesFileFuzz", "games", FourCharCode("GAME")}, {"ScoreFileFuzz", "scores", FourCharCode("SCOR")}};
    for (const auto& kind : kinds)
        for (const bool big : {true, false})
        {
            const fs::path file = fixtures / (std::string("Fixture ") + (big ? "big-endian." : "little-endian.") + kind.kind);
            if (!fs::exists(file))
                continue;
            const Bytes bytes = ReadFile(file);
            const std::string order = big ? "big" : "little";
            Put(kind.target, "file-" + order, Prefixed({2}, bytes.data(), bytes.size()));
            // The file repeated up to 1 MiB: a long damaged file full of records and their headers.
            Put(kind.target, "grown-file-" + order, Prefixed({6}, bytes.data(), bytes.size()));
            for (const Record& record : RecordsOf(file))
                if (record.type == kind.type)
                    Put(kind.target, "record-" + order + "-" + std::to_string(record.id),
                        Prefixed({uint8_t(big ? kBigEndianControl : 0)}, record.data.data(), record.data.size()));
        }
}

// The aircraft plan of the demo scenario as its container holds it, and the
// default plan in the shipped byte order.
void ProgressionSeeds(const fs::path& scenario)
{
    for (const Record& record : RecordsOf(scenario))
        if (record.type == AircraftProgressionLayout::kType)
            Put("AircraftProgressionRecordFuzz", "demo-" + std::to_string(record.id),
                Prefixed({kBigEndianControl}, record.data.data(), record.data.size()));
    AircraftProgressionPropertiesResource plan;
    AircraftProgressionLayout::MakeDefaultProgression(&plan);
    Bytes bytes(sizeof plan);
    RecordLayout::Write(plan, AircraftProgressionLayout::kFields,
                        ResourceLayout::HostByteOrder() != ResourceLayout::kBigEndian, bytes.data());
    Put("AircraftProgressionRecordFuzz", "default", Prefixed({kBigEndianControl}, bytes.data(), bytes.size()));
}

// Files made with the encoders the data builder uses: a few small PNG
// pictures, a movie of four 16 by 16 pictures with sound, a tenth of a second of song.
void PictureAndMediaSeeds()
{
    const fs::path made = seeds / "made-files";
    fs::create_directories(made);
    const struct
    {
        uint32_t width, height;
        bool alpha;
    } pictures[] = {{1, 1, false}, {5, 3, true}, {16, 16, false}};
    for (const auto& plan : pictures)
    {
        platform::Picture picture;
        picture.Resize(plan.width, plan.height);
        for (uint32_t y = 0; y < plan.height; ++y)
            for (uint32_t x = 0; x < plan.width; ++x)
            {
                uint8_t* pixel = picture.At(x, y);
                pixel[0] = uint8_t(x * 37), pixel[1] = uint8_t(y * 53), pixel[2] = uint8_t((x + y) * 11);
                pixel[3] = plan.alpha ? uint8_t(255 - x * 40) : 255;
            }
        const fs::path file = made / "picture.png";
        if (platform::WritePicture(file.string(), picture))
            Put("PictureFileFuzz", std::to_string(plan.width) + "x" + std::to_string(plan.height) + ".png",
                ReadFile(file));
    }
    if (platform::WaitForFFmpeg() != nullptr)
    {
        platform::MovieClipPlan plan;
        plan.width = plan.height = 16;
        plan.pictureCount = 4;
        plan.soundRate = 22050;
        plan.quality = 8;
        const fs::path movie = made / "clip.mov";
        std::string reason;
        if (platform::WriteMovieFile(
                movie.string(), plan,
                [](int32_t index, uint8_t* rgb) {
                    for (int i = 0; i < 16 * 16 * 3; ++i)
                        rgb[i] = uint8_t(i * 3 + index * 60);
                },
                [](uint64_t first, uint32_t count, int16_t* stereo) {
                    for (uint32_t i = 0; i < 2 * count; ++i)
                        stereo[i] = int16_t(((first * 2 + i) % 200) * 100 - 10000);
                },
                &reason))
        {
            const Bytes bytes = ReadFile(movie);
            Put("MediaDecoderFuzz", "movie", Prefixed({0}, bytes.data(), bytes.size()));
        }
        std::vector<int16_t> samples(2 * 2205);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = int16_t((i % 100) * 300 - 15000);
        const fs::path song = made / "song.flac";
        if (platform::EncodeSong(song.string().c_str(), samples.data(), 2205, 22050, {"Seed", "Fuzz", "Seeds"},
                                 &reason))
        {
            const Bytes bytes = ReadFile(song);
            Put("MediaDecoderFuzz", "song", Prefixed({1}, bytes.data(), bytes.size()));
        }
    }
    fs::remove_all(made);
}

// The score library's inputs as they really come: the game's configuration,
// and the score server's replies (as the loopback test server gives them).
void ScoreLibrarySeeds(const fs::path& resources)
{
    const Bytes configuration = ReadFile(resources / "orvexsaltra.xml");
    if (!configuration.empty())
        Put("TallyholdConfigFuzz", "orvexsaltra.xml", configuration);
    const std::string small = "<r><game name=\"G\" id=\"7\"><server timeout=\"5\" "
                              "plainhttp=\"allow\">http://127.0.0.1:1/</server><scoreboards><b id=\"3\" name=\"x\">"
                              "<f type=\"integer\" name=\"a\"/></b></scoreboards></game></r>";
    Put("TallyholdConfigFuzz", "small", Bytes(small.begin(), small.end()));

    const auto text = [](uint8_t control, const std::string& reply) {
        Bytes bytes{control};
        bytes.insert(bytes.end(), reply.begin(), reply.end());
        return bytes;
    };
    Put("TallyholdScoreDumpFuzz", "board-3",
        text(20, "<?xml version=\"1.0\"?>\n<scores>\n<board boardid=\"3\">\n<scorelist total=\"3\">\n"
                 "<score userid=\"17\" username=\"Vega\" rank=\"1\"><v>900</v><v>3</v><v>4.75</v></score>\n"
                 "<score userid=\"18\" username=\"Ro &amp; Co\" rank=\"2\"><v>800</v><v>2</v><v>1.5</v></score>\n"
                 "<score userid=\"2\" username=\"Lark\" rank=\"3\"><v>10</v><v>1</v><v>0.25</v></score>\n"
                 "</scorelist>\n</board>\n</scores>\n"));
    Put("TallyholdScoreDumpFuzz", "board-4",
        text(5, "<?xml version=\"1.0\"?>\n<scores>\n<board boardid=\"4\">\n<scorelist total=\"1\">\n"
                "<score userid=\"1\" username=\"Wren\" rank=\"1\"><v>1700000000123</v><v>-61</v><v>Reef</v>"
                "<v>Second</v><v>0.5</v></score>\n</scorelist>\n</board>\n</scores>\n"));
    Put("TallyholdScoreDumpFuzz", "no-user-score", text(3, "<scores><error code=\"4\"/></scores>"));
    Put("TallyholdScoreDumpFuzz", "board-empty", text(3, "<scores><error code=\"5\"/></scores>"));
    for (const std::string& reply : {std::string("0 42\rABCDEF"), std::string("1 no such user"), std::string("0"),
                                     std::string("4 hash refused")})
        Put("TallyholdReplyFuzz", "reply-" + std::to_string(std::hash<std::string>()(reply) % 100000),
            Bytes(reply.begin(), reply.end()));

    // The persistent store as the library keeps it in a pilot's record:
    // big-endian size, version 1, user ID and six token bytes, then the
    // configuration text and its zero byte when there is one.
    const auto store = [](uint32_t userID, const std::string& token, const std::string& configuration) {
        const auto size = static_cast<uint32_t>(18 + configuration.size());
        Bytes bytes;
        for (uint32_t word : {size, 1u, userID})
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(uint8_t(word >> shift));
        bytes.insert(bytes.end(), token.begin(), token.end());
        if (!configuration.empty())
        {
            bytes.insert(bytes.end(), configuration.begin(), configuration.end());
            bytes.push_back(0);
        }
        return bytes;
    };
    Put("TallyholdStoreFuzz", "identity", store(42, "ABCDEF", ""));
    Put("TallyholdStoreFuzz", "configured", store(7, "QWERTY", small));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: fuzz_seedmaker <build folder> <Resources folder> <seeds folder> [target ...]\n");
        return 2;
    }
    const fs::path build = argv[1];
    const fs::path data = build / "Orvex Saltra Data";
    seeds = argv[3];
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(data))
        if (item.is_regular_file() && item.path().extension() == ".orvx")
            files.push_back(item.path());
    std::sort(files.begin(), files.end());
    if (files.empty())
    {
        std::fprintf(stderr, "fuzz_seedmaker: no data files in %s\n", data.c_str());
        return 1;
    }
    ContainerSeeds(data, files);
    ScenarioSeeds(data / "Scenarios" / "Orvex Saltra.orvx");
    PlacementSeeds();
    PointLayerSeeds(data / "Scenarios" / "Orvex Saltra.orvx");
    EffectRecordSeeds(data / "Scenarios" / "Orvex Saltra.orvx");
    DialogAndSoundSeeds(data);
    SheetSeeds(files);
    PictureSeeds(data / "SplashScreen.orvx");
    TextSeeds(argv[2]);
    PreferenceSeeds();
    PersistenceSeeds(build / "Orvex Saltra Fixtures");
    ProgressionSeeds(data / "Scenarios" / "Orvex Saltra.orvx");
    PictureAndMediaSeeds();
    ScoreLibrarySeeds(argv[2]);
    // The music track target's own default record (byte 0 bit 1), in either
    // byte order (bit 0), laid over from its first byte with nothing changed.
    Put("MusicTrackFuzz", "default-big", {3, 0});
    Put("MusicTrackFuzz", "default-little", {2, 0});
    // Every target named gets at least one input (libFuzzer skips empty
    // files): a single zero byte where none was cut.
    for (int i = 4; i < argc; ++i)
        if (!fs::is_directory(seeds / argv[i]) || fs::is_empty(seeds / argv[i]))
            Put(argv[i], "one-byte", {0});
    std::printf("fuzz_seedmaker: %d seeds written\n", written);
    return 0;
}
