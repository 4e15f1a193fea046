// Entry point of every test program: the defaults a test run needs, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // No window system and no sound card are needed: SDL draws offscreen (EGL on
    // Mesa) and plays into the dummy audio device unless the caller says otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
