/*
 * Keeps a list of sound-emitting points and the data derived from them: whether each one's sound
 * is held, its 32 x 32 box and its list position. Set-up must succeed first, since adding,
 * processing, fetching and saving are refused while `initialized` is 0. A stored record is parsed
 * into plain entries, which become emitters one by one; saving turns them back into entries.
 * Removal takes two steps: an emitter's sound is set to kRemoved, and the next trim erases it and
 * renumbers the rest.
 */
#include "AmbientSoundLayer.h"

#include <algorithm>

#include "Logger.h"
#include "RandomNumber.h"
#include "SoundEffectManager.h"
#include "SoundEffects.h"
#include "TextRenderer.h"
#include "VideoTimer.h"

bool AmbientSoundLayer::InitializeLayer()
{
    TRACE_FUNCTION();
    struct Bound
    {
        bool present;
        const char* message;
    };
    const Bound bound[] = {
        {SoundEffectManager::soundEffectManager != nullptr,
         "The SoundEffectManager singleton pointer could not be obtained."},
        {SoundEffects::soundEffects != nullptr, "The SoundEffects singleton pointer could not be obtained."},
        {videoTimer != nullptr, "No clock was lent to the ambient sounds' layer."},
        {TextRenderer::textRenderer != nullptr, "The TextRenderer singleton pointer could not be obtained."},
    };
    // Everything is tested before the layer changes, so a failed call leaves the emitters and
    // `initialized` as they were. Only the first missing item is logged.
    for (const Bound& b : bound)
        if (!b.present)
        {
            LOG_MESSAGE(b.message);
            TRACE_FAILURE();
            return false;
        }
    soundEffectManager = SoundEffectManager::soundEffectManager;
    soundEffects = SoundEffects::For(nullptr);
    textRenderer = TextRenderer::textRenderer;
    DeleteAllEmitters();
    PointLayerRecord::ReseedGenerator(random.Draws(), *videoTimer);
    initialized = 1;
    return true;
}

bool AmbientSoundLayer::InitializeLayerFromResource(const MResource* resource)
{
    TRACE_FUNCTION();
    // Parsed into a local list first, so a record that is refused costs the layer nothing.
    // ResourceReady stands first in the condition because the resource is read only if it passes.
    std::vector<AmbientSoundLayerRecord::Entry> entries;
    if (!PointLayerRecord::ResourceReady(resource) ||
        !AmbientSoundLayerRecord::Read(resource->GetResourceDataPointer(), resource->GetResourceLength(), &entries))
    {
        TRACE_FAILURE();
        return false;
    }
    // The old content is given up here: if the set-up below fails, the layer stays empty and not
    // initialized.
    DeleteAllEmitters();
    initialized = 0;
    if (!InitializeLayer())
    {
        LOG_MESSAGE("Could not initialize the new layer.");
        TRACE_FAILURE();
        return false;
    }
    emitters.reserve(entries.size());
    for (const AmbientSoundLayerRecord::Entry& entry : entries)
        AddNewEmitterWithProperties(static_cast<float>(entry.x), static_cast<float>(entry.y),
                                    static_cast<float>(entry.volume), static_cast<float>(entry.strength),
                                    entry.soundID);
    ProcessAmbientSoundLayer();
    return true;
}

// Refreshes what is derived from the sound ID and position, so it must run after either changes.
// An emitter at x = 100 gets a box from 84 to 116. An unknown sound only clears soundFound: the
// emitter stays in the list and soundIndex keeps its former value.
void AmbientSoundLayer::Resolve(AmbientSoundLayerEmitter& emitter) const
{
    if (emitter.soundID == kRemoved)
        return;
    uint32_t index = 0;
    const bool found = soundEffectManager != nullptr && soundEffectManager->GetResourceIndex(emitter.soundID, &index);
    if (found)
        emitter.soundIndex = index;
    emitter.soundFound = found ? 1 : 0;
    emitter.boxMinX = emitter.x - 16, emitter.boxMaxX = emitter.x + 16;
    emitter.boxMinY = emitter.y - 16, emitter.boxMaxY = emitter.y + 16;
}

// True means the emitter was added, not that its sound exists. The trim runs before the append, so
// the new emitter itself is not tested for kRemoved until the next pass.
bool AmbientSoundLayer::AddNewEmitterWithProperties(float x, float y, float volume, float strength, uint32_t soundID)
{
    if (initialized == 0)
        return false;
    AmbientSoundLayerEmitter emitter;
    emitter.x = x, emitter.y = y, emitter.volume = volume, emitter.strength = strength;
    emitter.soundID = soundID;
    Resolve(emitter);
    TrimEmitterList();
    AddNewEmitterToList(emitter);
    return true;
}

void AmbientSoundLayer::AddNewEmitterToList(const AmbientSoundLayerEmitter& emitter)
{
    // Growing the vector can move its storage, which ends the validity of emitter pointers handed
    // out earlier.
    emitters.push_back(emitter);
    emitters.back().index = emitterCount() - 1;
}

void AmbientSoundLayer::ProcessAmbientSoundLayer()
{
    if (initialized == 0)
    {
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return;
    }
    for (AmbientSoundLayerEmitter& emitter : emitters)
        Resolve(emitter);
    TrimEmitterList();
}

void AmbientSoundLayer::TrimEmitterList()
{
    // Erasing keeps the order of the remaining emitters but shifts them down, so their indices
    // must be renumbered at once.
    std::erase_if(emitters, [](const AmbientSoundLayerEmitter& emitter) { return emitter.soundID == kRemoved; });
    ReindexEmitterList();
}

void AmbientSoundLayer::ReindexEmitterList()
{
    // The index the drone player keeps is the list position.
    for (uint32_t k = 0; k < emitters.size(); k++)
        emitters[k].index = k;
}

const AmbientSoundLayer::AmbientSoundLayerEmitter* AmbientSoundLayer::operator[](uint32_t index) const
{
    if (initialized == 0 || emitters.empty())
        return nullptr;
    // With 3 emitters, index 7 yields the one at 2. The clamp comes before the table limit, so
    // with 150 emitters index 500 becomes 149 and yields null.
    if (index >= emitters.size())
        index = emitterCount() - 1;
    // Only the first kTableSize emitters can be fetched by index.
    return index < kTableSize ? &emitters[index] : nullptr;
}

MResource* AmbientSoundLayer::GetAmbientSoundLayerResource(uint32_t resourceID, const char* description) const
{
    return GetAmbientSoundLayerResource(resourceID, description, ResourceLayout::HostByteOrder());
}

MResource* AmbientSoundLayer::GetAmbientSoundLayerResource(uint32_t resourceID, const char* description,
                                                           int byteOrder) const
{
    if (initialized == 0)
    {
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return nullptr;
    }
    std::vector<AmbientSoundLayerRecord::Entry> entries;
    entries.reserve(emitters.size());
    // List order is kept in the record. Emitters marked kRemoved are passed on too, but Write
    // drops them as their ID is above kHighestSoundID.
    for (const AmbientSoundLayerEmitter& emitter : emitters)
        entries.push_back({emitter.soundID, emitter.x, emitter.y, emitter.volume, emitter.strength});
    return PointLayerRecord::MakeResource(AmbientSoundLayerRecord::kType, resourceID, description,
                                          AmbientSoundLayerRecord::Write(entries, byteOrder));
}

bool AmbientSoundLayer::IsResourceIDUsed(uint32_t soundID, uint32_t* count) const
{
    // On this early return `count` is not written, so a caller must not rely on it being zeroed.
    if (initialized == 0 || emitters.empty())
        return false;
    const auto match = [soundID](const AmbientSoundLayerEmitter& emitter) { return emitter.soundID == soundID; };
    // Without a count to fill, the search can stop at the first match.
    if (count == nullptr)
        return std::any_of(emitters.begin(), emitters.end(), match);
    *count = static_cast<uint32_t>(std::count_if(emitters.begin(), emitters.end(), match));
    return *count != 0;
}
