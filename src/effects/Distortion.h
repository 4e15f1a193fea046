// One screen distortion: a circular ripple on the play field. The part of the
// frame already drawn around its centre is copied into the slot's texture and
// drawn back over itself on a mesh of concentric rings whose texture
// coordinates are pushed in or out, so the scene under the rings bulges,
// shrinks or waves.
//
// A slot gets its size class (texture, radius, lifetime) once at set-up and
// its copy texture when the pool makes its textures (a game begins) or, at the
// latest, when the slot is first started; after that it alternates between
// idle and active and never allocates. Without a current OpenGL context a slot
// has no texture: it still runs (update, lifetime) and draws nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "ViewTransform.h"
#include "Trigonometry.h"

class GLBuffer;
class MGLProperties;
class SpriteManager;
class VideoTimer;

class Distortion
{
public:
    enum DistortionSize : int32_t
    {
        kSmall = 0,
        kMedium = 1,
        kLarge = 2
    };
    // 0 to 13: the ring profile and the rule that displaces the texture.
    using DistortionType = int32_t;
    static constexpr int32_t kTypeCount = 14;
    static constexpr int kMaxRings = 10;

    Distortion();

    // `clock` is the pool's: what the distortion times by and moves by;
    // without it the slot is not made ready.
    bool Initialize(const VideoTimer* clock);
    // Makes the slot ready first, on the clock it was handed, if it is not yet.
    bool SetUpDistortion(DistortionSize size);
    // Makes the slot's black copy texture once it is set up; true when it has
    // one (false without a drawing context).
    bool MakeTexture();
    // True even when it starts nothing (slot not ready or already active).
    bool StartDistortion(DistortionType type, double atX, double atY, bool groundLevel, bool* alive,
                         double* followX, double* followY);
    void Update(double screenScale);
    void Draw(const ViewTransform& view, double screenScale);

    // Number of profile rings of a type (0 for a type outside 0-13).
    static int RingCount(DistortionType type);
    // Lifetime in seconds of a size class.
    static double LifetimeOf(DistortionSize size);

    // Pool contract: back to the constructed state (the copy texture stays).
    void ResetFields();

    SpriteManager* spriteManager = nullptr;
    const VideoTimer* videoTimer = nullptr;
    GLBuffer* glBuffer = nullptr;
    MGLProperties* glProperties = nullptr;
    int32_t initialized = 0;
    int32_t setUp = 0;
    bool objectActive = false;
    DistortionType type = 0;
    DistortionSize size = kMedium;
    double x = 0.0, y = 0.0;
    double scratchA = 0.0, scratchB = 0.0;
    double intensity = 1.0;
    double ringRadii[kMaxRings] = {};
    double textureRadii[kMaxRings] = {};
    double profile[kMaxRings] = {};
    double startTime = 0.0, fadeInEnd = 0.0, fadeOutStart = 0.0, endTime = 0.0, lifetime = 0.0;
    double t = 0.0;
    int32_t groundLevel = 0;
    uint32_t textureName = 0;
    uint32_t pixelFormat = 0;
    uint32_t bytesPerPixel = 3;
    int32_t textureWidth = 0, textureHeight = 0;
    int32_t halfTextureWidth = 0, halfTextureHeight = 0;
    double unitWidth = 0.0, unitHeight = 0.0, halfUnitWidth = 0.0, halfUnitHeight = 0.0;
    int32_t surfaceWidth = 0, surfaceHeight = 0;
    int32_t following = 0;
    bool* followedAlive = nullptr;
    double* followedX = nullptr;
    double* followedY = nullptr;
    double followOffsetX = 0.0, followOffsetY = 0.0;
    int32_t fadingOut = 0;
    Trigonometry trigonometry;

    // The part of the texture square that lies on the drawing surface, for a
    // square whose lower left corner is (left, bottom) in surface pixels.
    struct CopyRectangle
    {
        int32_t skipX = 0, skipY = 0, width = 0, height = 0;
    };
    static CopyRectangle ClipCopy(int32_t left, int32_t bottom, int32_t width, int32_t height, int32_t surfaceW,
                                  int32_t surfaceH);

private:
    void ComputeRings();
};
