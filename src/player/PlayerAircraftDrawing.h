// How the player's aircraft looks: its image chosen by attitude (normal,
// rolling, full roll or looping, the normal one animated), the aircraft drawn
// with its glow and shadow, and its bomb sights. The ribbons, the escorts, the
// mecha pieces, the invincibility and the stolen aircraft are drawn by their
// own parts; Draw calls them in their order.
#pragma once

#include <cstdint>

#include "PlayerAircraftKinds.h"
#include "PlayerAircraftRecord.h"

class PlayerAircraft;
class SpriteImage;
class SpriteManager;
struct ViewTransform;

class AircraftLook : public PlayerAircraftKinds
{
public:
    // The record's image steps and the normal image's animation (the
    // aircraft's reload runs it; a random start frame).
    void Reload(PlayerAircraft& aircraft);
    // The sight's image, from the sprite the pool names.
    void ReloadBombSight(const SpriteManager* sprites);

    void Draw(const PlayerAircraft& aircraft, const ViewTransform& view) const;
    void DrawGlow(const PlayerAircraft& aircraft, const ViewTransform& view) const;
    void DrawShadow(const PlayerAircraft& aircraft, const ViewTransform& view) const;
    // Where each weapon's bombs would land, while a ground target is near.
    void DrawBombSights(const PlayerAircraft& aircraft, double sx, double sy) const;

    // The image and frame for the step's attitude.
    void SelectImage(PlayerAircraft& aircraft, double dt);
    void SetRollingImage(PlayerAircraft& aircraft);
    void SetLoopingImage(const PlayerAircraft& aircraft);
    // The sight turns with the heading and runs its animation.
    void UpdateBombSight(const PlayerAircraft& aircraft, double dt);
    void SetBombSightScaling(double zoom) { bombSightScale = zoom == 0.0 ? 1.0f : static_cast<float>(1.0 / zoom); }

    // Image state.
    SpriteImage* currentImage = nullptr;
    uint32_t currentFrame = 0;
    uint32_t normalAnimated = 0;
    float normalFramePosition = 0, normalFrameRate = 0;
    uint32_t normalFrameCount = 1;
    float rollFrameStep = 0, rollFrameHalfStep = 0, loopFrameStep = 0, loopFrameHalfStep = 0;
    // The fade a carrier's run draws the aircraft with (0: drawn plainly).
    float carrierFade = 0;

    // Bomb sight.
    uint32_t bombSightSpriteID = PlayerAircraftLayout::kNone;
    SpriteImage* bombSightImage = nullptr;
    float bombSightFrame = 0, bombSightAngle = 0;
    uint32_t bombSightsShown = 0;
    float bombSightScale = 1;
};
