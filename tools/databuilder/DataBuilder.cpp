#include "DataBuilder.h"
#include "DemoMaps.h"
#include "StartupMovie.h"

#include "DialogPlans.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "CarrierPropertiesResource.h"
#include "DialogResource.h"
#include "GameCheckManager.h"
#include "GameLevelRecords.h"
#include "MFile.h"
#include "MapRecord.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "ParticleManager.h"
#include "PictureResource.h"
#include "PlatformText.h"
#include "ProceduralCanvas.h"
#include "ResourceManager.h"
#include "PlatformSong.h"
#include "ScenarioDiscovery.h"
#include "SoundSynth.h"
#include "SpriteHandler.h"
#include "SpriteRecord.h"
#include "TextRenderer.h"
#include "VersionedRecordHeader.h"

namespace {

// The creation date of every container and record of the data set: fixed, so
// that two builds give the same bytes.
constexpr MResourceFile::CreationDate kCreationDate{2024, 1, 1, 0, 0, 0};
constexpr const char* kRecordDate = "2024/01/01 00:00:00 ";

constexpr uint32_t kSplashID = 1000;
constexpr uint32_t kSplashWidth = 640, kSplashHeight = 480;

using A = SpriteArt;

// The interface sheets: ID, what it is, pictures drawn, the grid its readers
// expect (across x down), one frame's size, loop format (0 loop, 1 back and
// forth, 2 reverse), frame rate, tiling, picture variant, art, lettering.
// Every ID in the four interface ranges that the game looks up is here;
// the IDs between them are left out.
const std::vector<SheetPlan> kSheets = {
    // "Miscellaneous.orvx", 51000-51044
    {51000, "Fader auxiliary image (must exist)", 1, 1, 1, 64, 64, 0, 0, 0, 0, A::SoftSquare, nullptr},
    {51001, "White square (fader tile)", 1, 1, 1, 64, 64, 0, 0, 0, 0, A::WhiteSquare, nullptr},
    {51002, "Glow piece 0: vertical tube", 1, 1, 1, 64, 64, 0, 0, 0, 0, A::GlowPiece, nullptr},
    {51003, "Glow piece 1: end from left", 1, 1, 1, 64, 64, 0, 0, 0, 1, A::GlowPiece, nullptr},
    {51004, "Glow piece 2: cross", 1, 1, 1, 64, 64, 0, 0, 0, 2, A::GlowPiece, nullptr},
    {51005, "Glow piece 3: tee up down left", 1, 1, 1, 64, 64, 0, 0, 0, 3, A::GlowPiece, nullptr},
    {51006, "Glow piece 4: tee down left right", 1, 1, 1, 64, 64, 0, 0, 0, 4, A::GlowPiece, nullptr},
    {51007, "Glow piece 5: tee up down right", 1, 1, 1, 64, 64, 0, 0, 0, 5, A::GlowPiece, nullptr},
    {51008, "Glow piece 6: tee up left right", 1, 1, 1, 64, 64, 0, 0, 0, 6, A::GlowPiece, nullptr},
    {51009, "Glow piece 7: corner down left", 1, 1, 1, 64, 64, 0, 0, 0, 7, A::GlowPiece, nullptr},
    {51010, "Glow piece 8: corner down right", 1, 1, 1, 64, 64, 0, 0, 0, 8, A::GlowPiece, nullptr},
    {51011, "Glow piece 9: corner up right", 1, 1, 1, 64, 64, 0, 0, 0, 9, A::GlowPiece, nullptr},
    {51012, "Glow piece 10: end from top", 1, 1, 1, 64, 64, 0, 0, 0, 10, A::GlowPiece, nullptr},
    {51013, "Glow piece 11: double tube 0", 1, 1, 1, 64, 64, 0, 0, 0, 11, A::GlowPiece, nullptr},
    {51014, "Glow piece 12: double tube 1", 1, 1, 1, 64, 64, 0, 0, 0, 12, A::GlowPiece, nullptr},
    {51015, "Glow piece 13: double tube 2", 1, 1, 1, 64, 64, 0, 0, 0, 13, A::GlowPiece, nullptr},
    {51016, "Glow piece 14: double tube 3", 1, 1, 1, 64, 64, 0, 0, 0, 14, A::GlowPiece, nullptr},
    {51017, "Glow piece 15: double tube 4", 1, 1, 1, 64, 64, 0, 0, 0, 15, A::GlowPiece, nullptr},
    {51018, "Glow piece 16: double tube 5", 1, 1, 1, 64, 64, 0, 0, 0, 16, A::GlowPiece, nullptr},
    {51019, "Glow piece 17: double tube 6", 1, 1, 1, 64, 64, 0, 0, 0, 17, A::GlowPiece, nullptr},
    {51020, "Glow piece 18: double tube 7", 1, 1, 1, 64, 64, 0, 0, 0, 18, A::GlowPiece, nullptr},
    {51021, "Glow piece 19: double tube 8", 1, 1, 1, 64, 64, 0, 0, 0, 19, A::GlowPiece, nullptr},
    {51022, "Glow piece 20: double tube 9", 1, 1, 1, 64, 64, 0, 0, 0, 20, A::GlowPiece, nullptr},
    {51023, "Glow piece 21: double tube 10", 1, 1, 1, 64, 64, 0, 0, 0, 21, A::GlowPiece, nullptr},
    {51024, "Glow piece 22: beaded tube 0", 1, 1, 1, 64, 64, 0, 0, 0, 22, A::GlowPiece, nullptr},
    {51025, "Glow piece 23: beaded tube 1", 1, 1, 1, 64, 64, 0, 0, 0, 23, A::GlowPiece, nullptr},
    // "Titles.orvx", 52000-52053
    {52000, "Guide Kessa, upper half", 1, 1, 1, 256, 256, 0, 0, 0, 0, A::GuideUpper, nullptr},
    {52001, "Guide Kessa, lower half", 1, 1, 1, 256, 256, 0, 0, 0, 0, A::GuideLower, nullptr},
    {52003, "Large logo", 1, 1, 1, 512, 128, 0, 0, 0, 0, A::Lettering, "ORVEX SALTRA"},
    {52006, "Load screen title picture", 1, 1, 1, 512, 128, 0, 0, 0, 0, A::Lettering, "LOADING"},
    {52007, "Wing nut, frame 0", 1, 1, 1, 64, 64, 0, 0, 0, 0, A::WingNut, nullptr},
    {52008, "Wing nut, frame 1", 1, 1, 1, 64, 64, 0, 0, 0, 1, A::WingNut, nullptr},
    {52009, "Wing nut, frame 2", 1, 1, 1, 64, 64, 0, 0, 0, 2, A::WingNut, nullptr},
    {52010, "Wing nut, frame 3", 1, 1, 1, 64, 64, 0, 0, 0, 3, A::WingNut, nullptr},
    {52011, "Wing nut, frame 4", 1, 1, 1, 64, 64, 0, 0, 0, 4, A::WingNut, nullptr},
    {52012, "Wing nut, frame 5", 1, 1, 1, 64, 64, 0, 0, 0, 5, A::WingNut, nullptr},
    {52029, "Guide Kessa, briefing picture", 1, 1, 1, 256, 512, 0, 0, 0, 0, A::GuideFull, nullptr},
    {52051, "Background line image (long axis y)", 1, 1, 1, 16, 128, 0, 0, 0, 0, A::LineGlow, nullptr},
    {52052, "Second background line image", 1, 1, 1, 16, 128, 0, 0, 0, 1, A::LineGlow, nullptr},
    {52053, "Overlay dialog backdrop", 1, 1, 1, 512, 256, 0, 0, 0, 0, A::Backdrop, nullptr},
    // "Graphics.orvx", 53000-53067
    {53000, "Item indicator arrow (points up, white)", 1, 1, 1, 32, 32, 0, 0, 0, 0, A::Arrow, nullptr},
    {53001, "Missile lock ring corner", 1, 1, 1, 32, 32, 0, 0, 0, 0, A::LockBracket, nullptr},
    {53002, "Warp nexus field", 1, 1, 1, 256, 256, 0, 0, 0, 0, A::Nexus, nullptr},
    {53003, "Warp black hole (white, tinted grey)", 1, 1, 1, 256, 256, 0, 0, 0, 0, A::BlackHole, nullptr},
    {53004, "Contrail ribbon texture", 1, 1, 1, 32, 64, 0, 0, 0, 0, A::Band, nullptr},
    {53005, "Incoming missile placard", 1, 1, 1, 256, 64, 0, 0, 0, 0, A::Placard, "INCOMING MISSILE"},
    {53006, "Radar blips (frames 1-39 by object)", 40, 8, 8, 16, 16, 0, 0, 0, 0, A::RadarBlips, nullptr},
    {53007, "Player bomb sight (animated)", 8, 4, 2, 64, 64, 0, 10, 0, 0, A::BombSight, nullptr},
    {53008, "Projectile bomb sight (animated)", 8, 4, 2, 64, 64, 0, 10, 0, 1, A::BombSight, nullptr},
    {53010, "Swoosh and streak beam texture", 1, 1, 1, 32, 64, 0, 0, 0, 1, A::Band, nullptr},
    {53011, "Missile lock warning (white, tinted)", 1, 1, 1, 32, 32, 0, 0, 0, 0, A::LockWarning, nullptr},
    {53055, "Goody inventory frame", 1, 1, 1, 96, 96, 0, 0, 0, 0, A::InventoryFrame, nullptr},
    {53056, "Warp streak (long axis y)", 1, 1, 1, 16, 64, 0, 0, 0, 0, A::Streak, nullptr},
    {53057, "Warp ring", 1, 1, 1, 128, 128, 0, 0, 0, 0, A::WarpRing, nullptr},
    {53058, "Warp particle", 1, 1, 1, 16, 16, 0, 0, 0, 0, A::GlowDot, nullptr},
    {53059, "Warp square, group 0", 1, 1, 1, 32, 32, 0, 0, 0, 0, A::WarpSquare, nullptr},
    {53060, "Warp square, group 1", 1, 1, 1, 32, 32, 0, 0, 0, 1, A::WarpSquare, nullptr},
    {53061, "Warp square, group 2", 1, 1, 1, 32, 32, 0, 0, 0, 2, A::WarpSquare, nullptr},
    {53062, "Warp square, group 3", 1, 1, 1, 32, 32, 0, 0, 0, 3, A::WarpSquare, nullptr},
    {53063, "Warp square, group 4", 1, 1, 1, 32, 32, 0, 0, 0, 4, A::WarpSquare, nullptr},
    {53064, "Warp square, group 5", 1, 1, 1, 32, 32, 0, 0, 0, 5, A::WarpSquare, nullptr},
    {53065, "Billboard highlight", 1, 1, 1, 128, 128, 0, 0, 0, 0, A::Highlight, nullptr},
    {53066, "Radar grid (tiled)", 1, 1, 1, 64, 64, 0, 0, 1, 0, A::RadarGrid, nullptr},
    {53067, "Information panel ship icon", 1, 1, 1, 32, 32, 0, 0, 0, 0, A::ShipIcon, nullptr},
    // "Interface.orvx", 55000-55022
    {55006, "Switch lever, image 0 (level)", 1, 1, 1, 64, 32, 0, 0, 0, 0, A::Lever, nullptr},
    {55007, "Switch lever, image 1", 1, 1, 1, 64, 32, 0, 0, 0, 1, A::Lever, nullptr},
    {55008, "Switch lever, image 2", 1, 1, 1, 64, 32, 0, 0, 0, 2, A::Lever, nullptr},
    {55009, "Switch lever, image 3", 1, 1, 1, 64, 32, 0, 0, 0, 3, A::Lever, nullptr},
    {55010, "Switch lever, image 4 (most raised)", 1, 1, 1, 64, 32, 0, 0, 0, 4, A::Lever, nullptr},
    {55011, "Check box, empty", 1, 1, 1, 16, 16, 0, 0, 0, 0, A::CheckBox, nullptr},
    {55012, "Check box, ticked", 1, 1, 1, 16, 16, 0, 0, 0, 1, A::CheckBox, nullptr},
};

// "Portraits.orvx", 0-39: the pilots' character portraits, five for each of
// the eight characters (normal, win, lose, side, rear).
const std::vector<SheetPlan> kPortraitSheets = [] {
    static const char* const kKinds[] = {"normal", "win", "lose", "side", "rear"};
    static std::vector<std::string> names;
    std::vector<SheetPlan> sheets;
    names.reserve(40);
    for (uint32_t id = 0; id < 40; ++id)
    {
        names.push_back("Pilot character " + std::to_string(id / 5) + ", " + kKinds[id % 5] + " portrait");
        sheets.push_back({id, names.back().c_str(), 1, 1, 1, 64, 64, 0, 0, 0, id, A::Portrait, nullptr});
    }
    return sheets;
}();

// How each of the twelve fonts is rendered: face, pixel size, colour. The
// cell, ascent and advances come from the text renderer's own tables; a
// font whose letters would be too small to read at its table ascent sets its
// baseline lower in the cell (`baseline`, rows from the cell's top; 0 keeps
// the ascent) and fills the cell with larger letters.
struct FontPlan
{
    const char* name;
    const char* face;
    float pixelSize;
    CanvasColor color;
    bool monochrome;
    float baseline = 0;
};

const FontPlan kFonts[kTextRendererFontCount] = {
    {"Bold", "bold", 20, {1, 1, 1, 1}, false},
    {"Large", "sans", 20, {1, 1, 1, 1}, false},
    {"Medium", "sans", 13, {1, 1, 1, 1}, false},
    {"Machine", "mono", 14, {1, 1, 1, 1}, false},
    {"Micro", "mono", 7, {1, 1, 1, 1}, true},
    {"Mega", "bold", 56, {1, 1, 1, 1}, false},
    {"Orvx Blue", "bold", 13, {0.3f, 0.6f, 1, 1}, false},
    {"Orvx Green", "bold", 13, {0.3f, 1, 0.3f, 1}, false},
    {"Orvx Orange", "bold", 13, {1, 0.55f, 0.1f, 1}, false},
    // The load game screen's figures and the credits' names are drawn in it:
    // at its ascent of 5 rows its capitals would stand 5 pixels tall.
    {"Mini Blue", "bold", 11, {0.3f, 0.6f, 1, 1}, false, 9},
    {"Mini Green", "bold", 7, {0.3f, 1, 0.3f, 1}, false},
    {"Mini Orange", "bold", 7, {1, 0.55f, 0.1f, 1}, false},
};

// The sheets of the demo scenario itself (its own sprite range, 20000 on):
// the billboard its first level shows.
const std::vector<SheetPlan> kScenarioSheets = {
    {20000, "Demo billboard: welcome placard", 1, 1, 1, 256, 64, 0, 0, 0, 0, A::Placard, "WELCOME, PILOT"},
    // The first level's tutorial prompts on its weapons and the warp.
    {20101, "Demo tutorial: weapons", 1, 1, 1, 256, 64, 0, 0, 0, 0, A::Placard, "FIRE AT THE ENEMY"},
    {20102, "Demo tutorial: warp-out", 1, 1, 1, 256, 64, 0, 0, 0, 0, A::Placard, "FLY INTO THE WARP"},
};

// The briefing's pictures of the demo maps: sprite 60000 + the map's index.
const std::vector<SheetPlan> kMapPictureSheets = {
    {60000, "Briefing map picture: map 0", 1, 1, 1, 256, 256, 0, 0, 0, 0, A::MapPicture, nullptr},
    {60001, "Briefing map picture: map 1", 1, 1, 1, 256, 256, 0, 0, 0, 1, A::MapPicture, nullptr},
    {60002, "Briefing map picture: map 2", 1, 1, 1, 256, 256, 0, 0, 0, 2, A::MapPicture, nullptr},
};

struct DataFile
{
    const char* name;
    uint32_t firstID, lastID;
};

// The particle sheets of the demo scenario, among its sprites (20000-29999).
const SheetPlan kParticleSheets[] = {
    {DataBuilder::kParticleSparkSheet, "Particle: spark", 1, 1, 1, 32, 32, 0, 0, 0, 0, A::ParticleSpark, nullptr},
    {DataBuilder::kParticlePuffSheet, "Particle: smoke puff", 8, 4, 2, 64, 64, 0, 0, 0, 0, A::ParticlePuff, nullptr},
};

const DataFile kInterfaceFiles[] = {
    {"Miscellaneous.orvx", 51000, 51044},
    {"Titles.orvx", 52000, 52053},
    {"Graphics.orvx", 53000, 53067},
    {"Interface.orvx", 55000, 55022},
};

} // namespace

const std::vector<SheetPlan>& DataBuilder::InterfaceSheets()
{
    return kSheets;
}

bool DataBuilder::Fail(const std::string& text)
{
    failure = text;
    return false;
}

bool DataBuilder::LoadFaces()
{
    if (!fonts.LoadFace("bold", "DejaVu Sans:style=Bold", "DejaVuSans-Bold.ttf") ||
        !fonts.LoadFace("sans", "DejaVu Sans:style=Book", "DejaVuSans.ttf") ||
        !fonts.LoadFace("mono", "DejaVu Sans Mono:style=Book", "DejaVuSansMono.ttf"))
        return Fail(fonts.FailureText());
    return true;
}

bool DataBuilder::Build(const std::string& applicationFolder)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(applicationFolder) / kDataFolderName;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder))
        return Fail("The data folder " + folder.string() + " could not be made.");
    FSRef reference{std::filesystem::absolute(folder).string()};
    if (!dataFolder.InitializePathFromDirectoryFSRef(&reference))
        return Fail("The data folder could not be opened.");
    if (!LoadFaces())
        return false;

    std::vector<Record> records;
    if (!BuildFonts(records) || !WriteContainer("Fonts.orvx", records))
        return false;
    for (const DataFile& file : kInterfaceFiles)
    {
        records.clear();
        if (!BuildSheets(kSheets, file.firstID, file.lastID, records) || !WriteContainer(file.name, records))
            return false;
    }
    records.clear();
    if (!BuildSheets(kPortraitSheets, 0, 39, records) || !WriteContainer("Portraits.orvx", records))
        return false;
    records.clear();
    if (!BuildSplash(records) || !WriteContainer("SplashScreen.orvx", records))
        return false;
    records.clear();
    if (!AddSounds(SoundSynth::InterfaceSounds, records) || !WriteContainer("Sounds.orvx", records))
        return false;
    records.clear();
    if (!BuildDialogs(records) || !WriteContainer("Dialogs.orvx", records))
        return false;
    records.clear();
    if (!BuildMovies(folder) || !BuildSongs(folder))
        return false;
    return BuildScenario(folder, records) && BuildPersistenceFixtures(applicationFolder);
}

bool DataBuilder::BuildMovies(const std::filesystem::path& dataFolderPath)
{
    std::error_code error;
    const std::filesystem::path folder = dataFolderPath / StartupMovie::kFolderName;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder))
        return Fail("The movie folder " + folder.string() + " could not be made.");
    std::string reason;
    if (!StartupMovie::Write((folder / StartupMovie::kFileName).string(), &reason))
        return Fail("The start-up movie could not be written: " + reason);
    if (!FirstLevelMovie::Write((folder / FirstLevelMovie::kFileName).string(), &reason))
        return Fail("The first level's intro movie could not be written: " + reason);
    return true;
}

bool DataBuilder::BuildSongs(const std::filesystem::path& folder)
{
    for (const SoundSynth::Song& song : SoundSynth::Songs())
    {
        std::error_code error;
        const std::filesystem::path subfolder = folder / "Music" / song.subfolder;
        std::filesystem::create_directories(subfolder, error);
        if (error)
            return Fail("The music folder " + subfolder.string() + " could not be made.");
        std::string reason;
        const std::string path = (subfolder / song.fileName).string();
        if (!platform::EncodeSong(path.c_str(), song.frames.data(), static_cast<uint32_t>(song.frames.size() / 2),
                                  song.rate, {song.title, song.artist, song.album}, &reason))
            return Fail("The song " + path + " could not be written: " + reason);
    }
    return true;
}

bool DataBuilder::BuildDialogs(std::vector<Record>& records)
{
    // The records are made in the data set's order, through the same layout
    // the game reads them with.
    MFile::currentEndianness = MFile::kBigEndian;
    for (const DialogPlan& plan : DialogPlans())
    {
        if (plan.controls.size() > static_cast<size_t>(DialogLayout::kMaxControls))
        {
            MFile::currentEndianness = MFile::hostEndianness;
            return Fail("Dialog " + std::to_string(plan.id) + " has too many controls.");
        }
        records.push_back({DialogLayout::kType, plan.id, "Dialog",
                           DialogResource::MakeResourceData(plan.controls.data(),
                                                            static_cast<int16_t>(plan.controls.size()))});
    }
    MFile::currentEndianness = MFile::hostEndianness;
    return true;
}

bool DataBuilder::BuildScenario(const std::filesystem::path& dataFolderPath, std::vector<Record>& records)
{
    std::error_code error;
    const std::filesystem::path folder = dataFolderPath / kScenarioFolderName;
    std::filesystem::create_directories(folder, error);
    FSRef reference{std::filesystem::absolute(folder).string()};
    MPath scenarioFolder;
    if (error || !scenarioFolder.InitializePathFromDirectoryFSRef(&reference))
        return Fail("The scenario folder " + folder.string() + " could not be made.");

    // The titles discovery shows and the descriptions the loader reads, as
    // zero-terminated texts.
    constexpr uint32_t kText = FourCharCode("TEXT");
    const struct
    {
        uint32_t id;
        const char* text;
    } texts[] = {
        {1000, kScenarioTitle},
        {1001, "Orvex Saltra demo data builder"},
        {1002, "1.0"},
        {1003, "The demo scenario built with the game."},
        {1004, "A demo scenario made by the data builder from code; it holds no original game data."},
        {1005, "First version."},
    };
    for (const auto& text : texts)
        records.push_back({kText, text.id, "Scenario description",
                           std::vector<uint8_t>(text.text, text.text + std::strlen(text.text) + 1)});
    // The rest of what the loader reads of the description and the
    // scenario's properties, big-endian: the creation and modification dates
    // (six 16-bit words), the number of edits, the units and the starting
    // money (the values the loader assumes without them).
    auto bigEndian = [](uint64_t value, size_t bytes) {
        std::vector<uint8_t> out(bytes);
        for (size_t i = 0; i < bytes; i++)
            out[i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
        return out;
    };
    std::vector<uint8_t> date;
    for (uint16_t field : {kCreationDate.year, kCreationDate.month, kCreationDate.day, kCreationDate.hour,
                           kCreationDate.minute, kCreationDate.second})
    {
        const std::vector<uint8_t> word = bigEndian(field, 2);
        date.insert(date.end(), word.begin(), word.end());
    }
    constexpr uint32_t kLong = FourCharCode("LONG");
    records.push_back({FourCharCode("DATE"), 1000, "Scenario creation date", date});
    records.push_back({FourCharCode("DATE"), 1001, "Scenario modification date", date});
    records.push_back({kLong, 1000, "Scenario number of edits", bigEndian(0, 4)});
    for (const auto& [id, text] : {std::pair<uint32_t, const char*>{2000, "km"}, {2002, "credit"}, {2003, "credits"}})
        records.push_back({kText, id, "Scenario units", std::vector<uint8_t>(text, text + std::strlen(text) + 1)});
    records.push_back({FourCharCode("DOUB"), 2001, "Scenario distance unit scale",
                       bigEndian(std::bit_cast<uint64_t>(256.0), 8)});
    records.push_back({kLong, 2004, "Scenario starting money", bigEndian(100, 4)});

    // The check record: playable, of scenario type 1, written like every
    // other record of the data set in big-endian order.
    std::vector<uint8_t> check(GameCheckLayout::kRecordSize);
    const Scenario::ScenarioDate created{kCreationDate.year, kCreationDate.month,  kCreationDate.day,
                                        kCreationDate.hour, kCreationDate.minute, kCreationDate.second};
    GameCheckManager::FillRecord(check.data(), kDefaultScenarioFileName, kScenarioTitle, true, 1, created);
    MFile::currentEndianness = MFile::kBigEndian;
    const bool converted = ResourceManager::FlipRecordFields(check.data(), GameCheckLayout::kRecordSize,
                                                             GameCheckLayout::kFields);
    MFile::currentEndianness = MFile::hostEndianness;
    if (!converted)
        return Fail("The scenario check record could not be made.");
    records.push_back({GameCheckLayout::kType, GameCheckLayout::kResourceID, GameCheckLayout::kDescription,
                       std::move(check)});
    if (!AddSounds(SoundSynth::ScenarioSounds, records) || !AddParticles(records) ||
        !AddDebrisAndExplosions(records) || !AddProjectiles(records))
        return false;
    AddWeapons(records);
    if (!BuildSheets(kScenarioSheets, 20000, 29999, records) ||
        !BuildSheets(DemoMaps::TextureSheets(), 30000, 39999, records) ||
        !BuildSheets(DemoMaps::TileSheets(), 40000, 49999, records) ||
        !BuildSheets(kMapPictureSheets, 60000, 60099, records))
        return false;
    std::vector<DemoMaps::Record> maps;
    std::string reason;
    if (!DemoMaps::Build(maps, &reason))
        return Fail(reason);
    for (DemoMaps::Record& map : maps)
        records.push_back({map.type, map.id, std::move(map.description), std::move(map.bytes)});
    BuildLevels(records);
    if (!BuildPlayerAircraft(records))
        return false;
    if (!BuildEnemyAircraft(records))
        return false;
    if (!BuildEnemyHelicopters(records))
        return false;
    if (!BuildSnakeBosses(records))
        return false;
    if (!BuildGoodies(records))
        return false;
    if (!BuildClouds(records))
        return false;
    if (!BuildTeleporters(records))
        return false;
    if (!BuildGroundBosses(records))
        return false;
    if (!BuildLayerPlans(records))
        return false;
    if (!BuildAirBarriers(records))
        return false;
    if (!BuildMapBarriers(records))
        return false;
    if (!BuildTurrets(records) || !BuildTentacles(records) || !BuildCarriers(records))
        return false;
    if (!BuildBossLayers(records))
        return false;
    if (!BuildEnemyRogues(records))
        return false;
    if (!BuildBosses(records))
        return false;
    if (!BuildGroundUnits(records))
        return false;
    BuildAircraftProgression(records);
    return WriteContainer(kDefaultScenarioFileName, records, &scenarioFolder);
}

void DataBuilder::BuildLevels(std::vector<Record>& records)
{
    using namespace GameLevelLayout;
    // Three levels and the progression that plays them in order. Every
    // reference names a record of the scenario itself (its billboard sheet,
    // sound effects and sound categories, its maps, its enemy aircraft) or
    // none: the managers of the other enemies and bosses hold no
    // records yet. Level n flies over
    // map n - 1 (DemoMaps.h).
    struct LevelPlan
    {
        const char* name;
        const char* briefing;
        const char* objective;
        uint32_t completionCondition, componentCount, requiredComponents;
        uint32_t destructionTargets, destructionPercent;
        uint32_t timeBonusActive, timeLimit, timeBonusFactor;
        uint32_t reinforcementWaves;
        float minimumInterval, maximumInterval;
        uint32_t weatherActive, weatherType;
    };
    // No family places time-machine components on the maps yet: a level
    // that counted on them could never be left, so every level is won by
    // its destruction share alone. The share counts the airborne enemies
    // only: the ground units stand where a pilot may never fly over them,
    // and a level must not wait on them.
    const LevelPlan plans[] = {
        {"First Light",
         "Welcome to the squadron, pilot. The coast is quiet: fly the patrol line and bring down what comes up "
         "to meet you.",
         "Destroy half of the enemy aircraft.", 1, 0, 0, 2, 50, 1, 600, 10, 1, 8.0f, 15.0f, 0, 0},
        {"Crosswind",
         "A storm front rolls in from the sea. The enemy hides in the cloud; find them before the rain washes "
         "out the radar.",
         "Clear three fifths of the skies.", 1, 0, 0, 2, 60, 0, 0, 0, 2, 10.0f, 20.0f, 1, 1},
        {"Last Stand",
         "Everything they have left is in the air tonight. Hold the line until the last wave breaks.",
         "Destroy seven tenths of the enemy.", 4, 0, 0, 2, 70, 1, 900, 25, 3, 10.0f, 20.0f, 1, 2},
    };

    // Records of the scenario's sounds (SoundSynth::ScenarioSounds).
    constexpr uint32_t kGuideWelcomeSound = 20007, kChimeSound = 20005;
    constexpr uint32_t kExplosionCategory = 1001, kGoodyCategory = 1002;
    constexpr uint32_t kDemoMusicTrack = 1000;

    GameLevelProgressionResource progression;
    MakeDefaultProgression(&progression);
    progression.header[2] = VersionedRecordHeader::kCurrentVersion;
    uint32_t id = kFirstLevelID;
    for (const LevelPlan& plan : plans)
    {
        GameLevelPropertiesResource level;
        MakeDefaultLevel(&level);
        level.mapID = MapRecord::kFirstMapID + (id - kFirstLevelID);
        std::snprintf(level.briefingText, sizeof(level.briefingText), "%s", plan.briefing);
        std::snprintf(level.objectiveText, sizeof(level.objectiveText), "%s", plan.objective);
        // The first level opens with its intro movie.
        if (id == kFirstLevelID)
            std::snprintf(level.introMovie, sizeof(level.introMovie), "%s", FirstLevelMovie::kFileName);
        level.completionCondition = plan.completionCondition;
        level.componentCount = plan.componentCount;
        level.requiredComponents = plan.requiredComponents;
        level.destructionTargets = plan.destructionTargets;
        level.destructionPercent = plan.destructionPercent;
        level.timeBonusActive = plan.timeBonusActive;
        level.timeLimit = plan.timeLimit;
        level.timeBonusFactor = plan.timeBonusFactor;
        level.reinforcementWaves = plan.reinforcementWaves;
        level.requiredReinforcementWaves = plan.reinforcementWaves > 0 ? 1 : 0;
        level.reinforcementMinimumInterval = plan.minimumInterval;
        level.reinforcementMaximumInterval = plan.maximumInterval;
        level.weatherActive = plan.weatherActive;
        level.weatherType = plan.weatherType;
        // The guide's welcome before each briefing; the warp sounds of the
        // goody and explosion categories.
        level.briefingAudioActive = 1;
        level.briefingAudioID = kGuideWelcomeSound;
        level.warpOutAudioActive = 1;
        level.warpOutAudioID = kGoodyCategory;
        level.warpSpawnAudioActive = 1;
        level.warpSpawnAudioID = kExplosionCategory;
        // Every level plays the demo music track (SoundSynth::ScenarioSounds).
        level.musicTrackID[0] = kDemoMusicTrack;
        // The enemy aircraft kinds (EnemyPlans.cpp): the fighter and the scout
        // over the first level, the bomber joining them over the second, all
        // four over the third; the interceptors come as the reinforcement waves.
        static const std::vector<uint32_t> kEnemyGroups[3] = {{1000, 1003}, {1000, 1001, 1003}, {1000, 1001, 1002, 1003}};
        const std::vector<uint32_t>& groups = kEnemyGroups[id - kFirstLevelID];
        for (size_t g = 0; g < groups.size(); g++)
        {
            level.enemyAircraftID[g] = groups[g];
            // The fighters are the threat of every level: one more of them,
            // so that a pilot who neither steers nor fires meets them within
            // about two minutes on every level.
            const uint32_t more = groups[g] == 1000 ? 1 : 0;
            level.enemyAircraftMinimum[g] = 2 + more;
            level.enemyAircraftMaximum[g] = 3 + more;
        }
        level.enemyAircraftCount = static_cast<uint32_t>(groups.size());
        level.maximumEnemyAircraft = 7 + 3 * (id - kFirstLevelID);
        if (id == kFirstLevelID + 1)
        {
            // The second level brings the helicopters (HelicopterPlans.cpp):
            // a pair of scouts and a gunship or two.
            level.enemyHelicopterID[0] = 1000;
            level.enemyHelicopterMinimum[0] = 2;
            level.enemyHelicopterMaximum[0] = 2;
            level.enemyHelicopterID[1] = 1001;
            level.enemyHelicopterMinimum[1] = 1;
            level.enemyHelicopterMaximum[1] = 2;
            level.enemyHelicopterCount = 2;
            level.maximumEnemyHelicopters = 6;
            // And the Marsh Serpent (SnakeBossPlans.cpp) once they are beaten.
            level.snakeBossActive[0] = 1;
            level.snakeBossID[0] = 1000;
            level.snakeBossCount = 1;
        }
        if (plan.reinforcementWaves > 0)
        {
            // The interceptors come as the reinforcement waves the level
            // waits for, and again as the attack squadron before the warp.
            level.reinforcementAircraftID[0] = 1002;
            level.reinforcementAircraftMinimum[0] = 2;
            level.reinforcementAircraftMaximum[0] = 3;
            level.reinforcementAircraftCount = 1;
            level.waveAircraftID[0] = 1002;
            level.waveAircraftMinimum[0] = 2;
            level.waveAircraftMaximum[0] = 4;
            level.waveAircraftCount = 1;
        }
        // The goody kinds (GoodyPlans.cpp): the first level's small map holds
        // every effect once and two fuel cells, so that each is met within
        // the first screens of flying without a cluster of them taken at
        // once; the second level a few; every level fuel cells.
        struct GoodyGroup
        {
            uint32_t id, minimum, maximum;
        };
        static const std::vector<GoodyGroup> kGoodyGroups[3] = {
            {{1002, 1, 1}, {1003, 1, 1}, {1000, 1, 1}, {1001, 1, 1}, {1004, 1, 1}, {1005, 1, 1}, {1006, 2, 2}},
            {{1000, 1, 2}, {1001, 1, 1}, {1002, 1, 1}, {1004, 1, 2}, {1005, 1, 1}, {1006, 2, 2}},
            {{1006, 2, 2}, {1000, 1, 1}}};
        const std::vector<GoodyGroup>& goodies = kGoodyGroups[id - kFirstLevelID];
        for (size_t g = 0; g < goodies.size(); g++)
        {
            level.goodyID[g] = goodies[g].id;
            level.goodyMinimum[g] = goodies[g].minimum;
            level.goodyMaximum[g] = goodies[g].maximum;
        }
        level.goodyCount = static_cast<uint32_t>(goodies.size());
        // The cloud kinds (CloudPlans.cpp): fair-weather clouds over the
        // first level, a storm front of both kinds over the second.
        using CloudGroup = GoodyGroup;
        static const std::vector<CloudGroup> kCloudGroups[3] = {{{1000, 3, 4}}, {{1000, 2, 3}, {1001, 2, 3}}, {}};
        const std::vector<CloudGroup>& clouds = kCloudGroups[id - kFirstLevelID];
        for (size_t g = 0; g < clouds.size(); g++)
        {
            level.cloudID[g] = clouds[g].id;
            level.cloudMinimum[g] = clouds[g].minimum;
            level.cloudMaximum[g] = clouds[g].maximum;
        }
        level.cloudCount = static_cast<uint32_t>(clouds.size());
        // The third level's air boss (BossPlans.cpp) comes when its
        // skies are cleared, and the level goes on once it is down.
        if (id == kFirstLevelID + 2)
        {
            level.bossActive[0] = 1;
            level.bossID[0] = 1000;
        }
        // The escort carrier (CarrierPlans.cpp) sails with the player over the
        // third level; no completion rule waits on it.
        if (id == kFirstLevelID + 2)
        {
            level.carrierActive = 1;
            level.carrierID = CarrierLayout::kFirstID;
            // The rogue (RoguePlans.cpp) comes back to bomb it.
            level.rogueActive[0] = 1;
            level.rogueID[0] = 1000;
            level.rogueCount = 1;
        }
        // The crawler fortress (GroundBossPlans.cpp) comes out on the third
        // level once its enemies are beaten.
        if (id == kFirstLevelID + 2)
        {
            level.groundBossActive[0] = 1;
            level.groundBossID[0] = 1000;
            level.groundBossCount = 1;
        }
        // The portal pair (TeleporterPlans.cpp) on the second level: one of
        // them is met soon, and it sends the ship to the other.
        if (id == kFirstLevelID + 1)
        {
            level.teleporterID[0] = 1000;
            level.teleporterMinimum[0] = level.teleporterMaximum[0] = 2;
            level.teleporterCount = 1;
            // Its rogue (RoguePlans.cpp) comes once the skies are cleared.
            level.rogueActive[0] = 1;
            level.rogueID[0] = 1000;
            level.rogueCount = 1;
        }
        if (id == kFirstLevelID)
        {
            // The first level greets the pilot with the scenario's placard and a chime.
            level.billboardActive[0] = 1;
            level.billboardImageID[0] = kScenarioSheets.front().id;
            level.billboardSoundID[0] = kChimeSound;
            level.billboardMoveType[0] = 1;
            level.billboardMinimumTime[0] = 4.0f;
            level.billboardScale[0] = 150.0f;
            // Its tutorial: the welcome becomes the ships prompt, pointing at
            // the pilot's aircraft (a level-start billboard would hold the
            // billboard when the prompt comes); the weapons prompt at the
            // first shot, the warp-out prompt as the warp point opens.
            level.billboardActive[0] = 0;
            const struct
            {
                uint32_t type, sheet;
            } kTutorial[] = {{0, kScenarioSheets.front().id}, {1, 20101}, {6, 20102}};
            for (const auto& prompt : kTutorial)
            {
                const uint32_t slot = kFirstTutorialBillboard + prompt.type;
                level.billboardActive[slot] = 1;
                level.billboardImageID[slot] = prompt.sheet;
                level.billboardSoundID[slot] = kChimeSound;
                level.billboardMinimumTime[slot] = 3.0f;
                level.billboardScale[slot] = 150.0f;
            }
        }
        std::vector<uint8_t> bytes(sizeof(level));
        StoreLevel(level, ResourceLayout::kBigEndian, bytes.data());
        records.push_back({kLevelType, id, plan.name, std::move(bytes)});

        GameLevelProgressionEntry& entry = progression.entries[id - kFirstLevelID];
        entry.gameLevelID = id;
        std::snprintf(entry.levelName, sizeof(entry.levelName), "%s", plan.name);
        id++;
    }
    progression.levelCount = id - kFirstLevelID;
    std::vector<uint8_t> bytes(sizeof(progression));
    StoreProgression(progression, ResourceLayout::kBigEndian, bytes.data());
    records.push_back({kProgressionType, kProgressionID, kProgressionDescription, std::move(bytes)});
}

bool DataBuilder::MakeSheet(uint32_t id, const char* name, const std::vector<platform::Picture>& frames,
                            bool exactCells, uint32_t loopFormat, double frameRate, uint32_t tiling, uint32_t across,
                            uint32_t down, std::vector<Record>& records)
{
    SpriteHandler handler;
    handler.exactCells = exactCells;
    handler.fixedDate = kRecordDate;
    if (handler.InitializeFromPictures(frames.data(), static_cast<uint32_t>(frames.size())) != SpriteHandler::kSuccess)
        return Fail("The frames of sheet " + std::to_string(id) + " could not be laid out.");
    if (across != 0 && (uint32_t(handler.framesAcross) != across || uint32_t(handler.framesDown) != down))
        return Fail("Sheet " + std::to_string(id) + " came out with another grid than its readers expect.");
    handler.animationType = static_cast<int16_t>(loopFormat + 1);
    handler.frameRate = frameRate;
    handler.tiling = tiling;

    // The record's words in the data set's order, as a big-endian writer stores them.
    MFile::currentEndianness = MFile::kBigEndian;
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    const bool made = handler.CreateSpriteData(id, name, 1.0, 1.0, &bytes, &length);
    MFile::currentEndianness = MFile::hostEndianness;
    if (!made)
        return Fail("The record of sheet " + std::to_string(id) + " could not be made.");
    Record record{SpriteRecord::kResourceType, id, name, std::vector<uint8_t>(bytes, bytes + length)};
    delete[] bytes;
    records.push_back(std::move(record));

    Shown picture{id, {}};
    handler.BuildCollage(picture.collage);
    shown.push_back(std::move(picture));
    return true;
}

// How much wider than the face draws them a font's glyphs must be to fill
// the advances the text renderer lays them out with: the ratio of the two
// over the letters and digits, or 1 where the face already fills them.
// Narrower glyphs than their advances would read as letter-spaced text.
namespace {

// Up to this much wider, the face's own spacing is kept.
constexpr float kMostNaturalSpacing = 1.15f;

float GlyphWidening(FontRasterizer& fonts, TextRendererFontType font, const FontPlan& plan)
{
    static const char kSample[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    double laidOut = 0;
    for (const char* c = kSample; *c != '\0'; ++c)
        laidOut += TextRenderer::CharacterWidth(font, uint8_t(*c));
    const float natural = fonts.MeasureText(plan.face, kSample, plan.pixelSize);
    if (natural <= 0)
        return 1.0f;
    const float ratio = float(laidOut) / natural;
    return ratio > kMostNaturalSpacing ? ratio : 1.0f;
}

} // namespace

bool DataBuilder::BuildFonts(std::vector<Record>& records)
{
    for (int f = 0; f < kTextRendererFontCount; ++f)
    {
        const auto font = static_cast<TextRendererFontType>(f);
        const FontPlan& plan = kFonts[f];
        const uint32_t cellWidth = uint32_t(textRendererCellWidths[f]);
        const uint32_t cellHeight = uint32_t(textRendererHeights[f]);
        const float ascent = plan.baseline > 0 ? plan.baseline : float(textRendererAscents[f]);
        const int sheets = font == kMegaFont ? 2 : kTextRendererSheetsPerFont;
        const float widen = GlyphWidening(fonts, font, plan);
        for (int k = 0; k < sheets; ++k)
        {
            std::vector<platform::Picture> frames;
            for (int frame = 0; frame < kTextRendererGlyphsPerSheet; ++frame)
            {
                ProceduralCanvas cell(cellWidth, cellHeight);
                int code = font == kMegaFont ? (k == 0 ? kMegaFirstCode + frame : 64 + frame)
                                             : k * kTextRendererGlyphsPerSheet + frame;
                if (font == kMegaFont && k == 0 && frame >= 32)
                    code = -1; // the first mega sheet's second half stays blank
                const double advance = code >= 0 ? TextRenderer::CharacterWidth(font, uint8_t(code)) : 0;
                // Control codes, the delete code and codes without advance have no glyph.
                if (code >= 32 && code != 127 && advance > 0)
                {
                    const float left = std::floor(float(cellWidth - std::min<double>(advance, cellWidth)) / 2);
                    const float centre = left + float(std::min<double>(advance, cellWidth)) / 2;
                    const uint32_t unicode = platform::MacRomanToUnicode(uint8_t(code));
                    fonts.PaintGlyph(plan.face, unicode, plan.pixelSize, centre, ascent,
                                     std::max(1.0f, float(advance) - 1), cell, plan.color, plan.monochrome,
                                     widen);
                }
                frames.push_back(cell.ToPicture());
            }
            const uint32_t id = textRendererResourceIDs[f][k];
            char name[40];
            std::snprintf(name, sizeof name, "%s font %d", plan.name, k + 1);
            if (!MakeSheet(id, name, frames, true, 0, 0, 0, kTextRendererSheetColumns, kTextRendererSheetRows, records))
                return false;
        }
    }
    return true;
}

bool DataBuilder::BuildSheets(const std::vector<SheetPlan>& plans, uint32_t firstID, uint32_t lastID,
                              std::vector<Record>& records)
{
    for (const SheetPlan& plan : plans)
    {
        if (plan.id < firstID || plan.id > lastID)
            continue;
        std::vector<platform::Picture> frames;
        plan.art(plan, fonts, frames);
        if (frames.size() != plan.frames)
            return Fail("Sheet " + std::to_string(plan.id) + " drew another number of frames than planned.");
        std::string name(plan.what);
        name = name.substr(0, SpriteRecord::kNameLength);
        if (!MakeSheet(plan.id, name.c_str(), frames, false, plan.loopFormat, plan.frameRate, plan.tiling, plan.across,
                       plan.down, records))
            return false;
    }
    return true;
}

bool DataBuilder::BuildSplash(std::vector<Record>& records)
{
    const platform::Picture picture = SpriteArt::Splash(kSplashWidth, kSplashHeight, fonts);
    std::vector<uint8_t> bytes(PictureResource::kPixelOffset + size_t(kSplashWidth) * kSplashHeight * 4, 0);
    // Header words in the data set's order; the first stored row is drawn at the bottom.
    PictureHeaderRecord header{};
    header.format = PictureResource::kFormatRGBA;
    header.width = kSplashWidth;
    header.height = kSplashHeight;
    RecordLayout::Write(header, kPictureHeaderFields, MFile::hostEndianness != MFile::kBigEndian, bytes.data());
    for (uint32_t row = 0; row < kSplashHeight; ++row)
        std::memcpy(bytes.data() + PictureResource::kPixelOffset + size_t(row) * kSplashWidth * 4,
                    picture.At(0, kSplashHeight - 1 - row), size_t(kSplashWidth) * 4);
    records.push_back(Record{PictureResource::kResourceType, kSplashID, "Splash screen", std::move(bytes)});
    shown.push_back(Shown{kSplashID, picture});
    return true;
}

bool DataBuilder::AddParticles(std::vector<Record>& records)
{
    for (const SheetPlan& plan : kParticleSheets)
    {
        std::vector<platform::Picture> frames;
        plan.art(plan, fonts, frames);
        if (!MakeSheet(plan.id, plan.what, frames, false, plan.loopFormat, plan.frameRate, plan.tiling, plan.across,
                       plan.down, records))
            return false;
    }
    for (const ParticleKind& kind : ParticleKinds())
    {
        std::vector<uint8_t> bytes(sizeof(ParticlePropertiesResource));
        ParticleManager::WriteRecord(kind.record, ResourceLayout::kBigEndian, bytes.data());
        records.push_back({ParticlePropertiesResource::kType, kind.id, kind.description, std::move(bytes)});
    }
    return true;
}

const std::vector<DataBuilder::ParticleKind>& DataBuilder::ParticleKinds()
{
    using Record = ParticlePropertiesResource;
    auto kind = [](uint32_t id, const char* description, auto change) {
        ParticleKind made{id, description, {}};
        ParticleManager::FillDefaultRecord(&made.record);
        change(made.record);
        return made;
    };
    static const std::vector<ParticleKind> kinds = {
        kind(1000, "Spark", [](Record& r) {
            r.imageID = kParticleSparkSheet, r.additive = 1;
            r.speedMin = 120, r.speedMax = 320, r.lifetimeMin = 0.3f, r.lifetimeMax = 0.7f;
            r.useDrag = 1, r.drag = 2;
            r.startBlueMin = r.startBlueMax = 0.6f;
            r.endGreenMin = 0.2f, r.endGreenMax = 0.5f, r.endBlueMin = r.endBlueMax = 0.1f;
            r.colorCurve = 2, r.fadeCurve = 3, r.sizeCurve = 2, r.startScale = 1.2f, r.endScale = 0.4f;
        }),
        kind(1001, "Smoke puff", [](Record& r) {
            r.imageID = kParticlePuffSheet, r.frameMode = 2;
            r.speedMin = 10, r.speedMax = 40, r.lifetimeMin = 1.0f, r.lifetimeMax = 2.0f;
            r.offsetMax = 12, r.delayMax = 0.2f;
            r.useTurbulence = 1, r.turbulenceSpeedMin = 10, r.turbulenceSpeedMax = 30, r.turbulencePeriod = 0.5f;
            r.startRedMin = r.startGreenMin = r.startBlueMin = 0.45f;
            r.startRedMax = r.startGreenMax = r.startBlueMax = 0.6f;
            r.endRedMin = r.endGreenMin = r.endBlueMin = r.endRedMax = r.endGreenMax = r.endBlueMax = 0.3f;
            r.startAlphaMin = 0.6f, r.startAlphaMax = 0.8f, r.endAlphaMin = r.endAlphaMax = 0.2f;
            r.colorCurve = 2, r.fadeCurve = 2, r.sizeCurve = 5, r.startScale = 0.6f, r.endScale = 2.2f;
            r.spins = 1, r.randomSpinDirection = 1, r.spinRateMin = 20, r.spinRateMax = 60;
        }),
        kind(1002, "Flash burst", [](Record& r) {
            r.imageID = kParticleSparkSheet, r.additive = 1;
            r.speedMin = r.speedMax = 0, r.lifetimeMin = r.lifetimeMax = 0.15f;
            r.startBlueMin = r.startBlueMax = 0.8f, r.fadeCurve = 2, r.sizeCurve = 5;
            r.startScale = 1.5f, r.endScale = 4.0f;
            r.childParticleID = 1000, r.childCount = 8, r.childSpread = 360, r.childJitterPercent = 50;
        }),
    };
    return kinds;
}

bool DataBuilder::AddSounds(bool (*make)(std::vector<SoundSynth::Resource>&), std::vector<Record>& records)
{
    std::vector<SoundSynth::Resource> sounds;
    if (!make(sounds))
        return Fail("The demo sounds could not be made.");
    for (SoundSynth::Resource& sound : sounds)
        records.push_back({sound.type, sound.id, std::move(sound.description), std::move(sound.bytes)});
    return true;
}

bool DataBuilder::WriteContainer(const char* fileName, const std::vector<Record>& records, MPath* folder,
                                 int byteOrder)
{
    MResourceFile file;
    file.creationDate = kCreationDate;
    // Tags and CRC words in big-endian order too: the same bytes on any host.
    file.tagsInFileOrder = true;
    if (!file.CreateResourceFile(folder != nullptr ? folder : &dataFolder, fileName))
        return Fail(std::string("The container ") + fileName + " could not be created.");
    for (const Record& record : records)
    {
        MResource resource;
        if (!resource.CreateResource(record.type, record.id, record.description.c_str(),
                                     static_cast<uint32_t>(record.bytes.size()), record.bytes.data()) ||
            !file.AddNewResource(&resource))
            return Fail("Resource " + std::to_string(record.id) + " could not be added to " + fileName + ".");
    }
    // Closing writes the container in the current order: the data set's.
    MFile::currentEndianness = byteOrder;
    const bool closed = file.CloseResourceFile();
    MFile::currentEndianness = MFile::hostEndianness;
    if (!closed)
        return Fail(std::string("The container ") + fileName + " could not be written.");
    return true;
}

bool DataBuilder::WriteContactSheet(const std::string& path)
{
    // Shelf packing on a dark chequered ground, each sheet labelled with its ID.
    constexpr uint32_t kSheetWidth = 2048, kGap = 8, kLabel = 14;
    uint32_t x = kGap, y = kGap, shelf = 0;
    std::vector<std::pair<uint32_t, uint32_t>> places;
    for (const Shown& item : shown)
    {
        if (x + item.collage.width + kGap > kSheetWidth)
        {
            x = kGap;
            y += shelf + kGap + kLabel;
            shelf = 0;
        }
        places.emplace_back(x, y + kLabel);
        x += std::max(item.collage.width, 48u) + kGap;
        shelf = std::max(shelf, item.collage.height);
    }
    const uint32_t height = y + shelf + kLabel + kGap;
    ProceduralCanvas canvas(kSheetWidth, height);
    canvas.Fill([](float, float) { return -1.0f; }, [](float px, float py) {
        const bool dark = ((int(px) / 8) + (int(py) / 8)) % 2 == 0;
        return CanvasColor{dark ? 0.12f : 0.18f, dark ? 0.12f : 0.18f, dark ? 0.14f : 0.2f, 1};
    });
    platform::Picture out = canvas.ToPicture();
    for (size_t i = 0; i < shown.size(); ++i)
    {
        const platform::Picture& collage = shown[i].collage;
        for (uint32_t py = 0; py < collage.height; ++py)
            for (uint32_t px = 0; px < collage.width; ++px)
            {
                const uint8_t* s = collage.At(px, py);
                uint8_t* d = out.At(places[i].first + px, places[i].second + py);
                for (int c = 0; c < 3; ++c)
                    d[c] = uint8_t(std::min(255, s[c] + d[c] * (255 - s[3]) / 255));
            }
    }
    ProceduralCanvas labels(kSheetWidth, height);
    for (size_t i = 0; i < shown.size(); ++i)
        fonts.PaintText("sans", std::to_string(shown[i].id).c_str(), 11, float(places[i].first),
                        float(places[i].second) - 3, labels, CanvasColor{1, 1, 0.6f, 1});
    const platform::Picture text = labels.ToPicture();
    for (size_t i = 0; i < out.pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            out.pixels[i + c] = uint8_t(std::min(255, text.pixels[i + c] + out.pixels[i + c] * (255 - text.pixels[i + 3]) / 255));
    std::string reason;
    if (!platform::WritePicture(path, out, &reason))
        return Fail("The contact sheet could not be written: " + reason);
    return true;
}
