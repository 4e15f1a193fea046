// Entry point of every test program: the defaults a test run needs, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "DisplayControl.h"

namespace {

std::string ownSettingsFolder;

void RemoveOwnSettingsFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(ownSettingsFolder, ignored);
}

// A test that saves what a player keeps without naming a settings folder of
// its own saves into one of this process's: test programs run side by side
// never write into each other's files, nor into the home folder's.
void UseOwnSettingsFolder()
{
    if (std::getenv("XDG_CONFIG_HOME") != nullptr)
        return;
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "orvex-test-settings-XXXXXX").string();
    if (error || mkdtemp(pattern.data()) == nullptr)
        return;
    ownSettingsFolder = pattern;
    setenv("XDG_CONFIG_HOME", ownSettingsFolder.c_str(), 1);
    std::atexit(RemoveOwnSettingsFolder);
}

} // namespace

int main(int argc, char** argv)
{
    UseOwnSettingsFolder();
    // No window system and no sound card are needed: SDL draws offscreen (EGL on
    // Mesa) and plays into the dummy audio device unless the caller says otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // LeakSanitizer's end-of-run thread scan crashes now and again ("Tracer
    // caught signal 11"), failing a test that passed, when Mesa's own threads
    // are still running or ending at exit: the software rasterizer's workers
    // (one per core) and the shader disk cache's writer. Rasterizing on the
    // calling thread gives the same pixels, and without the disk cache a test
    // run also leaves nothing in the home folder.
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    // Nobody answers the display choice dialog in a test: wherever a display
    // selection would show it, its first choice is confirmed unseen. Tests of
    // the dialog drive its controls directly.
    DisplayControl::acceptDialogDefault = 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
