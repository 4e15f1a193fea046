// The program's entry point: start-up in its fixed order, the event loop, and
// the shutdown that belongs to the way start-up ended.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DataFileTrouble.h"
#include "DisplayControl.h"
#include "ErrorDisplay.h"
#include "EventHandlers.h"
#include "GLBuffer.h"
#include "GameGlobals.h"
#include "GameInitialize.h"
#include "GameLoop.h"
#include "General.h"
#include "Input.h"
#include "KeptFiles.h"
#include "Logger.h"
#include "MWindow.h"
#include "PlatformAppleEvents.h"
#include "PlatformClock.h"
#include "PlatformEventLoop.h"
#include "PlatformFFmpeg.h"
#include "PlatformGLContext.h"
#include "PlatformMessageBox.h"
#include "PlatformPicture.h"
#include "PlatformVideo.h"
#include "Preferences.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "ScoreLibraryLog.h"
#include "ShellServicesInstall.h"
#include "World.h"

namespace {

constexpr uint32_t kWantedGameWidth = 1024;
constexpr uint32_t kWantedGameHeight = 768;
// Loop passes of a smoke test before it asks to quit.
constexpr int kSmokeTestPasses = 5;

const char kUsage[] =
    "Usage: orvex-saltra [--smoke-test] [--] [FILE...]\n"
    "\n"
    "  --smoke-test  start up as usual, run a few passes of the event loop, then\n"
    "                quit through the ordinary quit path and shut down; prints\n"
    "                the time from start to the first pass of the loop. Ends\n"
    "                with status 1 when start-up failed before the loop ran.\n"
    "                When the display choice dialog would open (first start,\n"
    "                changed displays), its first choice is taken unseen.\n"
    "                With ORVEX_DIALOG_SCREENSHOT=<file.png> in the environment\n"
    "                the display choice dialog, as first drawn, is saved there.\n"
    "                With ORVEX_SMOKE_SCREENSHOT=<file.png> in the environment\n"
    "                the frame on screen at the first pass is saved there.\n"
    "  --help        show this text.\n"
    "  --            the arguments after it are files, also those that begin\n"
    "                with -.\n"
    "  FILE...       files handed to the game to open. The game opens no\n"
    "                documents: it notes in its trace log how many were named\n"
    "                and whether the first one exists, and starts as usual.\n"
    "\n"
    "SIGTERM, SIGINT and SIGHUP ask the game to end: the song pauses, the\n"
    "screen fades out and the game quits as from its Quit command.\n"
    "\n"
    "Exit status: 0 after a normal quit, 1 when start-up failed, no display\n"
    "could be reached, or the settings and pilots, the saved games or the score\n"
    "tables could not be saved at quit (the final save failed, nothing could be\n"
    "saved in the settings folder, or a file there could not be read or was\n"
    "changed by another program while the game ran; stderr says which and\n"
    "why), 2 for an unknown option, 3 when the connection to the display was\n"
    "lost, 4 when a termination signal had to end the program before its quit\n"
    "path finished.\n";

double processStart = 0.0;

// The frame on screen, read back from the front buffer, as a PNG file.
void SaveScreenshot(const char* path)
{
    const int width = glBuffer.drawableWidth;
    const int height = glBuffer.drawableHeight;
    if (glBuffer.initialized == 0 || width <= 0 || height <= 0)
        return;
    platform::Picture picture;
    picture.Resize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glReadBuffer(GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glReadBuffer(GL_BACK);
    // OpenGL rows run bottom to top.
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.At(0, static_cast<uint32_t>(y)),
                    rows.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4,
                    static_cast<size_t>(width) * 4);
    std::string reason;
    if (!platform::WritePicture(path, picture, &reason))
        std::fprintf(stderr, "orvex-saltra: the screenshot could not be saved: %s\n", reason.c_str());
}

// The display is gone: the trace log says so and is closed; nothing else can
// run safely, so the settings file stays as it was last written.
void OnDisplayLost()
{
    LOG_MESSAGE("The connection to the display was lost; the program ends at once.");
    StopRoutingScoreLibraryDiagnostics();
    logFile.CloseLogFile();
}

void ReportFirstPass()
{
    std::printf("First event loop pass after %.1f ms.\n", (platform::CurrentSeconds() - processStart) * 1000.0);
    std::fflush(stdout);
    const char* screenshot = std::getenv("ORVEX_SMOKE_SCREENSHOT");
    if (screenshot != nullptr && screenshot[0] != '\0')
        SaveScreenshot(screenshot);
}

const char kPreferencesNotSavedText[] =
    "orvex-saltra: the settings and pilots could not be saved (is the disk full or the Preferences folder "
    "read-only?); the changes of this run are lost.\n";
const char kSavedGamesNotSavedText[] =
    "orvex-saltra: the saved games could not be saved (is the disk full or the Preferences folder "
    "read-only?); the games saved in this run are lost.\n";
const char kKeptFileUnreadText[] =
    "orvex-saltra: the file %s could not be read: %s It was left as it is, and nothing of this run was "
    "saved to it.\n";
const char kScoresNotSavedText[] =
    "orvex-saltra: the score tables could not be saved (is the disk full or the Preferences folder "
    "read-only?); the scores of this run are lost.\n";
const char kNothingSavedText[] = "orvex-saltra: nothing of this run was saved. %s\n";
const char kKeptFileChangedText[] =
    "orvex-saltra: the file %s was changed by another program while the game ran. It was left as it is, and "
    "this run's copy was saved beside it as %s.\n";
const char kKeptFileChangedNotRemovedText[] =
    "orvex-saltra: the file %s was changed by another program while the game ran. It was left as it is.\n";

enum class StartUpEnd
{
    normal,
    primaryFailed,
    displayControlFailed,
    displaySelectionFailed,
    displayModeFailed,
    secondaryFailed
};

} // namespace

int main(int argc, char* argv[])
{
    processStart = platform::CurrentSeconds();
    bool smokeTest = false;
    // The files named on the command line, for the open documents event.
    std::vector<const char*> documents;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i)
    {
        if (optionsEnded || argv[i][0] != '-' || argv[i][1] == '\0')
            documents.push_back(argv[i]);
        else if (std::strcmp(argv[i], "--") == 0)
            optionsEnded = true;
        else if (std::strcmp(argv[i], "--smoke-test") == 0)
        {
            smokeTest = true;
            // Nobody is there to answer the display choice dialog, nor to
            // close a fatal error's window: its text goes to standard error.
            DisplayControl::acceptDialogDefault = 1;
            platform::SetUnattended(true);
        }
        else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        else
        {
            std::fprintf(stderr, "orvex-saltra: unknown option %s\n\n", argv[i]);
            std::fputs(kUsage, stderr);
            return 2;
        }
    }

    platform::InstallTerminationHandling();
    platform::SetDisplayLostHandler(&OnDisplayLost);
    // The OpenGL driver stays loaded for the whole run: unloading it when the
    // drawing context goes strands the driver's own memory.
    platform::PlatformGLContext::KeepDriverLoaded();
    // Never wait for a window that no one can see (a smoke test runs unseen on purpose).
    if (!smokeTest && platform::VideoOutputUnseen())
    {
        std::fputs("orvex-saltra: there is no display to show the game on: no X server or Wayland compositor "
                   "could be reached (is DISPLAY or WAYLAND_DISPLAY set?). Use --smoke-test for a run without "
                   "a display.\n",
                   stderr);
        return 1;
    }
    // FFmpeg loads on a worker; the start-up movie and the menu song wait for
    // it where they first need it. Its load holds the dynamic loader's locks
    // throughout, so it overlaps only the start-up's own work: the first new
    // thread (the sound output's), symbol look-up or shader build of the
    // start-up waits until it has ended. Started after the driver is loaded:
    // the two loads would only take turns.
    platform::BeginLoadingFFmpeg();
    logFile.Initialize("Orvex Saltra");
    logFile.OpenLogFile();
    RouteScoreLibraryDiagnostics();
    int result = 0;
    bool loopRan = false;
    bool finalSaveFailed = false;
    {
        TRACE_FUNCTION();
        LOG_MESSAGE("System initialized.");
        LOG_MESSAGE("Final build.");
        General::IsModeloomAvailable();

        StartUpEnd end = StartUpEnd::normal;
        // The program's one world, handed from here to the start-up, the
        // event handlers and the mode loop, and by it to the screens; nothing
        // else names it. It lives to the program's end, as the event handlers
        // and the timer it is lent may still run while the program quits.
        static World programWorld(worldTables);
        // The program's one mode loop, which runs the screens on that world;
        // it lives as long, for the same reason.
        static ModeLoop programLoop;
        if (!PrimaryInitialization(programLoop, programWorld))
        {
            end = StartUpEnd::primaryFailed;
        }
        else if (!displayControl.Initialize(kWantedGameWidth, kWantedGameHeight))
        {
            DisplayError(kDisplayInformationErrorText);
            LOG_MESSAGE("Could not initialize display control.");
            end = StartUpEnd::displayControlFailed;
        }
        else if (!displayControl.HandleDisplaySelection(false))
        {
            LOG_MESSAGE("Could not handle display selection.");
            end = StartUpEnd::displaySelectionFailed;
        }
        else
        {
            InitializeDisplayParameters(programWorld);
            if (!displayControl.EnterGameDisplayMode())
            {
                DisplayError(kGameDisplaySetupErrorText);
                end = StartUpEnd::displayModeFailed;
            }
            else
            {
                if (glBuffer.useFullScreen == 0 && glBuffer.runInWindow == 0)
                    gameWindow.InitializeWindow(glBuffer.ContextWindow());
                const bool secondary = SecondaryInitialization(programWorld);
                if (secondary)
                {
                    glBuffer.EnableVBLSynch();
                    InstallShellServices(programWorld);
                    StartGameTimer(programLoop, programWorld);
                    programInitialized = 1;
                    platform::PostLaunchAppleEvents(documents.data(), static_cast<int>(documents.size()));
                    if (smokeTest)
                    {
                        platform::SetFirstPassObserver(&ReportFirstPass);
                        platform::RequestQuitAfterPasses(kSmokeTestPasses);
                    }
                    platform::RunApplicationEventLoop();
                    loopRan = true;
                    StopGameTimer();
                    glBuffer.DisableVBLSynch();
                }
                else
                {
                    end = StartUpEnd::secondaryFailed;
                }
                ShutdownInput();
                displayControl.ExitGameDisplayMode();
                // The player's settings, pilots and scores must not be lost
                // quietly. Without a folder to save in, or with its lock in
                // the way, the real reason is said instead of a guess.
                const std::string folderTrouble = kept_files::FolderTrouble();
                const bool guess = folderTrouble.empty();
                if (!SavePreferences())
                {
                    finalSaveFailed = true;
                    if (guess)
                        std::fputs(kPreferencesNotSavedText, stderr);
                }
                if (!SaveSavedGames())
                {
                    finalSaveFailed = true;
                    if (guess)
                        std::fputs(kSavedGamesNotSavedText, stderr);
                }
                if (!SaveHighScores())
                {
                    finalSaveFailed = true;
                    if (guess)
                        std::fputs(kScoresNotSavedText, stderr);
                }
                if (!guess)
                {
                    finalSaveFailed = true;
                    std::fprintf(stderr, kNothingSavedText, folderTrouble.c_str());
                }
                // A kept file that was there but could not be read was left as it is.
                for (const auto& [path, reason] : kept_files::UnreadableFiles())
                {
                    finalSaveFailed = true;
                    std::fprintf(stderr, kKeptFileUnreadText, path.c_str(), reason.c_str());
                }
                // So was one another program changed while the game ran.
                for (const auto& [path, copy] : kept_files::ChangedFiles())
                {
                    finalSaveFailed = true;
                    if (copy.empty())
                        std::fprintf(stderr, kKeptFileChangedNotRemovedText, path.c_str());
                    else
                        std::fprintf(stderr, kKeptFileChangedText, path.c_str(), copy.c_str());
                }
                DestroyScenarioData(programWorld);
                if (!secondary)
                    DisplayError(ProgramResourcesFailureText().c_str());
            }
        }

        // A start-up that failed ends with a failure status; choosing Quit in
        // the display choice dialog is no failure.
        const bool userQuit = end == StartUpEnd::displaySelectionFailed && DisplayControl::userSelectedQuit != 0;
        if ((end != StartUpEnd::normal && !userQuit) || finalSaveFailed)
            result = 1;
        if (end == StartUpEnd::displayControlFailed)
        {
            // Nothing else is torn down on this path.
            result = -1;
        }
        else
        {
            if (end != StartUpEnd::primaryFailed)
                displayControl.CleanUp();
            SilenceAllSound();
            TakeSoundOutOfService();
            LOG_MESSAGE("Program terminated normally.");
        }
    }
    platform::EndLoadingFFmpeg();
    StopRoutingScoreLibraryDiagnostics();
    logFile.CloseLogFile();
    if (smokeTest && result == 0 && !loopRan)
        return 1;
    return result;
}
