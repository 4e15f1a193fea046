// The ambient sound layer ('LYRS'): points of a map that each play one sound
// effect as a looping drone while the player is near (the surf on a shore).
// It draws nothing in play; its one reader is the drone player, which walks
// the emitters for the nearest ones and then fetches them by index every
// world step, so the layer keeps each emitter's index its list position.
//
// The world holds the current level's (World::layers), set up for each map by
// the map manager.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "AmbientSoundLayerRecord.h"
#include "MResource.h"
#include "PointLayerRecord.h"

class SoundEffectManager;
struct SoundEffectsFor;
class TextRenderer;
class VideoTimer;

class AmbientSoundLayer
{
public:
    static constexpr uint32_t kRemoved = 0xFFFFFFFF;
    // Emitters the drone player can reach by index.
    static constexpr uint32_t kTableSize = 100;

    struct AmbientSoundLayerEmitter
    {
        uint32_t soundID = 0;  // kRemoved: dropped by the next processing pass
        uint32_t soundIndex = 0;
        uint32_t soundFound = 0;  // the sound is held: the emitter is heard
        float x = 0, y = 0;
        float boxMinX = 0, boxMaxX = 0, boxMinY = 0, boxMaxY = 0;
        float volume = 100;    // percent
        float strength = 100;  // percent of a reach of 128 world units
        uint32_t index = 0;    // the list position
    };

    AmbientSoundLayer() = default;
    ~AmbientSoundLayer() { initialized = 0; }
    AmbientSoundLayer(const AmbientSoundLayer&) = delete;
    AmbientSoundLayer& operator=(const AmbientSoundLayer&) = delete;

    bool InitializeLayer();
    // Rebuilds the layer from a stored 'LYRS' record (either byte order); a
    // record shorter than its count is refused, the layer unchanged.
    bool InitializeLayerFromResource(const MResource* resource);
    MResource* GetAmbientSoundLayerResource(uint32_t resourceID, const char* description) const;
    MResource* GetAmbientSoundLayerResource(uint32_t resourceID, const char* description, int byteOrder) const;

    // Resolves every emitter's sound, drops the removed ones and renumbers.
    void ProcessAmbientSoundLayer();
    bool AddNewEmitterWithProperties(float x, float y, float volume, float strength, uint32_t soundID);
    // Appends an emitter after the last one, numbered by its place.
    void AddNewEmitterToList(const AmbientSoundLayerEmitter& emitter);
    // The last emitter; null when there is none.
    AmbientSoundLayerEmitter* GetTailOfEmitterList() { return emitters.empty() ? nullptr : &emitters.back(); }
    // Drops the emitters whose sound was not found, then renumbers.
    void TrimEmitterList();
    // Numbers every emitter by its place in the list.
    void ReindexEmitterList();
    // The emitters change nothing between world steps (the drone player
    // reads them where they stand): nothing to do.
    void Update() {}
    // The emitter of `index`, an index past the end taken as the last one;
    // null when the layer is not set up, is empty, or the emitter lies
    // beyond the first kTableSize.
    const AmbientSoundLayerEmitter* operator[](uint32_t index) const;
    bool IsResourceIDUsed(uint32_t soundID, uint32_t* count = nullptr) const;
    void DeleteAllEmitters() { emitters.clear(); }

    // Editing (AmbientSoundLayerEditing.cpp): picking, adding, changing,
    // filling, moving and copying emitters and the overlays, for a map
    // editor. An emitter pointer must come from this layer; one an operation
    // removed (its sound set to kRemoved) or moved by an insertion is no
    // longer valid.
    enum Manipulator : uint32_t
    {
        kNoManipulator = 0,
        kEmitter = 1,
    };
    bool ConvertPositionToEmitter(double x, double y, double viewX, double viewY, AmbientSoundLayerEmitter** emitter,
                                  Manipulator* manipulator);
    bool ConvertPositionToEmitterPosition(double x, double y, double viewX, double viewY, double unused,
                                          double* emitterX, double* emitterY);
    bool GetManipulatorLocation(const AmbientSoundLayerEmitter* emitter, Manipulator manipulator, double* x,
                                double* y) const;
    bool ConvertRectangleToEmitterLocations(double x1, double y1, double x2, double y2) const;
    uint32_t GetEmitterResourceID(const AmbientSoundLayerEmitter* emitter) const;
    bool AddNewEmitter(uint32_t soundID, double x, double y, double viewX, double viewY);
    bool SetEmitterProperties(AmbientSoundLayerEmitter* emitter, uint32_t soundID, float volume, float strength);
    bool SetNewEmitterPosition(AmbientSoundLayerEmitter* emitter, double x, double y, Manipulator manipulator);
    // Resolves one emitter anew, then drops the removed ones.
    void ProcessAmbientSoundLayerEmitter(AmbientSoundLayerEmitter* emitter);
    bool FillRectangularArea(uint32_t soundID, double x1, double y1, double x2, double y2);
    bool MoveOrCopyRectangularArea(bool move, double x1, double y1, double x2, double y2, double dx, double dy);
    void DrawAmbientSoundLayer(double viewMinX, double viewMaxX, double viewMinY, double viewMaxY) const;
    void DrawAmbientSoundLayerEmitter(const AmbientSoundLayerEmitter* emitter, double viewX, double viewY) const;
    void DrawAmbientSoundLayerEmitterEdges(double viewMinX, double viewMaxX, double viewMinY, double viewMaxY) const;
    void DrawAmbientSoundLayerEmitterNodes(double viewMinX, double viewMaxX, double viewMinY, double viewMaxY,
                                           double unused) const;
    bool DrawHighlightedEmitter(const AmbientSoundLayerEmitter* emitter, double viewX, double viewY,
                                double unused) const;
    bool DrawHighlightedEmitter(double x, double y, double viewX, double viewY, AmbientSoundLayerEmitter** emitter,
                                double unused);
    bool DrawEmitterGrid(const AmbientSoundLayerEmitter* emitter, double viewX, double viewY, double unused) const;
    bool DrawEmitterGrid(double x, double y, double viewX, double viewY, double unused);
    void DrawRectangleEmitter(const AmbientSoundLayerEmitter* emitter, double viewX, double viewY,
                              double unused) const;
    bool DrawRectangleOfEmitters(double x1, double y1, double x2, double y2, double viewX, double viewY,
                                 double unused) const;
    void DrawRectangleMovedEmitter(const AmbientSoundLayerEmitter* emitter, double dx, double dy, double viewX,
                                   double viewY, double unused) const;
    void DrawRectangleOfMovedEmitters(double x1, double y1, double x2, double y2, double dx, double dy, double viewX,
                                      double viewY, double unused) const;

    uint32_t emitterCount() const { return static_cast<uint32_t>(emitters.size()); }
    const std::vector<AmbientSoundLayerEmitter>& Emitters() const { return emitters; }

    uint32_t initialized = 0;
    SoundEffectManager* soundEffectManager = nullptr;
    const SoundEffectsFor* soundEffects = nullptr;
    // The world's generator (none: the layer's own): setting the layer up
    // reseeds it from the clock.
    LentGenerator random;
    // The world's clock the set-up reseeds from, lent when the world is made
    // (none: the layer is not made ready).
    const VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;

private:
    void Resolve(AmbientSoundLayerEmitter& emitter) const;

    std::vector<AmbientSoundLayerEmitter> emitters;
};
