// Drawing a snake boss: its animated head, unit and tail sprites placed on the
// body, back to front with their mounts, the warnings over its launch bays,
// and how damage, dying and the arrival tint them.
#include "SnakeBoss.h"

#include <algorithm>
#include <cmath>

#include "SpriteImage.h"
#include "Trigonometry.h"

using namespace SnakeBossLayout;

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

void SnakeBoss::AnimateSprites()
{
    if (EnemiesFrozen(effects))
        return;
    if (headSpriteReady != 0)
        headSprite.Update();
    if (tailSpriteReady != 0)
        tailSprite.Update();
    if (unitSpriteReady != 0)
        unitSprite.Update();
}

void SnakeBoss::PlaceEndSprites()
{
    headSprite.x = headCentreX;
    headSprite.y = headCentreY;
    headSprite.angle = headBearing;
    tailSprite.x = tailCentreX;
    tailSprite.y = tailCentreY;
    tailSprite.angle = tailBearing;
}

void SnakeBoss::DrawPart(const ViewTransform& view, BaseSprite& sprite, double x, double y, double bearing,
                         float partHitPoints,
                         uint32_t pulseIndex)
{
    sprite.angle = bearing;
    if (arrived == 0)
    {
        sprite.x = x + shakeX;
        sprite.y = y + shakeY;
        if (partHitPoints > 0)
            sprite.Draw(view, PlayFieldFade, fadeFactor);
        else
            sprite.Draw(view, PlayFieldDarken, 0.5);
        return;
    }
    sprite.x = x;
    sprite.y = y;
    if (state == kDying)
        sprite.Draw(view, PlayFieldTintRed, partHitPoints > 0 ? dyingProgress : 0.5 + 0.5 * dyingProgress);
    else if (spreadDamage != 0 && partCount != 0 && hitPointsPerPart > 0)
    {
        const double lost = (hitPointsPerPart - partHitPoints) / hitPointsPerPart;
        const double phase = pulsePhase + pulseIndex * 2.0 * kPi / partCount;
        sprite.Draw(view, PlayFieldDarken, lost * 0.375 * (1.0 + Trigonometry::Cos(phase)));
    }
    else if (partHitPoints <= 0)
        sprite.Draw(view, PlayFieldDarken, 0.5);
    else
        sprite.Draw(view);
}

void SnakeBoss::Draw(const ViewTransform& view)
{
    if (active != 1 || (state != kAlive && state != kDamaged && state != kDying && state != kTestPose))
        return;
    const SnakeBossPropertiesResource& r = properties;
    // Launch warnings: the aircraft about to leave fades in over its bay.
    if (r.launchBaysEnabled == 1)
        for (uint32_t i = 0; i < kSlots; i++)
        {
            SpriteImage* image = warningImage[i];
            if (r.launchBayUsed[i] != 1 || bayAlpha[i] >= 1.0f || image == nullptr)
                continue;
            const double sx = bayX[i] + view.shipTargetDisplayX - view.shipTargetX;
            const double sy = bayY[i] + view.shipTargetDisplayY - view.shipTargetY;
            if (!BaseSprite::IsVisible(view, sx, sy, image->radius))
                continue;
            const double scale = 1.0 + ((1.0 - bayAlpha[i]) * 32.0 - 32.0) / 128.0;
            image->Draw(sx, sy, bayBearing[i], scale, PlayFieldFade, bayAlpha[i]);
        }
    // Back to front: tail, units from the last, head.
    if (tailSpriteReady != 0)
        DrawPart(view, tailSprite, tailCentreX, tailCentreY, tailBearing, tailHitPoints, partCount);
    DrawMounts(view, kTail, 0, arrived == 0);
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    for (uint32_t k = unitCount; k-- > 0;)
    {
        if (unitSpriteReady != 0)
            DrawPart(view, unitSprite, units[k].centreX, units[k].centreY, units[k].bearing, units[k].hitPoints, k + 1);
        DrawMounts(view, kUnit, k, arrived == 0);
    }
    if (headSpriteReady != 0)
        DrawPart(view, headSprite, headCentreX, headCentreY, headBearing, headHitPoints, 0);
    DrawMounts(view, kHead, 0, arrived == 0);
}

void SnakeBoss::DrawMounts(const ViewTransform& view, Part part, uint32_t unit, bool faded)
{
    const SnakeBossPropertiesResource& r = properties;
    Turret* turrets = part == kHead ? headTurrets : part == kTail ? tailTurrets : units[unit].turrets;
    const SnakeBossMounts& mounts = part == kHead ? r.headTurrets : part == kTail ? r.tailTurrets : r.unitTurrets;
    for (uint32_t i = 0; i < kSlots; i++)
    {
        if (mounts.used[i] != 1 || turrets[i].active == 0)
            continue;
        if (faded)
            turrets[i].Draw(view, PlayFieldFade, fadeFactor);
        else
            turrets[i].Draw(view);
    }
    if (part == kUnit)
        return;
    const SnakeBossMounts& arms = part == kHead ? r.headTentacles : r.tailTentacles;
    Tentacle* tentacles = part == kHead ? headTentacles : tailTentacles;
    for (uint32_t i = 0; i < kSlots; i++)
    {
        if (arms.used[i] != 1 || tentacles[i].active == 0)
            continue;
        if (faded)
            tentacles[i].Draw(view, PlayFieldFade, fadeFactor);
        else
            tentacles[i].Draw(view);
    }
}
