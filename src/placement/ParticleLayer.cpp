/*
 * Keeps a list of point emitters and turns elapsed frame time into particle clusters.
 * InitializeLayer has to succeed first: until the ready flag is set, adding, processing and
 * writing out are refused. Loading a stored layer runs that set-up, adds the entries and then
 * processes the whole list, which looks up the kinds and redraws what the emitters owe. Update
 * adds rate times frame time to an active emitter's debt and hands the whole particles to the
 * pool. Removal is by flag: a kind ID of kRemoved marks an emitter until the next trim.
 */
#include "ParticleLayer.h"

#include <algorithm>

#include "Logger.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "RandomNumber.h"
#include "TextRenderer.h"
#include "VideoTimer.h"
#include "WorldTables.h"

bool ParticleLayer::InitializeLayer()
{
    TRACE_FUNCTION();
    struct Bound
    {
        bool present;
        const char* message;
    };
    // Tested in this order; the first one missing is logged and ends the set-up before any member
    // has changed. The effects are not in the list: without them the layer still becomes ready,
    // and Update does nothing.
    const Bound bound[] = {
        {WorldTables::Records(tables, &WorldRecords::particles) != nullptr,
         "The ParticleManager singleton pointer could not be obtained."},
        {videoTimer != nullptr, "No clock was lent to the particle emitters' layer."},
        {TextRenderer::textRenderer != nullptr, "The TextRenderer singleton pointer could not be obtained."},
    };
    for (const Bound& b : bound)
        if (!b.present)
        {
            LOG_MESSAGE(b.message);
            return false;
        }
    particleManager = WorldTables::Records(tables, &WorldRecords::particles);
    particleList = effects != nullptr ? effects->particles : nullptr;
    textRenderer = TextRenderer::textRenderer;
    DeleteAllEmitters();
    PointLayerRecord::ReseedGenerator(random.Draws(), *videoTimer);
    initialized = 1;
    return true;
}

bool ParticleLayer::InitializeLayerFromResource(const MResource* resource)
{
    TRACE_FUNCTION();
    // Read into a local list, so that a refused record never touches the current emitters.
    std::vector<ParticleLayerRecord::Entry> entries;
    if (!PointLayerRecord::ResourceReady(resource) ||
        !ParticleLayerRecord::Read(resource->GetResourceDataPointer(), resource->GetResourceLength(), &entries))
    {
        TRACE_FAILURE();
        return false;
    }
    DeleteAllEmitters();
    // A failing InitializeLayer leaves the flag as it was, so it is cleared here to keep a failed
    // load from passing for a ready layer.
    initialized = 0;
    if (!InitializeLayer())
    {
        LOG_MESSAGE("Could not initialize the new layer.");
        TRACE_FAILURE();
        return false;
    }
    emitters.reserve(entries.size());
    for (const ParticleLayerRecord::Entry& entry : entries)
        AddNewEmitterWithProperties(static_cast<float>(entry.x), static_cast<float>(entry.y),
                                    static_cast<float>(entry.rate), entry.kindID);
    // Draws the starting debts again, replacing those drawn while the emitters were added.
    ProcessParticleLayer();
    return true;
}

void ParticleLayer::Resolve(ParticleLayerEmitter& emitter) const
{
    if (emitter.kindID == kRemoved)
        return;
    uint32_t index = 0;
    const bool found = particleManager != nullptr && particleManager->GetResourceIndex(emitter.kindID, &index);
    if (found)
        emitter.kindIndex = index;
    // An emitter whose kind is not found stays in the list and still gets its box; it just does
    // not emit.
    emitter.active = found ? 1 : 0;
    emitter.left = emitter.x - 16, emitter.right = emitter.x + 16;
    emitter.bottom = emitter.y - 16, emitter.top = emitter.y + 16;
}

bool ParticleLayer::AddNewEmitterWithProperties(float x, float y, float rate, uint32_t kindID)
{
    if (initialized == 0)
        return false;
    ParticleLayerEmitter emitter;
    emitter.kindID = kindID;
    emitter.x = x, emitter.y = y, emitter.rate = rate;
    // Emitters placed together start apart: each owes between none and a
    // whole second of particles.
    emitter.accumulator = static_cast<float>(random.Draws().Unit() * rate);
    Resolve(emitter);
    // Trimming first makes the new emitter the tail. Either step can move the storage, so emitter
    // pointers taken earlier must not be used afterwards.
    TrimEmitterList();
    AddNewEmitterToList(emitter);
    return true;
}

void ParticleLayer::ProcessParticleLayer()
{
    if (initialized == 0)
    {
        LOG_MESSAGE("The particle layer is not initialized.");
        return;
    }
    // Each level starts its emitters afresh from the world's random numbers,
    // so what one level left owing does not carry into the next and a world
    // built from the same seed smokes the same.
    for (ParticleLayerEmitter& emitter : emitters)
    {
        Resolve(emitter);
        emitter.accumulator = static_cast<float>(random.Draws().Unit() * emitter.rate);
    }
    TrimEmitterList();
}

void ParticleLayer::TrimEmitterList()
{
    std::erase_if(emitters, [](const ParticleLayerEmitter& emitter) { return emitter.kindID == kRemoved; });
}

void ParticleLayer::Update()
{
    if (videoTimer == nullptr || particleList == nullptr)
        return;
    const double t = videoTimer->FrameDuration();
    for (ParticleLayerEmitter& emitter : emitters)
    {
        if (emitter.active != 1)
            continue;
        // At 8 particles per second and a frame of 0.05 s an emitter gains 0.4 a frame: a debt of
        // 0.9 becomes 1.3, one particle starts and 0.3 is carried over. A debt of exactly 1 waits
        // for the next frame.
        emitter.accumulator = static_cast<float>(t * emitter.rate + emitter.accumulator);
        if (emitter.accumulator > 1.0f)
        {
            // Held to what a count can take; no stored rate comes near it.
            const uint32_t n = static_cast<uint32_t>(std::min(emitter.accumulator, 65535.0f));
            particleList->StartParticleCluster(emitter.kindIndex, n, emitter.x, emitter.y, 0.0, 0.0, 0.0);
            emitter.accumulator -= static_cast<float>(n);
        }
    }
}

MResource* ParticleLayer::GetParticleLayerResource(uint32_t resourceID, const char* description) const
{
    return GetParticleLayerResource(resourceID, description, ResourceLayout::HostByteOrder());
}

MResource* ParticleLayer::GetParticleLayerResource(uint32_t resourceID, const char* description, int byteOrder) const
{
    if (initialized == 0)
    {
        LOG_MESSAGE("The particle layer is not initialized.");
        return nullptr;
    }
    std::vector<ParticleLayerRecord::Entry> entries;
    entries.reserve(emitters.size());
    for (const ParticleLayerEmitter& emitter : emitters)
        entries.push_back({emitter.kindID, emitter.x, emitter.y, emitter.rate});
    return PointLayerRecord::MakeResource(ParticleLayerRecord::kType, resourceID, description,
                                          ParticleLayerRecord::Write(entries, byteOrder));
}

// The count is written only when the layer is ready and has emitters; otherwise *uses keeps the
// caller's value. Without a count to fill, the search stops at the first match.
bool ParticleLayer::IsResourceIDUsed(uint32_t kindID, uint32_t* uses) const
{
    if (initialized == 0 || emitters.empty())
        return false;
    const auto match = [kindID](const ParticleLayerEmitter& emitter) { return emitter.kindID == kindID; };
    if (uses == nullptr)
        return std::any_of(emitters.begin(), emitters.end(), match);
    *uses = static_cast<uint32_t>(std::count_if(emitters.begin(), emitters.end(), match));
    return *uses != 0;
}
