// Sound effect and category records for tests, written through the engine's
// own record makers (and so its field tables) in either byte order, and a
// fixture that owns private record managers and a sound effect player on a
// null mixer, putting the program's own singletons and volumes back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "ContainerBuilder.h"
#include "MAudioResource.h"
#include "OpenedContainer.h"
#include "PlatformMixer.h"
#include "SavedGlobals.h"
#include "SoundCategoryManager.h"
#include "SoundEffectManager.h"
#include "SoundEffects.h"

namespace SoundRecords {

// A mono 16-bit WAVE tone of `frames` frames at `rate` Hz, as an audio resource.
MAudioResource Tone(uint32_t rate, uint32_t frames, uint32_t channels = 1, uint32_t bits = 16);

// A 'SEFF' record naming `categories`, with `volume`, around `audio`.
std::vector<uint8_t> Effect(std::initializer_list<uint32_t> categories, float volume, const MAudioResource& audio,
                            int byteOrder);

// A 'SCAT' record.
std::vector<uint8_t> Category(uint32_t orderMode, uint32_t volumeClass, int byteOrder);

} // namespace SoundRecords

class SoundRecordFixture : public ::testing::Test
{
protected:
    SoundRecordFixture();

    // Sets the volume factors to effects 1.0, voice 0.5 and drone 0.25, opens
    // the null mixer and initializes the managers and the player on it.
    void SetUp() override;
    // The settings' volume factors, as start-up hands them to the players.
    static SoundVolumeFactors VolumeFactors();

    // Opens `builder`'s container and reads its categories and the sound effects of 20000-21000.
    void Load(const ContainerBuilder& builder);

    // Taken before the managers and the player below register themselves.
    SavedGlobals saved;
    SoundEffectManager effects;
    SoundCategoryManager categories;
    SoundEffects player;
    platform::Mixer mixer;
    OpenedContainer container;
};
