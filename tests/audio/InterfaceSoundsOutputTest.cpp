// The start-up's own path for the interface sounds, on the program's own
// singletons: "Sounds.orvx" of the built data folder is loaded, and every
// interface category plays through the SDL output (SDL's dummy driver in a
// test run) until the output reports the sound's end.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AudioManager.h"
#include "GameInitialize.h"
#include "General.h"
#include "MFile.h"
#include "PlatformMixer.h"
#include "SavedGlobals.h"
#include "SoundCategoryManager.h"
#include "SoundEffectManager.h"
#include "SoundEffects.h"

namespace {

TEST(InterfaceSoundsOutput, EveryInterfaceCategoryPlaysThroughTheSdlOutput)
{
    ASSERT_TRUE(soundEffectManager.managerInitialized != 0 || soundEffectManager.Initialize());
    ASSERT_TRUE(soundCategoryManager.managerInitialized != 0 || soundCategoryManager.Initialize());
    const SoundVolumeFactors volumes{&General::general->soundEffectsVolume, &General::general->vocalEffectsVolume,
                                     &General::general->droneEffectsVolume};
    ASSERT_TRUE(soundEffects.initialized != 0 || soundEffects.Initialize(volumes));
    ASSERT_TRUE(platform::SystemMixer().IsOpen());
    EXPECT_FALSE(platform::SystemMixer().IsNull()) << "the dummy driver is a real SDL output";
    // Reading the data file leaves the file's byte order as the current one.
    SavedGlobals saved(MFile::currentEndianness);
    saved.Set(General::general->soundEffectsVolume, 0.8);
    ASSERT_TRUE(InitializeAudioEffects());
    ASSERT_EQ(audioManager.GetNumberAudioCategories(), 4u);

    for (uint32_t category = 0; category < 4; ++category)
    {
        SCOPED_TRACE(category);
        soundEffects.Silence(soundEffects.program);
        const uint64_t before = platform::SystemMixer().FramesRendered();
        double duration = 0.0;
        audioManager.PlaySound(category, &duration);
        EXPECT_GT(duration, 0.0);
        ASSERT_EQ(soundEffects.program.memory->channels[0].free, 0) << "the sound was not started";
        // The registry passes the setting's factor and the player applies it
        // again: 0.8 x 0.8 x unity.
        EXPECT_EQ(soundEffects.program.memory->channels[0].leftVolume, 163);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (soundEffects.GetNextChannel(soundEffects.program, soundEffectsPriorityOrdinary) != 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(soundEffects.program.memory->channels[0].free, 1) << "the output never reached the sound's end";
        const double rendered =
            static_cast<double>(platform::SystemMixer().FramesRendered() - before) / platform::SystemMixer().DeviceRate();
        EXPECT_GE(rendered, duration * 0.99);
    }
    soundEffects.Silence(soundEffects.program);
}

} // namespace
