// How the player's aircraft looks: its image chosen by attitude, the aircraft
// drawn with its glow and shadow, and its bomb sights. The other parts draw
// their own pictures; Draw calls them in their order.
#include "PlayerAircraft.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "AircraftImageChoice.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "ViewTransform.h"

using namespace PlayerAircraftLayout;

namespace {

// Frame numbers from running positions, shared with the enemy aircraft.
using aircraft_images::FrameIndex;

// Shifts the world so that the point shipTargetX falls on shipTargetDisplayX. With a target at
// 1000 shown at 400, a world position of 1100 comes out at 500. No zoom enters here, so distances
// on screen equal world distances.
double ScreenX(const ViewTransform& view, double worldX)
{
    return worldX + view.shipTargetDisplayX - view.shipTargetX;
}

// The same shift for the vertical axis. Screen y grows upward, as the view test below takes
// visibleAreaBottom for the low edge and visibleAreaTop for the high one.
double ScreenY(const ViewTransform& view, double worldY)
{
    return worldY + view.shipTargetDisplayY - view.shipTargetY;
}

// Treats the picture as a circle of radius r around (sx, sy). A circle that just touches an edge
// from outside already counts as out, so r must cover the whole picture at any heading or its tip
// vanishes early.
bool OutOfView(const ViewTransform& view, double sx, double sy, double r)
{
    return sx + r <= view.visibleAreaLeft || sx - r >= view.visibleAreaRight || sy + r <= view.visibleAreaBottom ||
           sy - r >= view.visibleAreaTop;
}

// The image grows as the aircraft climbs above its cruise height in a loop.
double HeightScale(const PlayerAircraft& aircraft)
{
    // At cruise height the factor is exactly 1. A climb of 64 above it gives 1.5, and 64 below it
    // gives 0.5.
    return 1.0 + (aircraft.height - aircraft.cruiseHeight) / 128.0;
}

} // namespace

// Derives the animation and angle steps from the current record and loaded images, so it has to
// run again whenever either changes. SelectImage relies on these values and does not recompute
// them.
void AircraftLook::Reload(PlayerAircraft& aircraft)
{
    const PlayerAircraftPropertiesResource& p = aircraft.properties;
    const PlayerAircraftImages& images = aircraft.images;
    if (p.normalImageEnabled == 1 && images.normalImage != nullptr)
    {
        normalAnimated = 1;
        normalFrameRate = static_cast<float>(images.normalImage->frameRate);
        normalFrameCount = images.normalImage->frameCount;
        // Starts somewhere random in the animation, so that aircraft with the same image need not
        // move in step. aircraft.random must be set before a reload that finds a normal image.
        normalFramePosition = static_cast<float>(normalFrameCount * aircraft.random->Unit());
    }
    else
    {
        // Without a usable normal image the animation is held on frame 0, and the count stays 1
        // rather than 0.
        normalAnimated = 0;
        normalFrameRate = 0;
        normalFrameCount = 1;
        normalFramePosition = 0;
    }
    if (p.rollImageEnabled == 1)
    {
        const uint32_t extra = p.fullRollImageEnabled == 1 ? p.fullRollFrameCount : 16;
        // Shares 360 degrees among the roll frames, one more, and the full roll's frames, or 16 in
        // their place when there is no full roll. With 7 roll frames and no full roll the step is
        // 360 / (7 + 1 + 16) = 15 degrees and the half step 7.5. The added one also keeps the
        // divisor above zero.
        rollFrameStep = static_cast<float>(360.0 / (static_cast<double>(p.rollFrameCount) + 1.0 + extra));
        rollFrameHalfStep = rollFrameStep * 0.5f;
    }
    else
        rollFrameStep = rollFrameHalfStep = 0;
    if (p.loopImageEnabled == 1)
    {
        // A loop has the full turn to itself: 35 loop frames give 360 / 36 = 10 degrees a frame.
        loopFrameStep = static_cast<float>(360.0 / (static_cast<double>(p.loopFrameCount) + 1.0));
        loopFrameHalfStep = loopFrameStep * 0.5f;
    }
    else
        loopFrameStep = loopFrameHalfStep = 0;
}

void AircraftLook::ReloadBombSight(const SpriteManager* sprites)
{
    // Without a sprite manager the image becomes null, which UpdateBombSight and DrawBombSights
    // both test before using it.
    bombSightImage = sprites != nullptr ? sprites->GetSpriteFromResourceID(bombSightSpriteID) : nullptr;
    bombSightFrame = bombSightAngle = 0;
    bombSightsShown = 0;
    bombSightScale = 1;
}

void AircraftLook::UpdateBombSight(const PlayerAircraft& aircraft, double dt)
{
    if (bombSightImage != nullptr && bombSightImage->frameCount > 0)
    {
        // The position keeps its fraction between steps, so slow animations still advance: at 10
        // frames a second, a step of 0.05 s moves it by half a frame. DrawBombSights cuts it to a
        // whole frame.
        bombSightFrame += static_cast<float>(dt * bombSightImage->frameRate);
        if (bombSightFrame > bombSightImage->frameCount)
            bombSightFrame -= bombSightImage->frameCount;
    }
    bombSightAngle = static_cast<float>(aircraft.heading);
}
void AircraftLook::Draw(const PlayerAircraft& aircraft, const ViewTransform& view) const
{
    if (aircraft.active == 0 || aircraft.controlled == 0 || aircraft.destroyed != 0)
        return;
    // The trails are drawn before the view test because they reach away from the aircraft and may
    // still be visible when its own image is not.
    aircraft.trails.Draw(aircraft, view);
    const double sx = ScreenX(view, aircraft.x), sy = ScreenY(view, aircraft.y);
    if (OutOfView(view, sx, sy, aircraft.imageRadius))
        return;
    const double scale = HeightScale(aircraft);
    const unsigned short frame = static_cast<unsigned short>(currentFrame);
    if (aircraft.mode == Flying || aircraft.mode == DeathFall)
    {
        if (currentImage != nullptr)
        {
            // The mecha change takes precedence over a carrier's fade. The fade value is the
            // reverse of opacity: a shipOpacity of 0.25 draws with a fade of 0.75. A carrierFade
            // of exactly 0 takes the plain drawing call.
            if (aircraft.mecha.mechaActive != 0)
                currentImage->Draw(sx, sy, frame, aircraft.heading, scale, PlayFieldFade,
                                   1.0 - aircraft.mecha.shipOpacity);
            else if (carrierFade == 0.0f)
                currentImage->Draw(sx, sy, frame, aircraft.heading, scale);
            else
                currentImage->Draw(sx, sy, frame, aircraft.heading, scale, PlayFieldFade, carrierFade);
        }
        // The escorts reuse this aircraft's currentImage and currentFrame, so SelectImage must
        // have run for the step before anything is drawn. Like the other extras they appear only
        // while flying or in the death fall, not on a wreck.
        aircraft.escorts.DrawEscorts(aircraft, sx, sy, scale);
        aircraft.mecha.DrawMechaMode(aircraft, view);
        aircraft.supplies.DrawInvincibility(aircraft, sx, sy);
        DrawBombSights(aircraft, sx, sy);
    }
    else if (aircraft.mode == Wrecked && currentImage != nullptr)
        currentImage->Draw(sx, sy, frame, aircraft.heading, scale, PlayFieldFade, aircraft.damage.crashFraction);
    else if (aircraft.mode == Stolen)
        aircraft.damage.DrawStolenAircraft(aircraft, view, sx, sy, scale);
}

void AircraftLook::DrawBombSights(const PlayerAircraft& aircraft, double sx, double sy) const
{
    if (bombSightsShown == 0 || bombSightImage == nullptr)
        return;
    const unsigned short frame = static_cast<unsigned short>(bombSightFrame);
    for (const Weapon* weapon :
         {&aircraft.weapons.primaryWeapon, &aircraft.weapons.secondaryWeapon, &aircraft.weapons.tertiaryWeapon})
        for (const Weapon::BombSight& sight : weapon->bombSights)
        {
            // A sight with no reach in either direction has no landing point to show and is
            // skipped.
            if (sight.reachForward == 0.0 && sight.reachSide == 0.0)
                continue;
            // Turned with the heading only: the sight lies on the ground under the flight path.
            const double across = sight.mountX + sight.reachSide, along = sight.mountY + sight.reachForward;
            // Turns the offset clockwise by the heading. At heading 0 the sight lies at (sx +
            // across, sy + along); after a quarter turn, with sine 1 and cosine 0, it lies at (sx
            // + along, sy - across).
            const double x = sx + across * aircraft.headingCos + along * aircraft.headingSin;
            const double y = sy - across * aircraft.headingSin + along * aircraft.headingCos;
            // A weapon that cannot fire yet keeps its sight, drawn in the shadow mode at 0.25, so
            // the pilot still sees where the bombs would fall.
            if (weapon->IsWeaponReadyToFire())
                bombSightImage->Draw(x, y, frame, bombSightAngle, bombSightScale);
            else
                bombSightImage->Draw(x, y, frame, bombSightAngle, bombSightScale, PlayFieldShadow, 0.25);
        }
}

void AircraftLook::DrawGlow(const PlayerAircraft& aircraft, const ViewTransform& view) const
{
    if (aircraft.active == 0 || aircraft.controlled == 0 || aircraft.destroyed != 0 || aircraft.initialized == 0 ||
        aircraft.properties.glowImageEnabled != 1 || aircraft.images.glowImage == nullptr)
        return;
    const double sx = ScreenX(view, aircraft.x), sy = ScreenY(view, aircraft.y);
    if (OutOfView(view, sx, sy, aircraft.glowRadius))
        return;
    // Full glow in flight and in the death fall. On a wreck it dims as crashFraction rises, so
    // 0.25 leaves an alpha of 0.75. The remaining modes, the stolen one among them, have no glow.
    double alpha = 0;
    if (aircraft.mode == Flying || aircraft.mode == DeathFall)
        alpha = 1;
    else if (aircraft.mode == Wrecked)
        alpha = 1.0 - aircraft.damage.crashFraction;
    else
        return;
    // The texture is tinted by the glow colour, and GL_ONE as the destination factor adds the
    // result to what is already on screen. The glow can therefore brighten the picture but not
    // darken it, and an alpha of 0 adds nothing.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4d(aircraft.properties.glowColor[0], aircraft.properties.glowColor[1], aircraft.properties.glowColor[2],
              alpha);
    const double a = aircraft.properties.glowOffset[0], b = aircraft.properties.glowOffset[1];
    // Only the lengthwise offset b is multiplied by pitchCos. The glow slides towards the centre
    // as the nose rises, reaches it at a quarter loop, and sits on the opposite side when the
    // aircraft is upside down.
    aircraft.images.glowImage->RenderGlow(sx + a * aircraft.headingCos + b * aircraft.pitchCos * aircraft.headingSin,
                                          sy - a * aircraft.headingSin + b * aircraft.pitchCos * aircraft.headingCos, 0,
                                          aircraft.heading, 1.0, 1.0, aircraft.properties.glowColor[0],
                                          aircraft.properties.glowColor[1], aircraft.properties.glowColor[2], alpha);
}

void AircraftLook::DrawShadow(const PlayerAircraft& aircraft, const ViewTransform& view) const
{
    const double sx = ScreenX(view, aircraft.x), sy = ScreenY(view, aircraft.y);
    // The radius is widened by the cruise height because the shadow lies away from the aircraft
    // and can be visible when the aircraft itself is not.
    if (OutOfView(view, sx, sy, aircraft.imageRadius + aircraft.cruiseHeight) || currentImage == nullptr)
        return;
    // The size depends on the cruise height, not the current height, so it stays steady through a
    // loop while the offset follows the climb. A cruise height of 32 gives a scale of 0.75, and at
    // that height the shadow falls 32 to the right and 32 down. On a wreck its strength of 0.5
    // fades to 0 with crashFraction.
    const double scale = 1.0 - aircraft.cruiseHeight / 128.0;
    const unsigned short frame = static_cast<unsigned short>(currentFrame);
    if (aircraft.mode == Flying || aircraft.mode == DeathFall)
        currentImage->Draw(sx + aircraft.height, sy - aircraft.height, frame, aircraft.heading, scale, PlayFieldShadow,
                           0.5);
    else if (aircraft.mode == Wrecked)
        currentImage->Draw(sx + aircraft.height, sy - aircraft.height, frame, aircraft.heading, scale, PlayFieldShadow,
                           0.5 * (1.0 - aircraft.damage.crashFraction));
}

void AircraftLook::SelectImage(PlayerAircraft& aircraft, double dt)
{
    uint32_t frame = 0;
    if (normalAnimated != 0)
    {
        normalFramePosition = static_cast<float>(normalFramePosition + dt * normalFrameRate);
        // Subtracting the count instead of setting 0 keeps the overshoot: with 8 frames, 8.2
        // becomes 0.2 and the animation runs evenly.
        if (normalFramePosition >= static_cast<float>(normalFrameCount))
            normalFramePosition -= static_cast<float>(normalFrameCount);
        frame = FrameIndex(normalFramePosition);
    }
    currentFrame = frame;
    // A pitch of exactly 0 means no loop is under way. Whatever ends a loop must put the pitch
    // back to exactly 0, or the aircraft keeps its looping image and does not show its bank.
    if (aircraft.pitch == 0.0f)
        SetRollingImage(aircraft);
    else
        SetLoopingImage(aircraft);
}

void AircraftLook::SetRollingImage(PlayerAircraft& aircraft)
{
    const PlayerAircraftPropertiesResource& p = aircraft.properties;
    const bool fullRoll = p.fullRollImageEnabled == 1;
    // Without full roll images the bank itself is limited, not just the picture, so later users of
    // aircraft.bank see the clamped value. maxBank must not be negative, since std::clamp needs
    // its lower bound at or below the upper one.
    if (!fullRoll)
        aircraft.bank = static_cast<float>(std::clamp<double>(aircraft.bank, -aircraft.maxBank, aircraft.maxBank));
    const aircraft_images::Choice choice = aircraft_images::ChooseRollImage(
        aircraft.bank, aircraft.maxBank, rollFrameStep, rollFrameHalfStep, p.rollFrameCount, fullRoll);
    currentFrame = choice.frame;
    switch (choice.set)
    {
    case aircraft_images::kImageSetFullRoll: currentImage = aircraft.images.fullRollImage; break;
    case aircraft_images::kImageSetRolling: currentImage = aircraft.images.rollImage; break;
    default:
        // The normal image follows its own running animation, so the frame from the choice is
        // replaced here.
        currentImage = p.normalImageEnabled == 1 ? aircraft.images.normalImage : nullptr;
        currentFrame = normalAnimated != 0 ? FrameIndex(normalFramePosition) : 0;
        break;
    }
    // The chosen set may have no image loaded. The null pointer is kept, and Draw, DrawShadow and
    // DrawEscorts skip the picture.
    if (currentImage == nullptr)
        currentFrame = 0;
}

void AircraftLook::SetLoopingImage(const PlayerAircraft& aircraft)
{
    const PlayerAircraftPropertiesResource& p = aircraft.properties;
    const aircraft_images::Choice choice =
        aircraft_images::ChooseLoopImage(aircraft.pitch, loopFrameStep, loopFrameHalfStep, p.loopImageEnabled == 1);
    SpriteImage* normal = p.normalImageEnabled == 1 ? aircraft.images.normalImage : nullptr;
    // Any choice other than the looping set falls back to the normal image, which is null when the
    // record does not enable it. The frame comes from the choice in both cases.
    currentImage = choice.set == aircraft_images::kImageSetLooping ? aircraft.images.loopImage : normal;
    currentFrame = currentImage != nullptr ? choice.frame : 0;
}
