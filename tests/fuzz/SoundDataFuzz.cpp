// The sound readers: raw WAVE or sound resource data, 'SDFX' data with its
// info block, and 'SEFF' / 'SCAT' records through their managers' reading
// steps; whatever is accepted is then played on a null mixer for a moment,
// so a header that promised more samples than exist would read past them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSetUp.h"
#include "MAudioResource.h"
#include "MFile.h"
#include "MResource.h"
#include "PlatformMixer.h"
#include "SoundCategoryManager.h"
#include "SoundEffectManager.h"

namespace {

void PlayBriefly(const SoundHeader* header)
{
    if (header == nullptr)
        return;
    static platform::Mixer mixer;
    FUZZ_REQUIRE(mixer.IsOpen() || mixer.OpenNull(8000));
    mixer.Stop(0);
    mixer.Play(0, header->sound);
    // Long enough for a short sound to end at any rate the readers accept.
    static int16_t out[2 * 4096];
    for (int pass = 0; pass < 4; ++pass)
        mixer.Render(out, 4096);
    mixer.Stop(0);
}

// One record of `type` in a fresh manager, read in the byte order bit 2 of
// `control` chooses, then taken through the manager's reading `steps`.
template <typename Manager, typename Steps>
void ReadRecord(uint32_t type, uint32_t id, const std::vector<uint8_t>& bytes, uint8_t control, Steps steps)
{
    MFile::currentEndianness = (control & 4) ? 1 - MFile::hostEndianness : MFile::hostEndianness;
    Manager manager;
    FUZZ_REQUIRE(manager.Initialize());
    auto* resource = new MResource();
    if (resource->CreateResource(type, id, "fuzz", static_cast<uint32_t>(bytes.size()), bytes.data()) &&
        manager.AddResource(resource))
        steps(manager);
    else
        delete resource;
    MFile::currentEndianness = MFile::hostEndianness;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the reader and, for records, the byte order.
    const uint8_t control = data[0];
    const std::vector<uint8_t> bytes(data + 1, data + size);
    const auto length = static_cast<uint32_t>(bytes.size());
    switch (control % 4)
    {
    case 0:
    {
        MAudioResource audio;
        if (audio.InitializeFromAudioData(bytes.data(), length))
        {
            PlayBriefly(audio.GetSoundHeaderPointer());
            (void)audio.GetSoundDuration();
        }
        break;
    }
    case 1:
    {
        MAudioResource audio;
        if (audio.InitializeFromAudioResourceData(bytes.data(), length))
        {
            MAudioResource copy(audio);
            copy.ParseAudioData();
            PlayBriefly(copy.GetSoundHeaderPointer());
        }
        break;
    }
    case 2:
        ReadRecord<SoundEffectManager>(SoundEffectPropertiesResource::kType, 20000, bytes, control,
                                       [](SoundEffectManager& manager) {
                                           manager.FlipNecessaryBytes(0);
                                           manager.UpdateExternalReferences();
                                           manager.ValidateSoundEffectProperties(0);
                                           PlayBriefly(manager.GetSoundHeader(0));
                                       });
        break;
    case 3:
        ReadRecord<SoundCategoryManager>(SoundCategoryPropertiesResource::kType, 1000, bytes, control,
                                         [](SoundCategoryManager& manager) {
                                             manager.FlipNecessaryBytes(0);
                                             manager.ValidateSoundCategoryProperties(0);
                                         });
        break;
    }
    return 0;
}
