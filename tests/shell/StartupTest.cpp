// Runs the real program against a data folder and a Preferences folder of the
// test's own, asks it to quit, and reads what it left behind: its exit status,
// its trace log, the fatal error text it printed and its preferences file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ContainerBuilder.h"
#include "DialogResource.h"
#include "DisplayChoiceDialog.h"
#include "DisplayControl.h"
#include "Modeloom.h"
#include "GameInitialize.h"
#include "KeptFiles.h"
#include "General.h"
#include "MFile.h"
#include "MPreferences.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "MPath.h"
#include "PlatformPicture.h"
#include "PlatformVideo.h"
#include "PreferencesFolder.h"
#include "SpriteRecordBuilder.h"
#include "TempFolder.h"
#include "SavedGlobals.h"
#include "ScreenReading.h"
#include "ScoreTableRecord.h"
#include "UserInfo.h"

namespace {

namespace fs = std::filesystem;

constexpr char kPreferencesFile[] = "org.orvex.saltra.prefs";
constexpr char kReadyLine[] = "The billboard object was initialized successfully.";
// How long a run may take to do something "at once" (end on a signal, on a
// lost display, without a display): a busy machine is slow, but not this
// slow; a run that takes longer is waiting for something. It stays below the
// quit grace the runs are given (ORVEX_QUIT_GRACE_SECONDS below), so that an
// end by the watchdog never passes for one at once.
constexpr double kAtOnceSeconds = 30.0;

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
    // From the ready action to the end of the program; negative when it never ran.
    double secondsAfterReady = -1.0;
};

struct RunOptions
{
    std::vector<std::string> arguments;
    const char* videoDriver = "offscreen"; // null: SDL chooses
    std::string display;                   // DISPLAY; empty: none at all
    bool errorToStandardError = true;
    std::vector<std::pair<std::string, std::string>> environment;
    // Once `readyText` is in the trace log, this is done to the running program.
    std::function<void(pid_t)> whenReady;
    std::string readyText = kReadyLine;
};

// An X server of the test's own, on a display number it picks itself, with a
// plain black background so that windows stand out on screenshots. It does not
// reset when its last client leaves: runs one after the other must not meet a
// server in the middle of its reset.
class XServer
{
public:
    ~XServer() { Stop(); }

    // The server's own messages go to `log`.
    bool Start(const std::string& log)
    {
        logPath = log;
        // Xvfb's own choice of a free display (-displayfd) takes the socket of
        // a running server before it finds that server's lock file, which then
        // leaves the running one unreachable. The number is chosen here instead:
        // one without a lock file, taken by one test at a time, and kept only
        // once the new server holds its lock.
        const std::string lockPath = (fs::temp_directory_path() / "orvex-saltra-test-xvfb.lock").string();
        const int lock = open(lockPath.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        if (lock < 0 || flock(lock, LOCK_EX) != 0)
            return false;
        bool started = false;
        const int first = 300 + static_cast<int>(getpid() % 300);
        for (int number = first; number < first + 50 && !started; ++number)
        {
            const std::string serverLock = "/tmp/.X" + std::to_string(number) + "-lock";
            if (access(serverLock.c_str(), F_OK) == 0)
                continue;
            started = StartOn(number, serverLock);
        }
        close(lock);
        return started;
    }

    bool StartOn(int number, const std::string& serverLock)
    {
        const std::string name = ":" + std::to_string(number);
        pid = fork();
        if (pid == 0)
        {
            const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-br",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid < 0)
            return false;
        // The server locks the display first (a server already there makes it
        // end) and then listens on the display's socket.
        const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int attempt = 0; attempt < 600; ++attempt)
        {
            if (waitpid(pid, nullptr, WNOHANG) != 0)
            {
                pid = -1; // ended (the display was taken) or gone
                return false;
            }
            if (std::atoi(TempFolder::ReadFile(serverLock).c_str()) == pid && Listening(socketPath))
            {
                display = name;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Stop();
        return false;
    }

    static bool Listening(const std::string& socketPath)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (socketPath.size() >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
        const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe < 0)
            return false;
        const bool connected = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(probe);
        return connected;
    }

    void Stop()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    // The whole screen as a PNG file.
    bool Screenshot(const std::string& path) const
    {
        const std::string command = "DISPLAY=" + display + " import -window root '" + path + "' 2>/dev/null";
        return std::system(command.c_str()) == 0;
    }

    // What the server said, and whether it still runs: for failure messages.
    std::string State() const
    {
        return "X server " + display + (pid > 0 && kill(pid, 0) == 0 ? " running" : " gone") + ", it said:\n" +
               TempFolder::ReadFile(logPath);
    }

    pid_t pid = -1;
    std::string display;
    std::string logPath;
};

bool HaveCommand(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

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
    // signal, which the platform turns into the quit application event) once
    // start-up is through. Waits for it to end.
    RunResult Run(const std::vector<std::string>& arguments, const char* videoDriver, bool quitWhenReady)
    {
        RunOptions options;
        options.arguments = arguments;
        options.videoDriver = videoDriver;
        if (quitWhenReady)
            options.whenReady = [](pid_t child) { kill(child, SIGTERM); };
        return Run(options);
    }

    RunResult Run(const RunOptions& options)
    {
        for (const auto& entry : fs::directory_iterator(logs))
            fs::remove(entry.path());
        logFollowed.clear();
        logSeen.clear();
        const std::string outPath = root.Join("stdout.txt");
        const std::string errPath = root.Join("stderr.txt");
        const std::string program = app + "/orvex-saltra";
        const pid_t child = fork();
        if (child == 0)
        {
            if (options.videoDriver != nullptr)
                setenv("SDL_VIDEODRIVER", options.videoDriver, 1);
            else
                unsetenv("SDL_VIDEODRIVER");
            if (!options.display.empty())
                setenv("DISPLAY", options.display.c_str(), 1);
            else
                unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            // The sanitized build quits slowly on a busy machine: more than
            // the players' five seconds before the watchdog ends it.
            setenv("ORVEX_QUIT_GRACE_SECONDS", "60", 1);
            // The x11 driver's D-Bus library keeps a buffer for the life of the process.
            setenv("LSAN_OPTIONS", "suppressions=" ORVEX_X11_LEAK_SUPPRESSIONS, 1);
            for (const auto& [name, value] : options.environment)
                setenv(name.c_str(), value.c_str(), 1);
            if (options.errorToStandardError)
                setenv("ORVEX_ERROR_TO_STDERR", "1", 1);
            else
                unsetenv("ORVEX_ERROR_TO_STDERR");
            if (freopen(outPath.c_str(), "w", stdout) == nullptr || freopen(errPath.c_str(), "w", stderr) == nullptr)
                _exit(126);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const std::string& argument : options.arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        RunResult result;
        if (child < 0)
            return result;
        bool ready = !options.whenReady;
        auto readyAt = std::chrono::steady_clock::now();
        int status = 0;
        // Generous: the sanitized build starts slowly on a busy machine.
        for (int waited = 0; waited < 180 * 20; ++waited)
        {
            if (waitpid(child, &status, WNOHANG) == child)
            {
                result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
                if (options.whenReady)
                    result.secondsAfterReady =
                        ready ? std::chrono::duration<double>(std::chrono::steady_clock::now() - readyAt).count()
                              : -1.0;
                break;
            }
            if (!ready && LogSoFar().find(options.readyText) != std::string::npos)
            {
                options.whenReady(child);
                ready = true;
                readyAt = std::chrono::steady_clock::now();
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
        // LeakSanitizer's own end-of-run tracer crashes now and again while
        // Mesa's threads are ending (see run-test.sh): the program had
        // returned from main, and the leak check never ran, so the abort says
        // nothing about the run. A real leak report stands.
        if (result.exitStatus == 1000 + SIGABRT &&
            result.standardError.find("Tracer caught signal") != std::string::npos &&
            result.standardError.find("ERROR: LeakSanitizer: detected memory leaks") == std::string::npos &&
            result.log.find("Program terminated normally.") != std::string::npos)
            result.exitStatus = 0;
        result.standardOutput = TempFolder::ReadFile(outPath);
        return result;
    }

    void StartTheDemoOn(XServer& server);

    // The test's data, the X server started, and a first smoke test on it,
    // which takes the display choice dialog's choice unseen; `options` are
    // left set for runs on that server, the smoke test asked for.
    void SmokeTestOn(XServer& server, RunOptions* options)
    {
        BuildData(DataOptions());
        ASSERT_TRUE(server.Start(root.Join("xvfb.txt")));
        options->videoDriver = nullptr;
        options->display = server.display;
        options->arguments = {"--smoke-test"};
        const RunResult first = Run(*options);
        ASSERT_EQ(first.exitStatus, 0) << first.standardError;
    }

    std::string LogText() const
    {
        for (const auto& entry : fs::directory_iterator(logs))
            return TempFolder::ReadFile(entry.path().string());
        return std::string();
    }

    // What the running program has logged so far. The log only grows while
    // the program runs, so each look reads just what was added since the last
    // one: a long flight logs many megabytes, and reading them whole every few
    // milliseconds took the processor from the game under test.
    const std::string& LogSoFar() const
    {
        if (logFollowed.empty())
            for (const auto& entry : fs::directory_iterator(logs))
            {
                logFollowed = entry.path().string();
                break;
            }
        if (logFollowed.empty())
            return logSeen;
        std::ifstream in(logFollowed, std::ios::binary);
        if (!in.seekg(static_cast<std::streamoff>(logSeen.size())))
            return logSeen;
        char buffer[65536];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
            logSeen.append(buffer, static_cast<size_t>(in.gcount()));
        return logSeen;
    }

    TempFolder root;
    std::string app, data, logs, config;

private:
    mutable std::string logFollowed, logSeen;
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
    // The test writes the settings as another run would: what this
    // process saw of them before is forgotten.
    kept_files::Forget();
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
    // The test writes the settings as another run would: what this
    // process saw of them before is forgotten.
    kept_files::Forget();
    // A whole new file: the one there is not read, so it goes first.
    fs::remove(config + "/orvex-saltra/" + kPreferencesFile);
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
    // The test writes the settings as another run would: what this
    // process saw of them before is forgotten.
    kept_files::Forget();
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
                display.listing.numberOfDisplays > 0 && display.listing.displays[0].defaultMode >= 0)
            {
                display.selectedDisplay = 0;
                display.selectedMode = static_cast<uint32_t>(display.listing.displays[0].defaultMode);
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
    EXPECT_TRUE(InOrder(run.log, Joined(kStartUpOrder, {Entry("HandleQuitApplicationEvent"), "Leaving the event loop"})));
    EXPECT_TRUE(InOrder(run.log, Joined({Entry("HandleQuitApplicationEvent")}, kShutdownOrder)));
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

// With the demo scenario beside it, the program finds it playable at start
// and leaves loading it to the load screen, when a game begins.
TEST_F(ProgramRun, TheDemoScenarioIsFoundAtStartAndLoadedOnlyWhenAGameBegins)
{
    BuildData(DataOptions());
    const std::string scenarios = data + "/Scenarios";
    fs::create_directories(scenarios);
    // Tests run in the build tree, where the build made the demo data.
    fs::copy_file("Orvex Saltra Data/Scenarios/Orvex Saltra.orvx", scenarios + "/Orvex Saltra.orvx");
    const RunResult run = Run({"--smoke-test"}, "offscreen", false);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(InOrder(run.log, {Entry("FindAllScenarios"), "Scenario IS playable.",
                                  "Able to play scenario and 1 are playable now.", Entry("StartGameTimer"),
                                  Entry("MainScreenStart"), "Got a Quit command."}))
        << run.log.substr(0, 2000);
    EXPECT_EQ(run.log.find(Entry("StartScenarioLoad")), std::string::npos);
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
        // The test writes the settings as another run would: what this
        // process saw of them before is forgotten.
        kept_files::Forget();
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
        // The test writes the settings as another run would: what this
        // process saw of them before is forgotten.
        kept_files::Forget();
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

// A final save that fails (the settings file's name is taken by a folder the
// game cannot write over) is said on standard error and in the exit status.
// A folder in the settings file's place: what is there is named (not blamed
// on a full disk), nothing is saved, and the run ends with a failure status.
TEST_F(ProgramRun, AFolderInTheSettingsFilesPlaceIsNamedAndEndsWithAFailureStatus)
{
    BuildData(DataOptions());
    const std::string settings = config + "/orvex-saltra/" + kPreferencesFile;
    fs::remove(settings);
    fs::create_directories(settings + "/in the way");
    const RunResult run = Run({"--smoke-test"}, "offscreen", false);
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_NE(run.standardError.find("the file " + settings + " could not be read: a folder has its name"),
              std::string::npos)
        << run.standardError;
    EXPECT_EQ(run.standardError.find("disk full"), std::string::npos) << run.standardError;
    EXPECT_TRUE(fs::exists(settings + "/in the way"));
}

// A settings file that is there but cannot be read (here a named pipe, which
// a blocking read would wait on forever) is neither waited on nor replaced:
// the run says which file and ends with a failure status.
TEST_F(ProgramRun, ASettingsFileThatCannotBeReadIsLeftAsItIs)
{
    BuildData(DataOptions());
    const std::string settings = config + "/orvex-saltra/" + kPreferencesFile;
    fs::remove(settings);
    fs::create_directories(config + "/orvex-saltra");
    ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
    const RunResult run = Run({"--smoke-test"}, "offscreen", false);
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_NE(run.standardError.find("the file " + settings + " could not be read"), std::string::npos)
        << run.standardError;
    EXPECT_NE(run.standardError.find("a named pipe"), std::string::npos) << run.standardError;
    struct stat info{};
    ASSERT_EQ(lstat(settings.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// A game started while another holds the settings folder, with no display
// to show its notice on, says on standard error that it saves nothing.
TEST_F(ProgramRun, ASecondGameWithoutADisplaySaysItSavesNothing)
{
    BuildData(DataOptions());
    const std::string folder = config + "/orvex-saltra";
    fs::create_directories(folder);
    const int firstGame = open((folder + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(firstGame, 0);
    ASSERT_EQ(flock(firstGame, LOCK_EX | LOCK_NB), 0);
    const std::string settings = folder + "/" + kPreferencesFile;
    const bool settingsBefore = fs::exists(settings);
    const std::string before = TempFolder::ReadFile(settings);
    const RunResult run = Run({"--smoke-test"}, "offscreen", false);
    close(firstGame);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.standardError.find("Another Orvex Saltra is running with the settings folder " + folder),
              std::string::npos)
        << run.standardError;
    EXPECT_EQ(fs::exists(settings), settingsBefore) << "the second game saves nothing";
    EXPECT_EQ(TempFolder::ReadFile(settings), before) << "the second game saves nothing";
}

// A settings-folder lock that cannot be taken for another reason than a
// running game (here a folder in its place) names the file and what to do,
// saves nothing, and ends the run with a failure status.
TEST_F(ProgramRun, ALockInTheWayIsNamedWithWhatToDoAndEndsWithAFailureStatus)
{
    BuildData(DataOptions());
    const std::string folder = config + "/orvex-saltra";
    const std::string lock = folder + "/.lock";
    fs::create_directories(lock);
    const std::string settings = folder + "/" + kPreferencesFile;
    const std::string before = TempFolder::ReadFile(settings);
    const RunResult run = Run({"--smoke-test"}, "offscreen", false);
    EXPECT_EQ(run.exitStatus, 1) << run.standardError;
    EXPECT_NE(run.standardError.find("its lock file " + lock + " is a folder, not a file. Remove it, then start "
                                     "the game again."),
              std::string::npos)
        << run.standardError;
    EXPECT_NE(run.standardError.find("nothing of this run was saved"), std::string::npos) << run.standardError;
    EXPECT_EQ(run.standardError.find("disk full"), std::string::npos) << run.standardError;
    EXPECT_EQ(TempFolder::ReadFile(settings), before) << "nothing is saved";
    EXPECT_TRUE(fs::is_directory(lock));
}

// A home the settings folder cannot be made in: standard error says which
// folder is at fault and why, not a full disk, and the run fails.
TEST_F(ProgramRun, WithoutASettingsFolderTheRealReasonIsSaid)
{
    BuildData(DataOptions());
    const std::string home = root.WriteFile("home", "a file, not a folder");
    RunOptions options;
    options.arguments = {"--smoke-test"};
    // Not a path: HOME decides.
    options.environment = {{"XDG_CONFIG_HOME", ""}, {"HOME", home}};
    const RunResult run = Run(options);
    EXPECT_EQ(run.exitStatus, 1) << run.standardError;
    EXPECT_NE(run.standardError.find("The settings folder could not be made: " + home +
                                     "/.config/orvex-saltra cannot be made: " + home + " is not a folder."),
              std::string::npos)
        << run.standardError;
    EXPECT_NE(run.standardError.find("Set HOME"), std::string::npos) << run.standardError;
    EXPECT_EQ(run.standardError.find("disk full"), std::string::npos) << run.standardError;
    EXPECT_EQ(TempFolder::ReadFile(home), "a file, not a folder");
}

// The settings file replaced by another program while the game runs is left
// as that program made it; the game's save at the quit goes beside it, and
// standard error and the exit status say so.
TEST_F(ProgramRun, ASettingsFileReplacedWhileTheGameRunsIsLeftAsItIs)
{
    BuildData(DataOptions());
    const std::string settings = config + "/orvex-saltra/" + kPreferencesFile;
    ASSERT_TRUE(fs::exists(settings));
    RunOptions options;
    options.whenReady = [&](pid_t child) {
        const std::string other = settings + ".other";
        std::ofstream(other, std::ios::binary) << "another program's settings";
        fs::rename(other, settings);
        kill(child, SIGTERM);
    };
    const RunResult run = Run(options);
    EXPECT_EQ(run.exitStatus, 1) << run.standardError;
    EXPECT_EQ(TempFolder::ReadFile(settings), "another program's settings");
    const std::string copy = settings + ".game-copy";
    EXPECT_NE(run.standardError.find("the file " + settings + " was changed by another program while the game "
                                     "ran. It was left as it is, and this run's copy was saved beside it as " +
                                     copy + "."),
              std::string::npos)
        << run.standardError;
    // The copy is the game's whole save: put in a settings file's place, it reads back.
    const std::string elsewhere = root.MakeFolder("elsewhere");
    fs::create_directories(elsewhere + "/orvex-saltra");
    fs::copy_file(copy, elsewhere + "/orvex-saltra/" + kPreferencesFile);
    EXPECT_EQ(StoredWords(elsewhere, General::kAudioPreferencesID).size(), 13u);
}

// A named pipe in the strings table's place (which a blocking open would
// wait on before any window) holds nothing up: the run goes its usual way.
TEST_F(ProgramRun, ANamedPipeInTheStringsTablesPlaceHoldsNothingUp)
{
    BuildData(DataOptions());
    fs::create_directories(app + "/Resources");
    const std::string table = app + "/Resources/Localizable.strings";
    ASSERT_EQ(mkfifo(table.c_str(), 0600), 0);
    const RunResult run = Run({"--smoke-test"}, "offscreen", false);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_NE(run.log.find("The strings table \"" + table + "\" is not a file; it is not used."), std::string::npos);
}

struct FailureCase
{
    const char* name;
    DataOptions data;
    const char* videoDriver;
    const char* const* text; // the fatal window's text; null when none shows
    int exitStatus; // a failed start-up is never reported as success
    std::vector<std::string> ranInOrder;
    std::vector<std::string> notRan;
};

// A data file no screen can be shown without, when missing, is named with
// what to do.
const char* const kMissingFontsText = "The game's data file Fonts.orvx is missing, so the game cannot start.  Build "
                                      "the game again (the build makes the data files) or reinstall it.";
const char* const kMissingDialogsText = "The game's data file Dialogs.orvx is missing, so the game cannot start.  "
                                        "Build the game again (the build makes the data files) or reinstall it.";

TEST_F(ProgramRun, FatalStartUpFailures)
{
    const FailureCase cases[] = {
        {"missing font file",
         {false, true},
         "offscreen",
         &kMissingFontsText,
         1,
         {"Could not open external resource file.", "The text renderer could not be initialized successfully.",
          Entry("ShutdownInput"), Entry("ExitGameDisplayMode"), Entry("SavePreferences"), Entry("SaveHighScores"),
          Entry("DestroyScenarioData"), Entry("DisplayError"), Entry("CleanUp"), Entry("SilenceAllSound"),
          "Program terminated normally."},
         {"The dialogs were initialized successfully.", Entry("StartGameTimer"), Entry("FindAllScenarios")}},
        {"missing title sprite",
         {true, false},
         "offscreen",
         &kProgramResourcesErrorText,
         1,
         {"Could not set up orvx line images.",
          "The background display object could not be initialized successfully.", Entry("SavePreferences"),
          Entry("DisplayError"), Entry("CleanUp"), "Program terminated normally."},
         {"The item indicator object was initialized successfully.", Entry("StartGameTimer")}},
        {"missing dialog file",
         {true, true, -1},
         "offscreen",
         &kMissingDialogsText,
         1,
         {"The dialog list was initialized successfully.", "Could not open external resource file <Dialogs.orvx>.",
          "The dialogs could not be initialized successfully.", Entry("DisplayError"), Entry("CleanUp"),
          "Program terminated normally."},
         {"Dialog 8000 was added successfully.", "The fader list was initialized successfully.",
          Entry("StartGameTimer")}},
        {"dialog file without the progress overlay",
         {true, true, 27},
         "offscreen",
         &kProgramResourcesErrorText,
         1,
         {"Dialog 8000 was added successfully.", "Dialog 32001 was added successfully.",
          "The dialog resource with ID 32002 could not be read.", "Dialog 32002 could not be added successfully.",
          "The dialogs could not be initialized successfully.", Entry("DisplayError"), Entry("CleanUp"),
          "Program terminated normally."},
         {"The fader list was initialized successfully.", Entry("StartGameTimer")}},
        {"no display at all",
         {true, true},
         "no-such-video-driver",
         nullptr,
         1,
         {"The globals were initialized successfully.", Entry("HandleDisplaySelection"),
          "Could not collect the display information or there was no suitable display.",
          "Could not handle display selection.", Entry("CleanUp"), Entry("SilenceAllSound"),
          "Program terminated normally."},
         {Entry("EnterGameDisplayMode"), Entry("DisplayError"), Entry("SavePreferences")}},
        {"display without OpenGL",
         {true, true},
         "dummy",
         &kGameDisplaySetupErrorText,
         1,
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

// With no display to show anything on, the program says so at once instead of
// waiting for a window nobody can see; a smoke test runs unseen on purpose.
TEST_F(ProgramRun, WithoutADisplayTheProgramSaysSoAndEnds)
{
    BuildData(DataOptions());
    struct Case
    {
        std::vector<std::string> arguments;
        int exitStatus;
        bool saysSo;
    };
    for (const Case& c : {Case{{}, 1, true}, Case{{"--smoke-test"}, 0, false}})
    {
        SCOPED_TRACE(c.arguments.empty() ? "plain run" : c.arguments[0]);
        RunOptions options;
        options.arguments = c.arguments;
        options.videoDriver = nullptr;
        const auto start = std::chrono::steady_clock::now();
        const RunResult run = Run(options);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.standardError;
        EXPECT_EQ(run.standardError.find("there is no display to show the game on") != std::string::npos, c.saysSo)
            << run.standardError;
        if (c.saysSo)
        {
            EXPECT_LT(seconds, kAtOnceSeconds);
        }
    }
}

namespace {

// Every record of a container, by type and ID, with the verdict on its byte order.
struct ContainerRecords
{
    bool foreign = false;
    std::map<std::pair<uint32_t, uint32_t>, std::vector<uint8_t>> records;
};

ContainerRecords ReadRecords(const std::string& file)
{
    ContainerRecords read;
    MPath folder;
    FSRef reference{fs::path(file).parent_path().string()};
    MResourceFile container;
    if (!folder.InitializePathFromDirectoryFSRef(&reference) ||
        !container.OpenResourceFile(&folder, fs::path(file).filename().c_str()))
        return read;
    read.foreign = MFile::currentEndianness != MFile::hostEndianness;
    for (uint32_t i = 0; i < container.GetResourceCount(); ++i)
    {
        std::unique_ptr<MResource> resource(container.GetResourceByIndex(i));
        if (resource != nullptr)
            read.records[{resource->GetResourceType(), resource->GetResourceID()}] = std::vector<uint8_t>(
                resource->GetResourceDataPointer(), resource->GetResourceDataPointer() + resource->GetResourceLength());
    }
    container.CloseResourceFile();
    MFile::currentEndianness = MFile::hostEndianness;
    return read;
}

} // namespace

// The X server goes away under a running game (a logout, a crash of the
// server): the game ends at once with a failure status, and the settings file
// stays as the last run wrote it.
TEST_F(ProgramRun, LosingTheXServerEndsTheGameAndKeepsTheSettings)
{
    if (!HaveCommand("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed";
    XServer server;
    RunOptions options;
    ASSERT_NO_FATAL_FAILURE(SmokeTestOn(server, &options));
    const std::string settingsPath = config + "/orvex-saltra/" + kPreferencesFile;
    const ContainerRecords settingsRecords = ReadRecords(settingsPath);
    ASSERT_FALSE(settingsRecords.records.empty());

    options.arguments.clear();
    options.readyText = Entry("StartGameTimer");
    options.whenReady = [&server](pid_t) {
        // Well inside the event loop by then.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        server.Stop();
    };
    const RunResult run = Run(options);
    EXPECT_EQ(run.exitStatus, platform::kDisplayLostStatus) << run.standardError;
    EXPECT_GE(run.secondsAfterReady, 0.0);
    EXPECT_LT(run.secondsAfterReady, kAtOnceSeconds);
    EXPECT_NE(run.standardError.find("the connection to the display was lost"), std::string::npos)
        << run.standardError;
    EXPECT_TRUE(InOrder(run.log, {Entry("StartGameTimer"), "The connection to the display was lost"}));
    // Changes are written when they are made, so the file may have been
    // written again before the display went; it holds what the last run wrote.
    EXPECT_EQ(ReadRecords(settingsPath).records, settingsRecords.records);
    EXPECT_EQ(StoredWords(config, General::kAudioPreferencesID).size(), 13u);
}

// The bounds of what is not black on a screenshot of a black screen.
struct Bounds
{
    uint32_t left = UINT32_MAX, top = UINT32_MAX, right = 0, bottom = 0;
    bool Empty() const { return left > right; }
};

Bounds Drawn(const platform::Picture& picture)
{
    Bounds bounds;
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x)
        {
            const uint8_t* pixel = picture.At(x, y);
            if (pixel[0] + pixel[1] + pixel[2] == 0)
                continue;
            bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x),
                      std::max(bounds.bottom, y)};
        }
    return bounds;
}

// A missing font file is fatal: the window that says so keeps its text inside
// the screen, broken into lines, and a termination signal still ends the
// program while the window waits for OK. The screenshot stays in the build
// tree as fatal-window.png.
TEST_F(ProgramRun, FatalWindowFitsTheScreenAndASignalStillEndsTheProgram)
{
    if (!HaveCommand("Xvfb") || !HaveCommand("import"))
        GTEST_SKIP() << "Xvfb or ImageMagick's import is not installed";
    XServer server;
    RunOptions options;
    ASSERT_NO_FATAL_FAILURE(SmokeTestOn(server, &options));
    fs::remove(data + "/Fonts.orvx");

    options.arguments.clear();
    const std::string screenshot = (fs::current_path() / "fatal-window.png").string();
    platform::Picture picture;
    Bounds window;
    options.errorToStandardError = false;
    options.readyText = Entry("DisplayError");
    options.whenReady = [&](pid_t child) {
        for (int attempt = 0; attempt < 300 && window.Empty(); ++attempt)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (server.Screenshot(screenshot) && platform::ReadPicture(screenshot, picture))
                window = Drawn(picture);
        }
        kill(child, SIGTERM);
    };
    const RunResult run = Run(options);
    EXPECT_EQ(run.exitStatus, platform::kTerminatedStatus) << run.standardError << server.State();
    EXPECT_LT(run.secondsAfterReady, kAtOnceSeconds);
    ASSERT_FALSE(window.Empty()) << "no window showed";
    EXPECT_GT(window.left, 0u);
    EXPECT_LT(window.right, picture.width - 1);
    EXPECT_GT(window.top, 0u);
    EXPECT_LT(window.bottom, picture.height - 1);
    // Several lines of text above the button, not one.
    EXPECT_GT(window.bottom - window.top, 120u);
    EXPECT_LT(window.right - window.left, picture.width / 2);
}

namespace {

// Whether the process has ended (and waits to be reaped).
bool Ended(pid_t child)
{
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string pid, name, state;
    if (!(stat >> pid >> name >> state))
        return true;
    return state == "Z" || state == "X";
}

} // namespace

// A smoke test is attended by nobody, on a display or not: a damaged data
// file's fatal message goes to standard error instead of a window that waits
// for OK, and the run ends with a failure status at once.
TEST_F(ProgramRun, ASmokeTestWithADamagedDataFileEndsWithoutWaitingOnADisplay)
{
    if (!HaveCommand("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed";
    XServer server;
    RunOptions options;
    ASSERT_NO_FATAL_FAILURE(SmokeTestOn(server, &options));
    // The font file cut short in the middle of its records.
    const std::string fonts = data + "/Fonts.orvx";
    fs::resize_file(fonts, fs::file_size(fonts) / 2);

    options.errorToStandardError = false;
    options.readyText = Entry("DisplayError");
    // A run still there 30 s after the message is waiting for someone to
    // press OK: it is ended, which fails the status below.
    options.whenReady = [](pid_t child) {
        for (int waited = 0; waited < 300 && !Ended(child); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(child, SIGTERM);
    };
    const RunResult run = Run(options);
    EXPECT_EQ(run.exitStatus, 1) << run.standardError << server.State();
    EXPECT_NE(run.standardError.find("Orvex Saltra: The game's data file Fonts.orvx is damaged"), std::string::npos)
        << run.standardError;
}

// On a screen the stored choice was not made for, the display choice dialog
// opens, drawn in a TrueType face (anti-aliased: many greys, where the built-in
// bitmap face has one ink); a termination signal answers it with Quit, which is
// no failure. The dialog's picture stays in the build tree as display-dialog.png.
TEST_F(ProgramRun, TheDisplayChoiceDialogIsDrawnInARealFaceAndASignalQuitsIt)
{
    if (!HaveCommand("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed";
    BuildData(DataOptions());
    XServer server;
    ASSERT_TRUE(server.Start(root.Join("xvfb.txt")));
    const std::string picturePath = (fs::current_path() / "display-dialog.png").string();
    fs::remove(picturePath);
    platform::Picture picture;
    RunOptions options;
    options.videoDriver = nullptr;
    options.display = server.display;
    options.environment = {{"ORVEX_DIALOG_SCREENSHOT", picturePath}};
    options.readyText = "Running interactive display selection dialog.";
    options.whenReady = [&](pid_t child) {
        for (int attempt = 0; attempt < 300 && !platform::ReadPicture(picturePath, picture); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(child, SIGTERM);
    };
    const RunResult run = Run(options);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_LT(run.secondsAfterReady, kAtOnceSeconds);
    EXPECT_TRUE(InOrder(run.log, {"Could not handle display selection.", "Program terminated normally."}));
    EXPECT_EQ(run.log.find("could not be opened; the dialog is drawn in the built-in face"), std::string::npos);
    ASSERT_EQ(picture.width, static_cast<uint32_t>(DisplayChoiceDialog::kWidth));
    ASSERT_EQ(picture.height, static_cast<uint32_t>(DisplayChoiceDialog::kHeight));
    // The labels and texts right of the miniature, and the information text below it.
    std::set<uint32_t> colours;
    for (uint32_t y = 10; y < 300; ++y)
        for (uint32_t x = 320; x < 700; ++x)
        {
            const uint8_t* pixel = picture.At(x, y);
            colours.insert(static_cast<uint32_t>(pixel[0]) << 16 | static_cast<uint32_t>(pixel[1]) << 8 | pixel[2]);
        }
    EXPECT_GT(colours.size(), 20u);
}

} // namespace

// Adds a pilot to the preferences file of the Preferences folder in `config`.
::testing::AssertionResult SavePilot(const std::string& config, const char* name)
{
    ScopedEnvironment environment("XDG_CONFIG_HOME", config);
    // The test writes the settings as another run would: what this
    // process saw of them before is forgotten.
    kept_files::Forget();
    SavedGlobals saved(MPreferences::preferences, UserInfo::userInfo);
    MPreferences store;
    if (!store.Initialize(kPreferencesFile) || !store.ReadPreferencesFile())
        return ::testing::AssertionFailure() << "the preferences file could not be read";
    UserInfo pilots;
    if (!pilots.Initialize())
        return ::testing::AssertionFailure() << "the pilots could not be initialized";
    pilots.SetUserInformationFromPreferences();
    uint32_t index = 0;
    if (!pilots.AddUserInformation(name, 0, &index) || !pilots.SetCurrentUserIndex(index))
        return ::testing::AssertionFailure() << "the pilot could not be added";
    pilots.SetPreferencesFromUserInformation();
    if (!store.SavePreferencesFile())
        return ::testing::AssertionFailure() << "the preferences file could not be saved";
    return ::testing::AssertionSuccess() << pilots.numberUsers << " pilots";
}

// The demo data of the build tree, beside the program the tests copy.
std::string BuiltDataFolder()
{
    return (fs::path(ORVEX_PROGRAM_PATH).parent_path() / "Orvex Saltra Data").string();
}

// A user at the real program on an X server: xdotool moves the mouse, clicks
// and types into the game's window; the trace log tells when a screen has
// started. Screenshots of the whole X screen go into the build tree.
class XUser
{
public:
    XUser(const XServer& server, std::function<const std::string&()> log) : server(server), log(std::move(log)) {}

    // Waits until `text` occurs in the trace log after what was seen so far;
    // the search then goes on from behind it.
    bool WaitFor(const std::string& text, double seconds = 60.0)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end)
        {
            const std::string& content = log();
            const size_t found = content.find(text, seen);
            if (found != std::string::npos)
            {
                seen = found + text.size();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    bool FindWindow()
    {
        const std::string output = Output("xdotool search --sync --onlyvisible --name 'Orvex Saltra'");
        window = output.substr(0, output.find('\n'));
        if (window.empty())
            return false;
        // "WIDTH=1024" and "HEIGHT=768" among the lines of the shell form.
        const std::string geometry = Output("xdotool getwindowgeometry --shell " + window);
        const size_t w = geometry.find("WIDTH="), h = geometry.find("HEIGHT=");
        if (w == std::string::npos || h == std::string::npos)
            return false;
        width = std::atoi(geometry.c_str() + w + 6);
        height = std::atoi(geometry.c_str() + h + 7);
        return width >= 800 && height >= 600 && Run("xdotool windowfocus --sync " + window);
    }

    // A click at a point of the 800 x 600 dialog area, centred in the window:
    // the press and the release a few frames apart, as a hand makes them.
    bool ClickDialogPoint(int x, int y)
    {
        const int windowX = x + (width - 800) / 2, windowY = y + (height - 600) / 2;
        return Run("xdotool mousemove --window " + window + " " + std::to_string(windowX) + " " +
                   std::to_string(windowY) + " sleep 0.2 mousedown 1 sleep 0.2 mouseup 1");
    }

    // Opens the main screen's new-game panel with Return. The screen sets its
    // controls once as it starts and again when it takes the key; a key that
    // came while it was still opening is pressed again.
    bool OpenNewGamePanel()
    {
        if (!WaitFor(Entry("MainScreenSetControls")))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            SkipWhatWasLogged();
            if (!Key("Return"))
                return false;
            if (WaitFor(Entry("MainScreenSetControls"), 10.0))
                return true;
        }
        return false;
    }

    // Searches on only from what the log holds now.
    void SkipWhatWasLogged() { seen = log().size(); }

    // Clicks until `text` shows in the log: a loaded machine can take a
    // press and its release within one slow frame of a screen still starting,
    // and a hand would simply click again.
    bool ClickDialogPointUntil(int x, int y, const std::string& text, int tries = 5, double secondsEach = 20.0)
    {
        for (int attempt = 0; attempt < tries; ++attempt)
        {
            if (!ClickDialogPoint(x, y))
                return false;
            if (WaitFor(text, secondsEach))
                return true;
        }
        return false;
    }

    bool Key(const std::string& name) { return Run("xdotool key --window " + window + " " + name); }
    // Holds a key down for a while, as a hand does: the game reads some keys
    // (the pause key among them) from the keyboard's state at each world step.
    bool HoldKey(const std::string& name, double seconds = 0.25)
    {
        return Run("xdotool keydown --window " + window + " " + name + " sleep " + std::to_string(seconds) +
                   " keyup --window " + window + " " + name);
    }
    // Types a text of plain letters, a key at a time.
    bool Type(const std::string& text) { return Run("xdotool type --delay 80 --window " + window + " " + text); }
    // Keys pressed, or released, together (as a player holds the fire keys).
    bool KeysDown(const std::string& names) { return Run("xdotool keydown --window " + window + " " + names); }
    bool KeysUp(const std::string& names) { return Run("xdotool keyup --window " + window + " " + names); }

    bool Screenshot(const std::string& name) const
    {
        fs::create_directories("modeloop");
        return server.Screenshot("modeloop/" + name + ".png");
    }

    // The game window's picture as it shows now.
    bool Grab(screen_reading::Frame* frame) const
    {
        std::string bytes;
        FILE* pipe = popen(("DISPLAY=" + server.display + " import -window " + window + " -depth 8 ppm:- 2>/dev/null").c_str(), "r");
        if (pipe == nullptr)
            return false;
        char buffer[65536];
        size_t got = 0;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            bytes.append(buffer, got);
        pclose(pipe);
        return screen_reading::ReadPortablePixmap(bytes, frame);
    }

private:
    bool Run(const std::string& command) const
    {
        return std::system(("DISPLAY=" + server.display + " " + command + " >/dev/null 2>&1").c_str()) == 0;
    }
    std::string Output(const std::string& command) const
    {
        std::string output;
        FILE* pipe = popen(("DISPLAY=" + server.display + " " + command + " 2>/dev/null").c_str(), "r");
        if (pipe == nullptr)
            return output;
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            output += buffer;
        pclose(pipe);
        return output;
    }

    const XServer& server;
    std::function<const std::string&()> log;
    size_t seen = 0;
    std::string window;
    int width = 0, height = 0;
};

// The demo data and the strings table beside the program, an X server, and a
// first start on it that takes the display choice dialog's first choice
// unseen and keeps it, so that the next run opens the game at once.
void ProgramRun::StartTheDemoOn(XServer& server)
{
    std::error_code error;
    fs::copy(BuiltDataFolder(), data, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << error.message();
    // The strings table turns the dialogs' keys into their captions.
    fs::copy(fs::path(ORVEX_PROGRAM_PATH).parent_path() / "Resources", app + "/Resources",
             fs::copy_options::recursive, error);
    ASSERT_FALSE(error) << error.message();
    ASSERT_TRUE(server.Start(root.Join("xvfb.txt")));
    RunOptions first;
    first.videoDriver = "x11";
    first.display = server.display;
    first.arguments = {"--smoke-test"};
    ASSERT_EQ(Run(first).exitStatus, 0);
}

// A first start, by X key presses and mouse clicks only: Return opens the
// new-game panel, a click on Quick Start goes to the pilots screen (there is
// no pilot yet), where a pilot is named and created without online scores;
// the load screen reads the scenario, the first level's intro movie plays,
// the briefing shows, and Return enters the game mode. There Escape brings
// the pause screen and Return resumes; a second pause and a quit request end
// the program normally. Screenshots in modeloop/: main-menu, new-game-panel,
// pilots, pilots-named, load-screen, movie, briefing, game, paused, resumed.
TEST_F(ProgramRun, AFirstStartGoesThroughThePilotsMovieAndBriefingIntoTheGameAndPauses)
{
    if (!HaveCommand("Xvfb") || !HaveCommand("xdotool") || !HaveCommand("import"))
        GTEST_SKIP() << "Needs Xvfb, xdotool and import";
    XServer server;
    ASSERT_NO_FATAL_FAILURE(StartTheDemoOn(server));

    // Centres of controls of the demo's dialogs, in the dialog area.
    constexpr int kQuickStartX = 410, kQuickStartY = 240;     // main, 34
    constexpr int kOnlineX = 600, kOnlineY = 196;             // pilots, 22
    constexpr int kNameX = 770, kNameY = 138;                 // pilots, 12, behind its text
    constexpr int kCreateX = 675, kCreateY = 358;             // pilots, 13

    std::vector<std::string> failures;
    RunOptions options;
    options.videoDriver = "x11";
    options.display = server.display;
    options.readyText = Entry("MainScreenStart");
    options.whenReady = [&](pid_t child) {
        XUser user(server, [this]() -> const std::string& { return LogSoFar(); });
        // A step that did not happen ends the program: nothing else would.
        auto check = [&failures, child](bool ok, const char* what) {
            if (!ok)
            {
                failures.push_back(what);
                kill(child, SIGTERM);
            }
            return ok;
        };
        auto pause = [](int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); };
        if (!check(user.FindWindow(), "the game window was not found"))
            return;
        pause(1500);
        check(user.Screenshot("main-menu"), "screenshot of the main menu");
        check(user.OpenNewGamePanel(), "the new-game panel did not open");
        pause(500);
        check(user.Screenshot("new-game-panel"), "screenshot of the new-game panel");
        if (!check(user.ClickDialogPointUntil(kQuickStartX, kQuickStartY, Entry("PilotsScreenStart")),
                   "the pilots screen did not start"))
            return;
        pause(1500);
        check(user.Screenshot("pilots"), "screenshot of the pilots screen");
        check(user.ClickDialogPoint(kOnlineX, kOnlineY), "click on the online switch");
        pause(300);
        check(user.ClickDialogPoint(kNameX, kNameY), "click into the name field");
        // The proposed "Player" goes, a key at a time.
        for (int i = 0; i < 6; ++i)
            check(user.Key("BackSpace"), "BackSpace");
        check(user.Type("Tester"), "typing the name");
        pause(400);
        check(user.Screenshot("pilots-named"), "screenshot of the named pilot");
        check(user.ClickDialogPoint(kCreateX, kCreateY), "click on Create");
        if (!check(user.WaitFor(Entry("LoadScreenStart")), "the load screen did not start"))
            return;
        check(user.WaitFor(Entry("ReadScenarioSpriteGraphics")), "the load steps did not begin");
        check(user.Screenshot("load-screen"), "screenshot of the load screen");
        if (!check(user.WaitFor(Entry("MovieScreenStart")), "the intro movie did not start"))
            return;
        pause(900);
        check(user.Screenshot("movie"), "screenshot of the movie");
        if (!check(user.WaitFor(Entry("BriefingScreenStart")), "the briefing did not start"))
            return;
        pause(3500);
        check(user.Screenshot("briefing"), "screenshot of the briefing");
        check(user.Key("Return"), "Return in the briefing");
        if (!check(user.WaitFor(Entry("GameScreenStart")), "the game mode did not start"))
            return;
        pause(1200);
        check(user.Screenshot("game"), "screenshot of the game mode");
        pause(1300);
        check(user.Screenshot("level-one"), "screenshot of level 1");
        check(user.HoldKey("Left", 1.5), "holding Left");
        check(user.Screenshot("level-one-turned"), "screenshot of level 1 after a turn");
        // The default fire keys of the three weapon slots, held: the
        // machine-gun primary streams shots, the power-charge secondary
        // charges and fires when released, the tertiary fires once.
        check(user.KeysDown("space Alt_L Super_L"), "pressing the fire keys");
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        check(user.Screenshot("level-one-firing"), "screenshot of level 1 while firing");
        check(user.KeysUp("space Alt_L Super_L"), "releasing the fire keys");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        check(user.Screenshot("level-one-fired"), "screenshot of level 1 after the release");
        check(user.HoldKey("Escape"), "Escape in the game");
        if (!check(user.WaitFor(Entry("PausedScreenStart")), "the pause screen did not start"))
            return;
        pause(1500);
        check(user.Screenshot("paused"), "screenshot of the pause screen");
        check(user.Key("Return"), "Return on the pause screen");
        if (!check(user.WaitFor(Entry("RestartPausedGame")), "the game did not resume"))
            return;
        pause(1000);
        check(user.Screenshot("resumed"), "screenshot of the resumed game");
        check(user.HoldKey("Escape"), "Escape in the game again");
        if (!check(user.WaitFor(Entry("PausedScreenStart")), "the pause screen did not come again"))
            return;
        pause(800);
        kill(child, SIGTERM);
    };
    const RunResult run = Run(options);
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure << "\n"
                      << server.State() << "\nThe end of the log:\n"
                      << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    std::vector<std::string> expected = {Entry("MainScreenStart"), Entry("StartGame"), Entry("PilotsScreenStart"),
                                         Entry("PilotsScreenFinishPilotCreation"), Entry("LoadScreenStart"),
                                         Entry("StartScenarioLoad")};
    for (const char* step : {"ReadScenarioDescription", "ReadScenarioGameLevels", "ReadScenarioAircraftProgression"})
        expected.push_back(Entry(step));
    for (const std::string& text :
         {Entry("EndScenarioLoad"), Entry("SetUpNextGameStage"), Entry("BeginNewGame"), Entry("MovieScreenSetUp"),
          Entry("MovieScreenStart"), Entry("BriefingScreenStart"), Entry("BriefingScreenSetUp"),
          Entry("GameScreenStart"), Entry("PausedScreenStart"), Entry("GameScreenStart"),
          Entry("RestartPausedGame"), Entry("PausedScreenStart"), Entry("HandleQuitApplicationEvent"),
          std::string("Leaving the event loop for the quit mode."), std::string("Program terminated normally.")})
        expected.push_back(text);
    EXPECT_TRUE(InOrder(run.log, expected));
    EXPECT_EQ(run.log.find("is not built yet; a stand-in"), std::string::npos);
}

// In the game, a click on the in-game dialog's abandon button ends the game
// and goes back to the main menu.
TEST_F(ProgramRun, TheAbandonButtonEndsTheGameAndReturnsToTheMainMenu)
{
    if (!HaveCommand("Xvfb") || !HaveCommand("xdotool") || !HaveCommand("import"))
        GTEST_SKIP() << "Needs Xvfb, xdotool and import";
    XServer server;
    ASSERT_NO_FATAL_FAILURE(StartTheDemoOn(server));
    ASSERT_TRUE(SavePilot(config, "Tester"));

    constexpr int kQuickStartX = 410, kQuickStartY = 240; // main, 34
    constexpr int kAbandonX = 741, kAbandonY = 22;        // game, 0
    std::vector<std::string> failures;
    RunOptions options;
    options.videoDriver = "x11";
    options.display = server.display;
    options.readyText = Entry("MainScreenStart");
    options.whenReady = [&](pid_t child) {
        XUser user(server, [this]() -> const std::string& { return LogSoFar(); });
        auto check = [&failures, child](bool ok, const char* what) {
            if (!ok)
            {
                failures.push_back(what);
                kill(child, SIGTERM);
            }
            return ok;
        };
        if (!check(user.FindWindow(), "the game window was not found"))
            return;
        if (!check(user.OpenNewGamePanel(), "the new-game panel did not open"))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (!check(user.ClickDialogPointUntil(kQuickStartX, kQuickStartY, Entry("StartGame")), "click on Quick Start"))
            return;
        if (!check(user.WaitFor(Entry("BriefingScreenStart"), 120.0), "the briefing did not start"))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        check(user.Key("Return"), "Return in the briefing");
        if (!check(user.WaitFor(Entry("GameScreenStart")), "the game mode did not start"))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        if (!check(user.ClickDialogPointUntil(kAbandonX, kAbandonY, Entry("GameScreenEnd")), "the game did not end"))
            return;
        if (!check(user.WaitFor(Entry("MainScreenStart")), "the main menu did not come back"))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        check(user.Screenshot("abandoned"), "screenshot of the main menu after abandoning");
        kill(child, SIGTERM);
    };
    const RunResult run = Run(options);
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure << "\n"
                      << server.State() << "\nThe end of the log:\n"
                      << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(InOrder(run.log, {Entry("GameScreenStart"), Entry("GameScreenEnd"), Entry("MainScreenStart"),
                                  std::string("Program terminated normally.")}));
    EXPECT_EQ(run.log.find(Entry("PausedScreenStart")), std::string::npos);
    EXPECT_EQ(run.log.find(Entry("ScoresScreenStart")), std::string::npos);
}

// The program reads the saved games and the score tables at start-up and
// writes the score tables at shutdown: the data builder's big-endian samples
// are read, the score file comes back in this host's order with the same
// tables and pictures, and a second run leaves both unchanged.
TEST_F(ProgramRun, SavedGamesAndScoreTablesSurviveARestart)
{
    BuildData(DataOptions());
    const std::string folder = config + "/orvex-saltra";
    const std::string games = folder + "/org.orvex.saltra.games";
    const std::string scores = folder + "/org.orvex.saltra.scores";
    fs::create_directories(folder);
    fs::copy_file("Orvex Saltra Fixtures/Fixture big-endian.games", games);
    fs::copy_file("Orvex Saltra Fixtures/Fixture big-endian.scores", scores);
    const std::string gamesBefore = TempFolder::ReadFile(games);
    const ContainerRecords sample = ReadRecords(scores);
    ASSERT_EQ(sample.records.size(), 9u); // three tables, six pictures

    RunResult run = Run({"--smoke-test"}, "offscreen", false);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(InOrder(run.log, {Entry("ReadHighScores"), "Number of score table resources now 3.",
                                  Entry("ReadSavedGamesFile"), "Number of saved game resources now 3.",
                                  Entry("SaveHighScores")}))
        << run.log.substr(0, 4000);
    const ContainerRecords first = ReadRecords(scores);
    EXPECT_FALSE(first.foreign);
    // A file of the other byte order keeps the pictures of each table's first five entries only.
    ASSERT_EQ(first.records.size(), sample.foreign ? 6u : 9u);
    for (const auto& [key, bytes] : first.records)
    {
        const std::vector<uint8_t>& stored = sample.records.at(key);
        ASSERT_EQ(bytes.size(), stored.size()) << key.second;
        if (key.first == ScoreTableLayout::kType)
        {
            // The same table, its numbers in this host's order.
            ScoreTablePropertiesResource table{};
            ASSERT_TRUE(RecordLayout::Read(stored.data(), stored.size(), ScoreTableLayout::kFields, sample.foreign,
                                           table));
            for (uint32_t e = ScoreTableLayout::kForeignPictureEntries; sample.foreign && e < 20; e++)
                table.entries[e].pictureID = ScoreTableLayout::kNone;
            EXPECT_EQ(std::memcmp(bytes.data(), &table, sizeof(table)), 0) << key.second;
        }
        else
        {
            // The same picture.
            EXPECT_TRUE(std::equal(bytes.begin() + 32, bytes.end(), stored.begin() + 32)) << key.second;
        }
    }
    // Nothing changed a saved game: its file is not written.
    EXPECT_EQ(TempFolder::ReadFile(games), gamesBefore);

    run = Run({"--smoke-test"}, "offscreen", false);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(ReadRecords(scores).records, first.records);
    EXPECT_EQ(TempFolder::ReadFile(games), gamesBefore);
}

namespace {

// A test pilot at the keyboard of the running game, who looks at the screen
// as a person would: the guns (Space) stay held, the arrow keys turn. Until
// the magenta arrow of the warp point shows it patrols in circles that widen
// and close again, into the enemies that hunt it. Then it homes on the warp
// the way a missile does, from the arrow alone: the arrow stands where the
// line from the aircraft to the warp point meets the screen's border, so
// while the aircraft is off the straight course that line turns, and the
// pilot turns the same way (a few times as far); on the straight course the
// line stands still. It needs no course of its own for that, which the
// ground's scroll cannot give where the view stops at the map's edge (the
// warp often opens near one). Once the arrow is gone (the warp point is on
// the screen) it holds its course.
class TestPilot
{
public:
    explicit TestPilot(XUser& user) : user(user) {}

    // Flies until `done` holds or `seconds` have passed; true when it held.
    // `warpShows` is called once, when the warp point's arrow first shows.
    bool FlyUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& warpShows)
    {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        warpSeen = false;
        bool announced = false;
        bool bearingKnown = false;
        double bearing = 0.0;
        int stillLooks = 0;
        while (std::chrono::duration<double>(Clock::now() - start).count() < seconds)
        {
            if (done())
                return true;
            // Two looks a moment apart: the ground moves far enough to tell the course.
            screen_reading::Frame before, after;
            const bool looked = user.Grab(&before);
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            if (!looked || !user.Grab(&after))
            {
                // Blind for a moment: fly on as before.
                if (!warpSeen)
                    Patrol(std::chrono::duration<double>(Clock::now() - start).count());
                continue;
            }
            double ax = 0.0, ay = 0.0;
            // The arrow stands 32 pixels in from the screen's edge; magenta
            // further in is something else (a goody's glow over the sea), and
            // so are the radar's enemy blips in the top right corner.
            const bool arrow =
                screen_reading::Centroid(after, screen_reading::Magenta, kRadarBottom, 12, 120.0, &ax, &ay) &&
                NearTheEdge(after, ax, ay);
            if (arrow)
            {
                warpSeen = true;
                if (!announced && warpShows)
                    warpShows();
                announced = true;
            }
            if (!warpSeen)
            {
                Patrol(std::chrono::duration<double>(Clock::now() - start).count());
                continue;
            }
            if (!arrow)
            {
                // The warp point is on the screen: straight on into it.
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                continue;
            }
            const double now = std::atan2(ay - after.height / 2.0, ax - after.width / 2.0);
            const double turned = bearingKnown ? std::remainder(now - bearing, 2.0 * M_PI) : 0.0;
            bearingKnown = true;
            bearing = now;
            if (std::fabs(turned) > kBearingNoise)
            {
                stillLooks = 0;
                // A larger turn of the screen's angle is the right key (rows grow downward).
                user.HoldKey(turned > 0.0 ? "Right" : "Left", std::min(0.6, kGain * std::fabs(turned) / kTurnRate));
                continue;
            }
            // The line stands still: on course for the warp, or straight away
            // from it. The ground's scroll tells the two apart where it moves.
            int shiftX = 0, shiftY = 0;
            if (++stillLooks >= 3 && screen_reading::ContentShift(before, after, 64, kPanelHeight, &shiftX, &shiftY) &&
                (shiftX != 0 || shiftY != 0))
            {
                // The aircraft flies against the ground's scroll (screen rows grow downward).
                const double flyX = -shiftX, flyY = -shiftY;
                const double wantX = ax - after.width / 2.0, wantY = ay - after.height / 2.0;
                if (flyX * wantX + flyY * wantY < 0.0)
                {
                    stillLooks = 0;
                    user.HoldKey("Right", 0.6);
                    continue;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return done();
    }

    bool warpSeen = false;

private:
    static bool NearTheEdge(const screen_reading::Frame& f, double x, double y)
    {
        constexpr double kBand = 96.0;
        return x < kBand || y < kPanelHeight + kBand || x > f.width - kBand || y > f.height - kBand;
    }
    // A turn held for a share of each half second that falls from 60 % to
    // 10 % over 30 s and starts again: circles that widen and close.
    void Patrol(double elapsed)
    {
        const double share = 0.6 - 0.5 * std::fmod(elapsed, 30.0) / 30.0;
        user.HoldKey("Left", 0.5 * share);
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(500.0 * (1.0 - share))));
    }

    static constexpr int kPanelHeight = 80;    // the information panel's rows at the top
    static constexpr int kRadarBottom = 220;   // the radar's box in the top right corner ends above
    static constexpr double kTurnRate = 2.0;   // radians a second, about the Kestrel's
    static constexpr double kGain = 4.0;       // turns this many times as far as the line turned
    static constexpr double kBearingNoise = 0.01; // radians: the arrow's centroid wavers this much
    XUser& user;
};

// The pilot's count of enemy aircraft destroyed, as the program stored it.
uint32_t StoredEnemyAircraftDestroyed(const std::string& config)
{
    ScopedEnvironment environment("XDG_CONFIG_HOME", config);
    // The test writes the settings as another run would: what this
    // process saw of them before is forgotten.
    kept_files::Forget();
    SavedGlobals saved(MPreferences::preferences, UserInfo::userInfo);
    MPreferences store;
    if (!store.Initialize(kPreferencesFile) || !store.ReadPreferencesFile())
        return 0;
    UserInfo pilots;
    if (!pilots.Initialize())
        return 0;
    pilots.SetUserInformationFromPreferences();
    const UserInformation* pilot = pilots.GetUserInformation();
    // Statistics counter 9: enemy aircraft destroyed.
    return pilot != nullptr ? pilot->counters[8] : 0;
}

} // namespace

// A person plays the demo with the keyboard: from the main menu a pilot's
// quick start goes through the briefing into level 1, where the pilot flies
// with the guns held, shoots enemy aircraft down, follows the warp point's
// arrow into the warp and arrives at level 2's briefing and level 2. With
// ORVEX_FULL_PLAY_THROUGH set it plays on through levels 2 and 3 to the win
// screen and back to the main menu (several minutes). Screenshots in
// modeloop/: play-level-one, play-combat, play-warp-open, play-level-two-
// briefing, play-level-two, and play-level-three, play-win, play-menu-again.
TEST_F(ProgramRun, APilotFliesTheDemoThroughTheWarpWithTheKeyboard)
{
    // The game steps a fixed 10 ms of game time per pass of its loop, so on a
    // busy machine, where the sanitized build makes few passes a second, a
    // level takes many times its game time: the flight time allowed is wide,
    // and a pilot that gets through is done as soon as it does.
    constexpr double kFlightSeconds = 1800.0;
    if (!HaveCommand("Xvfb") || !HaveCommand("xdotool") || !HaveCommand("import"))
        GTEST_SKIP() << "Needs Xvfb, xdotool and import";
    const bool fullRun = std::getenv("ORVEX_FULL_PLAY_THROUGH") != nullptr;
    XServer server;
    ASSERT_NO_FATAL_FAILURE(StartTheDemoOn(server));
    ASSERT_TRUE(SavePilot(config, "Tester"));

    constexpr int kQuickStartX = 410, kQuickStartY = 240; // main, 34
    std::vector<std::string> failures;
    RunOptions options;
    options.videoDriver = "x11";
    options.display = server.display;
    options.readyText = Entry("MainScreenStart");
    // The software renderer's time is most of a pass: here it may use more
    // than one core (the run forgives the leak checker's crash among Mesa's
    // ending threads, as every run does).
    options.environment = {{"LP_NUM_THREADS", "4"}};
    options.whenReady = [&](pid_t child) {
        XUser user(server, [this]() -> const std::string& { return LogSoFar(); });
        auto check = [&failures, child](bool ok, const std::string& what) {
            if (!ok)
            {
                failures.push_back(what);
                kill(child, SIGTERM);
            }
            return ok;
        };
        auto pause = [](int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); };
        // Counts the times `text` is in the log, each count going on from
        // where the last one of that text stopped.
        std::map<std::string, std::pair<size_t, size_t>> counted;
        auto logCount = [this, &counted](const std::string& text) {
            const std::string& log = LogSoFar();
            auto& [at, count] = counted[text];
            for (size_t found = log.find(text, at); found != std::string::npos; found = log.find(text, found + 1))
            {
                ++count;
                at = found + 1;
            }
            // No match starts before the last text.size() - 1 bytes, which a
            // line still being written may complete.
            if (log.size() >= text.size())
                at = std::max(at, log.size() - text.size() + 1);
            return count;
        };
        if (!check(user.FindWindow(), "the game window was not found"))
            return;
        if (!check(user.OpenNewGamePanel(), "the new-game panel did not open"))
            return;
        pause(500);
        if (!check(user.ClickDialogPointUntil(kQuickStartX, kQuickStartY, Entry("StartGame")), "click on Quick Start"))
            return;
        TestPilot pilot(user);
        const int levels = fullRun ? 3 : 2;
        for (int level = 1; level <= levels; ++level)
        {
            const std::string number = std::to_string(level);
            if (!check(user.WaitFor(Entry("BriefingScreenStart"), 120.0), "the briefing of level " + number))
                return;
            pause(1500);
            if (level > 1)
                check(user.Screenshot("play-level-" + std::string(level == 2 ? "two" : "three") + "-briefing"),
                      "screenshot of a briefing");
            check(user.Key("Return"), "Return in the briefing");
            if (!check(user.WaitFor(Entry("GameScreenStart")), "the game mode of level " + number))
                return;
            pause(1500);
            check(user.Screenshot(level == 1 ? "play-level-one" : level == 2 ? "play-level-two" : "play-level-three"),
                  "screenshot of a level");
            if (level == levels && !fullRun)
                break;
            check(user.KeysDown("space"), "pressing Space");
            const size_t nextLevels = logCount(Entry("BeginNextLevel"));
            const size_t wins = logCount(Entry("WinScreenStart"));
            auto levelLeft = [&] {
                return logCount(Entry("BeginNextLevel")) > nextLevels || logCount(Entry("WinScreenStart")) > wins;
            };
            bool combatShot = false;
            bool escortShot = false;
            std::chrono::steady_clock::time_point escortSeen{};
            const auto begun = std::chrono::steady_clock::now();
            auto warpShows = [&] {
                std::printf("Level %d: the warp point showed after %.0f s of flight.\n", level,
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
                check(user.Screenshot("play-warp-open-" + number), "screenshot of the warp");
            };
            // A first stretch of flight, then a look at the fight.
            pilot.FlyUntil(
                [&] {
                    // Escorts, when the pilot has flown into a mega-escort goody.
                    if (!escortShot && logCount(Entry("StartSpecialMegaEscort")) > 0)
                    {
                        if (escortSeen == std::chrono::steady_clock::time_point{})
                            escortSeen = std::chrono::steady_clock::now();
                        else if (std::chrono::steady_clock::now() - escortSeen > std::chrono::milliseconds(1500))
                        {
                            escortShot = true;
                            user.Screenshot("play-escorts");
                        }
                    }
                    if (!combatShot && level == 1 &&
                        std::chrono::steady_clock::now() - begun > std::chrono::seconds(30))
                    {
                        combatShot = true;
                        user.Screenshot("play-combat");
                    }
                    return levelLeft();
                },
                kFlightSeconds, warpShows);
            check(user.KeysUp("space"), "releasing Space");
            if (!check(levelLeft(), "level " + number + " was not left through the warp" +
                                        (pilot.warpSeen ? " (the warp point showed)" : " (no warp point showed)")))
                return;
        }
        if (fullRun)
        {
            if (!check(user.WaitFor(Entry("WinScreenStart"), 60.0), "the win screen did not start"))
                return;
            pause(1000);
            check(user.Screenshot("play-win"), "screenshot of the win screen");
            // OK (Return) on the win screen shows the scores, Return there the main menu.
            check(user.Key("Return"), "Return on the win screen");
            if (!check(user.WaitFor(Entry("ScoresScreenStart"), 60.0), "the scores did not follow the win screen"))
                return;
            pause(1500);
            check(user.Key("Return"), "Return on the scores screen");
            if (!check(user.WaitFor(Entry("MainScreenStart"), 60.0), "the main menu did not come back"))
                return;
            pause(1500);
            check(user.Screenshot("play-menu-again"), "screenshot of the main menu");
        }
        kill(child, SIGTERM);
    };
    const auto started = std::chrono::steady_clock::now();
    const RunResult run = Run(options);
    std::printf("The play-through took %.0f s.\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure << "\n"
                      << server.State() << "\nThe end of the log (all of it in modeloop/play-log.txt):\n"
                      << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0);
    if (!failures.empty())
        std::ofstream("modeloop/play-log.txt", std::ios::binary) << run.log;
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    std::vector<std::string> expected = {Entry("MainScreenStart"), Entry("BeginNewGame"),
                                         Entry("BriefingScreenStart"), Entry("GameScreenStart"),
                                         Entry("BeginNextLevel"),  Entry("BriefingScreenStart"),
                                         Entry("GameScreenStart")};
    if (fullRun)
        for (const std::string& text : {Entry("BeginNextLevel"), Entry("BriefingScreenStart"),
                                        Entry("GameScreenStart"), Entry("WinScreenStart"), Entry("ScoresScreenStart"),
                                        Entry("MainScreenStart")})
            expected.push_back(text);
    EXPECT_TRUE(InOrder(run.log, expected));
    // Level 1 is left only with enemy aircraft shot down, and the pilot's record counts them.
    EXPECT_GT(StoredEnemyAircraftDestroyed(config), 0u);
    // It is flown through with fuel to spare: the tank never came near dry
    // before the warp took the aircraft to level 2.
    const std::string firstLevel = run.log.substr(0, run.log.find(Entry("BeginNextLevel")));
    for (const char* warning : {"Message \"Fuel level critical !\"", "Message \"You are out of fuel !\""})
        EXPECT_EQ(firstLevel.find(warning), std::string::npos) << warning;
}

// The credits and the scores from the main menu, by X clicks and keys: the
// options panel's Credits button starts the credits, Return goes back; the
// High Scores button shows the scores screen, which tells a pilot-less player
// that online scores are off, and Return goes back again. Screenshots in
// modeloop/: credits, scores-from-menu.
TEST_F(ProgramRun, TheCreditsAndTheScoresOpenFromTheMainMenuAndReturn)
{
    if (!HaveCommand("Xvfb") || !HaveCommand("xdotool") || !HaveCommand("import"))
        GTEST_SKIP() << "Needs Xvfb, xdotool and import";
    XServer server;
    ASSERT_NO_FATAL_FAILURE(StartTheDemoOn(server));

    // Centres of the main dialog's buttons, in the dialog area.
    constexpr int kOptionsX = 150, kOptionsY = 340;       // 1
    constexpr int kHighScoresX = 150, kHighScoresY = 390; // 2
    constexpr int kCreditsX = 410, kCreditsY = 440;       // 10

    std::vector<std::string> failures;
    RunOptions options;
    options.videoDriver = "x11";
    options.display = server.display;
    options.readyText = Entry("MainScreenStart");
    options.whenReady = [&](pid_t child) {
        XUser user(server, [this]() -> const std::string& { return LogSoFar(); });
        auto check = [&failures, child](bool ok, const char* what) {
            if (!ok)
            {
                failures.push_back(what);
                kill(child, SIGTERM);
            }
            return ok;
        };
        auto pause = [](int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); };
        if (!check(user.FindWindow(), "the game window was not found"))
            return;
        // The main screen acts on no click until its opening transition is
        // over, which takes longer on a loaded machine.
        // The screen sets its controls once as it starts; a click on Options
        // that is taken sets them again.
        if (!check(user.WaitFor(Entry("MainScreenSetControls")), "the main screen did not set its controls"))
            return;
        pause(4000);
        user.SkipWhatWasLogged();
        if (!check(user.ClickDialogPointUntil(kOptionsX, kOptionsY, Entry("MainScreenSetControls")),
                   "the options did not open"))
            return;
        pause(500);
        if (!check(user.ClickDialogPointUntil(kCreditsX, kCreditsY, Entry("CreditsScreenStart")),
                   "the credits did not start"))
            return;
        pause(3500);
        check(user.Screenshot("credits"), "screenshot of the credits");
        check(user.Key("Return"), "Return on the credits");
        if (!check(user.WaitFor(Entry("MainScreenStart")), "the credits did not return to the main screen"))
            return;
        pause(4000);
        if (!check(user.ClickDialogPointUntil(kHighScoresX, kHighScoresY, Entry("ScoresScreenStart")),
                   "the scores screen did not start"))
            return;
        pause(1500);
        check(user.Screenshot("scores-from-menu"), "screenshot of the scores screen");
        check(user.Key("Return"), "Return on the scores screen");
        if (!check(user.WaitFor(Entry("MainScreenStart")), "the scores did not return to the main screen"))
            return;
        pause(500);
        kill(child, SIGTERM);
    };
    const RunResult run = Run(options);
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure << "\n"
                      << server.State() << "\nThe end of the log:\n"
                      << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(InOrder(run.log, {Entry("MainScreenStart"), Entry("CreditsScreenStart"), Entry("MainScreenStart"),
                                  Entry("ScoresScreenStart"), Entry("MainScreenStart"),
                                  std::string("Program terminated normally.")}));
    EXPECT_EQ(run.log.find("is not built yet; a stand-in"), std::string::npos);
}

// A request from outside to end the game (SIGTERM; SIGHUP, the session's
// end) is the quit application event: the song pauses, the effects are not
// silenced, the main screen fades out and the game ends through its quit path
// with status 0. Files named on the command line are the open documents event
// after the open application event: counted and logged, never opened (the
// first is a pipe, whose opening would wait for a writer).
TEST_F(ProgramRun, ASignalEndsTheGameThroughTheQuitEvent)
{
    std::error_code error;
    fs::copy(BuiltDataFolder(), data, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << error.message();
    fs::copy(fs::path(ORVEX_PROGRAM_PATH).parent_path() / "Resources", app + "/Resources",
             fs::copy_options::recursive, error);
    ASSERT_FALSE(error) << error.message();
    const std::string pipe = root.Join("Second Front.orvx");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (int signalNumber : {SIGTERM, SIGHUP})
    {
        SCOPED_TRACE(strsignal(signalNumber));
        RunOptions options;
        options.videoDriver = "offscreen";
        options.arguments = {pipe, "--", "-Not There.orvx"};
        options.readyText = Entry("MainScreenStart");
        options.whenReady = [signalNumber](pid_t child) { kill(child, signalNumber); };
        const RunResult run = Run(options);
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        EXPECT_TRUE(InOrder(run.log, {Entry("StartGameTimer"), Entry("HandleOpenApplicationEvent"),
                                      Entry("HandleOpenDocumentsEvent"), "Number of files submitted: 2",
                                      "Got a bizarre request to open a file.", Entry("MainScreenStart"),
                                      "Asked from outside to end: the quit application event is sent.",
                                      Entry("HandleQuitApplicationEvent"), "Song paused.",
                                      "Leaving the event loop for the quit mode."}))
            << run.log.substr(run.log.size() > 4000 ? run.log.size() - 4000 : 0);
        EXPECT_TRUE(InOrder(run.log, Joined({"Leaving the event loop for the quit mode."}, kShutdownOrder)));
        EXPECT_EQ(run.log.find("Got a Quit command."), std::string::npos);
        // Nothing silenced the sound before the event loop ended.
        const size_t quitAt = run.log.find(Entry("HandleQuitApplicationEvent"));
        const size_t leftAt = run.log.find("Leaving the event loop for the quit mode.", quitAt);
        ASSERT_NE(leftAt, std::string::npos);
        EXPECT_EQ(run.log.substr(quitAt, leftAt - quitAt).find(Entry("SilenceAllSound")), std::string::npos);
        EXPECT_EQ(run.log.substr(quitAt, leftAt - quitAt).find(Entry("TakeSoundOutOfService")), std::string::npos);
    }
}

// The help names the files the game takes; an option it does not know is
// refused before anything starts.
TEST_F(ProgramRun, TheHelpNamesTheFilesAndAnUnknownOptionIsRefused)
{
    const RunResult help = Run({"--help"}, "offscreen", false);
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.standardOutput.find("[--] [FILE...]"), std::string::npos) << help.standardOutput;
    EXPECT_NE(help.standardOutput.find("SIGTERM"), std::string::npos) << help.standardOutput;
    EXPECT_NE(help.standardOutput.find("2 for an unknown option"), std::string::npos) << help.standardOutput;
    for (const char* option : {"--files", "-x"})
    {
        const RunResult refused = Run({"game.orvx", option}, "offscreen", false);
        EXPECT_EQ(refused.exitStatus, 2) << option;
        EXPECT_NE(refused.standardError.find(std::string("unknown option ") + option), std::string::npos)
            << refused.standardError;
        EXPECT_TRUE(refused.log.empty()) << "nothing started";
    }
}
