/*
 * Makes sound records in memory and runs them through a private set of managers, player and mixer.
 * Tone's audio goes into Effect, and the records of Effect and Category go into a container that
 * Load opens and reads. The fixture's constructor saves the globals, SetUp changes the volumes and
 * starts the parts, and Load must come after it.
 */
#include "SoundRecordFixture.h"

#include <cstring>

#include "AudioProbe.h"
#include "General.h"
#include "MFile.h"
#include "SoundHeader.h"

namespace SoundRecords {

MAudioResource Tone(uint32_t rate, uint32_t frames, uint32_t channels, uint32_t bits)
{
    const auto samples = AudioProbe::Sine(440.0, rate, frames, channels, 12000);
    const auto wave = SoundData::WriteWave(rate, bits, channels, samples.data(), frames);
    MAudioResource audio;
    audio.InitializeFromAudioData(wave.data(), static_cast<uint32_t>(wave.size()));
    return audio;
}

std::vector<uint8_t> Effect(std::initializer_list<uint32_t> slots, float volume, const MAudioResource& audio,
                            int byteOrder)
{
    SoundEffectPropertiesResource fixed;
    SoundEffectManager::FillDefaultRecord(&fixed);
    // Categories beyond kCategorySlots are dropped, and slots not named keep what the default
    // record holds.
    uint32_t n = 0;
    for (uint32_t slot : slots)
        if (n < SoundEffectPropertiesResource::kCategorySlots)
            fixed.soundCategories[n++] = slot;
    fixed.volume = volume;
    return SoundEffectManager::MakeRecordData(fixed, audio, byteOrder);
}

std::vector<uint8_t> Category(uint32_t orderMode, uint32_t volumeClass, int byteOrder)
{
    SoundCategoryPropertiesResource record;
    // Fields other than the two set below keep their default values.
    SoundCategoryManager::FillDefaultRecord(&record);
    record.orderMode = orderMode;
    record.volumeClass = volumeClass;
    return SoundCategoryManager::MakeRecordData(record, byteOrder);
}

} // namespace SoundRecords

// General::general must already exist, since its volumes are read here. `saved` is the first
// member and so destroyed last, which puts the old values back after the managers' and player's
// destructors have run.
SoundRecordFixture::SoundRecordFixture()
    : saved(SoundEffectManager::soundEffectManager, SoundCategoryManager::soundCategoryManager,
            SoundEffects::soundEffects, General::general->soundEffectsVolume, General::general->vocalEffectsVolume,
            General::general->droneEffectsVolume, MFile::currentEndianness)
{
}

SoundVolumeFactors SoundRecordFixture::VolumeFactors()
{
    // These are addresses in the settings object, not copies of the values, so that object must
    // outlive their use.
    return {&General::general->soundEffectsVolume, &General::general->vocalEffectsVolume,
            &General::general->droneEffectsVolume};
}

void SoundRecordFixture::SetUp()
{
    General::general->soundEffectsVolume = 1.0;
    General::general->vocalEffectsVolume = 0.5;
    General::general->droneEffectsVolume = 0.25;
    // A failed ASSERT leaves SetUp at once, and GoogleTest then skips the test's body.
    ASSERT_TRUE(effects.Initialize());
    ASSERT_TRUE(categories.Initialize());
    ASSERT_TRUE(mixer.OpenNull(44100));
    ASSERT_TRUE(player.Initialize(VolumeFactors(), &mixer));
}

void SoundRecordFixture::Load(const ContainerBuilder& builder)
{
    ASSERT_TRUE(container.Open(builder, "Sounds.orvx"));
    // The player sorts the effects last, once both managers have read their records. A failed
    // ASSERT here ends only Load; the calling test goes on unless it checks for it.
    ASSERT_TRUE(categories.ReadSoundCategoryResources(container.File()));
    ASSERT_TRUE(effects.ReadSoundEffectResources(container.File(), 20000, 21000, nullptr));
    ASSERT_TRUE(player.CategorizeSoundEffects(20000, 21000));
}
