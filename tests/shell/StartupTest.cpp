// Runs the real program against a data folder and a Preferences folder of the
// test's own, asks it to quit, and reads what it left behind: its exit status,
// its trace log, the fatal error text it printed and its preferences file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ContainerBuilder.h"
#include "DialogResource.h"
#include "DisplayControl.h"
#include "Modeloom.h"
#include "GameInitialize.h"
#include "General.h"
#include "MFile.h"
#include "MPreferences.h"
#include "MResource.h"
#include "PreferencesFolder.h"
#include "SpriteRecordBuilder.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr char kPreferencesFile[] = "org.orvex.saltra.prefs";
constexpr char kReadyLine[] = "The billboard object was initialized successfully.";

struct DataOptions
{
    bool fonts = true;
    bool titleSprite52052 = true;
    // How many of the preloaded dialogs "Dialogs.orvx" holds, in preload
    // order; -1: there is no dialog file.
    int dialogs = static_cast<int>(kPreloadedDialogs.size());
};

// A dialog file holding the first `count` preloaded dialogs, one button each.
bool WriteDialogs(const std::string& path, int count)
{
    ContainerBuilder container(ResourceLayout::kBigEndian);
    const DialogControlProperties button = DialogResource::MakeControlProperties(4, 10, 10, 110, 40, "OK", "");
    const int32_t savedOrder = MFile::currentEndianness;
    MFile::currentEndianness = MFile::kBigEndian;
    for (int i = 0; i < count; ++i)
        container.Add(DialogLayout::kType, kPreloadedDialogs[static_cast<size_t>(i)],
                      DialogResource::MakeResourceData(&button, 1));
    MFile::currentEndianness = savedOrder;
    return container.WriteTo(path);
}

std::vector<uint8_t> Sprite()
{
    return SpriteRecordBuilder(ResourceLayout::kBigEndian)
        .Format(SpriteRecord::kRGBA)
        .Size(8, 8)
        .Fill({200, 100, 50, 255})
        .Build();
}

bool WriteSprites(const std::string& path, std::initializer_list<std::pair<uint32_t, uint32_t>> ranges)
{
    ContainerBuilder container(ResourceLayout::kBigEndian);
    for (const auto& [first, last] : ranges)
        for (uint32_t id = first; id <= last; ++id)
            container.Add(SpriteRecord::kResourceType, id, Sprite());
    return container.WriteTo(path);
}

struct RunResult
{
    int exitStatus = -1000;
    std::string log;
    std::string standardError;
    std::string standardOutput;
};

bool SaveWindowedDisplayChoice(const std::string& config);

// The program copied into an application folder of its own, with its data
// folder, its "Log Files" folder and a Preferences folder beside it.
class ProgramRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app = root.MakeFolder("app");
        data = root.MakeFolder("app/Orvex Saltra Data");
        logs = root.MakeFolder("app/Log Files");
        config = root.MakeFolder("config");
        fs::copy_file(ORVEX_PROGRAM_PATH, app + "/orvex-saltra");
        ASSERT_TRUE(SaveWindowedDisplayChoice(config));
    }

    void BuildData(const DataOptions& options)
    {
        if (options.fonts)
        {
            ASSERT_TRUE(WriteSprites(data + "/Fonts.orvx", {{50000, 50047}}));
        }
        ASSERT_TRUE(WriteSprites(data + "/Miscellaneous.orvx", {{51000, 51002}}));
        const uint32_t lastTitle = options.titleSprite52052 ? 52052 : 52051;
        ASSERT_TRUE(WriteSprites(data + "/Titles.orvx", {{52051, lastTitle}}));
        ASSERT_TRUE(WriteSprites(data + "/Graphics.orvx", {{53000, 53010}, {53065, 53065}}));
        if (options.dialogs >= 0)
        {
            ASSERT_TRUE(WriteDialogs(data + "/Dialogs.orvx", options.dialogs));
        }
    }

    // Starts the program; when `quitWhenReady`, asks it to quit (a termination
    // signal, which the platform turns into the Quit command) once start-up
    // is through. Waits for it to end.
    RunResult Run(const std::vector<std::string>& arguments, const char* videoDriver, bool quitWhenReady)
    {
        for (const auto& entry : fs::directory_iterator(logs))
            fs::remove(entry.path());
        const std::string outPath = root.Join("stdout.txt");
        const std::string errPath = root.Join("stderr.txt");
        const std::string program = app + "/orvex-saltra";
        const pid_t child = fork();
        if (child == 0)
        {
            setenv("SDL_VIDEODRIVER", videoDriver, 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            setenv("ORVEX_ERROR_TO_STDERR", "1", 1);
            if (freopen(outPath.c_str(), "w", stdout) == nullptr || freopen(errPath.c_str(), "w", stderr) == nullptr)
                _exit(126);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        RunResult result;
        if (child < 0)
            return result;
        bool asked = !quitWhenReady;
        int status = 0;
        // Generous: the sanitized build starts slowly on a busy machine.
        for (int waited = 0; waited < 180 * 20; ++waited)
        {
            if (waitpid(child, &status, WNOHANG) == child)
            {
                result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
                break;
            }
            if (!asked && LogText().find(kReadyLine) != std::string::npos)
            {
                kill(child, SIGTERM);
                asked = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (result.exitStatus == -1000)
        {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        result.log = LogText();
        result.standardError = TempFolder::ReadFile(errPath);
        result.standardOutput = TempFolder::ReadFile(outPath);
        return result;
    }

    std::string LogText() const
    {
        for (const auto& entry : fs::directory_iterator(logs))
            return TempFolder::ReadFile(entry.path().string());
        return std::string();
    }

    TempFolder root;
    std::string app, data, logs, config;
};

// True when every text occurs in `log`, each after the one before it.
::testing::AssertionResult InOrder(const std::string& log, const std::vector<std::string>& texts)
{
    size_t at = 0;
    for (const std::string& text : texts)
    {
        const size_t found = log.find(text, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << text << "\" is missing or out of order";
        at = found + text.size();
    }
    return ::testing::AssertionSuccess();
}

std::string Entry(const char* function)
{
    return std::string("Function Entry: ") + function + "()";
}

const std::vector<std::string> kStartUpOrder = {
    "System initialized.",
    "Final build.",
    Entry("PrimaryInitialization"),
    "The event handlers were initialized successfully.",
    "The menus were initialized successfully.",
    Entry("InitializeGlobals"),
    "The globals were initialized successfully.",
    Entry("ReadPreferences"),
    Entry("ReadHighScores"),
    Entry("ReadSavedGamesFile"),
    Entry("InitializeInput"),
    Entry("SetSettingsFromPreferences"),
    Entry("SetUserInformationFromPreferences"),
    Entry("HandleDisplaySelection"),
    Entry("InitializeDisplayParameters"),
    Entry("EnterGameDisplayMode"),
    Entry("SecondaryInitialization"),
    Entry("InitializeAudioEffects"),
    Entry("InitializeSplashScreen"),
    Entry("FadeScreenIn"),
    "The music object was initialized successfully.",
    Entry("SetVideoTextureMemory"),
    Entry("SetUpDistortions"),
    "The graphics were initialized successfully.",
    "The text renderer was initialized successfully.",
    "The dialogs were initialized successfully.",
    "The fader list was initialized successfully.",
    "The floater list was initialized successfully.",
    "The flying text list was initialized successfully.",
    "The background display object was initialized successfully.",
    "The item indicator object was initialized successfully.",
    "The warp nexus object was initialized successfully.",
    "The HUD items object was initialized successfully.",
    "The billboard object was initialized successfully.",
    Entry("SetVolumesFromPreferences"),
    Entry("InstallGameControlSets"),
    Entry("FindAllScenarios"),
    Entry("StartGameTimer"),
};

const std::vector<std::string> kShutdownOrder = {
    Entry("StopGameTimer"),   Entry("ShutdownInput"),      Entry("ExitGameDisplayMode"),
    Entry("SavePreferences"), Entry("SaveHighScores"),     Entry("DestroyScenarioData"),
    Entry("CleanUp"),         Entry("SilenceAllSound"),    Entry("TakeSoundOutOfService"),
    "Program terminated normally.",
};

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The words of a stored preference; empty when it is not there.
std::vector<uint32_t> StoredWords(const std::string& config, uint32_t id)
{
    ScopedEnvironment environment("XDG_CONFIG_HOME", config);
    MPreferences* saved = MPreferences::preferences;
    std::vector<uint32_t> words;
    {
        MPreferences store;
        if (store.Initialize(kPreferencesFile) && store.ReadPreferencesFile())
        {
            uint32_t length = 0;
            if (const uint8_t* bytes = store.GetPreferenceResource(id, &length))
            {
                words.resize(length / 4);
                std::memcpy(words.data(), bytes, words.size() * 4);
            }
        }
    }
    MPreferences::preferences = saved;
    return words;
}

void StoreRecords(const std::string& config, const std::vector<uint32_t>& audio, const std::vector<uint32_t>& other,
                  bool foreign)
{
    ScopedEnvironment environment("XDG_CONFIG_HOME", config);
    MPreferences* saved = MPreferences::preferences;
    {
        MPreferences store;
        ASSERT_TRUE(store.Initialize(kPreferencesFile));
        for (const auto& [id, words, size] :
             {std::tuple{General::kAudioPreferencesID, audio, General::kAudioPreferencesSize},
              std::tuple{General::kOtherPreferencesID, other, General::kOtherPreferencesSize}})
        {
            std::vector<uint8_t> bytes(size, 0);
            for (size_t i = 0; i < words.size(); ++i)
            {
                const uint32_t word = foreign ? MFile::FlipLong(words[i]) : words[i];
                std::memcpy(bytes.data() + 4 * i, &word, 4);
            }
            ASSERT_TRUE(store.AddPreferenceResource(id, "Test", size, bytes.data()));
        }
        ASSERT_TRUE(store.SavePreferencesFile());
    }
    MPreferences::preferences = saved;
}

// Saves, in the Preferences folder `config`, the choice the display choice
// dialog would record for the first display: its default mode, in a window.
// The program then starts without the dialog.
bool SaveWindowedDisplayChoice(const std::string& config)
{
    ScopedEnvironment environment("XDG_CONFIG_HOME", config);
    MPreferences* saved = MPreferences::preferences;
    bool stored = false;
    {
        MPreferences store;
        if (store.Initialize(kPreferencesFile))
        {
            store.ReadPreferencesFile();
            DisplayControl& display = displayControl;
            InitializeModeloom();
            if (display.Initialize(1024, 768) && display.CollectDisplayInformation() &&
                display.numberOfDisplays > 0 && display.displays[0].defaultMode >= 0)
            {
                display.selectedDisplay = 0;
                display.selectedMode = static_cast<uint32_t>(display.displays[0].defaultMode);
                display.colourDepth = 32;
                display.useFullScreen = 0;
                display.runInWindow = 1;
                display.scaleGraphics = 1;
                display.saveChoice = 1;
                stored = display.SaveDisplayInformation(true) && store.SavePreferencesFile();
            }
        }
    }
    MPreferences::preferences = saved;
    return stored;
}

TEST_F(ProgramRun, StartsRunsAndShutsDownInOrderWhenAskedToQuit)
{
    BuildData(DataOptions());
    const RunResult run = Run({}, "offscreen", true);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(InOrder(run.log, Joined(kStartUpOrder, {"Got a Quit command.", "Leaving the event loop"})));
    EXPECT_TRUE(InOrder(run.log, Joined({"Got a Quit command."}, kShutdownOrder)));
    EXPECT_EQ(run.standardError.find("There was"), std::string::npos) << run.standardError;
    // Every dialog is read, in the preload order.
    std::vector<std::string> added;
    for (uint32_t id : kPreloadedDialogs)
        added.push_back("Dialog " + std::to_string(id) + " was added successfully.");
    added.push_back("The dialogs were initialized successfully.");
    EXPECT_TRUE(InOrder(run.log, added));

    // A first run stores the default volumes and detail settings.
    const std::vector<uint32_t> audio = StoredWords(config, General::kAudioPreferencesID);
    ASSERT_EQ(audio.size(), 13u);
    EXPECT_EQ(std::vector<uint32_t>(audio.begin(), audio.begin() + 4), (std::vector<uint32_t>{4, 8, 2, 4}));
    const std::vector<uint32_t> other = StoredWords(config, General::kOtherPreferencesID);
    ASSERT_EQ(other.size(), 33u);
    EXPECT_EQ(std::vector<uint32_t>(other.begin(), other.begin() + 5), (std::vector<uint32_t>{2, 0, 0, 0, 0}));
}

TEST_F(ProgramRun, SmokeTestLeavesThroughTheQuitPath)
{
    BuildData(DataOptions());
    const RunResult run = Run({"--smoke-test"}, "offscreen", false);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_NE(run.standardOutput.find("First event loop pass after"), std::string::npos) << run.standardOutput;
    EXPECT_TRUE(InOrder(run.log, Joined({Entry("StartGameTimer"), "Got a Quit command."}, kShutdownOrder)));
}

TEST_F(ProgramRun, StoredSettingsAreReadBackAndForeignOrdersReplaced)
{
    BuildData(DataOptions());
    StoreRecords(config, {1, 2, 3, 7}, {3, 1, 2, 6, 1}, false);
    RunResult run = Run({"--smoke-test"}, "offscreen", false);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.log.find("its defaults are used"), std::string::npos);
    // Read, kept and written back as they were.
    std::vector<uint32_t> audio = StoredWords(config, General::kAudioPreferencesID);
    std::vector<uint32_t> other = StoredWords(config, General::kOtherPreferencesID);
    ASSERT_GE(audio.size(), 4u);
    ASSERT_GE(other.size(), 5u);
    EXPECT_EQ(std::vector<uint32_t>(audio.begin(), audio.begin() + 4), (std::vector<uint32_t>{1, 2, 3, 7}));
    EXPECT_EQ(std::vector<uint32_t>(other.begin(), other.begin() + 5), (std::vector<uint32_t>{3, 1, 2, 6, 1}));

    // Records of the other byte order count as missing: defaults replace them.
    StoreRecords(config, {1, 2, 3, 7}, {3, 1, 2, 6, 1}, true);
    run = Run({"--smoke-test"}, "offscreen", false);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_NE(run.log.find("The preference resource with ID 3000 is in the other byte order"), std::string::npos);
    EXPECT_NE(run.log.find("The preference resource with ID 3001 is in the other byte order"), std::string::npos);
    audio = StoredWords(config, General::kAudioPreferencesID);
    other = StoredWords(config, General::kOtherPreferencesID);
    ASSERT_GE(audio.size(), 4u);
    ASSERT_GE(other.size(), 5u);
    EXPECT_EQ(std::vector<uint32_t>(audio.begin(), audio.begin() + 4), (std::vector<uint32_t>{4, 8, 2, 4}));
    EXPECT_EQ(std::vector<uint32_t>(other.begin(), other.begin() + 5), (std::vector<uint32_t>{2, 0, 0, 0, 0}));
}

// A pilot written on a machine of the other byte order and its photo are read
// at start and written back at the end, in this machine's order, to a file only
// its owner can read.
TEST_F(ProgramRun, PilotsAndThumbnailsAreReadAtStartAndWrittenAtTheEnd)
{
    BuildData(DataOptions());
    constexpr uint32_t kPilotSize = 97536;
    constexpr uint32_t kCharacterWord = 260 / 4;
    constexpr uint32_t kThumbnailWord = 87528 / 4;
    {
        ScopedEnvironment environment("XDG_CONFIG_HOME", config);
        MPreferences* saved = MPreferences::preferences;
        {
            MPreferences store;
            ASSERT_TRUE(store.Initialize(kPreferencesFile));
            ASSERT_TRUE(store.ReadPreferencesFile());
            std::vector<uint32_t> pilot(kPilotSize / 4, 0);
            pilot[0] = MFile::FlipLong(1);
            std::memcpy(&pilot[1], "Ada", 4);
            pilot[kCharacterWord] = MFile::FlipLong(3);
            pilot[kThumbnailWord] = MFile::FlipLong(10000);
            ASSERT_TRUE(store.AddPreferenceResource(2000, "User Information", kPilotSize, pilot.data()));
            const std::vector<uint8_t> photo = SpriteRecordBuilder(ResourceLayout::kBigEndian)
                                                   .Format(SpriteRecord::kRGBA).Size(8, 8).Build();
            auto* record = new MResource;
            ASSERT_TRUE(record->CreateResource(FourCharCode("THUM"), 10000, "Thumbnail Image",
                                               static_cast<uint32_t>(photo.size()), photo.data()));
            ASSERT_TRUE(store.AddCustomResource(record));
            ASSERT_TRUE(store.SavePreferencesFile());
        }
        MPreferences::preferences = saved;
    }
    const RunResult run = Run({"--smoke-test"}, "offscreen", false);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;

    const std::vector<uint32_t> pilot = StoredWords(config, 2000);
    ASSERT_EQ(pilot.size(), kPilotSize / 4);
    EXPECT_EQ(pilot[0], 1u);
    EXPECT_EQ(pilot[kCharacterWord], 3u);
    EXPECT_EQ(pilot[kThumbnailWord], 10000u) << "the photo was found, so the pilot keeps it";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&pilot[1])), "Ada");
    EXPECT_EQ(StoredWords(config, 2001).size(), 348u / 4);
    {
        ScopedEnvironment environment("XDG_CONFIG_HOME", config);
        MPreferences* saved = MPreferences::preferences;
        {
            MPreferences store;
            ASSERT_TRUE(store.Initialize(kPreferencesFile));
            std::unique_ptr<MResource> photo(store.GetCustomResource(FourCharCode("THUM"), 10000));
            EXPECT_NE(photo, nullptr);
        }
        MPreferences::preferences = saved;
    }
    struct stat info{};
    ASSERT_EQ(stat((config + "/orvex-saltra/" + kPreferencesFile).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

struct FailureCase
{
    const char* name;
    DataOptions data;
    const char* videoDriver;
    const char* const* text; // the fatal window's text; null when none shows
    int exitStatus;
    std::vector<std::string> ranInOrder;
    std::vector<std::string> notRan;
};

TEST_F(ProgramRun, FatalStartUpFailures)
{
    const FailureCase cases[] = {
        {"missing font file",
         {false, true},
         "offscreen",
         &kProgramResourcesErrorText,
         0,
         {"Could not open external resource file.", "The text renderer could not be initialized successfully.",
          Entry("ShutdownInput"), Entry("ExitGameDisplayMode"), Entry("SavePreferences"), Entry("SaveHighScores"),
          Entry("DestroyScenarioData"), Entry("DisplayError"), Entry("CleanUp"), Entry("SilenceAllSound"),
          "Program terminated normally."},
         {"The dialogs were initialized successfully.", Entry("StartGameTimer"), Entry("FindAllScenarios")}},
        {"missing title sprite",
         {true, false},
         "offscreen",
         &kProgramResourcesErrorText,
         0,
         {"The sprite with ID 52052 could not be found.",
          "The background display object could not be initialized successfully.", Entry("SavePreferences"),
          Entry("DisplayError"), Entry("CleanUp"), "Program terminated normally."},
         {"The item indicator object was initialized successfully.", Entry("StartGameTimer")}},
        {"missing dialog file",
         {true, true, -1},
         "offscreen",
         &kProgramResourcesErrorText,
         0,
         {"The dialog list was initialized successfully.", "Could not open external resource file <Dialogs.orvx>.",
          "The dialogs could not be initialized successfully.", Entry("DisplayError"), Entry("CleanUp"),
          "Program terminated normally."},
         {"Dialog 8000 was added successfully.", "The fader list was initialized successfully.",
          Entry("StartGameTimer")}},
        {"dialog file without the progress overlay",
         {true, true, 27},
         "offscreen",
         &kProgramResourcesErrorText,
         0,
         {"Dialog 8000 was added successfully.", "Dialog 32001 was added successfully.",
          "The dialog resource with ID 32002 could not be read.", "Dialog 32002 could not be added successfully.",
          "The dialogs could not be initialized successfully.", Entry("DisplayError"), Entry("CleanUp"),
          "Program terminated normally."},
         {"The fader list was initialized successfully.", Entry("StartGameTimer")}},
        {"no display at all",
         {true, true},
         "no-such-video-driver",
         nullptr,
         0,
         {"The globals were initialized successfully.", Entry("HandleDisplaySelection"),
          "Could not collect the display information or there was no suitable display.",
          "Could not handle display selection.", Entry("CleanUp"), Entry("SilenceAllSound"),
          "Program terminated normally."},
         {Entry("EnterGameDisplayMode"), Entry("DisplayError"), Entry("SavePreferences")}},
        {"display without OpenGL",
         {true, true},
         "dummy",
         &kGameDisplaySetupErrorText,
         0,
         {Entry("EnterGameDisplayMode"), Entry("DisplayError"), Entry("CleanUp"), Entry("SilenceAllSound"),
          "Program terminated normally."},
         {Entry("SecondaryInitialization"), Entry("SavePreferences"), Entry("ExitGameDisplayMode")}},
    };
    for (const FailureCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(data))
            fs::remove(entry.path());
        BuildData(c.data);
        const RunResult run = Run({}, c.videoDriver, false);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.standardError;
        EXPECT_EQ(run.standardError, c.text != nullptr ? std::string("Orvex Saltra: ") + *c.text + "\n" : "");
        EXPECT_TRUE(InOrder(run.log, c.ranInOrder));
        for (const std::string& text : c.notRan)
            EXPECT_EQ(run.log.find(text), std::string::npos) << text;
    }
}

} // namespace
