// Drawing the aircraft and what goes with it: its image choice by attitude,
// its glow, shadow and bomb sights, the contrail and swoosh ribbons and the
// exhaust, and the pictures of the invincibility, the escorts, mecha mode and
// the stolen aircraft.
#include "PlayerAircraft.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "AircraftImageChoice.h"
#include "ParticleList.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "ViewTransform.h"
#include "VideoTimer.h"

using namespace PlayerAircraftLayout;

namespace {

// Frame numbers from running positions, shared with the enemy aircraft.
using aircraft_images::FrameIndex;

constexpr double kPi = 3.14159265358979323846;
constexpr int kContrails = PlayerAircraft::kContrailRecords;
constexpr int kSwooshes = PlayerAircraft::kSwooshRecords;

double ScreenX(const ViewTransform& view, double worldX)
{
    return worldX + view.shipTargetDisplayX - view.shipTargetX;
}

double ScreenY(const ViewTransform& view, double worldY)
{
    return worldY + view.shipTargetDisplayY - view.shipTargetY;
}

bool OutOfView(const ViewTransform& view, double sx, double sy, double r)
{
    return sx + r <= view.visibleAreaLeft || sx - r >= view.visibleAreaRight ||
           sy + r <= view.visibleAreaBottom || sy - r >= view.visibleAreaTop;
}

// One ribbon quad between a record and its predecessor.
template <typename Record>
void RibbonQuad(const ViewTransform& view, const Record& newer, const Record& older, bool second, const float colour[4])
{
    const float aN = colour[3] * (1.0f - newer.fade), aO = colour[3] * (1.0f - older.fade);
    const float nax = second ? newer.edge2aX : newer.edge1aX, nay = second ? newer.edge2aY : newer.edge1aY;
    const float nbx = second ? newer.edge2bX : newer.edge1bX, nby = second ? newer.edge2bY : newer.edge1bY;
    const float oax = second ? older.edge2aX : older.edge1aX, oay = second ? older.edge2aY : older.edge1aY;
    const float obx = second ? older.edge2bX : older.edge1bX, oby = second ? older.edge2bY : older.edge1bY;
    glColor4d(colour[0], colour[1], colour[2], aN);
    glTexCoord2d(0, 1);
    glVertex2d(ScreenX(view, nax), ScreenY(view, nay));
    glTexCoord2d(1, 1);
    glVertex2d(ScreenX(view, nbx), ScreenY(view, nby));
    glColor4d(colour[0], colour[1], colour[2], aO);
    glTexCoord2d(1, 0);
    glVertex2d(ScreenX(view, obx), ScreenY(view, oby));
    glTexCoord2d(0, 0);
    glVertex2d(ScreenX(view, oax), ScreenY(view, oay));
}

// Walks a ring from its head backwards over the pairs (i, i - 1) and draws the
// two ribbons of every live or fading record whose pair lies close together
// (a jump of the aircraft leaves a gap).
template <typename Record, int N>
void DrawRibbons(const ViewTransform& view, const Record (&ring)[N], uint32_t head, const float colour[4])
{
    glBegin(GL_QUADS);
    int i = static_cast<int>(head);
    for (int walked = 0; walked < N - 1; walked++)
    {
        const int previous = i == 0 ? N - 1 : i - 1;
        const Record& newer = ring[i];
        const Record& older = ring[previous];
        if ((newer.state == 1 || newer.state == 2) && std::fabs(newer.point1X - older.point1X) < 128.0f &&
            std::fabs(newer.point1Y - older.point1Y) < 128.0f)
        {
            RibbonQuad(view, newer, older, false, colour);
            RibbonQuad(view, newer, older, true, colour);
        }
        i = previous;
    }
    glEnd();
}

// Edges of a ribbon at ±half across the heading from a laid point.
void Edges(float px, float py, float half, float headingCos, float headingSin, float* ax, float* ay, float* bx,
           float* by)
{
    *ax = px - half * headingCos;
    *ay = py + half * headingSin;
    *bx = px + half * headingCos;
    *by = py - half * headingSin;
}

// The image grows as the aircraft climbs above its cruise height in a loop.
double HeightScale(const PlayerAircraft& aircraft)
{
    return 1.0 + (aircraft.height - aircraft.cruiseHeight) / 128.0;
}

} // namespace

void PlayerAircraft::Draw(const ViewTransform& view)
{
    if (active == 0 || controlled == 0 || destroyed != 0)
        return;
    if (contrailActive != 0 && contrailEmpty == 0 && contrailImage != nullptr)
    {
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, contrailImage->Texture());
        const float white[4] = {1, 1, 1, 1};
        DrawRibbons(view, contrails, contrailHead, white);
    }
    if (swooshActive != 0 && swooshEmpty == 0 && swooshImage != nullptr)
    {
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, properties.swooshAdditive != 0 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, swooshImage->Texture());
        DrawRibbons(view, swooshes, swooshHead, properties.swooshColor);
    }
    const double sx = ScreenX(view, x), sy = ScreenY(view, y);
    if (OutOfView(view, sx, sy, imageRadius))
        return;
    const double scale = HeightScale(*this);
    const unsigned short frame = static_cast<unsigned short>(currentFrame);
    if (mode == Flying || mode == DeathFall)
    {
        if (currentImage != nullptr)
        {
            if (mechaActive != 0)
                currentImage->Draw(sx, sy, frame, heading, scale, PlayFieldFade, 1.0 - shipOpacity);
            else if (carrierFade == 0.0f)
                currentImage->Draw(sx, sy, frame, heading, scale);
            else
                currentImage->Draw(sx, sy, frame, heading, scale, PlayFieldFade, carrierFade);
        }
        DrawEscorts(sx, sy, scale);
        DrawMechaMode(view);
        DrawInvincibility(sx, sy);
        DrawBombSights(sx, sy);
    }
    else if (mode == Wrecked && currentImage != nullptr)
        currentImage->Draw(sx, sy, frame, heading, scale, PlayFieldFade, crashFraction);
    else if (mode == Stolen)
        DrawStolenAircraft(view, sx, sy, scale);
}

void PlayerAircraft::DrawBombSights(double sx, double sy)
{
    if (bombSightsShown == 0 || bombSightImage == nullptr)
        return;
    const unsigned short frame = static_cast<unsigned short>(bombSightFrame);
    for (const Weapon* weapon : {&primaryWeapon, &secondaryWeapon, &tertiaryWeapon})
        for (const Weapon::BombSight& sight : weapon->bombSights)
        {
            if (sight.reachForward == 0.0 && sight.reachSide == 0.0)
                continue;
            // Turned with the heading only: the sight lies on the ground under the flight path.
            const double across = sight.mountX + sight.reachSide, along = sight.mountY + sight.reachForward;
            const double x = sx + across * headingCos + along * headingSin;
            const double y = sy - across * headingSin + along * headingCos;
            if (weapon->IsWeaponReadyToFire())
                bombSightImage->Draw(x, y, frame, bombSightAngle, bombSightScale);
            else
                bombSightImage->Draw(x, y, frame, bombSightAngle, bombSightScale, PlayFieldShadow, 0.25);
        }
}

void PlayerAircraft::DrawGlow(const ViewTransform& view)
{
    if (active == 0 || controlled == 0 || destroyed != 0 || initialized == 0 || properties.glowImageEnabled != 1 ||
        images.glowImage == nullptr)
        return;
    const double sx = ScreenX(view, x), sy = ScreenY(view, y);
    if (OutOfView(view, sx, sy, glowRadius))
        return;
    double alpha = 0;
    if (mode == Flying || mode == DeathFall)
        alpha = 1;
    else if (mode == Wrecked)
        alpha = 1.0 - crashFraction;
    else
        return;
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4d(properties.glowColor[0], properties.glowColor[1], properties.glowColor[2], alpha);
    const double a = properties.glowOffset[0], b = properties.glowOffset[1];
    images.glowImage->RenderGlow(sx + a * headingCos + b * pitchCos * headingSin,
                                 sy - a * headingSin + b * pitchCos * headingCos, 0, heading, 1.0, 1.0,
                                 properties.glowColor[0], properties.glowColor[1], properties.glowColor[2], alpha);
}

void PlayerAircraft::DrawShadow(const ViewTransform& view)
{
    const double sx = ScreenX(view, x), sy = ScreenY(view, y);
    if (OutOfView(view, sx, sy, imageRadius + cruiseHeight) || currentImage == nullptr)
        return;
    const double scale = 1.0 - cruiseHeight / 128.0;
    const unsigned short frame = static_cast<unsigned short>(currentFrame);
    if (mode == Flying || mode == DeathFall)
        currentImage->Draw(sx + height, sy - height, frame, heading, scale, PlayFieldShadow, 0.5);
    else if (mode == Wrecked)
        currentImage->Draw(sx + height, sy - height, frame, heading, scale, PlayFieldShadow,
                           0.5 * (1.0 - crashFraction));
}

// ---- Contrails -------------------------------------------------------------

namespace {

// Lays a contrail record at the aircraft's two contrail points.
void LayContrail(const PlayerAircraft& a, ContrailRecord& record, const ContrailRecord& preceding, float half,
                 float now)
{
    const auto& p = a.properties;
    auto place = [&a](const float point[2], float* outX, float* outY) {
        *outX = static_cast<float>(a.x + a.bankCos * a.headingCos * point[0] + a.pitchCos * a.headingSin * point[1]);
        *outY = static_cast<float>(a.y - a.bankCos * a.headingSin * point[0] + a.pitchCos * a.headingCos * point[1]);
    };
    place(p.contrailPoint1, &record.point1X, &record.point1Y);
    place(p.contrailPoint2, &record.point2X, &record.point2Y);
    Edges(record.point1X, record.point1Y, half, a.headingCos, a.headingSin, &record.edge1aX, &record.edge1aY,
          &record.edge1bX, &record.edge1bY);
    Edges(record.point2X, record.point2Y, half, a.headingCos, a.headingSin, &record.edge2aX, &record.edge2aY,
          &record.edge2bX, &record.edge2bY);
    record.laidTime = now;
    record.expiryTime = now + 2.0f;
    const float wander = static_cast<float>(kPi / 32.0);
    record.driftSpeed1 = Uniform(*a.random, 5.0, 10.0);
    record.driftSpeed2 = Uniform(*a.random, 5.0, 10.0);
    record.driftAngle1 = Uniform(*a.random, preceding.driftAngle1 - wander, preceding.driftAngle1 + wander);
    record.driftAngle2 = Uniform(*a.random, preceding.driftAngle2 - wander, preceding.driftAngle2 + wander);
    record.drift1X = record.driftSpeed1 * std::sin(record.driftAngle1);
    record.drift1Y = record.driftSpeed1 * std::cos(record.driftAngle1);
    record.drift2X = record.driftSpeed2 * std::sin(record.driftAngle2);
    record.drift2Y = record.driftSpeed2 * std::cos(record.driftAngle2);
}

uint32_t Advance(uint32_t index, uint32_t size)
{
    return index + 1 >= size ? 0 : index + 1;
}

uint32_t Back(uint32_t index, uint32_t size)
{
    return index == 0 ? size - 1 : index - 1;
}

} // namespace

void PlayerAircraft::ActivateContrail()
{
    const float now = static_cast<float>(videoTimer != nullptr ? videoTimer->clock : 0.0);
    if (contrailLaying == 0)
    {
        contrailLaying = 1;
        contrailEmpty = 0;
        contrailKeepAliveTime = now + 1.0f;
        // A break from any older ribbon, an opaque-width anchor and the tip.
        contrailHead = Advance(contrailHead, kContrails);
        contrails[contrailHead].state = 0;
        contrailHead = Advance(contrailHead, kContrails);
        ContrailRecord& anchor = contrails[contrailHead];
        anchor.state = 0;
        anchor.driftAngle1 = anchor.driftAngle2 = 0;
        LayContrail(*this, anchor, anchor, 4.0f, now);
        anchor.driftAngle1 = Uniform(*random, kPi / 2.0, kPi);
        anchor.driftAngle2 = Uniform(*random, kPi / 2.0, kPi);
        anchor.fade = 1;
        const ContrailRecord& previous = anchor;
        contrailHead = Advance(contrailHead, kContrails);
        ContrailRecord& tip = contrails[contrailHead];
        LayContrail(*this, tip, previous, 0.8f, now);
        tip.state = 3;
        tip.fade = 1;
        contrailHead = Advance(contrailHead, kContrails);
        contrailNextTime = now + 0.05f;
    }
    else if (now >= contrailNextTime)
    {
        contrailHead = Advance(contrailHead, kContrails);
        contrailNextTime = now + 0.05f;
    }
    ContrailRecord& record = contrails[contrailHead];
    LayContrail(*this, record, contrails[Back(contrailHead, kContrails)], 4.0f, now);
    record.state = 1;
    record.fade = 0;
}

void PlayerAircraft::UpdateContrail()
{
    if (contrailEmpty != 0)
        return;
    const double now = videoTimer != nullptr ? videoTimer->clock : 0.0;
    const float dt = static_cast<float>(videoTimer != nullptr ? videoTimer->FrameDuration() : 0.01);
    bool anyAlive = false;
    uint32_t i = contrailHead;
    for (int walked = 0; walked < kContrails; walked++)
    {
        ContrailRecord& r = contrails[i];
        r.edge1aX += dt * r.drift1X;
        r.edge1aY += dt * r.drift1Y;
        r.edge1bX += dt * r.drift1X;
        r.edge1bY += dt * r.drift1Y;
        r.edge2aX += dt * r.drift2X;
        r.edge2aY += dt * r.drift2Y;
        r.edge2bX += dt * r.drift2X;
        r.edge2bY += dt * r.drift2Y;
        if (r.state == 1)
        {
            anyAlive = true;
            if (now > r.expiryTime)
                r.state = 2;
        }
        if (r.state == 2)
        {
            r.fade = static_cast<float>((now - r.expiryTime) / 1.75);
            if (r.fade >= 1.0f)
            {
                r.fade = 1;
                r.state = 3;
                ContrailRecord& predecessor = contrails[Back(i, kContrails)];
                if (predecessor.state == 3)
                    predecessor.state = 0;
            }
            else
                anyAlive = true;
        }
        i = Back(i, kContrails);
    }
    if (!anyAlive)
        contrailEmpty = 1;
}

// ---- Swooshes --------------------------------------------------------------

void PlayerAircraft::ActivateSwoosh()
{
    const float now = static_cast<float>(videoTimer != nullptr ? videoTimer->clock : 0.0);
    const float o = std::clamp(overspeed, 0.0f, 1.0f);
    const float w0 = properties.swooshWidth * 0.5f * (0.5f + 0.5f * o);
    const float fadeDuration = 0.05f + o * (properties.swooshMinimumIntensity - 0.05f);
    auto lay = [&](SwooshRecord& r, float half) {
        float px = 0, py = 0;
        PlaceOnAircraft(properties.swooshPoint1[0], properties.swooshPoint1[1], &px, &py);
        r.point1X = px;
        r.point1Y = py;
        PlaceOnAircraft(properties.swooshPoint2[0], properties.swooshPoint2[1], &px, &py);
        r.point2X = px;
        r.point2Y = py;
        Edges(r.point1X, r.point1Y, half, headingCos, headingSin, &r.edge1aX, &r.edge1aY, &r.edge1bX, &r.edge1bY);
        Edges(r.point2X, r.point2Y, half, headingCos, headingSin, &r.edge2aX, &r.edge2aY, &r.edge2bX, &r.edge2bY);
        r.laidTime = r.fadeStartTime = now;
        r.fadeDuration = fadeDuration;
    };
    if (swooshLaying == 0)
    {
        swooshLaying = 1;
        swooshEmpty = 0;
        swooshKeepAliveTime = now;
        for (int i = 0; i < 2; i++)
        {
            SwooshRecord& r = swooshes[i];
            r = SwooshRecord{};
            r.point1X = r.point2X = static_cast<float>(x);
            r.point1Y = r.point2Y = static_cast<float>(y);
            r.edge1aX = r.edge1bX = r.edge2aX = r.edge2bX = static_cast<float>(x);
            r.edge1aY = r.edge1bY = r.edge2aY = r.edge2bY = static_cast<float>(y);
            r.laidTime = now;
            r.fade = i == 1 ? 1.0f : 0.0f;
        }
        SwooshRecord& tip = swooshes[2];
        tip.halfWidth = w0;
        lay(tip, 0.2f * w0);
        tip.state = 3;
        tip.fade = 1;
        swooshHead = 3;
        // The record laid next gets its own width at once rather than the
        // width its slot last held.
        swooshes[swooshHead].halfWidth = w0 * bankCos;
        swooshNextTime = now + 0.05f;
    }
    else if (now >= swooshNextTime)
    {
        swooshHead = Advance(swooshHead, kSwooshes);
        swooshNextTime = now + 0.05f;
        swooshes[swooshHead].halfWidth = w0 * bankCos;
    }
    SwooshRecord& head = swooshes[swooshHead];
    lay(head, head.halfWidth);
    head.state = 1;
    head.fade = 0;
}

void PlayerAircraft::UpdateSwoosh()
{
    if (swooshEmpty != 0)
        return;
    const double now = videoTimer != nullptr ? videoTimer->clock : 0.0;
    const SwooshRecord& newest = swooshes[swooshHead];
    const float duration = newest.fadeDuration > 0.0f ? newest.fadeDuration : 0.05f;
    const float half = newest.halfWidth;
    bool anyAlive = false;
    uint32_t i = swooshHead;
    for (int walked = 0; walked < kSwooshes; walked++)
    {
        SwooshRecord& r = swooshes[i];
        if (r.state == 1)
        {
            anyAlive = true;
            if (now >= r.fadeStartTime)
                r.state = 2;
        }
        if (r.state == 2)
        {
            const float t = static_cast<float>((now - r.fadeStartTime) / duration);
            r.fade = std::min(t, 1.0f);
            const float n = std::clamp(1.0f - swooshNarrowing * t, 0.0f, 1.0f);
            Edges(r.point1X, r.point1Y, n * half, headingCos, headingSin, &r.edge1aX, &r.edge1aY, &r.edge1bX,
                  &r.edge1bY);
            Edges(r.point2X, r.point2Y, n * half, headingCos, headingSin, &r.edge2aX, &r.edge2aY, &r.edge2bX,
                  &r.edge2bY);
            if (t >= 1.0f)
            {
                r.state = 3;
                SwooshRecord& predecessor = swooshes[Back(i, kSwooshes)];
                if (predecessor.state == 3)
                    predecessor.state = 0;
            }
            else
                anyAlive = true;
        }
        i = Back(i, kSwooshes);
    }
    if (!anyAlive)
        swooshEmpty = 1;
}

void PlayerAircraft::StartContrailsAndSwooshes(double now)
{
    if (warpSpin == 1)
        return;
    const bool contrailOn = maneuver != kNoManeuver || throttle >= 1.5f || now < contrailKeepAliveTime;
    const bool swooshOn = throttle > 1.05f || now < swooshKeepAliveTime;
    if (contrailOn && contrailActive != 0 && teleported == 0)
        ActivateContrail();
    else
        contrailLaying = 0;
    if (swooshOn && swooshActive != 0 && teleported == 0)
        ActivateSwoosh();
    else
        swooshLaying = 0;
    teleported = 0;
}

void PlayerAircraft::PlaceOnAircraft(float px, float py, float* outX, float* outY) const
{
    *outX = static_cast<float>(x + bankCos * headingCos * px + pitchCos * headingSin * py);
    *outY = static_cast<float>(y - bankCos * headingSin * px + pitchCos * headingCos * py);
}

void PlayerAircraft::EmitExhaust(double dt)
{
    const PlayerAircraftPropertiesResource& p = properties;
    if (p.exhaustEnabled != 1 || !(throttle > 1.0f || maneuver == kAerobrake))
        return;
    exhaustAccumulator = static_cast<float>(exhaustAccumulator + dt * exhaustRate);
    if (exhaustAccumulator <= 0.0f)
        return;
    // A rate the record sets absurdly high starts no more than a full cluster.
    const int32_t count = exhaustAccumulator >= 1024.0f ? 1024 : static_cast<int32_t>(exhaustAccumulator);
    if (count <= 0)
        return;
    const float* points[3] = {p.exhaustOffset1, p.exhaustSecondEmitter == 1 ? p.exhaustOffset2 : nullptr,
                              p.exhaustSecondEmitter == 1 && p.exhaustThirdEmitter == 1 ? p.exhaustOffset3 : nullptr};
    for (const float* point : points)
    {
        if (point == nullptr || particleList == nullptr || p.exhaustParticleIndex == kNone)
            continue;
        float px = 0, py = 0;
        PlaceOnAircraft(point[0], point[1], &px, &py);
        particleList->StartParticleCluster(static_cast<int32_t>(p.exhaustParticleIndex), count, px, py, heading,
                                           velocityX, velocityY);
    }
    exhaustAccumulator = std::min(exhaustAccumulator - static_cast<float>(count), 1024.0f);
}

void PlayerAircraft::SelectImage(double dt)
{
    uint32_t frame = 0;
    if (normalAnimated != 0)
    {
        normalFramePosition = static_cast<float>(normalFramePosition + dt * normalFrameRate);
        if (normalFramePosition >= static_cast<float>(normalFrameCount))
            normalFramePosition -= static_cast<float>(normalFrameCount);
        frame = FrameIndex(normalFramePosition);
    }
    currentFrame = frame;
    if (pitch == 0.0f)
        SetRollingImage();
    else
        SetLoopingImage();
}

void PlayerAircraft::SetRollingImage()
{
    const PlayerAircraftPropertiesResource& p = properties;
    const bool fullRoll = p.fullRollImageEnabled == 1;
    if (!fullRoll)
        bank = static_cast<float>(std::clamp<double>(bank, -maxBank, maxBank));
    const aircraft_images::Choice choice = aircraft_images::ChooseRollImage(
        bank, maxBank, rollFrameStep, rollFrameHalfStep, p.rollFrameCount, fullRoll);
    currentFrame = choice.frame;
    switch (choice.set)
    {
    case aircraft_images::kImageSetFullRoll: currentImage = images.fullRollImage; break;
    case aircraft_images::kImageSetRolling: currentImage = images.rollImage; break;
    default:
        currentImage = p.normalImageEnabled == 1 ? images.normalImage : nullptr;
        currentFrame = normalAnimated != 0 ? FrameIndex(normalFramePosition) : 0;
        break;
    }
    if (currentImage == nullptr)
        currentFrame = 0;
}

void PlayerAircraft::SetLoopingImage()
{
    const PlayerAircraftPropertiesResource& p = properties;
    const aircraft_images::Choice choice =
        aircraft_images::ChooseLoopImage(pitch, loopFrameStep, loopFrameHalfStep, p.loopImageEnabled == 1);
    SpriteImage* normal = p.normalImageEnabled == 1 ? images.normalImage : nullptr;
    currentImage = choice.set == aircraft_images::kImageSetLooping ? images.loopImage : normal;
    currentFrame = currentImage != nullptr ? choice.frame : 0;
}

// The dragged aircraft with its trail: older points fainter, all of it fading
// out as the steal goes on.
void PlayerAircraft::DrawStolenAircraft(const ViewTransform& view, double sx, double sy, double scale)
{
    if (currentImage == nullptr)
        return;
    const unsigned short frame = static_cast<unsigned short>(currentFrame);
    const double offsetX = view.shipTargetDisplayX - view.shipTargetX + stealJitterX;
    const double offsetY = view.shipTargetDisplayY - view.shipTargetY + stealJitterY;
    for (int i = kStealTrailPoints - 1; i >= 0; i--)
        if (stealTrailUsed[i] != 0)
            currentImage->Draw(stealTrailX[i] + offsetX, stealTrailY[i] + offsetY, frame, heading, scale,
                               PlayFieldFade, stealFade + (1.0 - stealFade) * i / 10.0);
    currentImage->Draw(sx + stealJitterX, sy + stealJitterY, frame, heading, scale, PlayFieldFade, stealFade);
}

// The invincibility image over the aircraft, pulsing while it runs and fading
// out fully as it ends.
void PlayerAircraft::DrawInvincibility(double sx, double sy)
{
    SpriteImage* image = images.invincibilityImage;
    if (invincible == 0 || image == nullptr || properties.invincibilityImageEnabled != 1)
        return;
    const double p = invincibilityPulse, q = invincibilityFade, d = invincibilityPulseDepth;
    const double f = q * (1.0 - d) + p * (1.0 - q) + d;
    if (properties.invincibilityImageInverted == 1)
        image->Draw(sx, sy, 0, invincibilityImageAngle, 1.0, PlayFieldGlow, 1.0 - f);
    else
        image->Draw(sx, sy, 0, invincibilityImageAngle, 1.0, PlayFieldFade, f);
}

void PlayerAircraft::DrawEscorts(double sx, double sy, double scale)
{
    if (escortActive == 0 || currentImage == nullptr)
        return;
    const double intensity = escortGlow * (escortLeaving != 0 ? 1.0 - escortLeaveFraction : 1.0);
    const unsigned short frame = static_cast<unsigned short>(currentFrame);
    currentImage->Draw(sx + (escort1X - x), sy + (escort1Y - y), frame, escort1Heading, scale, PlayFieldGlow,
                       intensity);
    currentImage->Draw(sx + (escort2X - x), sy + (escort2Y - y), frame, escort2Heading, scale, PlayFieldGlow,
                       intensity);
}

void PlayerAircraft::DrawMechaMode(const ViewTransform& view)
{
    if (mechaActive == 0 && piecesMoving == 0)
        return;
    const double offsetX = view.shipTargetDisplayX - view.shipTargetX;
    const double offsetY = view.shipTargetDisplayY - view.shipTargetY;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, mechaTexture);
    const double w = pieceWidth * 0.5, h = pieceHeight * 0.5, du = pieceUStep, dv = pieceVStep;
    for (int k = 0; k < kMechaPieces; k++)
    {
        if (pieceStarted[k] == 0)
            continue;
        const double px = pieceLeaving[k] != 0 ? pieceX[k] : x + pieceX[k];
        const double py = pieceLeaving[k] != 0 ? pieceY[k] : y + pieceY[k];
        glPushMatrix();
        glTranslated(px + offsetX, py + offsetY, 0.0);
        glRotated(-pieceAngle[k] * 180.0 / kPi, 0.0, 0.0, 1.0);
        const float a = pieceAlpha[k];
        glColor4f(a, a, a, a);
        const double u = pieceU[k], v = pieceV[k];
        glBegin(GL_QUADS);
        glTexCoord2d(u, v);
        glVertex2d(-w, -h);
        glTexCoord2d(u + du, v);
        glVertex2d(w, -h);
        glTexCoord2d(u + du, v - dv);
        glVertex2d(w, h);
        glTexCoord2d(u, v - dv);
        glVertex2d(-w, h);
        glEnd();
        glPopMatrix();
    }
}
