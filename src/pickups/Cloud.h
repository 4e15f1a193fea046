// A cloud: a tinted, optionally spinning and animated sprite drifting over
// the play field above the air objects, played from a 'MOLN' record.
//
// It moves at a constant speed; its heading may wander at random intervals
// (turning towards each new heading, or jumping to it), and it turns back
// when it leaves the collision field's edge zone, so clouds stay over the
// map. Clouds take part in no collision and never end by themselves: the
// level start switches the whole pool off.
//
// Units: positions in map units, headings in radians (0 along +y, x grows
// with the sine), times in game clock seconds, speeds in units per second.
//
// Clouds live in the pool CloudList; nothing here allocates.
#pragma once

#include <cstdint>

#include "BaseSprite.h"
#include "CloudPropertiesResource.h"
#include "RandomNumber.h"
#include "ViewTransform.h"
#include "Trigonometry.h"
#include "VisibleTexels.h"

class Collisions;
class SpriteImage;
class VideoTimer;

class Cloud
{
public:
    // The height over which a shadow shrinks to nothing.
    static constexpr double kShadowVanishingHeight = 256.0;

    Cloud();

    // The pool's reset of a slot: every field back to its constructed value.
    void ResetFields();

    // False (silently) when the clock or the collision field was not lent.
    bool Initialize();
    // Starts the cloud at (x, y) from a record and its loaded sprite (null
    // when the image was not found: the cloud then moves but draws nothing).
    // False only for a null record.
    bool StartCloud(const CloudPropertiesResource* record, SpriteImage* image, double startX, double startY);
    // Copies the record and draws the cloud's speed, heading, spin and frame.
    bool ReloadCloudProperties(const CloudPropertiesResource* record, SpriteImage* image);
    void Update();
    void Draw(const ViewTransform& view);
    // The shadow on the ground; no game path draws it.
    void DrawShadow(const ViewTransform& view);
    void DrawGlow(const ViewTransform&) {}

    BaseSprite sprite;
    // The world's clock it moves by, lent by the pool before Initialize.
    const VideoTimer* videoTimer = nullptr;
    Collisions* collisions = nullptr;
    // The generator its speed, heading, spin and wander draw from; the pool
    // lends its own.
    LentGenerator random;
    int32_t initialized = 0;
    bool objectActive = false;
    CloudPropertiesResource properties{};
    SpriteImage* image = nullptr;
    // The texels of the image that can show: the draw leaves the pixels
    // beyond them out (see VisibleTexels.h). Found when the image is set.
    TexelBands visibleTexels;
    float x = 0, y = 0;
    float heading = 0;
    float turnRate = 0;
    float targetHeading = 0;
    float headingSin = 0, headingCos = 1;
    float speed = 0;
    float rotation = 0;
    float spinRate = 0;
    float nextChangeTime = 0;
    float scale = 1;
    float red = 1, green = 1, blue = 1;
    float height = 0;
    float shadowIntensity = 0;
    float radius = 0, radiusSquared = 0;
    Trigonometry trigonometry;

private:
    void Wander(double dt, double now);
    void TurnBackAtEdges();
};
