// The particle emitter layer ('LYRP'): fixed points of a map that emit
// particles of one kind, at a set number per second, for as long as the
// level runs (the smoke of a chimney, the steam of a crater). Emission goes
// through the particle pool, whose limits apply; nothing is allocated in play.
//
// The world holds the current level's (World::layers), set up for each map by
// the map manager.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "EffectPools.h"
#include "MResource.h"
#include "ParticleLayerRecord.h"
#include "PointLayerRecord.h"

class ParticleList;
class ParticleManager;
class TextRenderer;
class VideoTimer;
struct WorldTables;

class ParticleLayer
{
public:
    static constexpr uint32_t kRemoved = 0xFFFFFFFF;

    struct ParticleLayerEmitter
    {
        uint32_t kindID = 0;  // kRemoved: dropped by the next processing pass
        uint32_t kindIndex = 0;
        uint32_t active = 0;  // the kind was found: the emitter emits
        float x = 0, y = 0;
        float left = 0, right = 0, bottom = 0, top = 0;
        float rate = 0;         // particles per second
        float accumulator = 0;  // particles owed, carried from step to step
    };

    ParticleLayer() = default;
    ~ParticleLayer() { initialized = 0; }
    ParticleLayer(const ParticleLayer&) = delete;
    ParticleLayer& operator=(const ParticleLayer&) = delete;

    // Binds the particle kinds, the particle pool and the text renderer and
    // empties the layer; reseeds its generator from the clock it was lent.
    bool InitializeLayer();
    // Rebuilds the layer from a stored 'LYRP' record (either byte order); a
    // record shorter than its count is refused, the layer unchanged.
    bool InitializeLayerFromResource(const MResource* resource);
    MResource* GetParticleLayerResource(uint32_t resourceID, const char* description) const;
    MResource* GetParticleLayerResource(uint32_t resourceID, const char* description, int byteOrder) const;

    // Resolves every emitter's kind, then drops the removed ones.
    void ProcessParticleLayer();
    bool AddNewEmitterWithProperties(float x, float y, float rate, uint32_t kindID);
    // Appends an emitter after the last one.
    void AddNewEmitterToList(const ParticleLayerEmitter& emitter) { emitters.push_back(emitter); }
    // The last emitter; null when there is none.
    ParticleLayerEmitter* GetTailOfEmitterList() { return emitters.empty() ? nullptr : &emitters.back(); }
    void TrimEmitterList();
    // One frame time of emission for every active emitter.
    void Update();
    bool IsResourceIDUsed(uint32_t kindID, uint32_t* uses = nullptr) const;
    void DeleteAllEmitters() { emitters.clear(); }

    // Editing (ParticleLayerEditing.cpp): picking, adding, changing, filling,
    // moving and copying emitters and the overlays, for a map editor. An
    // emitter pointer must come from this layer; one an operation removed or
    // moved by an insertion is no longer valid.
    enum Manipulator : uint32_t
    {
        kNoManipulator = 0,
        kEmitter = 1,
    };
    bool ConvertPositionToEmitter(double x, double y, double ox, double oy, ParticleLayerEmitter** emitter,
                                  Manipulator* manipulator);
    bool ConvertPositionToEmitterPosition(double x, double y, double ox, double oy, double unused, double* ex,
                                          double* ey);
    bool GetManipulatorLocation(const ParticleLayerEmitter* emitter, Manipulator manipulator, double* x,
                                double* y) const;
    bool SetNewEmitterPosition(ParticleLayerEmitter* emitter, double x, double y, Manipulator manipulator);
    bool SetEmitterProperties(ParticleLayerEmitter* emitter, uint32_t kindID, float rate);
    uint32_t GetEmitterResourceID(const ParticleLayerEmitter* emitter) const;
    bool AddNewEmitter(uint32_t kindID, double x, double y, double ox, double oy);
    // Resolves one emitter anew, then drops the removed ones.
    void ProcessParticleLayerEmitter(ParticleLayerEmitter* emitter);
    bool ConvertRectangleToEmitterLocations(double x1, double y1, double x2, double y2) const;
    bool FillRectangularArea(uint32_t kindID, double x1, double y1, double x2, double y2);
    bool MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx, double dy);
    void DrawParticleLayer(double left, double right, double bottom, double top) const;
    void DrawParticleLayerEmitter(const ParticleLayerEmitter* emitter, double ox, double oy) const;
    void DrawParticleLayerEmitterEdges(double left, double right, double bottom, double top) const;
    void DrawParticleLayerEmitterNodes(double left, double right, double bottom, double top, double scale) const;
    bool DrawHighlightedEmitter(const ParticleLayerEmitter* emitter, double ox, double oy, double scale) const;
    bool DrawHighlightedEmitter(double x, double y, double ox, double oy, ParticleLayerEmitter** emitter,
                                double scale);
    bool DrawEmitterGrid(const ParticleLayerEmitter* emitter, double ox, double oy, double scale) const;
    bool DrawEmitterGrid(double x, double y, double ox, double oy, double scale);
    void DrawRectangleEmitter(const ParticleLayerEmitter* emitter, double ox, double oy, double scale) const;
    bool DrawRectangleOfEmitters(double x1, double y1, double x2, double y2, double ox, double oy,
                                 double scale) const;
    void DrawRectangleMovedEmitter(const ParticleLayerEmitter* emitter, double dx, double dy, double ox, double oy,
                                   double scale) const;
    void DrawRectangleOfMovedEmitters(double x1, double y1, double x2, double y2, double dx, double dy, double ox,
                                      double oy, double scale) const;

    uint32_t count() const { return static_cast<uint32_t>(emitters.size()); }
    const std::vector<ParticleLayerEmitter>& Emitters() const { return emitters; }

    uint32_t initialized = 0;
    ParticleManager* particleManager = nullptr;
    // Lent before InitializeLayer: the particle kinds the emitters start
    // (without them the layer is not made ready).
    const WorldTables* tables = nullptr;
    ParticleList* particleList = nullptr;
    // The world's effects, lent before Initialize (none: no particles are started).
    const EffectPools* effects = nullptr;
    // The world's generator (none: the layer's own): setting the layer up
    // reseeds it from the clock, and the layer's random starts draw from it.
    LentGenerator random;
    // The world's clock the emitters emit by and the set-up reseeds from,
    // lent when the world is made (none: the layer is not made ready).
    const VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;

private:
    void Resolve(ParticleLayerEmitter& emitter) const;

    std::vector<ParticleLayerEmitter> emitters;
};
