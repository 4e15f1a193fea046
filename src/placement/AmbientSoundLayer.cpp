#include "AmbientSoundLayer.h"

#include <algorithm>

#include "Logger.h"
#include "RandomNumber.h"
#include "SoundEffectManager.h"
#include "SoundEffects.h"
#include "TextRenderer.h"
#include "VideoTimer.h"

AmbientSoundLayer ambientSoundLayer;

namespace AmbientSoundLayerRecord {

bool Read(const uint8_t* data, uint32_t length, std::vector<Entry>* out)
{
    PointLayerRecord::Header header;
    bool swap = false;
    if (!PointLayerRecord::ReadHeader(kType, "ambient sound", data, length, sizeof(Record), &header, &swap))
        return false;
    std::vector<Entry> entries(header.count);
    for (uint32_t i = 0; i < header.count; i++)
    {
        const size_t at = sizeof(PointLayerRecord::Header) + size_t(i) * sizeof(Record);
        Record record;
        RecordLayout::Read(data + at, length - at, kFields, swap, record);
        entries[i] = Entry{record.soundID, double(record.x), double(record.y), double(record.volume),
                           double(record.strength)};
    }
    *out = std::move(entries);
    return true;
}

std::vector<uint8_t> Write(const std::vector<Entry>& entries, int byteOrder)
{
    const bool swap = byteOrder != ResourceLayout::HostByteOrder();
    PointLayerRecord::Extent extent;
    uint32_t count = 0;
    for (const Entry& entry : entries)
        if (entry.soundID <= kHighestSoundID)
        {
            count++;
            extent.Add(entry.x, entry.y);
        }
    std::vector<uint8_t> bytes = PointLayerRecord::StartRecord(kType, count, extent, byteOrder, count * sizeof(Record));
    size_t at = sizeof(PointLayerRecord::Header);
    for (const Entry& entry : entries)
    {
        if (entry.soundID > kHighestSoundID)
            continue;
        Record record{};
        record.soundID = static_cast<uint16_t>(entry.soundID);
        record.x = PointLayerRecord::ToField(entry.x);
        record.y = PointLayerRecord::ToField(entry.y);
        record.volume = PointLayerRecord::ToField(entry.volume);
        record.strength = PointLayerRecord::ToField(entry.strength);
        RecordLayout::Write(record, kFields, swap, bytes.data() + at);
        at += sizeof(Record);
    }
    return bytes;
}

} // namespace AmbientSoundLayerRecord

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
        {VideoTimer::videoTimer != nullptr, "The VideoTimer singleton pointer could not be obtained."},
        {TextRenderer::textRenderer != nullptr, "The TextRenderer singleton pointer could not be obtained."},
    };
    for (const Bound& b : bound)
        if (!b.present)
        {
            LOG_MESSAGE(b.message);
            TRACE_FAILURE();
            return false;
        }
    soundEffectManager = SoundEffectManager::soundEffectManager;
    soundEffects = SoundEffects::soundEffects;
    videoTimer = VideoTimer::videoTimer;
    textRenderer = TextRenderer::textRenderer;
    DeleteAllEmitters();
    PointLayerRecord::ReseedSharedGenerator();
    initialized = 1;
    return true;
}

bool AmbientSoundLayer::InitializeLayerFromResource(const MResource* resource)
{
    TRACE_FUNCTION();
    if (resource == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        TRACE_FAILURE();
        return false;
    }
    if (resource->GetResourceDataPointer() == nullptr)
    {
        LOG_MESSAGE("The resource was not initialized.");
        TRACE_FAILURE();
        return false;
    }
    std::vector<AmbientSoundLayerRecord::Entry> entries;
    if (!AmbientSoundLayerRecord::Read(resource->GetResourceDataPointer(), resource->GetResourceLength(), &entries))
    {
        TRACE_FAILURE();
        return false;
    }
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

bool AmbientSoundLayer::AddNewEmitterWithProperties(float x, float y, float volume, float strength, uint32_t soundID)
{
    if (initialized == 0)
        return false;
    AmbientSoundLayerEmitter emitter;
    emitter.x = x, emitter.y = y, emitter.volume = volume, emitter.strength = strength;
    emitter.soundID = soundID;
    Resolve(emitter);
    TrimEmitterList();
    emitter.index = emitterCount();
    emitters.push_back(emitter);
    return true;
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
    std::erase_if(emitters, [](const AmbientSoundLayerEmitter& emitter) { return emitter.soundID == kRemoved; });
    // The index the drone player keeps is the list position.
    for (uint32_t k = 0; k < emitters.size(); k++)
        emitters[k].index = k;
}

const AmbientSoundLayer::AmbientSoundLayerEmitter* AmbientSoundLayer::operator[](uint32_t index) const
{
    if (initialized == 0 || emitters.empty())
        return nullptr;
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
    for (const AmbientSoundLayerEmitter& emitter : emitters)
        entries.push_back({emitter.soundID, emitter.x, emitter.y, emitter.volume, emitter.strength});
    return PointLayerRecord::MakeResource(AmbientSoundLayerRecord::kType, resourceID, description,
                                          AmbientSoundLayerRecord::Write(entries, byteOrder));
}

bool AmbientSoundLayer::IsResourceIDUsed(uint32_t soundID, uint32_t* count) const
{
    if (initialized == 0 || emitters.empty())
        return false;
    const auto match = [soundID](const AmbientSoundLayerEmitter& emitter) { return emitter.soundID == soundID; };
    if (count == nullptr)
        return std::any_of(emitters.begin(), emitters.end(), match);
    *count = static_cast<uint32_t>(std::count_if(emitters.begin(), emitters.end(), match));
    return *count != 0;
}
