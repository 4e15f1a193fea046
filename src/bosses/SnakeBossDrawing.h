// How a snake boss looks: its three animated sprites (one unit sprite serves
// every unit), placed on the body's parts and drawn back to front with their
// mounts, over the warnings of its launch bays, tinted by the arrival, the
// damage and the dying sequence. It reaches the body, the hit points, the
// mounts and the bays through the boss it is handed.
#pragma once

#include <cstdint>

#include "BaseSprite.h"
#include "SnakeBossRecord.h"
#include "ViewTransform.h"

class SnakeBoss;
class SnakeBossBody;
class VideoTimer;

class SnakeBossDrawing
{
public:
    // Readies the sprites the record names and has images for, at `height`.
    void StartSprites(const SnakeBossPropertiesResource& record, const SnakeBossImages& images, double height,
                      const VideoTimer* timer);
    // The three sprites animate (not while frozen).
    // Steps the end and unit sprites' animation; a frozen world holds them.
    void AnimateSprites(bool frozen);
    // The head and tail sprites take their parts' places.
    void PlaceEndSprites(const SnakeBossBody& body);
    void Draw(SnakeBoss& boss, const ViewTransform& view);

    uint32_t headSpriteReady = 0, tailSpriteReady = 0, unitSpriteReady = 0;
    BaseSprite headSprite, tailSprite, unitSprite;

private:
    void DrawPart(const SnakeBoss& boss, const ViewTransform& view, BaseSprite& sprite, double x, double y,
                  double bearing, float partHitPoints, uint32_t pulseIndex);
};
